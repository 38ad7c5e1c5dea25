// The framework apart from the register's windows: a procedure started from the menu on a
// new Thread as a frame child, the GUI staying live while a worker owns a Thread, check
// boxes, option groups and number pictures bound to a record, the value-list message, and
// focus highlighting.
#include "access/windows/KulFGrups.h"
#include "access/windows/KulFUser.h"
#include "register/windows/AmacListesi.h"
#include "register/windows/FAmac.h"
#include "register/windows/FDegerleme.h"
#include "register/windows/FGrub.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/RegisterProcedures.h"
#include "register/windows/UpdateOzelSaha.h"
#include "settings/windows/Yasal.h"
#include "ui/FocusHighlighter.h"
#include "ui/Form.h"
#include "ui/MessageBox.h"
#include "ui/QtUi.h"
#include "ui/UiTestSupport.h"
#include "ui/Worker.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace korvelan::testing {
namespace {

using dictionary::FileId;

// Drives the framework through real Qt widgets: a test opens a procedure, form or plain window,
// sends it focus changes, clicks and keys, then reads the widgets, the record buffer or the
// messages kept in fx.ui. A form started with run() blocks its caller, so its script is queued
// with onNextWindow beforehand; a test that has to go on while the form stands open holds it in
// Shown instead. A runtime::Thread is declared before the form that uses it, so it outlives the
// form. The request has to be set on the Thread before the form opens.
class Framework : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is made, so it is asked for here,
    // ahead of each test body. The member fx is already built when this line runs.
    Framework() { application(); }
    ProcessFixture fx;
};

TEST_F(Framework, MenuProcedureRunsOnANewThreadAsAFrameChild) {
    QMdiArea area;
    area.show();
    // A QPointer turns null when its object is destroyed, which is how the checks below can tell a
    // deleted procedure from one that is merely hidden.
    QPointer<ui::Procedure> first =
        ui::startOnNewThread(fx.process, &area, registry::registerProcedure("AmacListesi"));
    QPointer<ui::Procedure> second =
        ui::startOnNewThread(fx.process, &area, registry::registerProcedure("AmacListesi"));
    ASSERT_TRUE(first && second);
    // The same procedure name started twice must give two Threads, so the addresses are compared,
    // not the contents.
    EXPECT_NE(&first->thread(), &second->thread());
    EXPECT_EQ(area.subWindowList().size(), 2);
    // QMdiArea wraps an added widget in a QMdiSubWindow. Having one as direct parent shows that
    // the procedure became a frame child and not a window of its own.
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    EXPECT_EQ(first->thread().currentProcedure(), "AmacListesi");

    // Its close button ends it, and its frame window and Thread go with it.
    QTest::mouseClick(first->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    QApplication::processEvents();
    // Outside a running event loop processEvents leaves deferred deletions waiting. Without this
    // explicit delivery the QPointer could still be set although the close had worked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // One sub-window is left, the second procedure's: closing the first must not take its
    // neighbour along.
    EXPECT_EQ(area.subWindowList().size(), 1);
    // The second is ended by close() instead of its button, so both ways of closing have to lead
    // to deletion.
    second->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST_F(Framework, GuiStaysLiveWhileAWorkerOwnsTheThread) {
    runtime::Thread t(fx.process);
    // The codes run from 10 to 59, so they are distinct and the walk below has exactly 50 records
    // to count.
    for (int i = 0; i < 50; ++i) {
        addPurpose(t, std::to_string(10 + i), "Amaç");
    }
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    std::atomic<bool> sawTicks{false};
    int walked = 0;
    // The calling thread handles events while the lambda runs on the worker, and the call returns
    // when the lambda is done. That is why walked and sawTicks can be checked right after it.
    ui::runOnWorker(nullptr, [&] {
        t.relation(FileId::Amac).open();
        store::RecordFile& f = t.file(FileId::Amac);
        f.setKey(dictionary::ama::KeyKod);
        // A result of 0 means a record was read; the first other result ends the walk, so walked
        // counts the records delivered.
        while (f.next() == 0) {
            ++walked;
        }
        t.relation(FileId::Amac).close();
        // The run goes on until the GUI thread has shown it is still handling events.
        const int before = ticks;
        // The loop is bounded so that a frozen GUI fails the test instead of hanging it: 100000
        // sleeps of at least 100 microseconds give it 10 seconds or more.
        for (int i = 0; i < 100000 && !sawTicks; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            sawTicks = ticks > before + 2;
        }
    });
    EXPECT_EQ(walked, 50);
    EXPECT_TRUE(sawTicks);
}

// A form over the coefficient file: a year, a rate with a number picture, the kind as an
// option group of letters and a flag as a check box.
class CoefficientForm : public ui::Form {
public:
    // The controls are created with the form as parent, so Qt deletes them with it and the pointer
    // members own nothing. They are public because the test scripts type into them and click them
    // directly.
    explicit CoefficientForm(runtime::Thread& t) : Form(t, "CoefficientForm", FileId::Degerleme) {
        setCaptions("Yeni", "Değişiklik");
        auto* layout = new QVBoxLayout(this);
        year = new QLineEdit(this);
        rate = new QLineEdit(this);
        revaluation = new QRadioButton("Değerleme", this);
        inflation = new QRadioButton("Enflasyon", this);
        flag = new QCheckBox("Kalan sıfır ise devam", this);
        ok = new QPushButton("Tamam", this);
        cancel = new QPushButton("İptal", this);
        // The element type is spelled out because the pointers have different types, from which a
        // braced list could not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{year, rate, revaluation, inflation, flag,
                                                          ok, cancel}) {
            layout->addWidget(w);
        }
        bindEntry(year, dictionary::deg::DEGERLEMEYILI, "@s4", true);
        bindEntry(rate, dictionary::deg::DEGERLEMEORANI, "@n10.2");
        // The letter beside each button is what the record stores: choosing inflation puts "E"
        // into the field. With neither button chosen the field holds no letter of the list, and OK
        // is refused.
        bindOptions({{revaluation, 'D'}, {inflation, 'E'}}, dictionary::deg::HESAPSEKLI);
        bindCheck(flag, dictionary::deg::KALANSIFIRENFDEVAM);
        setButtons(ok, cancel);
    }
    QLineEdit* year;
    QLineEdit* rate;
    QRadioButton* revaluation;
    QRadioButton* inflation;
    QCheckBox* flag;
    QPushButton* ok;
    QPushButton* cancel;
};

