// The accrual view. The block holds the values at full precision; a cell is read back only
// when the user edited it, so a whole-number picture never rounds a value nobody touched.
#include "engine/windows/VKorvelanWindow.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "dictionary/Messages.h"
#include "platform/calendar/Calendar.h"
#include "platform/evaluator/Picture.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/Form.h"
#include "ui/MessageBox.h"
#include "ui/RecordUpdate.h"
#include "ui/ScrollPane.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace korvelan::engine {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace otah = dictionary::otah;
namespace deg = dictionary::deg;

// The number of rows at the end of accrualRows() that hold currency values. The constructor puts
// the currency heading before the first of them, so a currency row added to that table must be
// counted here too.
constexpr std::size_t CurrencyRows = 3;
constexpr const char* SaveQuestion = "Tahakkuk Değerlerini Değiştiriyorsunuz. Eminmisiniz?";

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
}

// Reads a year from a text field: "1998  " gives 1998, while an empty or non-numeric text gives 0.
// The copy into a string supplies the null byte that atoi needs.
int number(std::string_view text) {
    const std::string t(text::trimRight(text));
    return t.empty() ? 0 : std::atoi(t.c_str());
}

// Formats under a picture and drops the padding. A cell read back through typedValue() needs the
// same picture it was shown with.
QString shown(double value, const std::string& picture) {
    return qt(evaluator::formatPicture(value, picture));
}

// Day number 0 stands for no date and gives an empty text. Other days appear as day, month and
// year, such as 05.03.2004, which takes 11 of the 16 bytes with its null.
QString dateText(std::int32_t day) {
    if (day == 0) {
        return {};
    }
    const calendar::Ymd d = calendar::fromDayNumber(day);
    char out[16];
    std::snprintf(out, sizeof out, "%02d.%02d.%04d", d.day, d.month, d.year);
    return out;
}

constexpr const char* AmountPicture = "@n-18.2";
// Serves both as the prompt on screen and as the field's name when refuse() reports an unreadable
// value.
constexpr const char* VehiclePrompt = "Düzeltilmiş İlk Yıl Gidere Atılmayan Taşıt Amortisman";
// The index matches singles_, editedSingles_ and the singles of the block.
constexpr const char* SingleLabels[] = {"Düzeltilmiş Korvelan Değeri",
                                        "Düzeltilmiş Birikmiş Amortisman"};
// The change request's caption: this, two blanks and the asset's code in parentheses.
constexpr std::string_view ChangeCaption = "Değiştir";

// A typed value under its picture; none when it cannot be read.
std::optional<double> typedValue(const QLineEdit* entry, const std::string& picture) {
    // An invalid picture and an unreadable text both end as nullopt, so callers need one test for
    // either.
    const auto parsed = evaluator::parsePicture(picture);
    return parsed ? evaluator::readTypedNumber(entry->text().trimmed().toStdString(), *parsed)
                  : std::nullopt;
}

} // namespace

// The year field: typed years are taken when the field is left; its arrows move the block
// by a year within its bounds.
class YearBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // Set by the window's constructor. Until then, stepBy() does nothing.
    std::function<void(int)> stepped;

    // Replaces the base step without changing the box's own value: 2004 with one step down just
    // asks for 2003. The window decides, and display() sets the value after the move, so a refused
    // move leaves the old year in the box.
    void stepBy(int steps) override {
        if (stepped) {
            stepped(value() + steps);
        }
    }
};

