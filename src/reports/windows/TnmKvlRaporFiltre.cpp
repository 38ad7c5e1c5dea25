// The filter window of the year-based reports: its controls, the rules between them (the
// ranges the layout uses, a first code or date copied into the last, the Excel button's
// text, the font size only for page printers) and the run of the chosen layout.
#include "reports/windows/TnmKvlRaporFiltre.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "dictionary/Messages.h"
#include "platform/text/Text.h"
#include "register/windows/AmacListesi.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/OzelSahaListesi.h"
#include "register/windows/SecKorvelanListesi.h"
#include "reports/windows/PagePrinter.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/Form.h"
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
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace korvelan::reports {

namespace {

using dictionary::FileId;
namespace ama = dictionary::ama;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;
namespace rap = dictionary::rap;
namespace yas = dictionary::yas;

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The position of a name is the index of its entry in codes_. Three first/last pairs come first
// (purposes 0 and 1, groups 2 and 3, assets 4 and 5), then the special fields 6 to 8. The
// constructor, layoutChosen() and gather() all count on this order.
constexpr const char* CodeNames[] = {"BAMC", "SAMC", "BGRP", "SGRP", "BKOD",
                                     "SKOD", "OZ1",  "OZ2",  "OZ3"};
// The purchase dates come first at 0 and 1, the special dates at 2 and 3, although the window
// shows the special dates in the upper row.
constexpr const char* DateNames[] = {"BTRH", "STRH", "BOTRH", "SOTRH"};
// The size a page printer starts with; the user may overtype it.
constexpr std::int16_t PageFontSize = 5;
constexpr int FontSizeDigits = 2;
constexpr std::string_view FontSizePrompt = "Font Size";
constexpr std::string_view PrintText = "Yaz";
constexpr std::string_view ExcelText = "Excel";

// The letter does three jobs: it is the button's id in its group, the end of its object name and
// the value that gather() puts into the options. Changing one therefore changes what the report
// run receives.
struct Choice {
    const char* text;
    char letter;
};
constexpr Choice Layouts[] = {{"Amaç", 'A'}, {"Grub", 'G'}, {"Korvelan", 'D'}, {"Tarih", 'T'}};
// The letter T also occurs among the layouts. The two do not clash, because each option group
// keeps its own ids.
constexpr Choice Methods[] = {{"Hızlı", 'H'}, {"Normal", 'N'}, {"Hepsi", 'T'}};
constexpr Choice ExitChoices[] = {{"Mevcut Korvelanlar", 'E'}, {"Satılan Korvelanlar", 'H'}};

// An option group of one-letter choices, each button named after its letter.
QButtonGroup* options(QWidget* window, const char* title, const char* name,
                      std::initializer_list<Choice> choices, QVBoxLayout* into) {
    // The group box is only the visible frame, while the QButtonGroup makes the choices exclusive
    // and maps ids to buttons. Both get the window as parent, which deletes them with itself.
    auto* box = new QGroupBox(qt(title), window);
    box->setObjectName(name);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(window);
    for (const Choice& c : choices) {
        auto* button = new QRadioButton(qt(c.text), box);
        // The title RAPORSEKLI with the letter A gives the object name RAPORSEKLIA.
        button->setObjectName(QString::fromLatin1(name) + QChar::fromLatin1(c.letter));
        // The letter's character code is the id, 65 for A. These codes are positive, so they stay
        // clear of -1, which Qt uses both for no checked button and for an id it is to assign
        // itself.
        group->addButton(button, c.letter);
        row->addWidget(button);
    }
    into->addWidget(box);
    return group;
}

QCheckBox* check(QWidget* window, const char* text, const char* name) {
    auto* box = new QCheckBox(qt(text), window);
    box->setObjectName(name);
    return box;
}

// Needs the file to be open already; setUp() asks only after its opening loop.
bool fileEmpty(runtime::Thread& thread, FileId id) {
    return thread.file(id).records() <= 0;
}

// checkedId() gives -1 when no button is checked, and the fallback then stands in. Otherwise the
// id turns back into its letter: 71 becomes G.
char checkedLetter(QButtonGroup* group, char fallback) {
    const int id = group->checkedId();
    return id > 0 ? static_cast<char>(id) : fallback;
}

} // namespace

TnmKvlRaporFiltre::TnmKvlRaporFiltre(runtime::Thread& thread, QWidget* parent)
    : Procedure(thread, "TnmKvlRaporFiltre", parent), dates_{{this, DateNames[0], "Alım Tarihi"},
                                                             {this, DateNames[1], "Alım Tarihi"},
                                                             {this, DateNames[2],
                                                              "Verildiği Tarih"},
                                                             {this, DateNames[3],
                                                              "Verildiği Tarih"}},
      shown_(showPages) {
    setWindowTitle(qt(FilterCaption));
    // targets, lists and Sizes are parallel tables, one row per kind of code in the order of
    // CodeNames: purpose, group, asset and the three special fields.
    const ui::LookupTarget targets[] = {
        {FileId::Amac, ama::KeyKod, &ama::AMACKODU},
        {FileId::Grub, grb::KeyKod, &grb::GRUBKODU},
        {FileId::Korvelan, kvl::keykod, &kvl::KORVELANKODU},
        {FileId::OzelSaha1, dictionary::oz1::KySaha, &dictionary::oz1::SAHA},
        {FileId::OzelSaha2, dictionary::oz2::KySaha, &dictionary::oz2::SAHA},
        {FileId::OzelSaha3, dictionary::oz3::KySaha, &dictionary::oz3::SAHA},
    };
    const ui::SelectListIn lists[] = {
        ui::selectFrom<registry::AmacListesi>,        ui::selectFrom<registry::GrubListesi>,
        ui::selectFrom<registry::SecKorvelanListesi>, ui::selectFrom<registry::OzelSaha1Listesi>,
        ui::selectFrom<registry::OzelSaha2Listesi>,   ui::selectFrom<registry::OzelSaha3Listesi>,
    };
    constexpr std::uint32_t Sizes[] = {2, 3, 15, 50, 50, 50};
    for (int k = 0; k < 9; ++k) {
        // Entries 0 to 5 are pairs that share a kind, the rest have one each: k = 5 gives 5 / 2 =
        // 2, the asset, and k = 6 gives 6 - 3 = 3, the first special field.
        const int kind = k < 6 ? k / 2 : k - 3;
        codes_[k] = new engine::CodeEntry(thread, this, CodeNames[k], Sizes[kind], targets[kind],
                                          lists[kind]);
    }

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    year_ = engine::yearEntry(this, "YIL");
    fontSize_ = new QLineEdit(this);
    fontSize_->setObjectName("FONTSIZE");
    fontSize_->setMaxLength(FontSizeDigits);
    // A number of two digits: the entry takes nothing else.
    fontSize_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(FontSizeDigits)), fontSize_));
    // Takes its width from the year entry, which must therefore be created first.
    fontSize_->setMaximumWidth(year_->maximumWidth());
    top->addRow(QStringLiteral("Korvelan Yılı"), year_);
    // The prompt is kept as a member because setUp() hides it together with the entry; a hidden
    // entry alone would leave its label standing.
    fontSizePrompt_ = new QLabel(qt(FontSizePrompt), this);
    top->addRow(fontSizePrompt_, fontSize_);
    layout->addLayout(top);
    layouts_ = options(this, "Rapor Basım Şekli ?", "RAPORSEKLI",
                       {Layouts[0], Layouts[1], Layouts[2], Layouts[3]}, layout);
    details_ = check(this, " Detay Yaz", "DETAY");
    layout->addWidget(details_);

    auto* ranges = new QGridLayout;
    engine::addRangeHeader(ranges);
    // Prompt r belongs to the pair 2r and 2r + 1, so the third row joins entries 4 and 5.
    const char* prompts[] = {"Amaç Kodu", "Grub Kodu", "Korvelan Kodu"};
    for (int r = 0; r < 3; ++r)
        engine::addRangeRow(ranges, r + 1, prompts[r], codes_[2 * r]->entry(),
                            codes_[2 * r]->button(), codes_[2 * r + 1]->entry(),
                            codes_[2 * r + 1]->button());
    layout->addLayout(ranges);

    methods_ = options(this, "Amortisman Seçimi ?", "AMORTISMAN",
                       {Methods[0], Methods[1], Methods[2]}, layout);
    exits_ = options(this, "Korvelan Rapor Şekli ?", "RAPORTIPI", {ExitChoices[0], ExitChoices[1]},
                     layout);
    ended_ = check(this, " Hesaplama Süresi Biten Korvelanları Yazma", "SURESIBITEN");
    layout->addWidget(ended_);

    auto* special = new QGridLayout;
    const char* specialPrompts[] = {"Departman", "Verilen Kişi", "Ürün Adı"};
    for (int r = 0; r < 3; ++r) {
        special->addWidget(new QLabel(qt(specialPrompts[r]), this), r, 0);
        special->addWidget(codes_[6 + r]->entry(), r, 1);
        special->addWidget(codes_[6 + r]->button(), r, 2);
    }
    layout->addLayout(special);
    auto* dates = new QGridLayout;
    engine::addRangeHeader(dates);
    // The special dates sit at 2 and 3 of dates_, hence the indexes that run against the order of
    // the rows.
    engine::addRangeRow(dates, 1, "Verildiği Tarih", dates_[2].entry(), nullptr,
                        dates_[3].entry(), nullptr);
    engine::addRangeRow(dates, 2, "Alım Tarihi", dates_[0].entry(), nullptr, dates_[1].entry(),
                        nullptr);
    layout->addLayout(dates);

    excel_ = check(this, " Excel", "EXCEL");
    layout->addWidget(excel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    print_ = new QPushButton(qt(PrintText), this);
    print_->setObjectName("printButton");
    close_ = new QPushButton(QStringLiteral("Çıkış"), this);
    close_->setObjectName("closeButton");
    for (QPushButton* b : {print_, close_}) {
        // Keeps Enter in one of the many entries of a dialog from starting a run or closing the
        // window.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // idClicked comes from a click and not from setChecked, so code that checks a layout itself
    // has to call layoutChosen() as well, as setUp() does.
    connect(layouts_, &QButtonGroup::idClicked, this,
            [this](int id) { layoutChosen(static_cast<char>(id)); });
    // toggled comes for a change made by code too, so the button's text follows the box however it
    // is switched.
    connect(excel_, &QCheckBox::toggled, this,
            [this](bool on) { print_->setText(qt(on ? ExcelText : PrintText)); });
    // A first code or date, once accepted, stands for the last one too.
    for (int r = 0; r < 3; ++r) {
        engine::CodeEntry* from = codes_[2 * r];
        engine::CodeEntry* to = codes_[2 * r + 1];
        // Works in one direction only, and replaces whatever the last entry held. With 10 to 20
        // entered, changing the first code to 12 makes the range 12 to 12, and the last code must
        // be typed again. setText raises no editingFinished, so the copy starts nothing further.
        connect(from->entry(), &QLineEdit::editingFinished, this,
                [from, to] { to->entry()->setText(from->entry()->text()); });
    }
    // Only the purchase dates are linked this way; the special dates are entered separately.
    connect(dates_[0].entry(), &QLineEdit::editingFinished, this,
            [this] { dates_[1].entry()->setText(dates_[0].entry()->text()); });
    connect(print_, &QPushButton::clicked, this, &TnmKvlRaporFiltre::print);
    connect(close_, &QPushButton::clicked, this, [this] { finish(runtime::response::Completed); });
}

// The letter is the button's id. An unknown letter gives a null pointer, which qobject_cast passes
// on as null.
QRadioButton* TnmKvlRaporFiltre::layout(char letter) const {
    return qobject_cast<QRadioButton*>(layouts_->button(letter));
}

QRadioButton* TnmKvlRaporFiltre::method(char letter) const {
    return qobject_cast<QRadioButton*>(methods_->button(letter));
}

QRadioButton* TnmKvlRaporFiltre::exits(char letter) const {
    return qobject_cast<QRadioButton*>(exits_->button(letter));
}

// Gives null for a name that is not in CodeNames; the comparison is by content and case.
engine::CodeEntry* TnmKvlRaporFiltre::code(std::string_view name) const {
    for (int k = 0; k < 9; ++k) {
        if (name == CodeNames[k])
            return codes_[k];
    }
    return nullptr;
}

QLineEdit* TnmKvlRaporFiltre::dateEntry(std::string_view name) const {
    for (int k = 0; k < 4; ++k) {
        if (name == DateNames[k])
            return dates_[k].entry();
    }
    return nullptr;
}

// The files come first, because the year, the emptiness checks and the code entries read from
// them. Then the starting choices are set, and last the font size according to the printer. A file
// that does not open ends the set-up with false before any control is filled.
bool TnmKvlRaporFiltre::setUp() {
    for (FileId id : {FileId::Amac, FileId::Grub, FileId::Korvelan, FileId::OzelSaha1,
                      FileId::OzelSaha2, FileId::OzelSaha3, FileId::Yasal}) {
        if (!openFile(id))
            return false;
    }
    store::RecordFile& company = thread().file(FileId::Yasal);
    // When no company record can be read, the buffer is cleared, so the year is not taken from
    // whatever the buffer held before.
    if (company.set() != 0 || company.next() != 0)
        company.clear();
    year_->setText(qt(dictionary::getText(company.buffer(), yas::CALISILANYIL)));
    const bool noGroups = fileEmpty(thread(), FileId::Grub);
    // The purpose layout needs purposes and groups, the group layout needs groups only. With 12
    // purposes and no groups, both are disabled. The layouts D and T stay available whatever the
    // files hold, so D can serve as the starting choice.
    layout('A')->setEnabled(!noGroups && !fileEmpty(thread(), FileId::Amac));
    layout('G')->setEnabled(!noGroups);
    layout('D')->setChecked(true);
    method('T')->setChecked(true);
    exits('E')->setChecked(true);
    details_->setChecked(true);
    // setChecked above does not raise idClicked, so the ranges are enabled and the focus placed by
    // this direct call.
    layoutChosen('D');

    // The font size is the page printers' only: raw and wide-paper printers print in their own.
    const std::string kind = printerKind(thread().process().printerName());
    // Decided once at opening and kept, since gather() must follow the same decision that showed
    // or hid the entry.
    pagePrinter_ = kind != NpqKind && kind != LpqKind;
    fontSize_->setText(pagePrinter_ ? QString::number(PageFontSize) : QString());
    fontSize_->setVisible(pagePrinter_);
    fontSizePrompt_->setVisible(pagePrinter_);
    return true;
}

// A opens the purpose and the group range, G only the group range, D and T neither; the asset
// range is never touched. The focus goes to the first range in use: entry 0 for A, 2 for G, 4
// otherwise. Disabled entries keep their text, so it is there again when the layout is changed
// back.
void TnmKvlRaporFiltre::layoutChosen(char letter) {
    const bool purposes = letter == 'A';
    const bool groups = letter == 'A' || letter == 'G';
    for (int k = 0; k < 4; ++k) {
        // Indexes 0 and 1 are the purpose pair, 2 and 3 the group pair, so for G the values run
        // off, off, on, on.
        const bool on = k < 2 ? purposes : groups;
        codes_[k]->entry()->setEnabled(on);
        codes_[k]->button()->setEnabled(on);
    }
    (purposes ? codes_[0] : groups ? codes_[2] : codes_[4])->entry()->setFocus();
}

// Fields are taken in order up to the first that fails. o can be partly filled by then, so it may
// be used only when the result is true.
bool TnmKvlRaporFiltre::gather(AssetReportOptions& o) {
    for (engine::CodeEntry* c : codes_) {
        // An entry the layout has disabled is passed over: the user could not go into it to
        // correct a code that is refused.
        if (c->entry()->isEnabled() && !c->take())
            return false;
    }
    for (int k = 0; k < 4; ++k) {
        // The order is that of DateNames, purchase dates before special dates, so index k names
        // the same day in both.
        std::int32_t* day[] = {&o.dateFrom, &o.dateTo, &o.specialDateFrom, &o.specialDateTo};
        if (!dates_[k].take(thread(), *day[k]))
            return false;
    }
    // The definition comes from the Rapor buffer of the caller's thread, which setUp() neither
    // opens nor positions; it must still be on the chosen record when the run starts.
    const char* definition = thread().file(FileId::Rapor).buffer();
    o.family = dictionary::getText(definition, rap::RAPKOD);
    o.number = dictionary::getShort(definition, rap::RAPNO);
    // A blank year, or one that is not a number, comes out as 0 and is not refused here.
    o.year = static_cast<std::int16_t>(year_->text().trimmed().toInt());
    // Stays 0 for raw and wide-paper printers, whose hidden entry is not read.
    o.fontSize = 0;
    if (pagePrinter_) {
        // A text put into the entry past its check is refused as a number entry refuses it.
        const std::string typed = fontSize_->text().trimmed().toStdString();
        // setText does not go through the validator, so the text is tested again. The length is
        // tested against the limit and every character against 0 to 9, which leaves std::stoi
        // below nothing it could throw on: 08 gives 8, and an empty text, caught before the call,
        // gives 0.
        if (typed.size() > FontSizeDigits ||
            !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            ui::tellEntry(thread().ui(), ui::NotANumberMessage, FontSizePrompt, typed);
            // The focus goes back to the entry after the message, so the user can correct it at
            // once; the run does not start.
            fontSize_->setFocus();
            return false;
        }
        o.fontSize = static_cast<std::int16_t>(typed.empty() ? 0 : std::stoi(typed));
    }
    // The fallbacks are the same letters that setUp() checks at opening, so a group without a
    // checked button behaves like an untouched window.
    o.layout = checkedLetter(layouts_, 'D');
    o.method = checkedLetter(methods_, 'T');
    o.exits = checkedLetter(exits_, 'E');
    o.details = details_->isChecked();
    o.leaveOutEnded = ended_->isChecked();
    o.excel = excel_->isChecked();
    // The codes are copied for every layout, including those of entries that were disabled and so
    // not taken above.
    o.purposeFrom = codes_[0]->code();
    o.purposeTo = codes_[1]->code();
    o.groupFrom = codes_[2]->code();
    o.groupTo = codes_[3]->code();
    o.codeFrom = codes_[4]->code();
    o.codeTo = codes_[5]->code();
    o.special = {codes_[6]->code(), codes_[7]->code(), codes_[8]->code()};
    return true;
}

// Runs as often as the user clicks, since nothing here closes the window. A refused field returns
// early and leaves the last options and result as they were.
void TnmKvlRaporFiltre::print() {
    AssetReportOptions o;
    if (!gather(o))
        return;
    last_ = o;
    AssetReportResult result;
    // The worker writes to the local result through a reference, and the next line reads it, so
    // runOnWorker has to return only after the report is finished.
    ui::runOnWorker(this, [&] { result = runAssetReport(thread(), o); });
    // Stored in the member before it is shown, so the pages handed to shown_ outlive this call;
    // the next run overwrites them.
    result_ = result;
    if (!result_.pages.pages.empty() && shown_)
        shown_(result_.pages, this);
}

} // namespace korvelan::reports