TEST_F(Framework, CheckBoxesOptionGroupsAndPicturesBindToTheRecord) {
    runtime::Thread t(fx.process);
    {
        // The inner scope destroys the first form before another is built on the same Thread. The
        // record buffer belongs to the Thread's file, so it can still be read afterwards.
        CoefficientForm form(t);
        // The script has to be queued before run(), which does not return until the form closes.
        onNextWindow<CoefficientForm>([&](CoefficientForm* f) {
            typeText(f->year, "2004");
            // Selecting the shown text first makes the typing replace it; otherwise the new digits
            // would be mixed with what the picture already displays.
            f->rate->selectAll();
            typeText(f->rate, "1234.5");
            QTest::keyClick(f->rate, Qt::Key_Return);
            // Without a kind the record breaks its value list.
            QTest::mouseClick(f->ok, Qt::LeftButton);
            // A refused record keeps the form open, so the same script can supply the missing kind
            // and press OK again.
            EXPECT_TRUE(f->isVisible());
            f->inflation->click();
            f->flag->click();
            QTest::mouseClick(f->ok, Qt::LeftButton);
        });
        t.request = runtime::request::Insert;
        EXPECT_EQ(form.run(), runtime::response::Completed);
    }
    // Exactly one message: the first OK brought it, and the second, with the kind chosen, brought
    // none.
    ASSERT_EQ(fx.ui.shown.size(), 1U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Value Error");
    EXPECT_EQ(fx.ui.shown[0].text,
              "The value of DEG:HesapSekli must be in the list : 'Degerleme','Enflasyon'.");
    // What was typed is checked in the record's own form: "1234.5" as the number 1234.5, the
    // chosen button as its letter and the ticked box as the byte 1.
    const char* rec = t.file(FileId::Degerleme).buffer();
    EXPECT_EQ(dictionary::getReal(rec, dictionary::deg::DEGERLEMEORANI), 1234.5);
    EXPECT_EQ(dictionary::getText(rec, dictionary::deg::HESAPSEKLI), "E");
    EXPECT_EQ(dictionary::getByte(rec, dictionary::deg::KALANSIFIRENFDEVAM), 1);

    // Opened again for change, the controls show the stored record.
    CoefficientForm form(t);
    // The controls can be read only while the form is open, so the script copies their state into
    // these locals and the checks follow after run().
    QString rateShown;
    bool inflationChecked = false;
    bool flagChecked = false;
    QString afterBadNumber;
    onNextWindow<CoefficientForm>([&](CoefficientForm* f) {
        rateShown = f->rate->text();
        inflationChecked = f->inflation->isChecked();
        flagChecked = f->flag->isChecked();
        f->rate->selectAll();
        typeText(f->rate, "yüzde on");
        QTest::keyClick(f->rate, Qt::Key_Return);
        afterBadNumber = f->rate->text();
        QTest::mouseClick(f->cancel, Qt::LeftButton);
    });
    // No record is fetched between the two runs: the change starts from the one the insert left
    // current in the file.
    t.request = runtime::request::Change;
    EXPECT_EQ(form.run(), runtime::response::Cancelled);
    // The picture "@n10.2" groups the thousands and fills up to two decimals, so the stored 1234.5
    // is shown as 1,234.50.
    EXPECT_EQ(rateShown, "1,234.50");
    EXPECT_TRUE(inflationChecked);
    EXPECT_TRUE(flagChecked);
    EXPECT_EQ(afterBadNumber, "1,234.50"); // a text that is no number is not taken
}

// A form of the asset register's size declared as a table: two pages, the group looked up
// in its file, a check box, a control of the form's own and the 75 yearly rates in a grid.
class DeclaredAssetForm : public ui::Form {
public:
    explicit DeclaredAssetForm(runtime::Thread& t)
        : Form(t, "DeclaredAssetForm", FileId::Korvelan) {
        namespace kvl = dictionary::kvl;
        setCaptions("Yeni", "Değişiklik");
        // The first section names no page and stands outside the tabs; the other two name one
        // each, which makes two tabs. A field with a count becomes a run of entries whose names
        // end in their number, here rateEntry1 to rateEntry75, and five columns put them in 15
        // rows. The name field is bound twice, once to an entry and once to the custom label, so
        // the label can show what the entry has stored.
        declare(
            {.sections = {
                 {.fields = {{.name = "codeEntry",
                              .label = "Kodu",
                              .field = &kvl::KORVELANKODU,
                              .picture = "@s15",
                              .required = true}}},
                 {.page = "Genel",
                  .fields =
                      {
                          {.name = "nameEntry",
                           .label = "Adı",
                           .field = &kvl::KORVELANADI,
                           .picture = "@s35"},
                          {.name = "groupEntry",
                           .label = "Grubu",
                           .field = &kvl::KORVELANGRUBU,
                           .picture = "@s3",
                           .lookup = &groupLookup},
                          {.kind = ui::ControlKind::Check,
                           .name = "revaluationCheck",
                           .label = "Değerleme Yapılmaz",
                           .field = &kvl::DEGERLEME},
                          {.kind = ui::ControlKind::Custom,
                           .name = "nameShown",
                           .label = "Görünen",
                           .field = &kvl::KORVELANADI,
                           .custom = {.make = [](QWidget* p) -> QWidget* { return new QLabel(p); },
                                      .show =
                                          [](QWidget* c, const char* rec) {
                                              // The cast holds because the make function just
                                              // above creates a QLabel for this control. The text
                                              // is taken from the record and not from the name
                                              // entry, so it shows what has been accepted, not
                                              // what is still being typed.
                                              static_cast<QLabel*>(c)->setText(
                                                  QString::fromStdString(dictionary::getText(
                                                      rec, dictionary::kvl::KORVELANADI)));
                                          }}},
                      }},
                 {.title = "Amortisman Oranları",
                  .page = "Oranlar",
                  .columns = 5,
                  .fields = {{.name = "rateEntry",
                              .label = "Oran",
                              .field = &kvl::AMORTISMANAYIRMAORANI,
                              .picture = "@n7.2",
                              .count = 75}}},
             }});
    }

    // The declaration keeps the address of this object, so it has to outlive every form that uses
    // it; a static member does. It pairs the group file, its key and its code field with the list
    // from which a group can be picked.
    static inline const ui::FieldLookup groupLookup{
        {FileId::Grub, dictionary::grb::KeyKod, &dictionary::grb::GRUBKODU},
        ui::selectFrom<registry::GrubListesi>};
};

TEST_F(Framework, DeclaredFormBuildsPagesGridsAndLookupsAndBindsThem) {
    runtime::Thread t(fx.process);
    // The group must be on file before its code is typed, or the lookup behind the entry would
    // find nothing for G01.
    addGroup(t, "G01", "Makineler", "");
    // The request is set before Shown opens the form, because it decides whether the form starts
    // on a new record.
    t.request = runtime::request::Insert;
    Shown<DeclaredAssetForm> form(t);
    ASSERT_TRUE(form.opened());
    auto* pages = form->findChild<QTabWidget*>("pages");
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), "Genel");
    EXPECT_EQ(pages->tabText(1), "Oranlar");
    // Each element of the run has its entry, its number as prompt, in rows of five.
    for (int year = 1; year <= 75; ++year) {
        // The elements are numbered from 1, not 0, so the names run up to rateEntry75.
        QLineEdit* rate = form->entry("rateEntry" + std::to_string(year));
        ASSERT_TRUE(rate) << year;
        EXPECT_TRUE(pages->widget(1)->isAncestorOf(rate));
        const auto labels = form->findChildren<QLabel*>();
        const bool prompted = std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
            // A label's buddy is the control it prompts for. Checking buddy and text together ties
            // number 12, for example, to rateEntry12 and not just to some entry on the page.
            return l->buddy() == rate && l->text() == QString::number(year);
        });
        EXPECT_TRUE(prompted) << year;
    }
    EXPECT_TRUE(form->findChild<QPushButton*>("groupEntryLookup"));
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(form->entry("groupEntry")));

    typeText(form->entry("codeEntry"), "D-1");
    typeText(form->entry("nameEntry"), "Torna");
    // Return accepts the entry and moves its text into the record, which the custom label reads
    // further down.
    QTest::keyClick(form->entry("nameEntry"), Qt::Key_Return);
    typeText(form->entry("groupEntry"), "G01");
    QTest::keyClick(form->entry("groupEntry"), Qt::Key_Return);
    // The last element is the one an off-by-one in the run would miss or write past.
    QLineEdit* last = form->entry("rateEntry75");
    last->selectAll();
    // A comma is taken as the decimal sign on input, while the picture "@n7.2" shows a point:
    // "12,5" is stored as 12.5 and shown as 12.50.
    typeText(last, "12,5");
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(last->text(), "12.50");
    form->findChild<QCheckBox*>("revaluationCheck")->click();
    // Nothing was typed into this label. It has followed the name through the record they share.
    EXPECT_EQ(form->findChild<QLabel*>("nameShown")->text(), "Torna");
    const char* rec = t.file(FileId::Korvelan).buffer();
    EXPECT_EQ(dictionary::getReal(rec, dictionary::kvl::AMORTISMANAYIRMAORANI, 75), 12.5);
    // The neighbour has to stay 0, which shows that the value went to element 75 alone.
    EXPECT_EQ(dictionary::getReal(rec, dictionary::kvl::AMORTISMANAYIRMAORANI, 74), 0);
    EXPECT_EQ(dictionary::getByte(rec, dictionary::kvl::DEGERLEME), 1);
    EXPECT_EQ(dictionary::getText(rec, dictionary::kvl::KORVELANGRUBU), "G01");
    EXPECT_TRUE(fx.ui.shown.empty());
    // The form is still open with unsaved input when Shown leaves scope. The queued answer, the
    // second button, lets it close without saving.
    fx.ui.answer({2});
}

