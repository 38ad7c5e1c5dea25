// The header group's controls: entries in the fields' pictures, dates read the way every
// entry reads them, the purpose and group codes looked up in their lists.
#include "exchange/windows/TransferHeaderPanel.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "dictionary/Messages.h"
#include "platform/evaluator/Picture.h"
#include "register/windows/AmacListesi.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/KorvelanListesi.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/Form.h"
#include "ui/MessageBox.h"
#include "ui/RecordUpdate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace korvelan::exchange {

namespace {

// Used both to show and to read dates, so a date that display() writes is read back by takeOne()
// under the same picture.
constexpr std::string_view DatePicture = "@d6";

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The field's name without the group's prefix: "AYR:BTRH" gives "BTRH".
std::string_view shortName(const store::FieldDef& f) {
    // The result is a view into the field's own name, not a copy. A name without a colon comes
    // back whole.
    const std::string_view name = f.name;
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool isPurpose(const store::FieldDef* f) {
    // Fields are told apart by address, so callers must pass pointers to the ayr definitions
    // themselves; a copy of a FieldDef would not match.
    return f == &ayr::BAMAC || f == &ayr::SAMAC;
}

bool isAsset(const store::FieldDef* f) {
    return f == &ayr::BKVL || f == &ayr::SKVL;
}

// Gives the file, key and code field in which a header code is looked up. The group file is the
// fallback, which is right only because addRow() is given lookups for the purpose, group and asset
// ranges alone; a further lookup field needs its own branch here and in lookUp().
ui::LookupTarget targetOf(const store::FieldDef* f) {
    if (isPurpose(f)) {
        return {dictionary::FileId::Amac, dictionary::ama::KeyKod, &dictionary::ama::AMACKODU};
    }
    if (isAsset(f)) {
        return {dictionary::FileId::Korvelan, dictionary::kvl::keykod,
                &dictionary::kvl::KORVELANKODU};
    }
    return {dictionary::FileId::Grub, dictionary::grb::KeyKod, &dictionary::grb::GRUBKODU};
}

} // namespace

TransferHeaderPanel::TransferHeaderPanel(runtime::Thread& thread, Header& header,
                                         std::string_view title, std::string_view specialCodeLabel,
                                         bool editable, std::optional<std::string_view> version,
                                         std::string_view checksTitle, QWidget* parent)
    : QGroupBox(qs(title), parent), thread_(thread), header_(header), editable_(editable),
      grid_(new QGridLayout(this)) {
    // An empty text still makes the row, to be filled later by setVersion(); only an absent value
    // leaves it out. The entry is not put into bound_, so display() and take() pass it by and
    // entry("VERSION") gives null.
    if (version) {
        grid_->addWidget(new QLabel(QStringLiteral("Version"), this), row_, 0);
        version_ = new QLineEdit(qs(*version), this);
        version_->setObjectName(QStringLiteral("VERSION"));
        version_->setReadOnly(true);
        version_->setFocusPolicy(Qt::NoFocus);
        grid_->addWidget(version_, row_++, 1, 1, 4);
    }
    addRow({&ayr::SUNVAN}, "Ünvan", "@s40", false);
    addRow({&ayr::CALISILANYIL}, "Çalışılan Yıl", "@s4", false);
    // Headings of the range columns: addRow() places the first entry of a pair in column 1 and the
    // second in column 3, so these must stay above those two.
    auto* from = new QLabel(QStringLiteral("Başı"), this);
    auto* to = new QLabel(QStringLiteral("Sonu"), this);
    grid_->addWidget(from, row_, 1);
    grid_->addWidget(to, row_, 3);
    ++row_;
    addRow({&ayr::BTRH, &ayr::STRH}, "Alım Tarihi", DatePicture, false);
    addRow({&ayr::BAMAC, &ayr::SAMAC}, "Amaç Kodu", "@s2", true);
    addRow({&ayr::BGRUP, &ayr::SGRUP}, "Grup Kodu", "@s3", true);
    addRow({&ayr::BKVL, &ayr::SKVL}, "Korvelan Kodu", "@s15", true);
    addRow({&ayr::OZELKOD}, specialCodeLabel, "@s5", false);
    // Without a title the boxes go straight into the panel's grid from the current row on. With
    // one they get a grid of their own that counts from 0, and the group takes a single row of the
    // panel. With no version row, the special code sits in row 7, so the boxes take rows 8 to 10,
    // or the group takes row 8.
    QWidget* checks = this;
    QGridLayout* checksGrid = grid_;
    int checksRow = row_;
    if (!checksTitle.empty()) {
        auto* group = new QGroupBox(qs(checksTitle), this);
        group->setObjectName(QStringLiteral("kinds"));
        checks = group;
        checksGrid = new QGridLayout(group);
        checksRow = 0;
        grid_->addWidget(group, row_++, 0, 1, 5);
    }
    for (const auto& [field, text] :
         {std::pair{&ayr::KORVELAN, " Korvelan Bilgileri"},
          std::pair{&ayr::TAHAKKUK, " Korvelan Tahakkuk Bilgileri"},
          std::pair{&ayr::SATKORVELAN, " Satılan Korvelan Bilgileri"}}) {
        auto* box = new QCheckBox(QString::fromUtf8(text), checks);
        box->setObjectName(qs(shortName(*field)));
        box->setEnabled(editable_);
        checksGrid->addWidget(box, checksRow++, checksTitle.empty() ? 1 : 0, 1, 4);
        // A bound control has either an entry or a box and the other pointer null; display(),
        // takeOne() and the two finders choose by that.
        bound_.push_back({field, nullptr, box, {}});
    }
    if (checksTitle.empty()) {
        // Only boxes in the panel's own grid used up its rows; for a titled group row_ has already
        // moved on.
        row_ = checksRow;
    }
}

void TransferHeaderPanel::setVersion(const QString& version) {
    if (version_) {
        version_->setText(version);
    }
}

void TransferHeaderPanel::addRow(const std::vector<const store::FieldDef*>& fields,
                                 std::string_view label, std::string_view picture, bool lookup) {
    auto* prompt = new QLabel(qs(label), this);
    grid_->addWidget(prompt, row_, 0);
    int column = 1;
    for (const store::FieldDef* field : fields) {
        auto* entry = new QLineEdit(this);
        entry->setObjectName(qs(shortName(*field)));
        entry->setReadOnly(!editable_);
        if (!editable_) {
            entry->setFocusPolicy(Qt::NoFocus);
        }
        // A date is limited by its typed length, ten characters as in "31.12.2004", and not by the
        // size of its stored value. Texts may be as long as their field.
        const int characters = field->type == store::FieldType::Date ? 10 : int(field->size);
        entry->setMaxLength(characters);
        // Long fields stop growing at 40 characters plus 2 of margin: a field of 60 gets room for
        // 42 and scrolls, one of 15 gets room for 17.
        entry->setMinimumWidth(entry->fontMetrics().averageCharWidth() * (std::min(characters, 40) + 2));
        grid_->addWidget(entry, row_, column, 1, fields.size() == 1 ? 4 : 1);
        if (fields.size() == 1) {
            prompt->setBuddy(entry);
        }
        bound_.push_back({field, entry, nullptr, picture});
        // A copy, because later rows add to bound_ and may move its elements; a reference kept by
        // the handlers below would then dangle.
        const Bound b = bound_.back();
        if (lookup && editable_) {
            auto* button = new QPushButton(QStringLiteral("..."), this);
            button->setObjectName(qs(shortName(*field)) + QStringLiteral("Lookup"));
            // Without focus the button stays out of the tab order, and a click on it does not take
            // the focus from the entry.
            button->setFocusPolicy(Qt::NoFocus);
            button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
            grid_->addWidget(button, row_, column + 1);
            connect(button, &QPushButton::clicked, this, [this, b] { lookUp(b, true); });
            connect(entry, &QLineEdit::returnPressed, this, [this, b] { lookUp(b, false); });
        }
        // Two columns per field, entry and button, even when there is no button: a pair uses
        // columns 1 and 3 for entries, 2 and 4 for buttons. A single field spans all four.
        column += 2;
    }
    ++row_;
}

QLineEdit* TransferHeaderPanel::entry(std::string_view field) const {
    for (const Bound& b : bound_) {
        if (b.entry && shortName(*b.field) == field) {
            return b.entry;
        }
    }
    return nullptr;
}

QCheckBox* TransferHeaderPanel::check(std::string_view field) const {
    for (const Bound& b : bound_) {
        if (b.box && shortName(*b.field) == field) {
            return b.box;
        }
    }
    return nullptr;
}

void TransferHeaderPanel::display() {
    const char* h = header_.data();
    for (const Bound& b : bound_) {
        if (b.box) {
            b.box->setChecked(dictionary::getByte(h, *b.field) == 1);
        } else if (b.field->type == store::FieldType::Date) {
            // Day 0 stands for no date and is shown as an empty entry; takeOne() turns an empty
            // entry back into 0.
            const std::int32_t day = dictionary::getDate(h, *b.field);
            b.entry->setText(day == 0 ? QString() : QString::fromStdString(evaluator::formatPicture(
                                                        double(day), DatePicture)).trimmed());
        } else {
            b.entry->setText(QString::fromStdString(dictionary::getText(h, *b.field)));
        }
    }
}

// Moves one control into the header and returns whether it was stored. With tell false it stays
// silent and leaves the focus alone, as lookUp() needs.
bool TransferHeaderPanel::takeOne(const Bound& b, bool tell) {
    char* h = header_.data();
    if (b.box) {
        return dictionary::setByte(h, *b.field, b.box->isChecked() ? 1 : 0);
    }
    const std::string typed = b.entry->text().trimmed().toStdString();
    if (b.field->type != store::FieldType::Date) {
        // Texts are stored as typed, blanks included; the trimmed form serves the dates only.
        return dictionary::setText(h, *b.field, b.entry->text().toStdString());
    }
    // Starts at 0 so that an empty entry clears the date. Text that cannot be read leaves it
    // without a value, and setDate() is then not called, so the header keeps its former date.
    std::optional<double> day = 0.0;
    if (!typed.empty()) {
        day = evaluator::readTypedNumber(typed, *evaluator::parsePicture(DatePicture));
    }
    if (day && dictionary::setDate(h, *b.field, static_cast<std::int32_t>(*day))) {
        return true;
    }
    if (tell) {
        // The prompt of a date names the range it belongs to.
        const std::string name =
            std::string("Alım Tarihi ") + (b.field == &ayr::BTRH ? "Başı" : "Sonu");
        ui::tellEntry(thread_.ui(), ui::NotADateMessage, name, typed);
        b.entry->setFocus();
    }
    return false;
}

bool TransferHeaderPanel::take() {
    if (!editable_) {
        return true;
    }
    // Stops at the first control that fails, so one message appears at a time. The controls before
    // it are already in the header by then.
    for (const Bound& b : bound_) {
        if (!takeOne(b, true)) {
            return false;
        }
    }
    return true;
}

void TransferHeaderPanel::lookUp(const Bound& b, bool fromButton) {
    // The typed code has to be in the header first, since both look-ups below work on the header
    // buffer and not on the entry.
    takeOne(b, false);
    const ui::SelectList list = [this, field = b.field](runtime::Thread& t) {
        if (isPurpose(field)) {
            return ui::selectFrom<registry::AmacListesi>(t, window());
        }
        if (isAsset(field)) {
            return ui::selectFrom<registry::KorvelanListesi>(t, window());
        }
        return ui::selectFrom<registry::GrubListesi>(t, window());
    };
    const ui::LookupTarget target = targetOf(b.field);
    if (fromButton) {
        ui::chooseFromList(thread_, header_.data(), *b.field, target, list);
    } else {
        ui::lookUp(thread_, header_.data(), *b.field, target, false, list);
    }
    // The header holds the outcome of the look-up, so the entry is refreshed from it.
    b.entry->setText(QString::fromStdString(dictionary::getText(header_.data(), *b.field)));
    b.entry->setFocus();
}

} // namespace korvelan::exchange
