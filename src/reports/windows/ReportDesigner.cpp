// The report designer's windows. Their own writes (the copy to 99, the line moves, the line
// width) are reports/ReportDesign's; the forms save through the framework, and the relation
// of Rapor to DRapor deletes or renumbers a header's lines with it.
#include "reports/windows/ReportDesigner.h"

#include "access/windows/RightsHelper.h"
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/text/Text.h"
#include "reports/ReportDesign.h"
#include "reports/ReportRun.h"
#include "reports/windows/StdKvlRapor.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvelan::reports {

namespace {

using dictionary::FileId;
namespace rap = dictionary::rap;
namespace drp = dictionary::drp;
namespace dls = dictionary::dls;

// The length goes along with the pointer because a string_view need not end in a null byte. The
// texts are UTF-8, which the Turkish captions need to come out right.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// A record image with the family in the key's first component, for a list's range.
std::vector<char> familyImage(runtime::Thread& thread, FileId file, const store::FieldDef& field,
                              const std::string& family) {
    // The image has the file's full record length, filled with blanks, because the key component
    // is read at its own place in the record. With one component set, a range over it takes in
    // every record of that family, whatever the rest of the key holds.
    std::vector<char> image(thread.file(file).length(), ' ');
    dictionary::setText(image.data(), field, family);
    return image;
}

// Long texts (expressions, headings, filters) scroll in an entry of this many characters,
// so the forms stay within the screen.
constexpr int LongEntryChars = 60;

void narrow(QLineEdit* entry) {
    // Measured in the entry's own font, so 60 characters fit whatever the font size. This limits
    // what is visible, not what may be typed: the length limit is set apart from it.
    const QFontMetrics metrics(entry->font());
    entry->setFixedWidth(metrics.horizontalAdvance(QString(LongEntryChars, QLatin1Char('n'))));
}

// An entry with a "..." picker beside it, bound to a text field.
ui::CustomControl pickedEntry(const char* name, const store::FieldDef& field,
                              std::size_t maxBytes, QPushButton** button) {
    // make runs when the form builds the control, not here. Until then *button is not set, so a
    // caller may use its picker pointer only after declare, and the pointer whose address it hands
    // over must still exist at that moment. The name is kept as a bare pointer too, which suits
    // the string literals passed in.
    ui::CustomControl c;
    c.make = [name, maxBytes, button](QWidget* parent) {
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* entry = new QLineEdit(box);
        entry->setObjectName(name);
        entry->setMaxLength(static_cast<int>(maxBytes));
        narrow(entry);
        auto* pick = new QPushButton(QStringLiteral("..."), box);
        pick->setObjectName(QString::fromLatin1(name) + QStringLiteral("Picker"));
        // Qt makes push buttons in a dialog auto-default, and Enter in the entry could then press
        // the picker.
        pick->setAutoDefault(false);
        // A click leaves the focus in the entry and Tab passes the picker by. Since the entry is
        // not left, the pick handlers call gather themselves to bring its text into the record.
        pick->setFocusPolicy(Qt::NoFocus);
        pick->setMaximumWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
        row->addWidget(entry, 1);
        row->addWidget(pick);
        *button = pick;
        return box;
    };
    // The field is held by reference, so its definition must outlive the control; the dictionary's
    // own definitions are passed. The box holds a single QLineEdit, which is why findChild needs
    // no name: a second one in the box would make show and take ambiguous.
    c.show = [&field](QWidget* control, const char* record) {
        control->findChild<QLineEdit*>()->setText(qs(dictionary::getText(record, field)));
    };
    // The result of setText is returned as the control's own, so the form learns how storing the
    // text went.
    c.take = [&field](QWidget* control, char* record) {
        return dictionary::setText(record, field,
                                   control->findChild<QLineEdit*>()->text().toStdString());
    };
    return c;
}

} // namespace

// --- DataList ---------------------------------------------------------------------------

