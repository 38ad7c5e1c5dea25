// The report designer as a user meets it: the list's buttons by rights, two lists of two
// families open at once each writing into its own, the definition form's line width and
// moves, the column-line form's priming, its formula switch, and its pickers (a cancelled
// pick appends nothing; a pick sets the kind, width and picture by the field's type).
#include "reports/windows/ReportDesigner.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "reports/ReportDesign.h"
#include "support/RightsData.h"
#include "ui/Browse.h"
#include "ui/UiTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace korvelan::reports {
namespace {

using dictionary::FileId;
namespace rap = dictionary::rap;
namespace drp = dictionary::drp;
namespace dls = dictionary::dls;

// Sets up two report families, "1" and "10", whose codes begin with the same character. A list
// that matched its family by prefix would therefore show rows of the other one.
class Designer : public ::testing::Test {
protected:
    void SetUp() override {
        testing::application();
        fx.process.GloKullaniciId = "KORVELAN";
        // As a master user the test sees all the list's buttons although no rights row is stored.
        // The rights test turns this off halfway through.
        fx.process.GloMasterUser = true;
        // The header keeps its number as a short, while the column lines keep the same number as
        // text, "12". Both spellings have to agree for the lines to belong to this report.
        header("1", 12, "Döküm");
        line("1", "12", 1, "KVL:KORVELANKODU", 10, 'E');
        line("1", "12", 2, "KVL:KORVELANADI", 30, 'E');
        // The 'H' keeps this line out of print, so its 7 characters do not count: the printed
        // width is 10 + 30 + 15 = 55.
        line("1", "12", 3, "1", 7, 'H');
        line("1", "12", 4, "KVL:TUTAR", 15, 'E');
        header("10", 3, "Liste");
        // The catalogue the pickers read: family, field, type and stored size. The size is not the
        // column's width: a REAL of 8 bytes becomes a column of 15 and a DATE of 4 one of 10,
        // while a STRING of 35 keeps 35.
        for (const auto& [family, name, cins, size] :
             {std::tuple{"1", "KVL:KORVELANADI", "STRING", 35},
              std::tuple{"1", "TAH:KALANNETDEGER[Yil]", "REAL", 8},
              std::tuple{"1", "KVL:ALIMTARIH", "DATE", 4},
              std::tuple{"10", "KVL:TUTAR", "REAL", 8}}) {
            testing::addRecord(thread, FileId::DataList, [&](char* r) {
                dictionary::setText(r, dls::KOD, family);
                dictionary::setText(r, dls::AD, name);
                dictionary::setText(r, dls::CINS, cins);
                dictionary::setShort(r, dls::UZUNLUK, static_cast<std::int16_t>(size));
            });
        }
    }
    void header(const std::string& family, std::int16_t number, const std::string& name) {
        testing::addRecord(thread, FileId::Rapor, [&](char* r) {
            dictionary::setText(r, rap::RAPKOD, family);
            dictionary::setShort(r, rap::RAPNO, number);
            dictionary::setText(r, rap::AD, name);
        });
    }
    // Adds one column line. Kind "D" and the two "H" settings are the same for every line; what
    // varies is the expression, the width and whether the column is printed.
    void line(const std::string& family, const std::string& number, std::int16_t order,
              const std::string& expression, std::int16_t width, char print) {
        testing::addRecord(thread, FileId::DRapor, [&](char* r) {
            dictionary::setText(r, drp::RAPKOD, family);
            dictionary::setText(r, drp::RAPNO, number);
            dictionary::setShort(r, drp::SIRANO, order);
            dictionary::setText(r, drp::FIELDKOD, expression);
            dictionary::setText(r, drp::NTLK, "D");
            dictionary::setShort(r, drp::UZUNLUK, width);
            // The count comes first in this constructor, so the result is a text of one character,
            // "E" or "H".
            dictionary::setText(r, drp::YAZ, std::string(1, print));
            dictionary::setText(r, drp::TOPLA, "H");
            dictionary::setText(r, drp::SONYILYAZ, "H");
        });
    }
    // The families of the stored headers with a number.
    std::vector<std::string> familiesOf(std::int16_t number) {
        std::vector<std::string> out;
        // The walk has a thread of its own, apart from those the open lists are working with.
        runtime::Thread t(fx.process);
        t.relation(FileId::Rapor).open();
        store::RecordFile& f = t.file(FileId::Rapor);
        f.set();
        // next() answers 0 as long as it finds a record. A number stored in two families gives two
        // entries, so comparing the result with {"1"} also shows that no other family received it.
        while (f.next() == 0) {
            if (dictionary::getShort(f.buffer(), rap::RAPNO) == number)
                out.push_back(dictionary::getText(f.buffer(), rap::RAPKOD));
        }
        t.relation(FileId::Rapor).close();
        return out;
    }

