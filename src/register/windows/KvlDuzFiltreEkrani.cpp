// The batch edit window: the ranges with their look-ups, the selection by method, the new
// values with the part-year option that only vehicles take, and the two runs on the worker.
#include "register/windows/KvlDuzFiltreEkrani.h"

#include "dictionary/Field.h"
#include "dictionary/Messages.h"
#include "platform/evaluator/Picture.h"
#include "platform/text/Text.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/SecKorvelanListesi.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/MessageBox.h"
#include "ui/Worker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvelan::registry {

namespace {

using dictionary::FileId;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;

// Collects ranges, a method filter and new values, and runs one of two batch edits with them. The
// constructor builds the controls and files them in maps under their variable names, through which
// the other methods reach them. Typed codes are checked by lookUp as their entries are left;
// numbers and dates are read by gather when a run is asked for. edit and groupEdit then pass their
// work to runAndClose, which holds running_ for the length of the run, and that flag keeps
// look-ups, further runs and closing out.
constexpr int Line1Characters = 40;
constexpr std::string_view DatePicture = "@d6";
constexpr std::string_view RatePicture = "@n6.2";
constexpr std::string_view LifePicture = "@n5";

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

std::string typed(const QLineEdit* entry) {
    return entry->text().trimmed().toStdString();
}

} // namespace