// Lays out empty controls and wires them; the rows come from accrualRows(), so the grid follows
// that table. The figures arrive in setUp(), which finds the named labels again through
// assetValue().
VKorvelanWindow::VKorvelanWindow(runtime::Thread& thread, std::string code, QWidget* parent)
    : Procedure(thread, "VKorvelan", parent), code_(std::move(code)) {
    setWindowTitle(QStringLiteral("Amortisman Değerleri"));
    // The figures scroll on a screen too small for them; the buttons stay in sight below.
    auto* outer = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* views = new QHBoxLayout;
    current_ = new QPushButton(QStringLiteral("Tahakkuk Dönemi"), this);
    current_->setObjectName("currentButton");
    previous_ = new QPushButton(QStringLiteral("Önceki Dönem"), this);
    previous_->setObjectName("previousButton");
    difference_ = new QPushButton(QStringLiteral("Dönem Farkı"), this);
    difference_->setObjectName("differenceButton");
    for (QPushButton* b : {current_, previous_, difference_}) {
        b->setAutoDefault(false);
        views->addWidget(b);
    }
    kind_ = new QLabel(this);
    kind_->setObjectName("kind");
    views->addStretch(1);
    views->addWidget(kind_);
    layout->addLayout(views);

    // Which asset the figures belong to.
    const auto value = [this](const char* name) {
        // The object name is the only handle to these labels, as no member keeps them. A name
        // changed here must also change in setUp(), which uses the result of assetValue() without
        // a null test.
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    const auto amount = [&](const char* name) {
        QLabel* l = value(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto* asset = new QGridLayout;
    asset->addWidget(new QLabel(QStringLiteral("Korvelan Kodu :"), this), 0, 0);
    asset->addWidget(value("assetCode"), 0, 1);
    asset->addWidget(value("assetFirstYear"), 0, 2);
    asset->addWidget(new QLabel(QStringLiteral("Korvelan Adı :"), this), 1, 0);
    asset->addWidget(value("assetName"), 1, 1, 1, 5);
    asset->addWidget(new QLabel(QStringLiteral("Alım Tarihi :"), this), 2, 0);
    asset->addWidget(value("assetBought"), 2, 1);
    asset->addWidget(new QLabel(QStringLiteral("Alım Bedeli :"), this), 2, 2);
    asset->addWidget(amount("assetAmount"), 2, 3);
    asset->addWidget(new QLabel(QStringLiteral("Oran"), this), 2, 4);
    asset->addWidget(amount("assetRate"), 2, 5);
    asset->setColumnStretch(6, 1);
    layout->addLayout(asset);

    auto* grid = new QGridLayout;
    // Rows close together, so that the whole block fits a laptop's screen.
    grid->setVerticalSpacing(1);
    grid->addWidget(new QLabel(QStringLiteral("Yıl"), this), 0, 0);
    yearBox_ = new YearBox(this);
    yearBox_->setObjectName("yearBox");
    yearBox_->setRange(0, 9999);
    yearBox_->setKeyboardTracking(false);
    grid->addWidget(yearBox_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Değ.Oranı"), this), 1, 0);
    // Year columns start at grid column 2, because prompts span columns 0 and 1. Block column c
    // therefore sits in grid column 2 + c in each of the rows below.
    for (int c = 0; c < BlockYears; ++c) {
        auto* year = new QLabel(this);
        year->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        years_[static_cast<std::size_t>(c)] = year;
        grid->addWidget(year, 0, 2 + c);
        auto* rate = new QLabel(this);
        rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rates_[static_cast<std::size_t>(c)] = rate;
        grid->addWidget(rate, 1, 2 + c);
    }
    const auto& rows = accrualRows();
    // Sized by a long negative amount in the window's font, plus 12 pixels of room for the frame,
    // so large figures are not cut off.
    const int cellWidth = fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999.999,99")) + 12;
    int gridRow = 2;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // With 20 rows the heading would come before row 17. The subtraction is unsigned, so
        // accrualRows() must hold at least CurrencyRows entries for the heading to appear.
        if (r == rows.size() - CurrencyRows) {
            auto* panel = new QLabel(QStringLiteral("Döviz Değerleri"), this);
            panel->setStyleSheet(QStringLiteral("font-weight: bold"));
            grid->addWidget(panel, gridRow, 0);
            grid->addWidget(new QLabel(QStringLiteral("Döviz Alım Bedeli"), this), gridRow, 2,
                            Qt::AlignRight);
            // gridRow moves on only with this last widget, so the heading, its prompt and the
            // amount share one grid row.
            grid->addWidget(amount("assetCurrencyAmount"), gridRow++, 3);
        }
        grid->addWidget(new QLabel(qt(rows[r].label), this), gridRow, 0, 1, 2);
        std::array<QLineEdit*, BlockYears> line{};
        for (int c = 0; c < BlockYears; ++c) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("cell_%1_%2").arg(r).arg(c));
            e->setAlignment(Qt::AlignRight);
            e->setMinimumWidth(cellWidth);
            // textEdited fires for the user's typing but not for setText(), so filling the block
            // marks nothing as edited. r and c are captured by value, since the loops have moved
            // on by the time the signal comes.
            connect(e, &QLineEdit::textEdited, this, [this, r, c] {
                edited_[r][static_cast<std::size_t>(c)] = true;
            });
            line[static_cast<std::size_t>(c)] = e;
            grid->addWidget(e, gridRow, 2 + c);
        }
        // Appended in table order, so cells_[r], edited_[r] and block_.rows[r] speak of the same
        // row.
        cells_.push_back(line);
        ++gridRow;
    }
    // Must have one entry per row before the first keystroke, because the handlers above index it
    // without a check.
    edited_.assign(rows.size(), {});
    // The two single values share a row: each value under the first and the fourth year.
    for (std::size_t s = 0; s < 2; ++s) {
        // The first value has its label in columns 0 and 1 and its entry in 2; the second has its
        // label in 3 and 4 and its entry in 5, the fourth year's column.
        const int at = s == 0 ? 0 : 3;
        grid->addWidget(new QLabel(QString::fromUtf8(SingleLabels[s]), this), gridRow, at, 1, 2,
                        s == 0 ? Qt::Alignment() : Qt::AlignRight);
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("single_%1").arg(s));
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(cellWidth);
        connect(e, &QLineEdit::textEdited, this, [this, s] { editedSingles_[s] = true; });
        singles_[s] = e;
        grid->addWidget(e, gridRow, s == 0 ? 2 : 5);
    }
    ++gridRow;
    vehiclePrompt_ = new QLabel(QString::fromUtf8(VehiclePrompt), this);
    grid->addWidget(vehiclePrompt_, gridRow, 0, 1, 2);
    vehicleEntry_ = new QLineEdit(this);
    vehicleEntry_->setObjectName("vehicleEntry");
    vehicleEntry_->setAlignment(Qt::AlignRight);
    vehicleEntry_->setMinimumWidth(cellWidth);
    connect(vehicleEntry_, &QLineEdit::textEdited, this, [this] { editedVehicle_ = true; });
    grid->addWidget(vehicleEntry_, gridRow++, 2);
    layout->addLayout(grid);

    // The asset's revaluation funds.
    auto* funds = new QGridLayout;
    funds->addWidget(new QLabel(QStringLiteral("Birikmiş Değer Artış F."), this), 0, 0);
    funds->addWidget(amount("fundAccumulated"), 0, 1);
    funds->addWidget(new QLabel(QStringLiteral("Toplam Değer Artış F."), this), 0, 2);
    funds->addWidget(amount("fundTotal"), 0, 3);
    funds->addWidget(new QLabel(QStringLiteral("Sermaye Aktarılan F."), this), 0, 4);
    funds->addWidget(amount("fundToCapital"), 0, 5);
    funds->addWidget(value("fundToCapitalYear"), 0, 6);
    funds->setColumnStretch(7, 1);
    layout->addLayout(funds);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    save_ = new QPushButton(QStringLiteral("Kaydet"), this);
    save_->setObjectName("saveButton");
    close_ = new QPushButton(QStringLiteral("Çıkış"), this);
    close_->setObjectName("closeButton");
    save_->setAutoDefault(false);
    close_->setAutoDefault(false);
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    // Only the body goes into the scroll pane, with all the stretch. The buttons are added to the
    // outer layout and so do not scroll away.
    outer->addWidget(new ui::ScrollPane(body, this), 1);
    outer->addLayout(buttons);

    connect(current_, &QPushButton::clicked, this, [this] { showView(AccrualViewKind::Current); });
    connect(previous_, &QPushButton::clicked, this, [this] { showView(AccrualViewKind::Previous); });
    connect(difference_, &QPushButton::clicked, this,
            [this] { showView(AccrualViewKind::Difference); });
    connect(save_, &QPushButton::clicked, this, &VKorvelanWindow::save);
    // Leaves without takeBack(), so edits on screen and those already in the record copies are
    // both dropped.
    connect(close_, &QPushButton::clicked, this, [this] { finish(runtime::response::Cancelled); });
    // Comes on Enter or when the field is left, not with each digit, so typing 2004 does not first
    // move the block to year 2. The filling_ test ignores a signal raised while the window itself
    // is setting the controls.
    connect(yearBox_, &QSpinBox::editingFinished, this, [this] {
        if (!filling_) {
            typeYear(yearBox_->value());
        }
    });
    // At a bound the clamped year equals the present start, so the block is not filled again and
    // edits stay as typed.
    yearBox_->stepped = [this](int year) {
        const int target = clampStepped(year, firstYear_);
        if (target != block_.startYear) {
            moveTo(target);
        }
    };
}