// Whether the control shows the highlight: the fill of an entry, the colour of a button.
bool highlighted(const QWidget* control) {
    const ui::FocusColours colours;
    // A button is painted with its Button colour and an entry with its Base colour, so the role to
    // compare depends on the kind of control.
    if (qobject_cast<const QAbstractButton*>(control)) {
        return control->palette().color(QPalette::Button) == colours.control;
    }
    return control->palette().color(QPalette::Base) == colours.fill;
}

TEST_F(Framework, FocusedControlIsHighlightedAndGetsItsLookBack) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* entry = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    auto* button = new QPushButton("Tamam", &window);
    layout->addWidget(entry);
    layout->addWidget(other);
    layout->addWidget(button);
    // This entry gets a palette of its own and the first one keeps the inherited one, because
    // giving the look back differs: an own palette must return with its navy text, an inherited
    // one must be left unset.
    QPalette own = other->palette();
    own.setColor(QPalette::Text, QColor("navy"));
    other->setPalette(own);
    // Taken before the highlighter exists, so it is surely the plain colour.
    const QColor inheritedBase = entry->palette().color(QPalette::Base);
    ui::FocusHighlighter highlighter(&window);
    window.show();
    window.activateWindow();
    // Qt gives keyboard focus only inside the active window; until then setFocus would send no
    // focus change for the highlighter to see.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const ui::FocusColours colours;
    entry->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(entry->palette().color(QPalette::Base), colours.fill);
    EXPECT_EQ(entry->palette().color(QPalette::Highlight), colours.selection);
    auto* frame = entry->findChild<QWidget*>("focusFrame");
    ASSERT_TRUE(frame);
    // The frame is a child of the entry, so covering the whole entry means having its rect, which
    // starts at 0,0.
    EXPECT_EQ(frame->geometry(), entry->rect());
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(entry->palette().color(QPalette::Base), inheritedBase);
    // The attribute says whether a widget has a palette of its own. Putting back a copy of the old
    // colours would look right but leave it set, and the entry would no longer follow its parent's
    // palette.
    EXPECT_FALSE(entry->testAttribute(Qt::WA_SetPalette));
    EXPECT_FALSE(entry->findChild<QWidget*>("focusFrame"));
    EXPECT_TRUE(highlighted(other));
    button->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(other->palette().color(QPalette::Text), QColor("navy"));
    EXPECT_FALSE(highlighted(other));
    EXPECT_TRUE(highlighted(button));
}