DataList::DataList(runtime::Thread& thread, std::string family, QWidget* parent)
    : ListWindow(thread, "DataList", FileId::DataList, parent), family_(std::move(family)) {
    setWindowTitle(qs(Caption));
    ui::Browse* list = browse();
    list->addOrder({dls::KeyKod, ui::LocatorKind::TypeAhead, &dls::AD});
    list->addColumn({"No", &dls::NO, "@n4"});
    list->addColumn({"Ad", &dls::AD, "@s50"});
    list->addColumn({"Cins", &dls::CINS, "@s20"});
    list->addColumn({"Uzn.", &dls::UZUNLUK, "@n4"});
    list->addColumn({"kod", &dls::KOD, "@s5"});
    const std::vector<char> image = familyImage(thread, FileId::DataList, dls::KOD, family_);
    // One key component is fixed, the family. For family "1" the list holds the entries whose KOD
    // is "1", and the locator on AD searches among those.
    list->setRange(1, image.data());
    select_ = addButton("&Seçim", "selectButton");
    close_ = addButton("Çı&kış", "closeButton");
    list->setSelectButton(select_);
    setCloseButton(close_);
    resize(520, 420);
}

bool DataList::setUp() {
    return ListWindow::setUp();
}

int pickField(runtime::Thread& thread, const std::string& family, QWidget* parent) {
    // The request is set on the thread before the list exists, so that it runs as a picker and not
    // for upkeep. The caller gets the response alone; the chosen entry itself has to be read from
    // the thread's buffer before something else loads that file.
    thread.request = runtime::request::Select;
    DataList list(thread, family, parent);
    return list.run();
}

// --- TnmDetRapor ------------------------------------------------------------------------

