// The export and import windows of the transfer files: their controls, the header panels,
// and the buttons that run the UI-free export and merge on a worker thread.
#include "exchange/windows/TransferWindows.h"

#include "dictionary/Field.h"
#include "exchange/windows/TransferHeaderPanel.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "ui/FileDialogs.h"
#include "ui/Worker.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace korvelan::exchange {

namespace {

using dictionary::FileId;

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

bool datesMissing(const Header& h) {
    // Day 0 is a blank date; one blank bound is enough, so a range with only its end filled in
    // counts as missing.
    return dictionary::getDate(h.data(), ayr::BTRH) == 0 ||
           dictionary::getDate(h.data(), ayr::STRH) == 0;
}

// Opens where the export writes its files (the working folder), whatever folder a picker
// was last left in.
QString chooseWithDialog(QWidget* parent) {
    return ui::chooseOpenFile(
        parent, qs(birlestir::PickerTitle), QDir::currentPath(),
        QStringLiteral("Zip Dosyasi (*.Zip *.zip *.ZIP);;Bütün Dosyalar (*)"));
}

QHBoxLayout* buttonRow(QPushButton* first, QPushButton* second) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(first);
    row->addWidget(second);
    return row;
}

// Runs a step on the worker thread with the window marked busy, so it neither closes nor
// starts another step meanwhile; the mark is lifted however the step ends.
void runBusy(QWidget* window, bool& running, const std::function<void()>& work) {
    // The flag is the caller's member, taken by reference, so that its mayClose() and button
    // handlers see the change while the work runs.
    running = true;
    try {
        ui::runOnWorker(window, work);
    } catch (...) {
        running = false;
        throw;
    }
    running = false;
}
} // namespace

// --- Ayrıştır ----------------------------------------------------------------------------

AyristirWindow::AyristirWindow(runtime::Thread& thread, QWidget* parent)
    : Procedure(thread, std::string(AyristirName), parent), header_(freshHeader()),
      panel_(new TransferHeaderPanel(thread, header_, {}, "Korvelan Ozel Kod", true, {},
                                     "Ayrıştırılacak Bilgiler", this)),
      fileName_(new QLineEdit(this)),
      delete_(new QCheckBox(QStringLiteral(" Aktarılan Bilgiler SilinecekMi?"), this)),
      export_(new QPushButton(QStringLiteral("Ayrıştır"), this)),
      exit_(new QPushButton(QStringLiteral("Çıkış"), this)) {
    setWindowTitle(qs(ayristir::Caption));
    panel_->setFlat(true);
    fileName_->setObjectName("DOSYAADI");
    // Caps what can be typed at the length the export defines for a file name.
    fileName_->setMaxLength(static_cast<int>(ayristir::NameLength));
    delete_->setObjectName("AKTSIL");
    export_->setObjectName("exportButton");
    exit_->setObjectName("exitButton");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    auto* file = new QGridLayout;
    auto* prompt = new QLabel(QStringLiteral("Dosya Adı"), this);
    prompt->setBuddy(fileName_);
    file->addWidget(prompt, 0, 0);
    file->addWidget(fileName_, 0, 1);
    file->addWidget(delete_, 1, 1);
    file->setColumnStretch(2, 1);
    layout->addLayout(file);
    layout->addLayout(buttonRow(export_, exit_));
    connect(export_, &QPushButton::clicked, this, &AyristirWindow::exportFile);
    // Leaving by the button answers Cancelled; Completed is given only by exportFile() after a
    // complete export.
    connect(exit_, &QPushButton::clicked, this, [this] { finish(runtime::response::Cancelled); });
}

bool AyristirWindow::setUp() {
    // The look-ups of the purpose, group and asset codes read these.
    if (!openFile(FileId::Amac) || !openFile(FileId::Grub) || !openFile(FileId::Korvelan)) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    // The panel refers to header_ itself, so the new header is assigned into it in place. The
    // controls do not follow by themselves: display() has to come after the assignment.
    header_ = AyristirHeader(thread());
    panel_->display();
    return true;
}

void AyristirWindow::exportFile() {
    // take() runs only when no export does, as it writes to the header the worker reads. When it
    // fails, the user has been told of the unreadable date and the focus is already there.
    if (running_ || !panel_->take()) {
        return;
    }
    // Widgets are read here, before the worker starts, so that the lambda touches none of them
    // from another thread.
    const std::string name = fileName_->text().toStdString();
    const bool deleteExported = delete_->isChecked();
    AyristirResult result;
    runBusy(this, running_,
            [&] { result = Ayristir(thread(), header_, name, deleteExported, thread().ui()); });
    last_ = result;
    if (result.complete()) {
        finish(runtime::response::Completed);
        return;
    }
    // Refused or failed: the window stays with its values for another try.
    if (datesMissing(header_)) {
        panel_->entry("BTRH")->setFocus();
    }
}

bool AyristirWindow::mayClose() {
    // The export owns the thread's files until it ends.
    return !running_;
}

// --- Birleştir ---------------------------------------------------------------------------