QLabel* VKorvelanWindow::assetValue(const char* name) const {
    return findChild<QLabel*>(QString::fromUtf8(name));
}

// Defined here, where YearBox is a complete type, because the conversion to QSpinBox needs to know
// its base.
QSpinBox* VKorvelanWindow::yearBox() const {
    return yearBox_;
}

// A typed year is snapped to a block start derived from the first year, whereas the arrows shift
// the start freely within its bounds.
void VKorvelanWindow::typeYear(int year) {
    moveTo(snapToBlock(year, firstYear_));
}

bool VKorvelanWindow::setUp() {
    // The window shows and corrects one record: it neither inserts nor deletes one.
    if (!ui::requestServed(thread(), request(), false, false)) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    for (const FileId id : {FileId::Degerleme, FileId::Korvelan, FileId::OTahakkuk, FileId::Tahakkuk}) {
        if (!openFile(id)) {
            return false;
        }
    }
    runtime::Thread& t = thread();
    store::RecordFile& assets = t.file(FileId::Korvelan);
    // A keyed read has three steps: clear the buffer so nothing remains of an earlier record, set
    // the key field, then get. The asset and its accrual record must both exist.
    assets.clear();
    dictionary::setText(assets.buffer(), kvl::KORVELANKODU, code_);
    store::RecordFile& accruals = t.file(FileId::Tahakkuk);
    accruals.clear();
    dictionary::setText(accruals.buffer(), tah::KORVELANKODU, code_);
    if (assets.get(kvl::keykod) != store::err::Ok || accruals.get(tah::keykod) != store::err::Ok) {
        setResponse(runtime::response::Cancelled);
        return false; // nothing to show, and nothing said
    }
    // The window works on this copy, not on the file's buffer. Edits gather here across moves
    // between years and reach the file only in save(), so closing the window undoes them.
    accrual_.assign(accruals.buffer(), accruals.buffer() + accruals.length());
    store::RecordFile& previous = t.file(FileId::OTahakkuk);
    previous.clear();
    dictionary::setText(previous.buffer(), otah::KORVELANKODU, code_);
    // A missing previous-period record is no error. The flag remembers it, because save() must
    // then add a record instead of rewriting one.
    previousStored_ = previous.get(otah::keykod) == store::err::Ok;
    if (!previousStored_) {
        // Starts a cleared record that carries just the asset's code, so the views have something
        // to read and a later add has its key.
        previous.clear();
        dictionary::setText(previous.buffer(), otah::KORVELANKODU, code_);
    }
    previousRecord_.assign(previous.buffer(), previous.buffer() + previous.length());

    const char* asset = assets.buffer();
    // The base for the bounds and block starts, and the year whose rate display() shows as zero.
    // It must be set before fill() below.
    firstYear_ = number(dictionary::getText(asset, kvl::DONEMYILI));
    kind_->setText(qt(kindText(dictionary::getText(asset, kvl::AMORTISMANAYIRMASEKLI),
                               dictionary::getText(asset, kvl::HESAPSEKLI))));
    assetValue("assetCode")->setText(qt(dictionary::getText(asset, kvl::KORVELANKODU)));
    assetValue("assetFirstYear")->setText(qt(dictionary::getText(asset, kvl::DONEMYILI)));
    assetValue("assetName")->setText(qt(dictionary::getText(asset, kvl::KORVELANADI)));
    assetValue("assetBought")->setText(dateText(dictionary::getDate(asset, kvl::ALIMTARIH)));
    assetValue("assetAmount")->setText(shown(dictionary::getReal(asset, kvl::TUTAR), AmountPicture));
    assetValue("assetRate")->setText(
        shown(dictionary::getReal(asset, kvl::AMORTISMANAYIRMAORANI, 1), "@n6.2"));
    assetValue("assetCurrencyAmount")
        ->setText(shown(dictionary::getReal(asset, kvl::DOVIZTUTAR), AmountPicture));
    const double accumulated = dictionary::getReal(asset, kvl::BIRIKMISDEGERLEMEFONU);
    const double toCapital = dictionary::getReal(asset, kvl::SERMAYEAKTARILANFON);
    assetValue("fundAccumulated")->setText(shown(accumulated, AmountPicture));
    // The total is computed, not stored: 1000 accumulated and 250 moved to capital show as 1250.
    assetValue("fundTotal")->setText(shown(accumulated + toCapital, AmountPicture));
    assetValue("fundToCapital")->setText(shown(toCapital, AmountPicture));
    assetValue("fundToCapitalYear")
        ->setText(qt(dictionary::getText(asset, kvl::SERMAYEAKTARIMTARIHI)));
    // The vehicle's prompt and entry are visible only when the method code is "T"; the field is
    // trimmed first because its text may be padded.
    const bool vehicle = text::trimRight(dictionary::getText(asset, kvl::AMORTISMANAYIRMASEKLI)) == "T";
    vehiclePrompt_->setVisible(vehicle);
    vehicleEntry_->setVisible(vehicle);
    // Needs both record copies and firstYear_, so it follows all the reads above.
    fill(firstYear_);
    if (request() == runtime::request::View) {
        setWindowTitle(qt(ui::ViewCaption));
    } else if (request() == runtime::request::Change) {
        setWindowTitle(
            qt(std::string(ChangeCaption) + "  (" + std::string(text::trimRight(code_)) + ")"));
    }
    return true;
}

