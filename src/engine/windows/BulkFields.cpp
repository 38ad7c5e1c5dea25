// The bulk windows' code and date entries. A code is held in a small buffer shaped as the
// code field of its file, so the framework's look-up works on it as on a form's record.
#include "engine/windows/BulkFields.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "dictionary/Messages.h"
#include "platform/evaluator/Picture.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/MessageBox.h"
#include "ui/RecordUpdate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace korvelan::engine {

namespace {

// Builds the controls the bulk windows share and turns typed text into codes and day numbers. A
// CodeEntry passes its text through a fixed-size buffer to the look-up and remembers the accepted
// text, so take() can tell an accepted code from a pending one. Windows call take() before code(),
// which reads the entry unchecked. DateEntry keeps no such memory and reads its text anew at each
// take.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

constexpr std::string_view DatePicture = "@d6";

} // namespace

// The entry's maximum length, field_ and the blank-filled value_ share one size, so the field
// covers exactly the buffer. The window is the QObject parent and deletes this object; the Thread
// is held by reference and must outlive it.
CodeEntry::CodeEntry(runtime::Thread& thread, QWidget* window, const char* name, std::uint32_t size,
                     ui::LookupTarget target, ui::SelectListIn list)
    : QObject(window), thread_(thread),
      window_(window), field_{"CODE", store::FieldType::String, 0, size}, target_(target),
      list_(std::move(list)), value_(size, ' ') {
    entry_ = new QLineEdit(window);
    entry_->setObjectName(name);
    entry_->setMaxLength(static_cast<int>(size));
    button_ = new QPushButton(QStringLiteral("..."), window);
    button_->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
    button_->setAutoDefault(false);
    // With no focus policy a click leaves the focus in the entry. Otherwise editingFinished would
    // start the ordinary look-up before the button opens the list.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setMaximumWidth(button_->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    connect(entry_, &QLineEdit::editingFinished, this, [this] { take(); });
    connect(button_, &QPushButton::clicked, this, [this] { lookUp(true); });
}

std::string CodeEntry::code() const {
    return std::string(text::trimRight(entry_->text().toStdString()));
}

// taken_ starts null, which Qt compares equal to an empty text, so an untouched blank entry passes
// with no look-up. After "A1" was taken, typing "A2" makes the texts differ and starts one. If the
// list is left without a choice, taken_ stays "A1" and the answer is false.
bool CodeEntry::take() {
    if (busy_ || entry_->text() == taken_) {
        return true;
    }
    lookUp(false);
    return entry_->text() == taken_;
}

void CodeEntry::lookUp(bool atOnce) {
    if (busy_) {
        return;
    }
    // Set before the look-up because an opening list takes the focus, and the entry's
    // editingFinished would come back here through take().
    busy_ = true;
    dictionary::setText(value_.data(), field_, entry_->text().toStdString());
    ui::LookupOutcome outcome = ui::LookupOutcome::Blank;
    if (!list_) {
        outcome = ui::LookupOutcome::Found; // nothing to choose from: the code stands
    } else {
        const ui::SelectList list = [this](runtime::Thread& t) { return list_(t, window_); };
        outcome = atOnce ? ui::chooseFromList(thread_, value_.data(), field_, target_, list)
                         : ui::lookUp(thread_, value_.data(), field_, target_, false, list);
    }
    busy_ = false;
    if (outcome == ui::LookupOutcome::NotChosen) {
        if (!atOnce) {
            entry_->setFocus();
        }
        return;
    }
    // The buffer may now hold another code than the typed one. taken_ is read back from the entry,
    // so it matches what the entry really shows.
    entry_->setText(qt(dictionary::getText(value_.data(), field_)));
    taken_ = entry_->text();
}

DateEntry::DateEntry(QWidget* window, const char* name, std::string_view prompt)
    : entry_(new QLineEdit(window)), prompt_(prompt) {
    entry_->setObjectName(name);
    entry_->setMaxLength(10);
}