TnmDetRapor::TnmDetRapor(runtime::Thread& thread, std::string family, std::string reportNumber,
                         FieldPicker picker, QWidget* parent)
    : Form(thread, "TnmDetRapor", FileId::DRapor, parent), family_(std::move(family)),
      reportNumber_(std::move(reportNumber)), picker_(std::move(picker)) {
    setWindowTitle(qs(Caption));
    setCaptions("Ekleme", "Değiştirme");
    // While declare builds the custom controls, their make functions fill expressionPicker_ and
    // filterPicker_; the connects below depend on that. The names given here are what control()
    // and entry() look up later: renaming "kindF", "widthEntry", "formulaEntry" or a heading entry
    // means changing kindChosen and eventFilter too.
    declare({.sections = {{.columns = 2,
                           .fields = {
                               {.name = "reportNumberEntry",
                                .label = "Rapor No",
                                .field = &drp::RAPNO,
                                .readOnly = true},
                               {.name = "orderEntry",
                                .label = "Sıra No",
                                .field = &drp::SIRANO,
                                .picture = "@n4"},
                           }},
                          {.fields =
                               {
                                   {.kind = ui::ControlKind::Custom,
                                    .name = "expression",
                                    .label = "Saha Adı",
                                    .field = &drp::FIELDKOD,
                                    .custom = pickedEntry("expressionEntry", drp::FIELDKOD, 254,
                                                          &expressionPicker_)},
                                   {.kind = ui::ControlKind::Options,
                                    .name = "kindOptions",
                                    .label = "Saha Niteliği",
                                    .field = &drp::NTLK,
                                    .choices = {{"String", "kindS", 'S'},
                                                {"Değer", "kindD", 'D'},
                                                {"Formül", "kindF", 'F'},
                                                {"Tarih", "kindT", 'T'}}},
                               }},
                          {.columns = 2,
                           .fields =
                               {
                                   {.kind = ui::ControlKind::Options,
                                    .name = "printOptions",
                                    .label = "Kağıda Yazılsın mı ?",
                                    .field = &drp::YAZ,
                                    .choices = {{"Evet", "printE", 'E'}, {"Hayır", "printH", 'H'}}},
                                   {.kind = ui::ControlKind::Options,
                                    .name = "totalOptions",
                                    .label = "Toplam Alınsınmı?",
                                    .field = &drp::TOPLA,
                                    .choices = {{"Evet", "totalE", 'E'}, {"Hayır", "totalH", 'H'}}},
                                   {.name = "widthEntry",
                                    .label = "Uzunluk",
                                    .field = &drp::UZUNLUK,
                                    .picture = "@n2"},
                                   {.name = "pictureEntry",
                                    .label = "Format",
                                    .field = &drp::FRML,
                                    .picture = "@s19"},
                               }},
                          {.fields =
                               {
                                   {.name = "formulaEntry",
                                    .label = "Formül",
                                    .field = &drp::FORMUL,
                                    .picture = "@s254"},
                                   {.name = "heading1Entry",
                                    .label = "Açıklama 1",
                                    .field = &drp::AD,
                                    .picture = "@s50",
                                    .index = 1},
                                   {.name = "heading2Entry",
                                    .label = "Açıklama 2",
                                    .field = &drp::AD,
                                    .picture = "@s50",
                                    .index = 2},
                                   {.kind = ui::ControlKind::Options,
                                    .name = "lastYearOptions",
                                    .label = "Amortisman Son Yıl Bilgilerini Yaz?",
                                    .field = &drp::SONYILYAZ,
                                    .choices = {{"Evet", "lastYearE", 'E'},
                                                {"Hayır", "lastYearH", 'H'}}},
                                   {.name = "linkEntry",
                                    .label = "Nitelik",
                                    .field = &drp::BAGLANTI,
                                    .picture = "@s255"},
                                   {.kind = ui::ControlKind::Custom,
                                    .name = "rowFilter",
                                    .label = "Satır Filtre",
                                    .field = &drp::FILTRE,
                                    .custom = pickedEntry("rowFilterEntry", drp::FILTRE, 255,
                                                          &filterPicker_)},
                               }}}});
    // These two are plain entries for up to 254 and 255 characters. The picked entries need no
    // such call, having been narrowed when they were made.
    for (const char* e : {"formulaEntry", "linkEntry"})
        narrow(entry(e));
    connect(expressionPicker_, &QPushButton::clicked, this, &TnmDetRapor::pickExpression);
    connect(filterPicker_, &QPushButton::clicked, this, &TnmDetRapor::pickFilter);
    // Moving from one kind to another toggles two buttons, so kindChosen can run twice for one
    // click. It reads the state of "kindF" afresh, and the last call settles it.
    for (const char* k : {"kindS", "kindD", "kindF", "kindT"}) {
        if (auto* b = qobject_cast<QAbstractButton*>(control(k)))
            connect(b, &QAbstractButton::toggled, this, [this] { kindChosen(); });
    }
    // The headings are watched for focus because their limit depends on the width entry, which the
    // user may change at any time before going into them.
    for (const char* h : {"heading1Entry", "heading2Entry"})
        entry(h)->installEventFilter(this);
}

// A new line starts as a printed, totalled value: YAZ "E", NTLK "D", TOPLA "E". RAPKOD and RAPNO
// tie it to its header; the list in TnmRapor is ranged on exactly these two, so a line primed with
// other values would not appear under the report being edited.
void TnmDetRapor::prime() {
    char* r = thread().file(FileId::DRapor).buffer();
    dictionary::setText(r, drp::YAZ, "E");
    dictionary::setText(r, drp::NTLK, "D");
    dictionary::setText(r, drp::TOPLA, "E");
    dictionary::setText(r, drp::FRML, "@");
    dictionary::setText(r, drp::RAPKOD, family_);
    dictionary::setText(r, drp::RAPNO, reportNumber_);
    dictionary::setShort(r, drp::SIRANO, 0);
    dictionary::setText(r, drp::SONYILYAZ, "");
}

bool TnmDetRapor::setUp() {
    if (!Form::setUp())
        return false;
    // A radio button that starts unchecked and stays so sends no toggled signal. The formula entry
    // is therefore set once here, after the base class has set up the form.
    kindChosen();
    return true;
}