// A frame with a highlighter of its own around a window with one: however the focus moves,
// one control at a time shows the highlight, and each gets its own colours back.
TEST_F(Framework, NestedHighlightersColourOneControlAtATime) {
    QWidget frame;
    auto* frameLayout = new QVBoxLayout(&frame);
    auto* frameEntry = new QLineEdit(&frame);
    auto* inner = new QWidget(&frame);
    frameLayout->addWidget(frameEntry);
    frameLayout->addWidget(inner);
    auto* innerLayout = new QVBoxLayout(inner);
    // The list mixes a control seen by the outer highlighter alone with four that lie inside both,
    // so the focus crosses the border between them.
    std::vector<QWidget*> controls{frameEntry};
    for (int i = 0; i < 3; ++i) {
        auto* e = new QLineEdit(inner);
        innerLayout->addWidget(e);
        controls.push_back(e);
    }
    auto* button = new QPushButton("İptal", inner);
    innerLayout->addWidget(button);
    controls.push_back(button);
    // Each highlighter is a child of the widget it watches and is deleted with it, so no pointer
    // is kept.
    new ui::FocusHighlighter(&frame);
    new ui::FocusHighlighter(inner);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // The second round moves from the inner button back to the outer entry, and meets controls
    // already coloured and restored once.
    for (int round = 0; round < 2; ++round) {
        for (QWidget* focused : controls) {
            focused->setFocus();
            QApplication::processEvents();
            for (QWidget* c : controls) {
                // All five controls are compared after each move, so both a highlight left behind
                // and one that is missing fail.
                EXPECT_EQ(highlighted(c), c == focused);
            }
        }
    }
}