// day is cleared first: blank and refused text both leave 0, and the return value tells them
// apart.
bool DateEntry::take(runtime::Thread& thread, std::int32_t& day) const {
    const std::string typed(text::trimRight(entry_->text().trimmed().toStdString()));
    day = 0;
    if (typed.empty()) {
        return true;
    }
    const auto picture = evaluator::parsePicture(DatePicture);
    const std::optional<double> read =
        picture ? evaluator::readTypedNumber(typed, *picture) : std::nullopt;
    char probe[4] = {};
    const store::FieldDef date{"DATE", store::FieldType::Date, 0, 4};
    // Zero stands for a blank entry, so a reading of zero or less is refused. setDate writes into
    // probe just to learn whether the day is accepted; the bytes are not used.
    if (!read || *read <= 0 ||
        !dictionary::setDate(probe, date, static_cast<std::int32_t>(std::lround(*read)))) {
        ui::tellEntry(thread.ui(), ui::NotADateMessage, prompt_, typed);
        entry_->setFocus();
        return false;
    }
    day = static_cast<std::int32_t>(std::lround(*read));
    entry_->setText(qt(evaluator::formatPicture(static_cast<double>(day), DatePicture)));
    return true;
}

QLineEdit* yearEntry(QWidget* window, const char* name) {
    auto* e = new QLineEdit(window);
    e->setObjectName(name);
    e->setMaxLength(4);
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    return e;
}

// The header takes row 0, so ranges start at row 1. Columns 1 and 3 are where addRangeRow puts the
// two entries, beside the prompt in 0 and the buttons in 2 and 4.
void addRangeHeader(QGridLayout* grid) {
    grid->addWidget(new QLabel(QStringLiteral("Başı")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sonu")), 0, 3);
}

void addRangeRow(QGridLayout* grid, int row, std::string_view prompt, QWidget* from,
                 QWidget* fromButton, QWidget* to, QWidget* toButton) {
    grid->addWidget(new QLabel(qt(prompt)), row, 0);
    grid->addWidget(from, row, 1);
    if (fromButton) {
        grid->addWidget(fromButton, row, 2);
    }
    grid->addWidget(to, row, 3);
    if (toButton) {
        grid->addWidget(toButton, row, 4);
    }
}

// from and to receive new objects owned by window. The returned grid has no parent until the
// caller adds it to a layout.
QGridLayout* assetCodeRange(runtime::Thread& thread, QWidget* window, const BulkLookups& lookups,
                            CodeEntry*& from, CodeEntry*& to) {
    const ui::LookupTarget assets{dictionary::FileId::Korvelan, dictionary::kvl::keykod,
                                  &dictionary::kvl::KORVELANKODU};
    const std::uint32_t size = dictionary::kvl::KORVELANKODU.size;
    from = new CodeEntry(thread, window, "DKODBAS", size, assets, lookups.assets);
    to = new CodeEntry(thread, window, "DKODSON", size, assets, lookups.assets);
    auto* ranges = new QGridLayout;
    addRangeHeader(ranges);
    addRangeRow(ranges, 1, "Korvelan Kodu", from->entry(), from->button(), to->entry(),
                to->button());
    return ranges;
}

QComboBox* monthList(QWidget* window, const char* name) {
    auto* list = new QComboBox(window);
    list->setObjectName(name);
    // The item index is the month minus one: a caller that reads index 11 adds 1 to get month 12.
    for (int m = 1; m <= 12; ++m) {
        list->addItem(QString::number(m));
    }
    return list;
}

QWidget* yesNoRow(QWidget* window, QRadioButton*& yes, const char* yesName, QRadioButton*& no,
                  const char* noName) {
    // Qt makes radio buttons exclusive among those with the same parent, so this widget keeps the
    // pair apart from other pairs in the window. Neither button is checked here.
    auto* choice = new QWidget(window);
    auto* row = new QHBoxLayout(choice);
    row->setContentsMargins(0, 0, 0, 0);
    yes = new QRadioButton(QStringLiteral("Evet"), choice);
    yes->setObjectName(yesName);
    no = new QRadioButton(QStringLiteral("Hayır"), choice);
    no->setObjectName(noName);
    row->addWidget(yes);
    row->addWidget(no);
    row->addStretch(1);
    return choice;
}

QCheckBox* optionBox(const char* text, const char* name, QWidget* window) {
    auto* box = new QCheckBox(QString::fromUtf8(text), window);
    box->setObjectName(name);
    return box;
}

QPushButton* rowButton(QWidget* window, const char* text, const char* name) {
    auto* button = new QPushButton(QString::fromUtf8(text), window);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void addButtonRow(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) {
        row->addWidget(b);
    }
    layout->addLayout(row);
}

} // namespace korvelan::engine
