// The coefficient list and its form driven offscreen: the 27 columns with their headings,
// group and pictures, the buttons, insert and change through FDegerleme, the kind's value
// list, the duplicate year, the record another station saved first, the captions by
// request and the fields the history key recalls.
#include "register/windows/DegerlemeListesi.h"
#include "register/windows/FDegerleme.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;

// Indexed from 0 while the record's months count from 1, hence Months[m - 1] below. The headings
// are compared letter for letter, so "Agustos" has to stay spelled as it is here.
const char* const Months[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                              "Temmuz", "Agustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

// Each test gets its own process and files. Records are put in through the setup thread, while the
// windows under test run on a thread that the test makes itself, so a window sees only what was
// really stored.
class Degerleme : public ::testing::Test {
protected:
    // The body runs after fx and setup are built but before any test body, so the application
    // exists by the time a window is made.
    Degerleme() { application(); }

    // A year with price-index values 1.1, 1.2, ... and coefficients 2.01, 2.02, ...
    void addYear(const std::string& year, const std::string& kind, bool checked = true) {
        // The last argument of setReal picks the month, from 1 to 12. Month 3 gets index 1.3 and
        // coefficient 2.03; month 12 gets 2.2 and 2.12, so no month's index equals its own
        // coefficient and a swapped column shows up.
        auto fill = [&](char* rec) {
            dictionary::setText(rec, deg::DEGERLEMEYILI, year);
            dictionary::setText(rec, deg::HESAPSEKLI, kind);
            dictionary::setReal(rec, deg::DEGERLEMEORANI, 12.5);
            dictionary::setText(rec, deg::HESAPLANANYIL, "2003");
            for (int m = 1; m <= 12; ++m) {
                dictionary::setReal(rec, deg::TEFEORANI, 1 + m / 10.0, m);
                dictionary::setReal(rec, deg::KATSAYIORANI, 2 + m / 100.0, m);
            }
        };
        if (checked) {
            addRecord(setup, FileId::Degerleme, fill);
            return;
        }
        // Past the access object's value list, as an old file may hold it.
        setup.relation(FileId::Degerleme).open();
        store::RecordFile& f = setup.file(FileId::Degerleme);
        // The buffer is emptied first, so fields that fill does not set carry nothing over from an
        // earlier record.
        f.clear();
        fill(f.buffer());
        // A failed ASSERT returns from this helper only, which is why it has to be a void
        // function; the calling test goes on.
        ASSERT_EQ(f.add(), 0);
        setup.relation(FileId::Degerleme).close();
    }

    // Reads one field of the record whose year matches, through the year key. The optional found
    // flag tells a missing record from one whose field is blank.
    std::string stored(const std::string& year, const store::FieldDef& field,
                       bool* found = nullptr) {
        return fieldOf(fx.process, FileId::Degerleme, deg::KeyYil, deg::DEGERLEMEYILI, year, field,
                       found);
    }

    // The event is built by hand because the history key carries a native scan code, which
    // QTest::keyClick gives no way to set. sendEvent delivers it before returning, so the event
    // may live on the stack.
    static void pressHistoryKey(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::ControlModifier,
                        ui::historyScanCode(), 0, 0, QStringLiteral("'"));
        QApplication::sendEvent(target, &press);
    }

    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it.
    static void replaceText(QLineEdit* entry, const QString& text) {
        entry->setFocus();
        entry->selectAll();
        typeText(entry, text);
    }

    // Must stay above setup, which is built from its process and has to be destroyed before it.
    ProcessFixture fx;
    runtime::Thread setup{fx.process};
};