KvlDuzFiltreEkrani::KvlDuzFiltreEkrani(runtime::Thread& thread, QWidget* parent)
    : Procedure(thread, std::string(KvlDuzFiltreEkraniName), parent) {
    setWindowTitle(qs(KvlDuzFiltreEkraniCaption));
    auto* layout = new QVBoxLayout(this);

    auto* ranges = new QGridLayout;
    ranges->addWidget(new QLabel(QStringLiteral("Başı"), this), 0, 1);
    ranges->addWidget(new QLabel(QStringLiteral("Sonu"), this), 0, 3);
    const Lookup groups{FileId::Grub, grb::KeyKod, &grb::GRUBKODU, ui::selectFrom<GrubListesi>};
    const Lookup assets{FileId::Korvelan, kvl::keykod, &kvl::KORVELANKODU,
                        ui::selectFrom<SecKorvelanListesi>};
    // The look-up is a pointer so that the date row can go without one; it points at the
    // constructor's locals, which outlive the loop below.
    struct Row {
        const char* prompt;
        const char* from;
        const char* to;
        int length;
        const Lookup* lookup;
    };
    const Row rows[] = {
        {"Grup Kodu", "BGRP", "SGRP", 3, &groups},
        {"Korvelan Kodu", "BHS", "SHS", 15, &assets},
        {"Alım Tarihi", "BTRH", "STRH", 10, nullptr},
    };
    // Row 0 holds the headings. In the rows below, the start entry is in column 1 with its look-up
    // button in 2, and the end entry in column 3 with its button in 4.
    int row = 1;
    for (const Row& r : rows) {
        ranges->addWidget(new QLabel(QString::fromUtf8(r.prompt), this), row, 0);
        int column = 1;
        for (const char* name : {r.from, r.to}) {
            QLineEdit* e = addEntry(name, r.length);
            ranges->addWidget(e, row, column);
            if (r.lookup) {
                addLookup(e, *r.lookup);
                ranges->addWidget(lookups_.at(name), row, column + 1);
            }
            column += 2;
        }
        ++row;
    }
    layout->addLayout(ranges);
    // "Bos" has a letter of its own here: choosing it gives the run the method "B", while leaving
    // the group unchecked gives an empty one. The type's " Bos" further down is a space and reads
    // as empty.
    layout->addWidget(
        addOptions("HESAPSEKLI", "Hesap Sekli", {{"Bos", 'B'}, {"Hızlı", 'H'}, {"Normal", 'N'}}));

    auto* newValues = new QGroupBox(QStringLiteral("Yeni Değerler"), this);
    auto* form = new QFormLayout(newValues);
    form->addRow(QStringLiteral("Grup Kodu"), addEntry("GRUP", 3));
    form->addRow(addOptions("YHESAPSEKLI", "Hesap Sekli", {{"Hızlı", 'H'}, {"Normal", 'N'}}));
    periodFix_ = new QCheckBox(QStringLiteral(" Dönem Düzelt"), this);
    periodFix_->setObjectName("DONEMDUZ");
    form->addRow(periodFix_);
    form->addRow(QStringLiteral("Amortisman Ayırma Oranı"), addEntry("AMORTISMANAYIRMAORANI", 9));
    form->addRow(QStringLiteral("Amortisman Eritme Yılı"), addEntry("AMORTISMANERITMEYILI", 6));
    form->addRow(addOptions(
        "AMORTISMANAYIRMASEKLI", "Amortisman Ayirma Sekli",
        {{" Bos", ' '}, {" Korvelan", 'D'}, {" Taşıt", 'T'}, {" Arsa", 'A'}, {" Bina", 'B'}}));
    form->addRow(addOptions(
        "KISTHESAPSEKLI", "Kıst. Hesap Şekli",
        {{" Yıl Sonu İtibari ile", 'Y'}, {" Aylık", 'A'}, {" Özel Kıst.", 'O'}, {" VOP", 'P'}}));
    layout->addWidget(newValues);

    line1_ = new QLabel(this);
    line1_->setObjectName("LINE1");
    line1_->setTextFormat(Qt::PlainText);
    line1_->setMinimumWidth(line1_->fontMetrics().averageCharWidth() * Line1Characters);
    layout->addWidget(line1_);

    auto* buttons = new QHBoxLayout;
    edit_ = new QPushButton(QStringLiteral("Düzenle"), this);
    edit_->setObjectName("editButton");
    groupEdit_ = new QPushButton(QStringLiteral("Grup Düzenle"), this);
    groupEdit_->setObjectName("groupEditButton");
    exit_ = new QPushButton(QStringLiteral("Çıkış"), this);
    exit_->setObjectName("exitButton");
    buttons->addStretch(1);
    for (QPushButton* b : {edit_, groupEdit_, exit_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // The " Bos" type keeps each asset's type: it is where the window starts.
    option("AMORTISMANAYIRMASEKLI", ' ')->setChecked(true);
    connect(options_.at("AMORTISMANAYIRMASEKLI"), &QButtonGroup::idClicked, this,
            [this] { typeChosen(); });
    // idClicked answers the user's clicks and not setChecked, so the part-year group is brought in
    // line with the starting type by hand.
    typeChosen();

    connect(edit_, &QPushButton::clicked, this, &KvlDuzFiltreEkrani::edit);
    connect(groupEdit_, &QPushButton::clicked, this, &KvlDuzFiltreEkrani::groupEdit);
    connect(exit_, &QPushButton::clicked, this, [this] { finish(runtime::response::Completed); });
}

QLineEdit* KvlDuzFiltreEkrani::addEntry(const char* name, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    // Half the width of maxLength + 1 letters W, plus 16 pixels: an entry of 3 characters gets the
    // width of two W and 16.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(maxLength + 1, QChar('W'))) / 2 +
                       16);
    // emplace keeps what is already there, so two entries must not share a name: the second would
    // be on the form but out of reach of entry().
    entries_.emplace(name, e);
    return e;
}

QGroupBox*
KvlDuzFiltreEkrani::addOptions(const char* variable, const char* title,
                               std::initializer_list<std::pair<const char*, char>> choices) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    box->setObjectName(variable);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const auto& [text, letter] : choices) {
        auto* b = new QRadioButton(QString::fromUtf8(text), box);
        // The object name is the variable and the letter, with '_' in place of a space:
        // "KISTHESAPSEKLIY", "AMORTISMANAYIRMASEKLI_".
        b->setObjectName(QString::fromUtf8(variable) +
                         QChar::fromLatin1(letter == ' ' ? '_' : letter));
        // The letter itself is the button's id, which option() and letterOf() rely on. The cast to
        // unsigned char keeps it from being negative, as checkedId() answers -1 when nothing is
        // checked.
        group->addButton(b, static_cast<unsigned char>(letter));
        row->addWidget(b);
    }
    row->addStretch(1);
    options_.emplace(variable, group);
    optionBoxes_.emplace(variable, box);
    return box;
}

void KvlDuzFiltreEkrani::addLookup(QLineEdit* entry, const Lookup& lookup) {
    auto* button = new QPushButton(QStringLiteral("..."), this);
    button->setObjectName(entry->objectName() + "Lookup");
    button->setAutoDefault(false);
    // Without a focus policy the button leaves the focus in the entry when clicked, so the click
    // does not first end the editing and start the typed-code look-up.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMaximumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    lookups_.emplace(entry->objectName().toStdString(), button);
    // The look-up is captured by value, since the object passed in is a local of the constructor
    // and is gone when the button is clicked.
    connect(button, &QPushButton::clicked, this, [this, entry, lookup] {
        if (!running_) {
            lookUp(entry, lookup, true);
        }
    });
    connect(entry, &QLineEdit::editingFinished, this, [this, entry, lookup] {
        // Passing through an entry without typing looks nothing up. The flag is cleared before the
        // look-up because the list it may open takes the focus, and a second editingFinished would
        // otherwise start another look-up.
        if (!running_ && entry->isModified()) {
            entry->setModified(false);
            if (!lookUp(entry, lookup, false)) {
                entry->setFocus();
            }
        }
    });
}