// The difference view has no record of its own and falls to the current one here; takeBack()
// passes the view along with the pointer to writeBack().
char* VKorvelanWindow::recordOf(AccrualViewKind view) {
    return view == AccrualViewKind::Previous ? previousRecord_.data() : accrual_.data();
}

// Rebuilds the block from the record copies and clears the edit marks, so anything typed but not
// taken back is lost. moveTo() calls takeBack() first for that reason. The vehicle's amount
// belongs to no year and is set here, apart from the block.
void VKorvelanWindow::fill(int startYear) {
    block_ = fillBlock(view_, accrual_.data(), previousRecord_.data(), firstYear_, startYear);
    edited_.assign(accrualRows().size(), {});
    editedSingles_ = {};
    editedVehicle_ = false;
    vehicleEntry_->setText(
        shown(dictionary::getReal(accrual_.data(), tah::DUZKISTSONYILGIDEREATILAN), AmountPicture));
    display();
}

// Writes block_ to the controls and looks up each year's rate on the way. The block itself is not
// changed, so formatting costs it no precision.
void VKorvelanWindow::display() {
    filling_ = true;
    yearBox_->setValue(block_.startYear);
    store::RecordFile& coefficients = thread().file(FileId::Degerleme);
    const auto& rows = accrualRows();
    for (int c = 0; c < BlockYears; ++c) {
        const int year = block_.startYear + c;
        years_[static_cast<std::size_t>(c)]->setText(QString::number(year));
        double rate = 0;
        // A year without a Degerleme record keeps rate 0. The loop reuses the shared file buffer,
        // which afterwards no longer holds the record it held before the call.
        coefficients.clear();
        dictionary::setText(coefficients.buffer(), deg::DEGERLEMEYILI, std::to_string(year));
        if (coefficients.get(deg::KeyYil) == store::err::Ok) {
            rate = dictionary::getReal(coefficients.buffer(), deg::DEGERLEMEORANI);
        }
        if (c == 0 && year == firstYear_) {
            rate = 0; // the first fiscal year is not revalued
        }
        rates_[static_cast<std::size_t>(c)]->setText(shown(rate, "@n11.7"));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // The picture depends on the row and the year, so takeBack() has to ask rowPicture()
            // with the same pair to read the text again.
            cells_[r][static_cast<std::size_t>(c)]->setText(
                shown(block_.rows[r][static_cast<std::size_t>(c)], rowPicture(rows[r], year)));
        }
    }
    for (std::size_t s = 0; s < 2; ++s) {
        singles_[s]->setText(shown(block_.singles[s], "@n-18.2"));
        // The single values can be edited only in the current period's view; in the other views
        // they are shown but locked.
        singles_[s]->setEnabled(view_ == AccrualViewKind::Current);
    }
    vehicleEntry_->setEnabled(view_ == AccrualViewKind::Current);
    filling_ = false;
}

