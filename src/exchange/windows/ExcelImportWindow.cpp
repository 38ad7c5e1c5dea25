// The take-over import window: the workbook asked for, the import run on a worker thread
// (the progress window shows each asset as it goes), the lines set from its outcome, and
// the window closed at the end, as the import's closing count has been shown by then.
#include "exchange/windows/ExcelImportWindow.h"

#include "exchange/ExcelKvlAlimTarihOku.h"
#include "exchange/ExcelTahOku.h"
#include "runtime/Thread.h"
#include "ui/FileDialogs.h"
#include "ui/Worker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelan::exchange {

namespace {

// Minimum width of a label, in average characters of its font. Both lines start empty, so without
// it the layout would leave them almost no room.
constexpr int LineCharacters = 64;

QString qs(std::string_view s) {
    // The length goes along because a string_view need not end in a zero byte.
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

QString chooseWithDialog(QWidget* parent, const QString& proposed) {
    return ui::chooseOpenFile(
        parent, QStringLiteral("Excel Dosyası Seçiniz"), proposed,
        QStringLiteral("Excel 97-2003 Çalışma Kitabı (*.xls *.XLS);;Tüm Dosyalar (*)"));
}

QLabel* line(QWidget* parent, const char* objectName) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * LineCharacters);
    // Plain text keeps Qt from guessing at rich text: a value such as "<b>1" is shown with its
    // brackets instead of being read as a tag.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Name, workbook and stage are copied into members, so the views passed in need to last only for
// this call. The derived windows differ only in these texts and in the import function they hand
// over.
ExcelImportWindow::ExcelImportWindow(runtime::Thread& thread, std::string name,
                                     std::string_view workbook, std::string_view stage,
                                     Import import, QWidget* parent)
    : Procedure(thread, std::move(name), parent), workbook_(workbook), stage_(qs(stage)),
      import_(import), line1_(line(this, "firstLine")), line2_(line(this, "secondLine")),
      read_(new QPushButton(QStringLiteral("Excel Oku"), this)),
      exit_(new QPushButton(QStringLiteral("Çı&kış"), this)), chooser_(chooseWithDialog) {
    setWindowTitle(qs(ImportCaption));
    read_->setObjectName("readButton");
    exit_->setObjectName("exitButton");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line1_);
    layout->addWidget(line2_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(read_);
    buttons->addWidget(exit_);
    layout->addLayout(buttons);
    connect(read_, &QPushButton::clicked, this, &ExcelImportWindow::readWorkbook);
    // Leaving without an import answers Completed too, the same response as after a finished one.
    connect(exit_, &QPushButton::clicked, this, [this] { finish(runtime::response::Completed); });
}

void ExcelImportWindow::readWorkbook() {
    // A click that arrives during an import is dropped, so a second run never starts on the files
    // the first one is using.
    if (running_) {
        return;
    }
    const QString path =
        chooser_(this, QString::fromStdString(workbookPath(thread().process(), workbook_)));
    if (path.isEmpty()) {
        return;
    }
    line1_->setText(stage_);
    // Set before the worker starts, because mayClose() and the guard above read it. The catch
    // lifts it as well; otherwise a failed import would leave a window that can neither close nor
    // try again.
    running_ = true;
    const std::string chosen = path.toStdString();
    ImportResult result;
    try {
        // The lambda writes to a local by reference, which relies on the call returning only after
        // the import has ended.
        ui::runOnWorker(this, [&] { result = import_(thread(), chosen, thread().ui()); });
    } catch (...) {
        running_ = false;
        throw;
    }
    running_ = false;
    // Reached only when nothing was thrown; after an exception last_ keeps the earlier outcome and
    // the window stays open.
    last_ = result;
    line2_->setText(QString::fromStdString(result.shown));
    finish(runtime::response::Completed);
}

bool ExcelImportWindow::mayClose() {
    // The import owns the thread's files until it ends.
    return !running_;
}

ExcelTahOku::ExcelTahOku(runtime::Thread& thread, QWidget* parent)
    : ExcelImportWindow(thread, "ExcelTahOku", TahakkukWorkbook, TahakkukStage,
                        &readTahakkukWorkbook, parent) {}

ExcelKvlAlimTarihOku::ExcelKvlAlimTarihOku(runtime::Thread& thread, QWidget* parent)
    : ExcelImportWindow(thread, "ExcelKvlAlimTarihOku", OMaliyetWorkbook, OMaliyetStage,
                        &readOMaliyetWorkbook, parent) {}

} // namespace korvelan::exchange