QLineEdit* KvlDuzFiltreEkrani::entry(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second;
}

QPushButton* KvlDuzFiltreEkrani::lookupButton(std::string_view name) const {
    const auto it = lookups_.find(name);
    return it == lookups_.end() ? nullptr : it->second;
}

// Null both for an unknown variable and for a letter that has no button in its group.
QRadioButton* KvlDuzFiltreEkrani::option(std::string_view variable, char letter) const {
    const auto it = options_.find(variable);
    if (it == options_.end()) {
        return nullptr;
    }
    return qobject_cast<QRadioButton*>(it->second->button(static_cast<unsigned char>(letter)));
}

QGroupBox* KvlDuzFiltreEkrani::optionGroup(std::string_view variable) const {
    const auto it = optionBoxes_.find(variable);
    return it == optionBoxes_.end() ? nullptr : it->second;
}

// The letter of the checked button, or a space when none is checked, which makes an untouched
// group read like the type's " Bos". The variable must be one given to addOptions, as the iterator
// is used untested.
char KvlDuzFiltreEkrani::letterOf(std::string_view variable) const {
    const int id = options_.find(variable)->second->checkedId();
    return id < 0 ? ' ' : static_cast<char>(id);
}

void KvlDuzFiltreEkrani::typeChosen() {
    optionGroup("KISTHESAPSEKLI")->setEnabled(letterOf("AMORTISMANAYIRMASEKLI") == 'T');
}

// Both files must open before the window can be used; the first that does not ends the set-up with
// false.
bool KvlDuzFiltreEkrani::setUp() {
    for (const FileId id : {FileId::Korvelan, FileId::Yasal}) {
        if (!openFile(id)) {
            return false;
        }
    }
    entry("BGRP")->setFocus();
    return true;
}

// A code typed in a range: fetched in its file, and when it is not there the file's list
// offered in select mode, starting at it; the look-up button offers the list at once. False
// when the list was left without a choice.
bool KvlDuzFiltreEkrani::lookUp(QLineEdit* entry, const Lookup& lookup, bool fromButton) {
    const std::string code = typed(entry);
    // An emptied entry is accepted as it is, so a range may be left open; the button offers the
    // list even then.
    if (!fromButton && code.empty()) {
        return true;
    }
    runtime::Thread& t = thread();
    store::RecordFile& file = t.file(lookup.file);
    if (!t.access(lookup.file).useFile()) {
        return false;
    }
    // Clearing first leaves the code as the one value set in the record, for the fetch by key and
    // for the list's starting place.
    const auto putCode = [&] {
        file.clear();
        dictionary::setText(file.buffer(), *lookup.field, code);
    };
    putCode();
    if (!fromButton && t.access(lookup.file).tryFetch(lookup.key) == runtime::outcome::Done) {
        return true;
    }
    // The code is put in again so that the list starts at it whatever the fetch left in the
    // buffer.
    putCode();
    t.request = runtime::request::Select;
    const int response = lookup.list(t, this);
    // The request is reset before the response is tested, so that Select does not linger in the
    // thread when the list is left without a choice.
    t.request = 0;
    if (response != runtime::response::Completed) {
        return false;
    }
    // The choice is read back from the file's buffer, where the list has to leave it. setText also
    // clears the entry's modified flag, so leaving the entry does not look the chosen code up
    // again.
    entry->setText(qs(dictionary::getText(file.buffer(), *lookup.field)));
    return true;
}

// An empty entry is accepted as 0, so the caller cannot tell it from a typed 0. Text that does not
// fit the picture is reported with its prompt and takes the focus. The picture must be one that
// parses, as the parsed result is used untested.
bool KvlDuzFiltreEkrani::readNumber(QLineEdit* e, const char* prompt, std::string_view picture,
                                    double& out) {
    const std::string text = typed(e);
    out = 0;
    if (text.empty()) {
        return true;
    }
    const auto value = evaluator::readTypedNumber(text, *evaluator::parsePicture(picture));
    if (value) {
        out = *value;
        return true;
    }
    ui::tellEntry(thread().ui(), ui::NotANumberMessage, prompt, text);
    e->setFocus();
    return false;
}