bool VKorvelanWindow::takeBack() {
    // Every edited value is read first: one that cannot be read is refused by its name and
    // nothing goes back, so no record takes half of the edits.
    const auto& rows = accrualRows();
    // Typed values collect in this copy, and block_ is replaced only when each of them could be
    // read.
    AccrualBlock taken = block_;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < BlockYears; ++c) {
            const auto cc = static_cast<std::size_t>(c);
            // An untouched cell keeps the block's value: 1234.56 shown without decimals as 1.235
            // stays 1234.56 instead of becoming 1235.
            if (!edited_[r][cc]) {
                continue;
            }
            const int year = block_.startYear + c;
            const auto value = typedValue(cells_[r][cc], rowPicture(rows[r], year));
            if (!value) {
                // The message names the row's label and the year, such as the label followed by
                // 2004, since one label covers several cells.
                return refuse(cells_[r][cc],
                              std::string(rows[r].label) + " " + std::to_string(year));
            }
            taken.rows[r][cc] = *value;
        }
    }
    for (std::size_t s = 0; s < 2; ++s) {
        if (!editedSingles_[s]) {
            continue;
        }
        const auto value = typedValue(singles_[s], AmountPicture);
        if (!value) {
            return refuse(singles_[s], SingleLabels[s]);
        }
        taken.singles[s] = *value;
    }
    // Held apart until the other checks are through, because it goes directly into accrual_ and
    // not into the block.
    std::optional<double> vehicle;
    if (editedVehicle_) {
        vehicle = typedValue(vehicleEntry_, AmountPicture);
        if (!vehicle) {
            return refuse(vehicleEntry_, VehiclePrompt);
        }
    }
    // From here on nothing can be refused: block, record and vehicle amount are changed together.
    block_ = taken;
    writeBack(block_, view_, recordOf(view_), firstYear_, edited_, editedSingles_);
    // The vehicle's amount is a field of the current period's record, whichever view shows.
    if (vehicle) {
        dictionary::setReal(accrual_.data(), tah::DUZKISTSONYILGIDEREATILAN, *vehicle);
    }
    // Without this, a second takeBack() with no fill() between, as after a failed save, would take
    // the same text again.
    editedVehicle_ = false;
    return true;
}