// Moving the focus, typing and a message change no control's place or size.
TEST_F(Framework, ControlsKeepTheirPlacesAsTheFocusMoves) {
    runtime::Thread t(fx.process);
    t.request = runtime::request::Insert;
    Shown<registry::FDegerleme> form(t);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    // The controls and their labels and boxes; the highlight's own frame comes and goes.
    std::vector<QWidget*> widgets;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->objectName() != "focusFrame") {
            widgets.push_back(w);
        }
    }
    // A geometry is relative to the parent, so moving the whole window would not count as a
    // change.
    const auto places = [&] {
        std::vector<QRect> out;
        for (QWidget* w : widgets) {
            out.push_back(w->geometry());
        }
        return out;
    };
    // Pending layout work has to finish before the places are noted, or its late effect would look
    // like movement.
    QApplication::processEvents();
    const std::vector<QRect> before = places();
    for (QWidget* w : widgets) {
        // Controls that take no focus, are hidden or are windows themselves are passed over:
        // setFocus would not move the focus within the visible form.
        if (w->focusPolicy() != Qt::NoFocus && w->isVisible() && !w->isWindow()) {
            w->setFocus();
            QApplication::processEvents();
        }
    }
    form->rateEntry()->setFocus();
    form->rateEntry()->selectAll();
    typeText(form->rateEntry(), "abc");
    QTest::keyClick(form->rateEntry(), Qt::Key_Return); // refused with a message
    QApplication::processEvents();
    EXPECT_EQ(fx.ui.shown.size(), 1U);
    form->yearEntry()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(places(), before);
    fx.ui.answer({2});
}