bool KvlDuzFiltreEkrani::readDate(QLineEdit* e, const char* prompt, std::int32_t& out) {
    const std::string text = typed(e);
    out = 0;
    if (text.empty()) {
        return true;
    }
    const auto value = evaluator::deformatPicture(text, *evaluator::parsePicture(DatePicture));
    // The date must come out above 0, because 0 is what an empty entry yields.
    if (value && *value > 0) {
        out = static_cast<std::int32_t>(*value);
        return true;
    }
    ui::tellEntry(thread().ui(), ui::NotADateMessage, prompt, text);
    e->setFocus();
    return false;
}

bool KvlDuzFiltreEkrani::gather(BatchEditRanges& ranges, BatchEditValues& values) {
    ranges.groupFrom = typed(entry("BGRP"));
    ranges.groupTo = typed(entry("SGRP"));
    ranges.codeFrom = typed(entry("BHS"));
    ranges.codeTo = typed(entry("SHS"));
    // The tests stop at the first entry that cannot be read, so one message appears and the focus
    // stays on that entry. The two structures are then partly filled, and the caller drops them.
    if (!readDate(entry("BTRH"), "Alım Tarihi", ranges.dateFrom) ||
        !readDate(entry("STRH"), "Alım Tarihi", ranges.dateTo) ||
        !readNumber(entry("AMORTISMANAYIRMAORANI"), "Amortisman Ayırma Oranı", RatePicture,
                    values.rate) ||
        !readNumber(entry("AMORTISMANERITMEYILI"), "Amortisman Eritme Yılı", LifePicture,
                    values.life)) {
        return false;
    }
    // An option left blank becomes an empty string rather than a space: ' ' gives "", 'T' gives
    // "T".
    const auto letter = [this](std::string_view variable) {
        const char c = letterOf(variable);
        return c == ' ' ? std::string() : std::string(1, c);
    };
    values.selectMethod = letter("HESAPSEKLI");
    values.group = typed(entry("GRUP"));
    values.method = letter("YHESAPSEKLI");
    values.periodFix = periodFix_->isChecked();
    values.type = letter("AMORTISMANAYIRMASEKLI");
    values.partYear = letter("KISTHESAPSEKLI");
    return true;
}

void KvlDuzFiltreEkrani::edit() {
    BatchEditRanges ranges;
    BatchEditValues values;
    if (running_ || !gather(ranges, values)) {
        return;
    }
    // Vehicles need a part-year option. When none is checked nothing runs, and the focus moves to
    // the first choice, 'Y'.
    if (values.type == "T" && values.partYear.empty()) {
        optionGroup("KISTHESAPSEKLI")->setFocus();
        if (QRadioButton* first = option("KISTHESAPSEKLI", 'Y')) {
            first->setFocus();
        }
        return;
    }
    runAndClose([&] { return editAssets(thread(), thread().ui(), ranges, values); });
}

void KvlDuzFiltreEkrani::groupEdit() {
    BatchEditRanges ranges;
    BatchEditValues values;
    if (running_ || !gather(ranges, values)) {
        return;
    }
    // Of the new values just the group is passed on. gather has still read the rate and the life,
    // so text there that is no number stops this run too.
    runAndClose([&] { return moveAssets(thread(), thread().ui(), ranges, values.group); });
}

// Runs the batch on the worker and takes its result once runOnWorker has returned; until then the
// callers' ranges and values, captured by reference, have to stay alive.
void KvlDuzFiltreEkrani::runAndClose(const std::function<BatchEditResult()>& run) {
    running_ = true;
    BatchEditResult result;
    try {
        ui::runOnWorker(this, [&] { result = run(); });
    } catch (...) {
        // The flag is dropped before the exception goes on; left set, it would make mayClose
        // refuse to close the window and block further runs.
        running_ = false;
        throw;
    }
    running_ = false;
    // The result and the last code are stored before the outcome is tested, so they are there for
    // an unknown group as well, when the window stays open.
    last_ = result;
    line1_->setText(qs(result.lastCode));
    if (result.outcome == BatchEditOutcome::GroupUnknown) {
        // Nothing was edited: the group is typed again.
        entry("GRUP")->setFocus();
        return;
    }
    finish(runtime::response::Completed);
}

bool KvlDuzFiltreEkrani::mayClose() {
    // A run owns the thread's files until it ends.
    return !running_;
}

} // namespace korvelan::registry