TEST_F(Degerleme, ListShowsTheTwentySevenColumnsInTheirOrder) {
    addYear("2004", "E");
    runtime::Thread t(fx.process);
    Shown<registry::DegerlemeListesi> list(t);
    ASSERT_TRUE(list.opened());
    EXPECT_EQ(list->windowTitle(), "Değerleme Oranları Ve Düzeltme Katsayıları Listesi");
    const auto& columns = list->browse()->columns();
    ASSERT_EQ(columns.size(), 27U);
    EXPECT_EQ(columns[0].header, "Yil");
    EXPECT_EQ(columns[0].picture, "@s4");
    EXPECT_EQ(columns[1].header, "Tr");
    EXPECT_EQ(columns[1].picture, "@s1");
    EXPECT_EQ(columns[2].header, "Oran");
    EXPECT_EQ(columns[2].picture, "@n11.7");
    for (int m = 1; m <= 12; ++m) {
        // Columns 0 to 2 hold year, kind and rate, so month m's index stands at 2 + m (3 to 14)
        // and its coefficient at 14 + m (15 to 26). 3 + 12 + 12 makes the 27 columns.
        const auto& index = columns[static_cast<std::size_t>(2 + m)];
        EXPECT_EQ(index.header, Months[m - 1]);
        EXPECT_EQ(index.group, "Değerleme");
        EXPECT_EQ(index.picture, "@n-12.5");
        const auto& coefficient = columns[static_cast<std::size_t>(14 + m)];
        EXPECT_EQ(coefficient.header, std::string("KatSayı ") + Months[m - 1]);
        EXPECT_EQ(coefficient.group, "");
        EXPECT_EQ(coefficient.picture, "@n13.5");
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(columns[static_cast<std::size_t>(c)].group, "");
    }

    // Price-index values under the month columns, coefficients under "KatSayı".
    ui::Browse* browse = list->browse();
    ASSERT_EQ(browse->model()->rowCount(), 1);
    EXPECT_EQ(browse->cellText(0, 0).trimmed(), "2004");
    EXPECT_EQ(browse->cellText(0, 1).trimmed(), "E");
    EXPECT_EQ(browse->cellText(0, 2).trimmed(), "12.5000000");
    // The four cells are the first and last month of each block: 1 + 1/10 and 1 + 12/10 for the
    // index, then 2 + 1/100 and 2 + 12/100 for the coefficient. An offset wrong by one would show
    // a neighbour's figure here.
    EXPECT_EQ(browse->cellText(0, 3).trimmed(), "1.10000");
    EXPECT_EQ(browse->cellText(0, 14).trimmed(), "2.20000");
    EXPECT_EQ(browse->cellText(0, 15).trimmed(), "2.01000");
    EXPECT_EQ(browse->cellText(0, 26).trimmed(), "2.12000");
}

// Every figure stands whole in its column, as drawn: with the blanks its picture puts before
// it, and digits being wider than the font's average letter.
TEST_F(Degerleme, EveryFigureShowsWholeInItsColumn) {
    // The monthly figures fill their pictures to the last character: "-9,999.50000" is 12 long for
    // @n-12.5 and "999,999.50000" is 13 long for @n13.5. The rate 6.5 is shorter than its picture
    // and so brings leading blanks into the measurement.
    addRecord(setup, FileId::Degerleme, [](char* rec) {
        dictionary::setText(rec, deg::DEGERLEMEYILI, "2005");
        dictionary::setText(rec, deg::HESAPSEKLI, "D");
        dictionary::setReal(rec, deg::DEGERLEMEORANI, 6.5);
        for (int m = 1; m <= 12; ++m) {
            dictionary::setReal(rec, deg::TEFEORANI, -9999.5, m);
            dictionary::setReal(rec, deg::KATSAYIORANI, 999999.5, m);
        }
    });
    runtime::Thread t(fx.process);
    Shown<registry::DegerlemeListesi> list(t);
    ui::Browse* browse = list->browse();
    ASSERT_EQ(browse->model()->rowCount(), 1);
    QTableView* table = browse->table();
    // Measured as the cell lays its text out, in fractions of a pixel.
    const QFontMetricsF metrics(table->font());
    // The text's margins on both sides, and the grid line the cell gives up.
    const int margins =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) +
        (table->showGrid() ? 1 : 0);
    EXPECT_EQ(browse->cellText(0, 2).trimmed(), "6.5000000");
    // Compared without trimming, which proves that the figure takes up its whole picture and has
    // no blanks before it.
    EXPECT_EQ(browse->cellText(0, 3), "-9,999.50000");
    EXPECT_EQ(browse->cellText(0, 15), "999,999.50000");
    for (int c = 0; c < browse->model()->columnCount(); ++c) {
        // Left untrimmed on purpose, since the leading blanks take up width in the cell as well.
        const QString text = browse->cellText(0, c);
        EXPECT_LE(metrics.horizontalAdvance(text) + margins, table->columnWidth(c) + 0.0)
            << "column " << c << " \"" << text.toStdString() << "\"";
    }
}