// In every form, moving the focus through its controls, an entry typed and accepted, and a
// message standing over the form and closed change no control's place or size.
TEST_F(Framework, NoFormsControlsMoveAfterAnEditOrAMessage) {
    using Make = std::function<std::unique_ptr<ui::Form>(runtime::Thread&)>;
    // One row per form: its name for the failure trace, the request it opens with, how it is
    // built, and the object name of the entry to type into.
    struct FormCase {
        const char* name;
        int request;
        Make make;
        const char* entry; // typed into and accepted
        const char* typed;
    };
    const FormCase cases[] = {
        {"FAmac", runtime::request::Insert,
         [](runtime::Thread& t) { return std::make_unique<registry::FAmac>(t); }, "nameEntry",
         "Bina İşleri"},
        {"FGrub", runtime::request::Insert,
         [](runtime::Thread& t) { return std::make_unique<registry::FGrub>(t); }, "nameEntry",
         "Çiğdem Şubesi"},
        {"UpdateOzelSaha1", runtime::request::Insert,
         [](runtime::Thread& t) { return std::make_unique<registry::UpdateOzelSaha1>(t); },
         "valueEntry", "ÖZEL"},
        {"FDegerleme", runtime::request::Insert,
         [](runtime::Thread& t) { return std::make_unique<registry::FDegerleme>(t); }, "rateEntry",
         "1,25"},
        {"Yasal", 0, [](runtime::Thread& t) { return std::make_unique<settings::Yasal>(t); },
         "titleEntry", "Güneş Ltd"},
        {"KulFUser", runtime::request::Insert,
         [](runtime::Thread& t) { return std::make_unique<access::KulFUser>(t); }, "nameEntry",
         "Ayşe Işık"},
        {"KulFGrups", runtime::request::Insert,
         [](runtime::Thread& t) { return std::make_unique<access::KulFGrups>(t); }, "nameEntry",
         "Muhasebe"},
    };
    // The user administration's forms open for a master user only.
    fx.process.GloKullaniciId = "KORVELAN";
    fx.process.GloMasterUser = true;
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Thread t(fx.process);
        t.request = c.request;
        Shown<ui::Form> form(c.make(t));
        ASSERT_TRUE(form.opened());
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
        // The controls and their labels and boxes; the highlight's own frame comes and goes.
        std::vector<QPointer<QWidget>> widgets;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (w->objectName() != "focusFrame") {
                widgets.emplace_back(w);
            }
        }
        const auto places = [&] {
            std::vector<QRect> out;
            for (const QPointer<QWidget>& w : widgets) {
                out.push_back(w ? w->geometry() : QRect());
            }
            return out;
        };
        QApplication::processEvents();
        const std::vector<QRect> before = places();
        for (const QPointer<QWidget>& w : widgets) {
            if (w && w->focusPolicy() != Qt::NoFocus && w->isVisible() && !w->isWindow()) {
                w->setFocus();
                QApplication::processEvents();
            }
        }
        auto* entry = form->findChild<QLineEdit*>(c.entry);
        ASSERT_TRUE(entry);
        entry->setFocus();
        entry->selectAll();
        typeText(entry, QString::fromUtf8(c.typed));
        QTest::keyClick(entry, Qt::Key_Return);
        QApplication::processEvents();
        // The message box blocks inside showMessageBox, so the click that closes it must be queued
        // first.
        onNextWindow<QMessageBox>([](QMessageBox* box) { box->buttons().at(0)->click(); });
        // This calls the real message box, not the fixture's recorder, because a window standing
        // over the form is the point here.
        ui::showMessageBox(form.get(), "Uyarı", "Bilgi", runtime::Icon::Information, "&Tamam", 1);
        QApplication::processEvents();
        EXPECT_EQ(places(), before);
        fx.ui.answer({2}); // the typed change is not saved when the form closes
        form.close();
    }
}

} // namespace
} // namespace korvelan::testing