// The formula entry is open for kind "F" and closed for the others. Its text is not cleared, so
// going from "F" to "D" and back keeps what was typed. Should the button not be found, the entry
// is closed.
void TnmDetRapor::kindChosen() {
    auto* f = qobject_cast<QAbstractButton*>(control("kindF"));
    const bool formula = f && f->isChecked();
    entry("formulaEntry")->setEnabled(formula);
    // Its prompt with it.
    for (QLabel* label : findChildren<QLabel*>()) {
        // The prompt is found through its buddy, the entry it belongs to, so no name for the label
        // is needed.
        if (label->buddy() == entry("formulaEntry"))
            label->setEnabled(formula);
    }
}

// Sets the limit at the moment a heading gets the focus, then hands the event on, so that the
// entry still receives it.
bool TnmDetRapor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn &&
        (watched == entry("heading1Entry") || watched == entry("heading2Entry"))) {
        // A heading takes at most as many characters as its column is wide.
        const int width = entry("widthEntry")->text().trimmed().toInt();
        // The width comes from the entry, not the record, so one just typed counts already. 12
        // allows 12 characters, 75 is held to the 50 of the heading's picture, and an empty or
        // unreadable width gives 0, which lets nothing be typed. Qt cuts a text already longer
        // than the new limit.
        static_cast<QLineEdit*>(watched)->setMaxLength(std::clamp(width, 0, 50));
    }
    return Form::eventFilter(watched, event);
}

void TnmDetRapor::pickExpression() {
    // What was typed goes into the record first. display() later fills the controls from the
    // record again, and entries not gathered would fall back to their old contents.
    gather();
    // With any other response the record keeps what was gathered and the controls stay as they
    // are.
    if (picker_(thread(), family_, this) != runtime::response::Completed)
        return;
    const char* picked = thread().file(FileId::DataList).buffer();
    // The kind letter, width and picture are worked out from the catalogue entry's type and
    // length.
    const PickedKind k = pickedKind(dictionary::getText(picked, dls::CINS),
                                    dictionary::getShort(picked, dls::UZUNLUK));
    char* r = thread().file(FileId::DRapor).buffer();
    // These three are replaced with each pick while the expression below grows. After picking two
    // fields in a row, the expression names both, but kind, width and format are those of the
    // second.
    dictionary::setText(r, drp::NTLK, std::string(1, k.ntlk));
    dictionary::setShort(r, drp::UZUNLUK, k.width);
    dictionary::setText(r, drp::FRML, k.picture);
    // The field's size is passed as the limit, so that the joined expression is made to fit the
    // record.
    dictionary::setText(r, drp::FIELDKOD,
                        appendPicked(dictionary::getText(r, drp::FIELDKOD),
                                     dictionary::getText(picked, dls::AD), drp::FIELDKOD.size));
    // The order matters: display sets the kind buttons from the new NTLK, and kindChosen reads
    // those buttons, not the record.
    display();
    kindChosen();
}

void TnmDetRapor::pickFilter() {
    // Same course as pickExpression, but a picked filter field touches FILTRE alone. Kind, width
    // and format describe the printed column and stay, so kindChosen is not needed afterwards.
    gather();
    if (picker_(thread(), family_, this) != runtime::response::Completed)
        return;
    const char* picked = thread().file(FileId::DataList).buffer();
    char* r = thread().file(FileId::DRapor).buffer();
    dictionary::setText(r, drp::FILTRE,
                        appendPicked(dictionary::getText(r, drp::FILTRE),
                                     dictionary::getText(picked, dls::AD), drp::FILTRE.size));
    display();
}

// --- TnmRapor ---------------------------------------------------------------------------