TEST_F(Degerleme, ListShowsTheYearsInYearOrderAndItsButtons) {
    // Added out of order, so the ascending rows below can only come from ordering by year, not
    // from the order of entry.
    for (const char* year : {"2005", "2003", "2004"}) {
        addYear(year, "D");
    }
    runtime::Thread t(fx.process);
    Shown<registry::DegerlemeListesi> list(t);
    ui::Browse* browse = list->browse();
    ASSERT_EQ(browse->model()->rowCount(), 3);
    EXPECT_EQ(browse->cellText(0, 0).trimmed(), "2003");
    EXPECT_EQ(browse->cellText(1, 0).trimmed(), "2004");
    EXPECT_EQ(browse->cellText(2, 0).trimmed(), "2005");
    EXPECT_EQ(list->excelButton()->text(), "Excel");
    EXPECT_EQ(list->insertButton()->text(), "&YeniGir");
    EXPECT_EQ(list->changeButton()->text(), "&Değiştir");
    EXPECT_EQ(list->deleteButton()->text(), "&Sil");
    EXPECT_EQ(list->closeButton()->text(), "Çıkış");
    QTest::mouseClick(list->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(list.closed());
}

TEST_F(Degerleme, InsertThroughTheFormAddsTheYear) {
    runtime::Thread t(fx.process);
    Shown<registry::DegerlemeListesi> list(t);
    QString caption;
    // The action has to be registered before the insert button is clicked: the click returns only
    // once the form is done, so nothing after it could still reach the form.
    onNextWindow<registry::FDegerleme>([&](registry::FDegerleme* f) {
        caption = f->windowTitle();
        replaceText(f->yearEntry(), "2004");
        replaceText(f->rateEntry(), "12.75");
        replaceText(f->coefficientEntry(3), "1.5");
        replaceText(f->indexEntry(12), "-0.25");
        replaceText(f->previousYearEntry(), "2003");
        replaceText(f->previousMonthEntry(), "12");
        replaceText(f->calculatedMonthEntry(), "6");
        f->continueCheck()->click();
        // Choosing this option is what stores "E" as the kind; the revaluation option stores "D".
        f->inflationOption()->click();
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->insertButton(), Qt::LeftButton);
    EXPECT_EQ(caption, "YeniGir");
    EXPECT_TRUE(fx.ui.shown.empty());
    bool found = false;
    EXPECT_EQ(stored("2004", deg::HESAPSEKLI, &found), "E");
    ASSERT_TRUE(found);
    // A fresh thread reads the record from the file, so the checks cannot be met by values left in
    // the form's own buffer.
    runtime::Thread reader(fx.process);
    reader.relation(FileId::Degerleme).open();
    store::RecordFile& f = reader.file(FileId::Degerleme);
    // The key field is set in the buffer first, because get looks the record up by the value it
    // finds there; 0 means it was found.
    dictionary::setText(f.buffer(), deg::DEGERLEMEYILI, "2004");
    ASSERT_EQ(f.get(deg::KeyYil), 0);
    const char* rec = f.buffer();
    EXPECT_EQ(dictionary::getReal(rec, deg::DEGERLEMEORANI), 12.75);
    EXPECT_EQ(dictionary::getReal(rec, deg::KATSAYIORANI, 3), 1.5);
    EXPECT_EQ(dictionary::getReal(rec, deg::TEFEORANI, 12), -0.25);
    // Only coefficient 3 was typed, so index 3 must still be 0. This shows that the two monthly
    // arrays do not share an entry.
    EXPECT_EQ(dictionary::getReal(rec, deg::TEFEORANI, 3), 0);
    EXPECT_EQ(dictionary::getText(rec, deg::ONCEKIDONEMHESAPLANANYIL), "2003");
    EXPECT_EQ(dictionary::getShort(rec, deg::ONCEKIDONEMHESAPLANANAY), 12);
    EXPECT_EQ(dictionary::getShort(rec, deg::HESAPLANANAY), 6);
    EXPECT_EQ(dictionary::getByte(rec, deg::KALANSIFIRENFDEVAM), 1);
    // The previous period's year was typed as 2003, yet this field stays blank: the two years are
    // separate fields.
    EXPECT_EQ(dictionary::getText(rec, deg::HESAPLANANYIL), "");
    reader.relation(FileId::Degerleme).close();
    // After the insert the list has its highlight on the new record.
    EXPECT_EQ(list->browse()->cellText(list->browse()->highlightedRow(), 0).trimmed(), "2004");
}

// What a user types into a number, year or month entry of the form, what the entry shows
// after it was accepted or refused, and the message a refusal gives.
struct EntryCase {
    // Handed to the form's entry() to find the line edit, so it has to match the object name
    // exactly.
    const char* entry; // the entry's object name
    const char* typed;
    const char* shown;   // after Enter: the stored value in the picture, or the old value
    const char* message; // empty when the entry is taken
};

TEST_F(Degerleme, TypedEntriesAreReadTheTurkishWayAndShownAsStored) {
    // The order matters, as all cases run on one form and a refused entry must show what an
    // earlier case stored: "abc" in the rate falls back to 1.2500000 from the first line. A comma
    // is read as the decimal sign in "1,25", but "1,250", with three digits after its only comma,
    // is read as 1250. "1.234,5" gives 1234.5, and a lone point as in "2.5" is a decimal point.
    const EntryCase cases[] = {
        {"rateEntry", "1,25", "1.2500000", ""},
        {"coefficientEntry1", "1,25", "1.25000", ""},
        {"coefficientEntry2", "0,123456", "0.12346", ""},
        {"coefficientEntry3", "1.234,5", "1,234.50000", ""},
        {"coefficientEntry4", "1,250", "1,250.00000", ""},
        {"coefficientEntry5", "2.5", "2.50000", ""},
        {"indexEntry1", "-0,5", "-0.50000", ""},
        {"calculatedMonthEntry", "12", "12", ""},
        {"previousYearEntry", "2003", "2003", ""},
        {"yearEntry", "2004", "2004", ""},
        // Refused, the value stored before shown again.
        {"rateEntry", "abc", "1.2500000", "Degerleme Orani: 'abc' is not a number."},
        {"coefficientEntry2", "1,2,3", "0.12346",
         "Düzeltme Katsayıları Şubat: '1,2,3' is not a number."},
        {"rateEntry", "1e20", "1.2500000", "Degerleme Orani: '1e20' is not a number."},
        {"rateEntry", "100000000000000000000", "1.2500000",
         "Degerleme Orani cannot hold the value '100000000000000000000'."},
        {"previousMonthEntry", "99999", "0",
         "Önceki Dönem Hesaplanan Ay cannot hold the value '99999'."},
        {"calculatedMonthEntry", "13", "12", "Hesaplanan Ay must be a month from 1 to 12."},
        {"calculatedMonthEntry", "-7", "12", "Hesaplanan Ay must be a month from 1 to 12."},
        {"yearEntry", "ab", "2004", "Degerleme Yili must be a year of four digits."},
        {"yearEntry", "204", "2004", "Degerleme Yili must be a year of four digits."},
        {"previousYearEntry", "ab-9", "2003",
         "Önceki Dönem Hesaplanan Yıl must be a year of four digits."},
    };
    runtime::Thread t(fx.process);
    // Set before the form is made, so that it opens on a new record.
    t.request = runtime::request::Insert;
    Shown<registry::FDegerleme> form(t);
    ASSERT_TRUE(form.opened());
    form->activateWindow();
    for (const EntryCase& c : cases) {
        QLineEdit* entry = form->entry(c.entry);
        ASSERT_TRUE(entry) << c.entry;
        // Emptied for each case, so the count below covers this entry alone.
        fx.ui.shown.clear();
        replaceText(entry, QString::fromUtf8(c.typed));
        // Return makes the entry accept or refuse the text; until then it is only typed
        // characters.
        QTest::keyClick(entry, Qt::Key_Return);
        EXPECT_EQ(entry->text().toStdString(), c.shown) << c.entry << " " << c.typed;
        if (*c.message == 0) {
            EXPECT_TRUE(fx.ui.shown.empty()) << c.entry << " " << c.typed;
        } else {
            ASSERT_EQ(fx.ui.shown.size(), 1U) << c.entry << " " << c.typed;
            EXPECT_EQ(fx.ui.shown[0].caption, "Invalid Value");
            EXPECT_EQ(fx.ui.shown[0].text, c.message);
        }
    }
    // The form works on this thread's buffer, so what was accepted can be read here without
    // saving.
    const char* rec = t.file(FileId::Degerleme).buffer();
    EXPECT_EQ(dictionary::getReal(rec, deg::DEGERLEMEORANI), 1.25);
    EXPECT_EQ(dictionary::getReal(rec, deg::KATSAYIORANI, 1), 1.25);
    // The stored value itself is rounded to the picture's five decimals, not just its display:
    // 0.123456 was typed.
    EXPECT_EQ(dictionary::getReal(rec, deg::KATSAYIORANI, 2), 0.12346);
    EXPECT_EQ(dictionary::getReal(rec, deg::KATSAYIORANI, 3), 1234.5);
    EXPECT_EQ(dictionary::getReal(rec, deg::KATSAYIORANI, 4), 1250);
    EXPECT_EQ(dictionary::getReal(rec, deg::TEFEORANI, 1), -0.5);
    EXPECT_EQ(dictionary::getShort(rec, deg::HESAPLANANAY), 12);
    // 99999 was refused, so the month keeps the 0 it began with.
    EXPECT_EQ(dictionary::getShort(rec, deg::ONCEKIDONEMHESAPLANANAY), 0);
    EXPECT_EQ(dictionary::getText(rec, deg::DEGERLEMEYILI), "2004");
    // Queues "do not save" for the question asked on leaving the form, which still holds unsaved
    // entries.
    fx.ui.answer({2});
}

TEST_F(Degerleme, BlankYearIsRefusedNamingTheField) {
    runtime::Thread t(fx.process);
    t.request = runtime::request::Insert;
    Shown<registry::FDegerleme> form(t);
    // The kind is chosen so that the year is the one thing that can be refused.
    form->inflationOption()->click();
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    EXPECT_FALSE(form.closed());
    ASSERT_EQ(fx.ui.shown.size(), 1U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Required Field");
    EXPECT_EQ(fx.ui.shown[0].text, "A value is required for Degerleme Yili.");
    // The form stays open and nothing reached the file, so the refusal comes before the record is
    // added.
    EXPECT_EQ(recordCount(fx.process, FileId::Degerleme), 0);
    fx.ui.answer({2});
}

TEST_F(Degerleme, KindOutsideItsListIsRefusedWithTheValueMessage) {
    // A blank kind on insert, and a lower-case one stored by an old file, changed.
    addYear("2003", "e", false);
    runtime::Thread t(fx.process);
    Shown<registry::DegerlemeListesi> list(t);
    // Insert goes first and adds 2004; the change then works on the stored 2003 record. Both must
    // give the same message.
    for (const bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "insert" : "change");
        fx.ui.shown.clear();
        bool stayedOpen = false;
        onNextWindow<registry::FDegerleme>([&](registry::FDegerleme* f) {
            // Without a year the insert would be stopped by the required-field message instead. On
            // change the year is already there.
            if (insert) {
                replaceText(f->yearEntry(), "2004");
            }
            // Neither a blank kind nor "e" selects an option: the match depends on case.
            EXPECT_FALSE(f->revaluationOption()->isChecked());
            EXPECT_FALSE(f->inflationOption()->isChecked());
            // The first OK is refused and the form stays open; once a kind is chosen, the second
            // OK saves and closes it. One message in all is therefore expected below.
            QTest::mouseClick(f->okButton(), Qt::LeftButton);
            stayedOpen = f->isVisible();
            f->revaluationOption()->click();
            QTest::mouseClick(f->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(insert ? list->insertButton() : list->changeButton(), Qt::LeftButton);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(fx.ui.shown.size(), 1U);
        EXPECT_EQ(fx.ui.shown[0].caption, "Value Error");
        EXPECT_EQ(fx.ui.shown[0].text,
                  "The value of DEG:HesapSekli must be in the list : 'Degerleme','Enflasyon'.");
        // The insert leaves the highlight on the new 2004 row, so the list goes back to its first
        // row, 2003, which the change button is to open.
        list->browse()->home();
    }
    EXPECT_EQ(stored("2003", deg::HESAPSEKLI), "D");
    EXPECT_EQ(stored("2004", deg::HESAPSEKLI), "D");
}

TEST_F(Degerleme, SecondRecordForAYearIsADuplicate) {
    addYear("2004", "D");
    runtime::Thread t(fx.process);
    Shown<registry::DegerlemeListesi> list(t);
    onNextWindow<registry::FDegerleme>([](registry::FDegerleme* f) {
        replaceText(f->yearEntry(), "2004");
        f->inflationOption()->click();
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        // The refused record is still unsaved, so closing asks whether to save it; the second
        // queued answer replies.
        f->close();
    });
    // Queued before the click, because both questions come up while the click is still running.
    fx.ui.answer({1, 2}); // the duplicate message, then "do not save" on leaving
    QTest::mouseClick(list->insertButton(), Qt::LeftButton);
    ASSERT_FALSE(fx.ui.shown.empty());
    EXPECT_EQ(fx.ui.shown[0].caption, "Duplicate Key Error");
    EXPECT_EQ(fx.ui.shown[0].text,
              "Adding this record creates a duplicate entry for the key: DEG:KeyYil");
    EXPECT_EQ(recordCount(fx.process, FileId::Degerleme), 1);
    // The kind is still "D" and not the "E" chosen in the form, so the refused insert did not
    // overwrite the stored record.
    EXPECT_EQ(stored("2004", deg::HESAPSEKLI), "D");
}

TEST_F(Degerleme, ChangeRefusedWhenAnotherThreadSavedFirst) {
    addYear("2004", "D");
    runtime::Thread t(fx.process);
    Shown<registry::DegerlemeListesi> list(t);
    QString caption;
    QString shownAfterRefusal;
    onNextWindow<registry::FDegerleme>([&](registry::FDegerleme* f) {
        caption = f->windowTitle();
        // Typed before the other thread saves, so the form holds an edit based on a record that is
        // about to become outdated.
        replaceText(f->rateEntry(), "20");
        {
            // Plays the other station: it reads 2004 by its key, sets the rate to 30 and saves.
            // The inner block ends its work before OK is clicked.
            runtime::Thread other(fx.process);
            other.relation(FileId::Degerleme).open();
            dictionary::setText(other.file(FileId::Degerleme).buffer(), deg::DEGERLEMEYILI, "2004");
            other.access(FileId::Degerleme).fetch(deg::KeyYil);
            dictionary::setReal(other.file(FileId::Degerleme).buffer(), deg::DEGERLEMEORANI, 30);
            EXPECT_EQ(other.relation(FileId::Degerleme).update(), runtime::outcome::Done);
            other.relation(FileId::Degerleme).close();
        }
        // This save is refused because the record changed after the form read it. The form then
        // shows the other thread's 30 in place of the typed 20.
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
        shownAfterRefusal = f->rateEntry()->text();
        QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->changeButton(), Qt::LeftButton);
    EXPECT_EQ(caption, "Değiştir");
    ASSERT_EQ(fx.ui.shown.size(), 1U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Record Was Not Updated");
    EXPECT_EQ(shownAfterRefusal, "30.0000000");
    // Read again from the file, to show that neither the refused OK nor the cancel touched the 30.
    runtime::Thread reader(fx.process);
    reader.relation(FileId::Degerleme).open();
    dictionary::setText(reader.file(FileId::Degerleme).buffer(), deg::DEGERLEMEYILI, "2004");
    ASSERT_EQ(reader.file(FileId::Degerleme).get(deg::KeyYil), 0);
    EXPECT_EQ(dictionary::getReal(reader.file(FileId::Degerleme).buffer(), deg::DEGERLEMEORANI),
              30);
    reader.relation(FileId::Degerleme).close();
}

TEST_F(Degerleme, ViewShowsTheRecordAndOnlyCloses) {
    addYear("2004", "D");
    runtime::Thread t(fx.process);
    t.relation(FileId::Degerleme).open();
    // No list is involved here, so the test itself brings the record into the thread's buffer,
    // where the form finds it.
    dictionary::setText(t.file(FileId::Degerleme).buffer(), deg::DEGERLEMEYILI, "2004");
    t.access(FileId::Degerleme).fetch(deg::KeyYil);
    registry::FDegerleme form(t);
    QString caption;
    bool readOnly = false;
    // Registered before run(), which returns only after the form has closed.
    onNextWindow<registry::FDegerleme>([&](registry::FDegerleme* f) {
        caption = f->windowTitle();
        readOnly = f->rateEntry()->isReadOnly() && f->indexEntry(1)->isReadOnly();
        EXPECT_TRUE(f->revaluationOption()->isChecked());
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    t.request = runtime::request::View;
    // OK just closes a viewed record, so the result is Cancelled although the OK button was
    // pressed.
    EXPECT_EQ(form.run(), runtime::response::Cancelled);
    EXPECT_EQ(caption, "View Record");
    EXPECT_TRUE(readOnly);
    t.relation(FileId::Degerleme).close();
}

TEST_F(Degerleme, HistoryKeyRecallsTheSevenFieldsButNotTheMonthlyFigures) {
    runtime::Thread t(fx.process);
    Shown<registry::DegerlemeListesi> list(t);
    // The first insert supplies the values that the history key can recall in the second form.
    onNextWindow<registry::FDegerleme>([](registry::FDegerleme* f) {
        replaceText(f->yearEntry(), "2004");
        replaceText(f->rateEntry(), "7.5");
        replaceText(f->coefficientEntry(1), "3");
        replaceText(f->indexEntry(1), "4");
        replaceText(f->calculatedMonthEntry(), "9");
        f->inflationOption()->click();
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->insertButton(), Qt::LeftButton);
    std::map<std::string, QString> recalled;
    bool kindRecalled = false;
    onNextWindow<registry::FDegerleme>([&](registry::FDegerleme* f) {
        // Sent to a new form whose fields are not yet filled, so a value that appears can only
        // have come from the history.
        pressHistoryKey(f->rateEntry());
        pressHistoryKey(f->calculatedMonthEntry());
        pressHistoryKey(f->coefficientEntry(1));
        pressHistoryKey(f->indexEntry(1));
        pressHistoryKey(f->inflationOption());
        recalled["rate"] = f->rateEntry()->text();
        recalled["month"] = f->calculatedMonthEntry()->text();
        recalled["coefficient"] = f->coefficientEntry(1)->text();
        recalled["index"] = f->indexEntry(1)->text();
        kindRecalled = f->inflationOption()->isChecked();
        // A new year is typed, since 2004 is already stored and would be refused as a duplicate.
        replaceText(f->yearEntry(), "2005");
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->insertButton(), Qt::LeftButton);
    EXPECT_EQ(recalled["rate"], "7.5000000");
    EXPECT_EQ(recalled["month"], "9");
    // The first form had 3 here and 4 in the index, so the zeros show that the monthly entries
    // ignore the history key.
    EXPECT_EQ(recalled["coefficient"], "0.00000");
    EXPECT_EQ(recalled["index"], "0.00000");
    EXPECT_TRUE(kindRecalled);
    // The recalled kind is saved as "E", so the recall reached the record and not just the option
    // on screen.
    EXPECT_EQ(stored("2005", deg::HESAPSEKLI), "E");
}

TEST_F(Degerleme, StartsFromTheMenuAsAFrameChild) {
    QMdiArea area;
    area.show();
    // A QPointer turns null when its object is destroyed, which is what the last check relies on.
    QPointer<ui::Procedure> window = registry::startDegerlemeListesi(fx.process, &area);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->thread().currentProcedure(), "DegerlemeListesi");
    window->close();
    QApplication::processEvents();
    // Qt does not run deferred deletes from a plain processEvents() call outside an event loop, so
    // they are sent explicitly; without this the window would still exist at the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
} // namespace korvelan::testing