// Reports the typed text with its field, puts the cursor there and returns false, so that
// takeBack() can return the call's result directly.
bool VKorvelanWindow::refuse(QLineEdit* entry, const std::string& field) {
    const std::string typed = entry->text().trimmed().toStdString();
    ui::tellEntry(thread().ui(), ui::NotANumberMessage, field, typed);
    entry->setFocus();
    return false;
}

// Takes the edits into the record copy before the block changes, so they survive moving away and
// back. Nothing is stored in the file at this point.
void VKorvelanWindow::moveTo(int startYear) {
    if (!takeBack()) {
        // The block stays, with the value to correct.
        filling_ = true;
        // The box may already show the year just typed, so it is set back to the block that
        // remains on screen.
        yearBox_->setValue(block_.startYear);
        filling_ = false;
        return;
    }
    fill(startYear);
}

void VKorvelanWindow::showView(AccrualViewKind view) {
    // Edits not yet taken back are dropped, as a fresh view of the records is shown.
    view_ = view;
    // Keeps the start year, so the same years can be compared between the views. Edits taken back
    // earlier are in the record copies and show up again.
    fill(block_.startYear);
    // A caller's request names the window for as long as it runs.
    if (request() == runtime::request::View || request() == runtime::request::Change) {
        return;
    }
    setWindowTitle(view == AccrualViewKind::Current    ? QStringLiteral("Amortisman Değerleri")
                   : view == AccrualViewKind::Previous ? QStringLiteral("Önceki Amortisman Değerleri")
                                                       : QStringLiteral("Fark Amortisman Değerleri"));
}