BirlestirWindow::BirlestirWindow(runtime::Thread& thread, QWidget* parent)
    : Procedure(thread, std::string(BirlestirName), parent), birlestir_(thread, thread.ui()),
      shown_(freshHeader()), fileName_(new QLineEdit(this)),
      lookupFile_(new QPushButton(QStringLiteral("..."), this)),
      selection_(new TransferHeaderPanel(thread, birlestir_.selection, "Birleştirilen Bilgiler",
                                         "Korvelan Özel Kod", true, runtime::GloVersiyon, {},
                                         this)),
      exported_(new TransferHeaderPanel(thread, shown_, "Ayrıştırılan Bilgiler",
                                        "Korvelan Özel Kod", false, "", {}, this)),
      replace_(new QCheckBox(QStringLiteral(" Korvelan Bilgilerini Yenile"), this)),
      merge_(new QPushButton(QStringLiteral("Birleştir"), this)),
      exit_(new QPushButton(QStringLiteral("Çıkış"), this)), chooser_(chooseWithDialog) {
    // The two panels are bound to different buffers. The editable one writes straight into
    // birlestir_.selection, which the merge uses, while the other shows shown_, a copy of the
    // file's header, so edits to the selection leave it unchanged.
    setWindowTitle(qs(birlestir::Caption));
    fileName_->setObjectName("DOSYAADI");
    fileName_->setMinimumWidth(fileName_->fontMetrics().averageCharWidth() * 60);
    lookupFile_->setObjectName("LOOKUPFILE");
    lookupFile_->setFixedWidth(lookupFile_->fontMetrics().horizontalAdvance(QStringLiteral("...")) +
                               16);
    replace_->setObjectName("YENILE");
    merge_->setObjectName("BUTTON2");
    exit_->setObjectName("exitButton");

    auto* layout = new QVBoxLayout(this);
    auto* file = new QHBoxLayout;
    auto* prompt = new QLabel(QStringLiteral("Birleştirilecek Dosya Adı"), this);
    prompt->setBuddy(fileName_);
    file->addWidget(prompt);
    file->addWidget(fileName_, 1);
    file->addWidget(lookupFile_);
    layout->addLayout(file);
    auto* panels = new QHBoxLayout;
    panels->addWidget(selection_);
    panels->addWidget(exported_);
    layout->addLayout(panels);
    layout->addWidget(replace_);
    layout->addLayout(buttonRow(merge_, exit_));
    connect(lookupFile_, &QPushButton::clicked, this, &BirlestirWindow::chooseFile);
    // Return in the entry picks the typed path, the same way as one chosen in the dialog.
    connect(fileName_, &QLineEdit::returnPressed, this, [this] { pick(fileName_->text()); });
    connect(merge_, &QPushButton::clicked, this, &BirlestirWindow::mergeFile);
    connect(exit_, &QPushButton::clicked, this, [this] { finish(runtime::response::Cancelled); });
}

bool BirlestirWindow::setUp() {
    if (!openFile(FileId::Amac) || !openFile(FileId::Grub) || !openFile(FileId::Korvelan)) {
        // The first file that fails to open ends the set-up, and the window answers Cancelled.
        setResponse(runtime::response::Cancelled);
        return false;
    }
    showHeader();
    return true;
}

void BirlestirWindow::showHeader() {
    // Copied first, because the read-only panel and its version row are filled from shown_.
    // Displaying the selection overwrites whatever was typed there and not yet taken.
    shown_ = birlestir_.header();
    selection_->display();
    exported_->display();
    exported_->setVersion(QString::fromStdString(dictionary::getText(shown_.data(), ayr::VERSION)));
}

void BirlestirWindow::chooseFile() {
    if (running_) {
        return;
    }
    const QString path = chooser_(this);
    // A cancelled choice leaves the name, the panels and the merge button as they were.
    if (path.isEmpty()) {
        return;
    }
    fileName_->setText(path);
    // Setting the text does not emit returnPressed, so the file has to be picked explicitly.
    pick(path);
}

void BirlestirWindow::pick(const QString& path) {
    if (running_) {
        return;
    }
    // Disabled until the new file is open. If the pick throws, control never reaches the end of
    // this method and the button stays disabled.
    merge_->setEnabled(false);
    const std::string picked = path.trimmed().toStdString();
    bool opened = false;
    // An archive is extracted first, which may take a while.
    runBusy(this, running_, [&] { opened = birlestir_.pick(picked); });
    // Done whether or not the file opened, so the panels show what birlestir_ now holds and not
    // the state before the pick.
    showHeader();
    if (!opened) {
        fileName_->clear();
        fileName_->setFocus();
        return;
    }
    merge_->setEnabled(true);
}

void BirlestirWindow::mergeFile() {
    // An unreadable date stops here, before the merge starts; take() has already told the user and
    // set the focus.
    if (running_ || !selection_->take()) {
        return;
    }
    // Like the selection, the replace mark is handed over before the worker starts, so merge()
    // needs nothing from the widgets.
    birlestir_.replace = replace_->isChecked();
    BirlestirResult result;
    runBusy(this, running_, [&] { result = birlestir_.merge(); });
    // Kept for every outcome, complete or not; a merge that throws leaves the previous one in
    // place.
    last_ = result;
    if (result.complete()) {
        finish(runtime::response::Completed);
        return;
    }
    // A merge that stopped or failed to write has closed its file; a refused one keeps it.
    merge_->setEnabled(birlestir_.isOpen() || result.refused);
    // Only a refusal moves the focus to the dates; a merge that stopped for another reason leaves
    // it where it was.
    if (result.refused && datesMissing(birlestir_.selection)) {
        selection_->entry("BTRH")->setFocus();
    }
}

bool BirlestirWindow::mayClose() {
    // The merge runs on birlestir_, a member of this window, so the window has to outlast it.
    return !running_;
}

} // namespace korvelan::exchange