    testing::ProcessFixture fx;
    // Declared after fx because it is built from fx.process. Members are constructed in this order
    // and destroyed in reverse, so the thread goes before the process it refers to.
    runtime::Thread thread{fx.process};
};

TEST_F(Designer, TheListShowsItsFamilyAndItsButtonsByRights) {
    {
        // The inner block closes this list before the one for family 10 is opened on the same
        // thread.
        testing::Shown<TnmDepRaporlar> w(thread, "1");
        ASSERT_TRUE(w.opened());
        EXPECT_EQ(w->windowTitle(), "Korvelan Rapor Listesi");
        EXPECT_EQ(w->browse()->model()->rowCount(), 1);
        EXPECT_EQ(w->browse()->cellText(0, 1).trimmed(), "Döküm");
        for (QPushButton* b : {w->printButton(), w->standardButton(), w->copyButton(),
                               w->insertButton(), w->changeButton(), w->deleteButton(),
                               w->closeButton()})
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    }
    {
        testing::Shown<TnmDepRaporlar> w(thread, "10");
        ASSERT_TRUE(w.opened());
        EXPECT_EQ(w->browse()->cellText(0, 1).trimmed(), "Liste");
        EXPECT_FALSE(w->standardButton()->isVisible()) << "no standard reports in family 10";
    }
    fx.process.GloMasterUser = false;
    fx.process.GloKullaniciId = "AYSE";
    // In the rights letters E grants and H withholds. The third letter stands for insert, the
    // fourth and fifth for change and delete: "EEEHH" leaves insert alone, "EEHEE" leaves the
    // other two.
    struct Case {
        const char* what;
        std::string letters; // none: no rights row
        bool insert, change, remove;
    } cases[] = {
        {"no row", "", false, false, false},
        {"insert only", "EEEHH", true, false, false},
        {"change and delete", "EEHEE", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case without a row must stay first. It does not clear the file, so after another
        // case it would still find that case's row.
        if (!c.letters.empty()) {
            thread.relation(FileId::KulDUsers).open();
            store::RecordFile& f = thread.file(FileId::KulDUsers);
            f.set();
            // Removes the rows of earlier cases, so that the one added below is the sole source of
            // the user's rights.
            while (f.next() == 0)
                f.remove();
            thread.relation(FileId::KulDUsers).close();
            testing::addUserRow(thread, "AYSE", 100, "Rapor", c.letters);
        }
        // The list is opened anew for each case, after the rights row has been written.
        testing::Shown<TnmDepRaporlar> w(thread, "1");
        ASSERT_TRUE(w.opened());
        EXPECT_TRUE(w->printButton()->isVisible());
        EXPECT_TRUE(w->closeButton()->isVisible());
        EXPECT_EQ(w->insertButton()->isVisible(), c.insert);
        // The standard reports and the copy both add definitions, so they follow the insert right.
        EXPECT_EQ(w->standardButton()->isVisible(), c.insert);
        EXPECT_EQ(w->copyButton()->isVisible(), c.insert);
        EXPECT_EQ(w->changeButton()->isVisible(), c.change);
        EXPECT_EQ(w->deleteButton()->isVisible(), c.remove);
        // The popup offers what the buttons do, and no more.
        const auto menu = w->browse()->popupMenu();
        std::vector<std::string> offered;
        for (QAction* a : menu->actions())
            offered.push_back(a->text().toStdString());
        // Counting the texts catches an entry offered twice as well as one that is missing.
        EXPECT_EQ(std::count(offered.begin(), offered.end(), "Kopyala"), c.insert ? 1 : 0);
        EXPECT_EQ(std::count(offered.begin(), offered.end(), "&Yazdır"), 1);
        EXPECT_EQ(std::count(offered.begin(), offered.end(), "&Değiştir"), c.change ? 1 : 0);
    }
}

TEST_F(Designer, ANewDefinitionLandsInItsOwnListsFamilyWithTwoListsOpen) {
    testing::Shown<TnmDepRaporlar> one(thread, "1");
    // The second list gets its own thread, as two lists open at once would in use. It is opened
    // last, so a family remembered in one place for both lists would now be 10.
    runtime::Thread other(fx.process);
    testing::Shown<TnmDepRaporlar> ten(other, "10");
    ASSERT_TRUE(one.opened());
    ASSERT_TRUE(ten.opened());
    testing::onNextWindow<TnmRapor>([this](TnmRapor* form) {
        form->entry("numberEntry")->setText("7");
        // setText changes the text without the signals of a user's edit. The Return key finishes
        // the entry as typing would.
        QTest::keyClick(form->entry("numberEntry"), Qt::Key_Return);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        // A form that refuses to save stays open, and the insert click would then not return. The
        // failure is recorded with the messages shown, and the form is cancelled so the test can
        // end.
        if (form->isVisible()) {
            ADD_FAILURE() << "the form stayed open: " << ::testing::PrintToString(fx.ui.texts());
            fx.ui.answer({2});
            QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        }
    });
    QTest::mouseClick(one->insertButton(), Qt::LeftButton);
    EXPECT_EQ(familiesOf(7), std::vector<std::string>{"1"});
    EXPECT_EQ(one->browse()->model()->rowCount(), 2);
    // The other list still has its one definition, so the new record has not turned up there.
    EXPECT_EQ(ten->browse()->model()->rowCount(), 1);
}

TEST_F(Designer, KopyalaCopiesTheHighlightedDefinitionOnceAndSaysSoTheSecondTime) {
    testing::Shown<TnmDepRaporlar> w(thread, "1");
    ASSERT_TRUE(w.opened());
    QTest::mouseClick(w->copyButton(), Qt::LeftButton);
    // The copy is stored under number 99 in the same family.
    EXPECT_EQ(familiesOf(99), std::vector<std::string>{"1"});
    EXPECT_EQ(w->browse()->model()->rowCount(), 2);
    EXPECT_TRUE(fx.ui.shown.empty());
    QTest::mouseClick(w->copyButton(), Qt::LeftButton);
    // The whole list of messages is compared, so exactly one message has come up over both clicks.
    // The second copy finds 99 already taken.
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{std::string(CopyExistsText)});
}

TEST_F(Designer, TheFormShowsTheWidthOfThePrintedLinesAndMovesALine) {
    testing::Shown<TnmDepRaporlar> w(thread, "1");
    ASSERT_TRUE(w.opened());
    // The expectations sit in a handler that runs only if the form opens. Without this flag the
    // test would pass even if the change button did nothing.
    bool checked = false;
    testing::onNextWindow<TnmRapor>([&](TnmRapor* form) {
        EXPECT_EQ(form->windowTitle().toStdString().find("Değiştirme"), 0u);
        EXPECT_EQ(form->entry("widthEntry")->text().trimmed(), "55") << "10 + 30 + 15";
        EXPECT_EQ(form->lines()->model()->rowCount(), 4);
        EXPECT_EQ(form->lines()->cellText(0, 1).trimmed(), "KVL:KORVELANKODU");
        // The highlight goes to the second line, KVL:KORVELANADI, and the up button exchanges it
        // with the first.
        form->lines()->lineDown();
        QTest::mouseClick(form->upButton(), Qt::LeftButton);
        EXPECT_EQ(form->lines()->cellText(0, 1).trimmed(), "KVL:KORVELANADI");
        EXPECT_EQ(form->lines()->cellText(1, 1).trimmed(), "KVL:KORVELANKODU");
        checked = true;
        fx.ui.answer({2}); // the width the form put in is not saved
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w->changeButton(), Qt::LeftButton);
    EXPECT_TRUE(checked);
}

// A picker that answers as the list would: the entry of that name chosen, or cancelled.
FieldPicker answering(std::string name, int* calls) {
    // The name is copied into the picker, but calls stays a pointer, so the counter has to live as
    // long as the picker does.
    return [name, calls](runtime::Thread& t, const std::string& family, QWidget*) {
        ++*calls;
        // An empty name plays the user who closes the list without choosing. The call has been
        // counted by then.
        if (name.empty())
            return runtime::response::Cancelled;
        t.relation(FileId::DataList).open();
        store::RecordFile& f = t.file(FileId::DataList);
        f.clear();
        dictionary::setText(f.buffer(), dls::KOD, family);
        dictionary::setText(f.buffer(), dls::AD, name);
        // The search needs both parts of the key, family and name. The record found stays in the
        // thread's buffer, which is where a caller of the real list would look for the choice.
        const bool found = f.get(dls::KeyKod) == 0;
        t.relation(FileId::DataList).close();
        return found ? runtime::response::Completed : runtime::response::Cancelled;
    };
}

TEST_F(Designer, TheLineFormPrimesItsLineAndPicksByType) {
    // The form is run here without the definition form around it, so the test opens the file of
    // column lines itself and closes it after the run.
    thread.relation(FileId::DRapor).open();
    int calls = 0;
    std::string picked = "";
    // The wrapper builds a new picker at each click and so uses the value picked has at that
    // moment. Passing answering(picked, &calls) directly would fix the name as the empty one it
    // starts with.
    TnmDetRapor form(thread, "1", "12",
                     [&](runtime::Thread& t, const std::string& family, QWidget* parent) {
                         return answering(picked, &calls)(t, family, parent);
                     });
    // Set before run(), which is where the form learns that it is adding a line. The handler then
    // finds the title "Ekleme" and the primed values.
    thread.request = runtime::request::Insert;
    testing::onNextWindow<TnmDetRapor>([&](TnmDetRapor* f) {
        EXPECT_EQ(f->windowTitle(), "Ekleme");
        EXPECT_EQ(f->entry("reportNumberEntry")->text().trimmed(), "12");
        EXPECT_TRUE(qobject_cast<QRadioButton*>(f->control("kindD"))->isChecked());
        EXPECT_TRUE(qobject_cast<QRadioButton*>(f->control("printE"))->isChecked());
        EXPECT_TRUE(qobject_cast<QRadioButton*>(f->control("totalE"))->isChecked());
        EXPECT_EQ(f->entry("pictureEntry")->text(), "@");
        EXPECT_FALSE(f->entry("formulaEntry")->isEnabled());
        QLabel* prompt = nullptr;
        // The formula's label is found through its buddy, the entry it belongs to, so the test
        // needs no object name for it.
        for (QLabel* l : f->findChildren<QLabel*>()) {
            if (l->buddy() == f->entry("formulaEntry"))
                prompt = l;
        }
        ASSERT_NE(prompt, nullptr);
        EXPECT_FALSE(prompt->isEnabled());
        // Kind F is the one that takes a formula. Choosing it must enable the entry and its label
        // together.
        qobject_cast<QRadioButton*>(f->control("kindF"))->setChecked(true);
        EXPECT_TRUE(f->entry("formulaEntry")->isEnabled());
        EXPECT_TRUE(prompt->isEnabled());

        // Cancelled: nothing is appended.
        QTest::mouseClick(f->expressionPicker(), Qt::LeftButton);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(f->entry("expressionEntry")->text().isEmpty());
        // A cancelled pick leaves the kind alone too. F stays chosen, which the picks below then
        // have to change.
        EXPECT_TRUE(qobject_cast<QRadioButton*>(f->control("kindF"))->isChecked());

        // The expression is null where it is not compared. Those two picks still append to the
        // text, but what matters there is the kind, width and picture that follow from the type.
        struct Case {
            std::string name;
            const char* kind;
            const char* width;
            const char* picture;
            const char* expression;
        } cases[] = {
            {"TAH:KALANNETDEGER[Yil]", "kindD", "15", "@n15.2", "TAH:KALANNETDEGER[Yil]"},
            {"TAH:KALANNETDEGER[Yil]", "kindD", "15", "@n15.2",
             "TAH:KALANNETDEGER[Yil]TAH:KALANNETDEGER[Yil]"},
            {"KVL:KORVELANADI", "kindS", "35", "@s35", nullptr},
            {"KVL:ALIMTARIH", "kindT", "10", "@d6b", nullptr},
        };
        // The order of the cases matters, because a pick appends to the text already there. The
        // first case fills an empty entry and the second, with the same name, leaves the name in
        // it twice.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            picked = c.name;
            QTest::mouseClick(f->expressionPicker(), Qt::LeftButton);
            EXPECT_TRUE(qobject_cast<QRadioButton*>(f->control(c.kind))->isChecked());
            EXPECT_EQ(f->entry("widthEntry")->text().trimmed(), c.width);
            EXPECT_EQ(f->entry("pictureEntry")->text().trimmed(), c.picture);
            if (c.expression) {
                EXPECT_EQ(f->entry("expressionEntry")->text().toStdString(), c.expression);
            }
        }
        // The picks have moved the kind away from F, so the formula entry is disabled again.
        EXPECT_FALSE(f->entry("formulaEntry")->isEnabled());
        // A heading takes as many characters as the column is wide.
        f->entry("heading1Entry")->setFocus();
        // Lets Qt deliver the events waiting after the change of focus before the length is read.
        QApplication::processEvents();
        // The 10 is the width set by the last pick, the date field.
        EXPECT_EQ(f->entry("heading1Entry")->maxLength(), 10);
        picked = "";
        QTest::mouseClick(f->filterPicker(), Qt::LeftButton);
        EXPECT_TRUE(f->entry("rowFilterEntry")->text().isEmpty());
        // The filter picker puts the name into the filter entry, which the cancelled pick before
        // it had left empty.
        picked = "KVL:ALIMTARIH";
        QTest::mouseClick(f->filterPicker(), Qt::LeftButton);
        EXPECT_EQ(f->entry("rowFilterEntry")->text(), "KVL:ALIMTARIH");
        fx.ui.answer({2}); // the changes are not saved
        QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
    });
    form.run();
    thread.relation(FileId::DRapor).close();
}

TEST_F(Designer, ThePickerListsItsOwnFamilysFields) {
    thread.request = runtime::request::Select;
    DataList list(thread, "10");
    testing::onNextWindow<DataList>([](DataList* w) {
        EXPECT_EQ(w->windowTitle(), "Tanımlanabilir Saha Listesi");
        // One of the four stored fields belongs to family 10. The three of family 1 must stay out
        // although "1" is the beginning of "10".
        EXPECT_EQ(w->browse()->model()->rowCount(), 1);
        EXPECT_EQ(w->browse()->cellText(0, 1).trimmed(), "KVL:TUTAR");
        QTest::mouseClick(w->selectButton(), Qt::LeftButton);
    });
    EXPECT_EQ(list.run(), runtime::response::Completed);
    // The chosen record is left in the buffer of the thread that ran the list, and the caller
    // reads the name from there.
    EXPECT_EQ(dictionary::getText(thread.file(FileId::DataList).buffer(), dls::AD), "KVL:TUTAR");
}

// Saving a definition whose printed columns reach past the 255 characters a report line keeps
// says that those columns will not be printed, and saves it all the same; up to 255, or with
// the long column not printed, it says nothing.
TEST_F(Designer, SavingADefinitionPastTheLinesLengthSaysSo) {
    // Report 12 prints 10 + 30 + 15 and two blanks: 57. A column of 99 after a blank: 157.
    line("1", "12", 5, "KVL:TUTAR", 99, 'E');
    // The line's length counts one blank between neighbouring columns: 10 + 1 + 30 + 1 + 15 + 1 +
    // 99 = 157 before the sixth column. The widths 97 and 98 lie on either side of the limit.
    struct Case {
        std::int16_t width; // of a sixth column
        char print;
        bool said;
    } cases[] = {
        {97, 'E', false}, // 157 + 1 + 97 = 255
        {98, 'E', true},  // 256
        {98, 'H', false}, // not printed
        {1, 'E', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + c.print);
        // Messages pile up in the fixture. Without this, the warning of the second case would be
        // counted against the third.
        fx.ui.shown.clear();
        {
            runtime::Thread t(fx.process);
            t.relation(FileId::DRapor).open();
            store::RecordFile& f = t.file(FileId::DRapor);
            f.clear();
            dictionary::setText(f.buffer(), drp::RAPKOD, "1");
            dictionary::setText(f.buffer(), drp::RAPNO, "12");
            dictionary::setShort(f.buffer(), drp::SIRANO, 6);
            // Takes away the sixth line left by the previous case. In the first case there is
            // none, get() does not answer 0 and nothing is removed.
            if (f.get(drp::RapNoKey) == 0) {
                ASSERT_EQ(f.remove(), 0);
            }
            t.relation(FileId::DRapor).close();
        }
        line("1", "12", 6, "KVL:TUTAR", c.width, c.print);
        testing::Shown<TnmDepRaporlar> w(thread, "1");
        ASSERT_TRUE(w.opened());
        bool saved = false;
        testing::onNextWindow<TnmRapor>([&](TnmRapor* form) {
            QTest::mouseClick(form->okButton(), Qt::LeftButton);
            // The form is gone after OK if the save went through. This has to be noted inside the
            // handler, while the form pointer is still valid.
            saved = !form->isVisible();
        });
        QTest::mouseClick(w->changeButton(), Qt::LeftButton);
        EXPECT_TRUE(saved);
        if (c.said) {
            // Exactly one message is required, and the assertion also guards the element read in
            // the next lines.
            ASSERT_EQ(fx.ui.shown.size(), 1u);
            EXPECT_EQ(fx.ui.shown[0].text, "Rapor Satırı 255 Karakteri Geçiyor; 255. Karakterden "
                                           "Sonraki Sütunlar Kağıda Yazılmaz, Excel'e Yazılır.");
            EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
            EXPECT_EQ(fx.ui.shown[0].icon, runtime::Icon::Warning);
        } else {
            // GoogleTest evaluates the streamed text only when the expectation fails, so front()
            // is not reached with an empty list.
            EXPECT_TRUE(fx.ui.shown.empty()) << fx.ui.texts().front();
        }
        // The definition was saved with the width of its printed columns.
        runtime::Thread t(fx.process);
        t.relation(FileId::Rapor).open();
        store::RecordFile& f = t.file(FileId::Rapor);
        // Both parts of the key are filled in before the read, as get() looks for the record that
        // matches the buffer.
        dictionary::setText(f.buffer(), rap::RAPKOD, "1");
        dictionary::setShort(f.buffer(), rap::RAPNO, 12);
        ASSERT_EQ(f.get(rap::RapKodKey), 0);
        // The stored width leaves out the blanks between columns. In the first case it is 55 + 99
        // + 97 = 251, while the line itself is 255 long; in the third the unprinted column adds
        // nothing and it is 154.
        EXPECT_EQ(dictionary::getShort(f.buffer(), rap::UZUNLUK),
                  55 + 99 + (c.print == 'E' ? c.width : 0));
        t.relation(FileId::Rapor).close();
    }
}

// Typing in a list limited to a range lands on the row typed, not on the range's first row:
// the picker (range: the family, locator: the name), the definition list (the family, the
// number) and the definition's column lines (the report, the order number).
TEST_F(Designer, TypingInARangedListLandsOnTheRowTyped) {
    header("1", 5, "Özet");
    header("1", 99, "Kopya");
    // A fourth field for family 1, placed between two others that begin with "KVL:". The typed
    // text must therefore be matched past that shared beginning to tell them apart.
    testing::addRecord(thread, FileId::DataList, [&](char* r) {
        dictionary::setText(r, dls::KOD, "1");
        dictionary::setText(r, dls::AD, "KVL:BIRIKMISDEGERLEMEFONU");
        dictionary::setText(r, dls::CINS, "REAL");
        dictionary::setShort(r, dls::UZUNLUK, 8);
    });
    // Used for all three lists below: what is typed, and what the highlighted row must then show.
    struct Case {
        const char* typed;
        const char* row; // the text of the locator's column in the highlighted row
    };
    const auto highlighted = [](ui::Browse* b, int column) {
        return b->cellText(b->highlightedRow(), column).trimmed().toStdString();
    };

    // Family 1 in name order: KVL:ALIMTARIH, KVL:BIRIKMISDEGERLEMEFONU, KVL:KORVELANADI,
    // TAH:KALANNETDEGER[Yil].
    for (const Case& c : {Case{"KVL:B", "KVL:BIRIKMISDEGERLEMEFONU"},
                          Case{"KVL:K", "KVL:KORVELANADI"}, Case{"kvl:k", "KVL:KORVELANADI"},
                          Case{"T", "TAH:KALANNETDEGER[Yil]"}, Case{"K", "KVL:ALIMTARIH"}}) {
        // "K" sorts before "KVL:ALIMTARIH", so it stops at the first row, while "KVL:K" goes on to
        // the third. "kvl:k" must land on the same row as its capitals.
        SCOPED_TRACE(c.typed);
        thread.request = runtime::request::Select;
        DataList list(thread, "1");
        std::string landed;
        // The list is running when the keys arrive, so the row reached is kept in landed and
        // compared after run() has returned.
        testing::onNextWindow<DataList>([&](DataList* w) {
            EXPECT_EQ(w->browse()->model()->rowCount(), 4);
            QTest::keyClicks(w->browse()->table(), c.typed);
            landed = highlighted(w->browse(), 1);
            QTest::mouseClick(w->selectButton(), Qt::LeftButton);
        });
        EXPECT_EQ(list.run(), runtime::response::Completed);
        EXPECT_EQ(landed, c.row);
        // Checks that the record handed over is the one highlighted, and not just that the right
        // row was lit.
        EXPECT_EQ(dictionary::getText(thread.file(FileId::DataList).buffer(), dls::AD), c.row);
    }

    // Family 1's definitions 5, 12 and 99 (family 10's 3 stays out).
    for (const Case& c :
         {Case{"99", "99"}, Case{"9", "12"}, Case{"12", "12"}, Case{"5", "5"}, Case{"1", "5"}}) {
        // The numbers are compared by value and not by their digits: the list stops at the first
        // number not below the one typed. So "9" lands on 12, not 99, and "1" on 5, not 12.
        SCOPED_TRACE(c.typed);
        testing::Shown<TnmDepRaporlar> w(thread, "1");
        ASSERT_TRUE(w.opened());
        ASSERT_EQ(w->browse()->model()->rowCount(), 3);
        QTest::keyClicks(w->browse()->table(), c.typed);
        EXPECT_EQ(highlighted(w->browse(), 0), c.row);
    }

    // The column lines 1 to 4 of definition 12.
    testing::Shown<TnmDepRaporlar> w(thread, "1");
    ASSERT_TRUE(w.opened());
    // The list starts with definition 5 now, so 12 has to be reached before the change button
    // opens its form.
    QTest::keyClicks(w->browse()->table(), "12");
    ASSERT_EQ(highlighted(w->browse(), 0), "12");
    bool checked = false;
    testing::onNextWindow<TnmRapor>([&](TnmRapor* form) {
        ASSERT_EQ(form->lines()->model()->rowCount(), 4);
        for (const Case& c : {Case{"3", "3"}, Case{"4", "4"}, Case{"2", "2"}}) {
            SCOPED_TRACE(c.typed);
            // Home returns to the first line between the cases, and the next digit has to count as
            // a new search: "4" after "3" must not be taken as 34.
            QTest::keyClick(form->lines()->table(), Qt::Key_Home);
            QTest::keyClicks(form->lines()->table(), c.typed);
            EXPECT_EQ(highlighted(form->lines(), 0), c.row);
        }
        checked = true;
        fx.ui.answer({2}); // the width the form put in is not saved
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w->changeButton(), Qt::LeftButton);
    // Shows that the form did open and that its handler ran through to the end.
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace korvelan::reports