// The order is: leave if only viewing, take the edits, ask, then store the record of the view on
// screen. The window closes as Completed only after the file has accepted the record.
void VKorvelanWindow::save() {
    runtime::Thread& t = thread();
    if (request() == runtime::request::View) {
        finish(runtime::response::Cancelled); // a view stores nothing
        return;
    }
    // A value that cannot be read is refused before anything is asked or stored.
    if (!takeBack()) {
        return;
    }
    // Answer 1 is the first button, "&Evet". Any other answer closes the window as Cancelled and
    // stores nothing.
    if (t.ui().message("Onay Ekranı", SaveQuestion, runtime::Icon::Warning, "&Evet|&Hayır", 2) !=
        1) {
        finish(runtime::response::Cancelled);
        return;
    }
    // Differences belong to neither file, so this view ends without a write even after a yes.
    if (view_ == AccrualViewKind::Difference) {
        finish(runtime::response::Cancelled);
        return;
    }
    const bool current = view_ == AccrualViewKind::Current;
    store::RecordFile& f = t.file(current ? FileId::Tahakkuk : FileId::OTahakkuk);
    int code = store::err::Ok;
    // A record that was found is read and put; a previous-period record that was missing in
    // setUp() is added below.
    if (current || previousStored_) {
        // The stored record is read again, so the put rewrites that record and no other.
        f.clear();
        dictionary::setText(f.buffer(), current ? tah::KORVELANKODU : otah::KORVELANKODU, code_);
        // If this read fails, the put is skipped and its error code goes on to the message below.
        code = f.get(current ? tah::keykod : otah::keykod);
        if (code == store::err::Ok) {
            const std::vector<char>& image = current ? accrual_ : previousRecord_;
            // The image was taken from this file's buffer at its full record length, so the copy
            // replaces the whole record, including fields the window does not show.
            std::copy(image.begin(), image.end(), f.buffer());
            code = f.put();
        }
    } else {
        std::copy(previousRecord_.begin(), previousRecord_.end(), f.buffer());
        code = f.add();
        // Stays false when the add fails, so that another try adds again instead of looking for a
        // record that is not there.
        previousStored_ = code == store::err::Ok;
    }
    if (code != store::err::Ok) {
        t.ui().message({}, std::to_string(code) + " " + store::errorText(code), runtime::Icon::None,
                       "&Tamam");
        // The record copies are kept, so the user can try again without retyping.
        return; // the window stays: nothing was saved
    }
    finish(runtime::response::Completed);
}

// The parent comes before the code in this call, while the window's constructor takes the code
// first and the parent last.
int runVKorvelan(runtime::Thread& thread, const std::string& code, QWidget* parent) {
    return ui::call<VKorvelanWindow>(thread, parent, code);
}

} // namespace korvelan::engine