TnmRapor::TnmRapor(runtime::Thread& thread, std::string family, FieldPicker picker, QWidget* parent)
    : Form(thread, "TnmRapor", FileId::Rapor, parent), family_(std::move(family)),
      picker_(std::move(picker)) {
    setWindowTitle(qs(Caption));
    setCaptions("Ekleme", "Değiştirme");
    // The form saves the header, but its list, the moves and the width count all work on the line
    // file, which must be open beside it.
    alsoOpen(FileId::DRapor);
    ui::CustomControl linesControl;
    linesControl.make = [this](QWidget* host) {
        auto* box = new QWidget(host);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        // Written with this-> because the constructor's parameter is also called thread, and the
        // lambda does not capture it.
        lines_ = new ui::Browse(this->thread(), FileId::DRapor, box);
        lines_->setObjectName("linesBrowse");
        lines_->addOrder({drp::RapNoKey, ui::LocatorKind::TypeAhead, &drp::SIRANO});
        lines_->addColumn({"Sira No", &drp::SIRANO, "@n4"});
        lines_->addColumn({"Field Kod", &drp::FIELDKOD, "@s50"});
        lines_->addColumn({"Ntlk", &drp::NTLK, "@s1"});
        lines_->addColumn({"Uz.", &drp::UZUNLUK, "@n3"});
        lines_->addColumn({"Format", &drp::FRML, "@s20"});
        lines_->addColumn({"Yaz", &drp::YAZ, "@s1"});
        lines_->addColumn({"Topla", &drp::TOPLA, "@s1"});
        lines_->addColumn({"Formul", &drp::FORMUL, "@s50"});
        ui::BrowseColumn heading;
        heading.header = "Açıklama";
        // Shows both headings in one column. Blanks at the end of the first are cut before
        // joining, so they do not use up the space: "Net" and "Tutar" give "Net Tutar". The limit
        // of 30 is in bytes, and a Turkish letter such as "ş" takes two of them in UTF-8.
        heading.value = [](const char* r) {
            ui::ColumnValue v;
            v.text = text::cutToBytes(std::string(text::trimRight(dictionary::getText(r, drp::AD, 1))) +
                                          " " + dictionary::getText(r, drp::AD, 2),
                                      30);
            return v;
        };
        lines_->addColumn(heading);
        column->addWidget(lines_, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto button = [&](const char* text, const char* name) {
            auto* b = new QPushButton(QString::fromUtf8(text), box);
            b->setObjectName(name);
            // As with the pickers, Enter in an entry should not press one of these buttons.
            b->setAutoDefault(false);
            buttons->addWidget(b);
            return b;
        };
        up_ = button("▲", "upButton");
        down_ = button("▼", "downButton");
        lineInsert_ = button("&Ekle", "lineInsertButton");
        lineChange_ = button("&Değiştir", "lineChangeButton");
        lineDelete_ = button("&Sil", "lineDeleteButton");
        column->addLayout(buttons);
        return box;
    };
    // The list loads its own records, so there is nothing to show from the header and nothing to
    // take into it. take answers true so that the form does not see a refused value; writing here
    // would overwrite the family in RAPKOD, the field standing in for the binding.
    linesControl.show = [this](QWidget*, const char*) {};
    linesControl.take = [](QWidget*, char*) { return true; };
    // pickedEntry keeps the addresses of these locals, and they are filled while declare builds
    // the controls. They end with the constructor, so the controls must not be made later than
    // that; the pointers are copied into pickers_ right after.
    QPushButton* p1 = nullptr;
    QPushButton* p2 = nullptr;
    QPushButton* p3 = nullptr;
    declare({.sections = {{.fields =
                               {
                                   {.name = "numberEntry",
                                    .label = "Rapor Numarası",
                                    .field = &rap::RAPNO,
                                    .picture = "@n3",
                                    .required = true},
                                   {.name = "nameEntry",
                                    .label = "Rapor Açıklaması",
                                    .field = &rap::AD,
                                    .picture = "@s20"},
                                   {.name = "headingEntry",
                                    .label = "Rapor Başlığı",
                                    .field = &rap::RAPORTEXT,
                                    .picture = "@s255"},
                                   {.kind = ui::ControlKind::Custom,
                                    .name = "filter1",
                                    .label = "1.Filtre Tanımı",
                                    .field = &rap::FILTRE1,
                                    .custom = pickedEntry("filter1Entry", rap::FILTRE1, 254, &p1)},
                                   {.kind = ui::ControlKind::Custom,
                                    .name = "filter2",
                                    .label = "2.Filtre Tanımı",
                                    .field = &rap::FILTRE2,
                                    .custom = pickedEntry("filter2Entry", rap::FILTRE2, 254, &p2)},
                                   {.kind = ui::ControlKind::Custom,
                                    .name = "filter3",
                                    .label = "3.Filtre Tanımı",
                                    .field = &rap::FILTRE3,
                                    .custom = pickedEntry("filter3Entry", rap::FILTRE3, 254, &p3)},
                                   {.name = "widthEntry",
                                    .label = "Uzunluk",
                                    .field = &rap::UZUNLUK,
                                    .picture = "@n4",
                                    .readOnly = true},
                               }},
                          {.page = "Rapor Detayı",
                           // The lines are bound to no field of the header: the family
                           // stands in as the field whose name the binding carries.
                           .fields = {{.kind = ui::ControlKind::Custom,
                                       .name = "lines",
                                       .field = &rap::RAPKOD,
                                       .custom = linesControl}}}}});
    narrow(entry("headingEntry"));
    pickers_[0] = p1;
    pickers_[1] = p2;
    pickers_[2] = p3;
    // k is captured by value, since the loop variable is gone when the button is clicked.
    // pickFilter counts from 1, so pickers_[0] leads to FILTRE1.
    for (int k = 0; k < 3; ++k)
        connect(pickers_[k], &QPushButton::clicked, this, [this, k] { pickFilter(k + 1); });
    lines_->setUpdateButtons(lineInsert_, lineChange_, lineDelete_);
    // gather comes first because reportNumber reads the record, not the entry: the number typed
    // for a new report thereby reaches its lines. fillLines runs whatever the response, so the
    // list and the total width follow an added, changed or deleted line.
    lines_->setUpdateProcedure([this](runtime::Thread& t) {
        gather();
        TnmDetRapor form(t, family_, reportNumber(), picker_, this);
        const int response = form.run();
        fillLines();
        return response;
    });
    connect(up_, &QPushButton::clicked, this, [this] { move(true); });
    connect(down_, &QPushButton::clicked, this, [this] { move(false); });
}

// The header holds its number as a short, the lines hold theirs as text. The text is the plain
// decimal form, 7 giving "7" without padding, and lines are found under that form alone.
std::string TnmRapor::reportNumber() {
    return std::to_string(dictionary::getShort(thread().file(FileId::Rapor).buffer(), rap::RAPNO));
}

// The family is fixed by the list the form was called from; the number is left to the user, whose
// entry is required.
void TnmRapor::prime() {
    dictionary::setText(thread().file(FileId::Rapor).buffer(), rap::RAPKOD, family_);
}

bool TnmRapor::setUp() {
    if (!Form::setUp())
        return false;
    // Viewing must change nothing. The up and down buttons call move directly and do not go
    // through the list's update buttons, so they are switched off one by one.
    if (request() == runtime::request::View) {
        lines_->setMode(ui::BrowseMode::View);
        up_->setEnabled(false);
        down_->setEnabled(false);
    }
    // The range is set before the list opens, so that it opens on the lines of this definition.
    fillLines();
    lines_->open();
    return true;
}

void TnmRapor::fillLines() {
    const char* header = thread().file(FileId::Rapor).buffer();
    std::vector<char> image(thread().file(FileId::DRapor).length(), ' ');
    dictionary::setText(image.data(), drp::RAPKOD, dictionary::getText(header, rap::RAPKOD));
    dictionary::setText(image.data(), drp::RAPNO, reportNumber());
    // Two key components are fixed, family and report number, leaving the order number free. For
    // family "1" and report 12 these are the lines under "1" and "12", in the order of SIRANO.
    lines_->setRange(2, image.data());
    lines_->refresh();
    // The width of the printed lines, as the definition holds them now.
    gather();
    char* r = thread().file(FileId::Rapor).buffer();
    // Written after gather, so that nothing taken from the controls can replace the newly counted
    // width.
    dictionary::setShort(r, rap::UZUNLUK,
                         printedWidth(thread(), dictionary::getText(r, rap::RAPKOD),
                                      dictionary::getShort(r, rap::RAPNO)));
    // This entry alone is refreshed; the others were gathered a moment ago and already agree with
    // the record. Without it the form would go on showing the width from before the line was
    // changed.
    entry("widthEntry")->setText(QString::number(dictionary::getShort(r, rap::UZUNLUK)));
}

bool TnmRapor::validate() {
    // Other requests, such as a deletion, store no new layout, so their lines are not measured.
    if (request() != runtime::request::Change && request() != runtime::request::Insert)
        return true;
    // The lines stand under the number the definition had when editing started: a new
    // number reaches them only with the save.
    const char* header = request() == runtime::request::Change
                             ? startImage().data()
                             : thread().file(FileId::Rapor).buffer();
    // If report 12 is being renumbered to 15, the start image still says 12 and the lines are
    // measured there; under 15 they would not be found yet. A new definition has no earlier
    // number, so its buffer is used.
    const int length = printedLineLength(thread(), dictionary::getText(header, rap::RAPKOD),
                                         std::to_string(dictionary::getShort(header, rap::RAPNO)));
    // A line of exactly LineSize still fits and brings no message.
    if (length > static_cast<int>(LineSize)) {
        thread().ui().message(std::string(DesignCaption), std::string(LongLineText),
                              runtime::Icon::Warning, "&Tamam");
    }
    return true;
}

void TnmRapor::move(bool up) {
    // Loads the highlighted line into the DRapor buffer; with no line to load there is nothing to
    // move.
    if (!lines_->loadHighlighted())
        return;
    const char* line = thread().file(FileId::DRapor).buffer();
    // Family, number and order are copied out because line points into the shared buffer, which is
    // cleared and filled again below.
    const std::string family = dictionary::getText(line, drp::RAPKOD);
    const std::string number = dictionary::getText(line, drp::RAPNO);
    const std::int16_t order = dictionary::getShort(line, drp::SIRANO);
    // With any other outcome the list is left as it stands, highlight included.
    if (moveLine(thread(), family, number, order, up) != DesignOutcome::Done)
        return;
    // The highlight goes with the moved line.
    store::RecordFile& f = thread().file(FileId::DRapor);
    f.clear();
    dictionary::setText(f.buffer(), drp::RAPKOD, family);
    dictionary::setText(f.buffer(), drp::RAPNO, number);
    dictionary::setShort(f.buffer(), drp::SIRANO, order);
    const std::int16_t target = static_cast<std::int16_t>(up ? order - 1 : order + 1);
    dictionary::setShort(f.buffer(), drp::SIRANO, target);
    // A result other than 0 means the line could not be read at the target number. The old number
    // is then read instead, so that the highlight stays near where it was.
    if (f.get(drp::RapNoKey) != 0) {
        dictionary::setShort(f.buffer(), drp::SIRANO, order);
        f.get(drp::RapNoKey);
    }
    // The list places itself on the record in the buffer, which is why the line has to be read
    // back before this call.
    lines_->refreshToBuffer();
}

void TnmRapor::pickFilter(int k) {
    // k runs from 1 to 3 and is not checked here; the connects in the constructor pass just these
    // values. k = 2 picks FILTRE2 at index 1.
    const store::FieldDef* fields[] = {&rap::FILTRE1, &rap::FILTRE2, &rap::FILTRE3};
    gather();
    if (picker_(thread(), family_, this) != runtime::response::Completed)
        return;
    const char* picked = thread().file(FileId::DataList).buffer();
    char* r = thread().file(FileId::Rapor).buffer();
    const store::FieldDef& field = *fields[k - 1];
    // The limit of 254 is the same as the one given to the three filter entries, so a picked
    // filter is no longer than a typed one may be.
    dictionary::setText(r, field,
                        appendPicked(dictionary::getText(r, field),
                                     dictionary::getText(picked, dls::AD), 254));
    display();
}

// --- TnmDepRaporlar ---------------------------------------------------------------------

TnmDepRaporlar::TnmDepRaporlar(runtime::Thread& thread, std::string family, RunWindow run,
                               QWidget* parent)
    : ListWindow(thread, "TnmDepRaporlar", FileId::Rapor, parent), family_(std::move(family)),
      run_(std::move(run)) {
    setWindowTitle(qs(Caption));
    ui::Browse* list = browse();
    list->addOrder({rap::RapKodKey, ui::LocatorKind::TypeAhead, &rap::RAPNO});
    list->addColumn({"No", &rap::RAPNO, "@n3"});
    list->addColumn({"Ad", &rap::AD, "@s20"});
    list->addColumn({"Uzunluk", &rap::UZUNLUK, "@n4"});
    const std::vector<char> image = familyImage(thread, FileId::Rapor, rap::RAPKOD, family_);
    // Fixes the family, so the type-ahead on the report number searches within it.
    list->setRange(1, image.data());

    print_ = addButton("&Yazdır", "printButton");
    standard_ = addButton("Std.Rapor", "standardButton");
    copy_ = addButton("Kopyala", "copyButton");
    insert_ = addButton("&Ekle", "insertButton");
    change_ = addButton("&Değiştir", "changeButton");
    delete_ = addButton("&Sil", "deleteButton");
    close_ = addButton("Çı&kış", "closeButton");
    list->setUpdateButtons(insert_, change_, delete_);
    list->setUpdateProcedure([this](runtime::Thread& t) { return update(t); });
    list->addPopupButton(print_);
    list->addPopupButton(standard_);
    list->addPopupButton(copy_);
    setCloseButton(close_);
    // Family "10" gets no standard reports. applyRights makes the same test, so the two have to be
    // changed together.
    standard_->setVisible(family_ != "10");
    connect(print_, &QPushButton::clicked, this, &TnmDepRaporlar::print);
    connect(standard_, &QPushButton::clicked, this, &TnmDepRaporlar::standard);
    connect(copy_, &QPushButton::clicked, this, &TnmDepRaporlar::copy);
    resize(420, 360);
}

// The line file is opened first; if that fails, the list is not set up at all and the window
// reports failure.
bool TnmDepRaporlar::setUp() {
    // The copy writes the lines of the definitions beside their headers.
    return openFile(FileId::DRapor) && ListWindow::setUp();
}

void TnmDepRaporlar::applyRights() {
    access::RightsHelper rights(thread());
    const access::UserRights r = rights.rights(RightsNumber);
    // The list receives the change button and the update procedure again, so that what the rights
    // allow still leads to the same form.
    rights.applyToList(*browse(), RightsNumber, change_,
                       [this](runtime::Thread& t) { return update(t); });
    // The family test is repeated beside the right: a user who may insert would otherwise be given
    // the button in family "10" as well. Copying adds a definition, hence it follows the insert
    // right.
    access::allowControl(standard_, r.insert && family_ != "10");
    access::allowControl(copy_, r.insert);
}

// Each call builds a new form with this list's own family, so nothing carries over from the
// definition edited before. The history is set before run, while the form is not yet showing.
int TnmDepRaporlar::update(runtime::Thread& t) {
    TnmRapor form(t, family_, pickField, this);
    form.setHistory(formHistory());
    return form.run();
}

void TnmDepRaporlar::print() {
    // run_ may be empty, and calling an empty std::function throws. The highlighted definition is
    // loaded first because the window called reads it from the thread's buffer.
    if (!browse()->loadHighlighted() || !run_)
        return;
    run_(thread(), this);
}

void TnmDepRaporlar::standard() {
    ui::call<StdKvlRapor>(thread(), this, family_);
    // The list is read again however the window ended, since definitions may have been added in
    // it.
    browse()->refresh();
}

void TnmDepRaporlar::copy() {
    if (!browse()->loadHighlighted())
        return;
    const char* header = thread().file(FileId::Rapor).buffer();
    // Taken by value before the copy starts, because header points into the buffer the thread
    // shares.
    const std::int16_t number = dictionary::getShort(header, rap::RAPNO);
    // The lambda captures by reference, which holds because number lives until the end of this
    // method. The refresh comes after the copy so that the list shows its result.
    browse()->whileBusy([&] { copyTo99(thread(), family_, number); });
    browse()->refresh();
}

} // namespace korvelan::reports
