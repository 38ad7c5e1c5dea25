// The company-settings window driven offscreen: the record it shows, the month rule of the
// period's first month, "Tamam" and "İptal", the first record of an empty file, the check
// for a record another station changed, and "Dönemi Uygula" with the months as the form
// shows them.
#include "settings/windows/Yasal.h"

#include "platform/calendar/Calendar.h"
#include "support/AssetSeed.h"
#include "ui/UiTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace yas = dictionary::yas;

// The members are strings, so the tests compare months as text such as "7". The order matters: the
// tests fill this struct with positional braces, as in {"Şirket", "1", "12", "2024", ""}, and
// stored() does the same. Swapping two members would compile and silently mix up the fields.
struct Company {
    std::string title, first, last, year, version;
};

// The setup thread writes the starting records, and each test drives the form on a runtime thread
// of its own. The leading colons in ::testing::Test are needed, because a plain testing would find
// korvelan::testing here.
class YasalWindow : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built, so this runs ahead of
    // every test body.
    YasalWindow() { application(); }

    void addCompany(const Company& c) {
        addRecord(setup, FileId::Yasal, [&](char* rec) {
            dictionary::setText(rec, yas::VERSION, c.version);
            dictionary::setText(rec, yas::SIRKETUNVANI, c.title);
            dictionary::setText(rec, yas::DONEMBASIAY, c.first);
            dictionary::setText(rec, yas::DONEMSONUAY, c.last);
            dictionary::setText(rec, yas::CALISILANYIL, c.year);
        });
    }

    // The company record as stored, read on a thread of its own.
    Company stored() {
        runtime::Thread reader(fx.process);
        reader.relation(FileId::Yasal).open();
        store::RecordFile& f = reader.file(FileId::Yasal);
        Company c;
        // A return of 0 means success, so this reads the first record. If there is none, every
        // member stays empty, and the caller sees a mismatch in the text instead of a separate
        // error.
        if (f.set() == 0 && f.next() == 0) {
            const char* rec = f.buffer();
            c = {dictionary::getText(rec, yas::SIRKETUNVANI),
                 dictionary::getText(rec, yas::DONEMBASIAY),
                 dictionary::getText(rec, yas::DONEMSONUAY),
                 dictionary::getText(rec, yas::CALISILANYIL),
                 dictionary::getText(rec, yas::VERSION)};
        }
        reader.relation(FileId::Yasal).close();
        return c;
    }

    // The date is a day number, as calendar::dayNumber gives it. DONEMYILI starts as "2012", which
    // differs from the "2009" and "2010" that applying the period yields in these tests, so an
    // untouched asset can be told from a rewritten one.
    void addAsset(const std::string& code, const std::string& name, std::int32_t bought) {
        // The qualifier is needed: inside the class, the member of the same name hides the
        // namespace function.
        testing::addAsset(setup, code, [&](char* rec) {
            dictionary::setText(rec, kvl::KORVELANADI, name);
            dictionary::setDate(rec, kvl::ALIMTARIH, bought);
            dictionary::setText(rec, kvl::DONEMYILI, "2012");
        });
    }

    std::string assetField(const std::string& code, const store::FieldDef& field) {
        return fieldOf(fx.process, FileId::Korvelan, kvl::keykod, kvl::KORVELANKODU, code, field);
    }

    static void choose(QComboBox* box, const QString& month) {
        // findText gives -1 for a text that is not in the list, and that would clear the choice,
        // so callers pass "1" to "12".
        const int index = box->findText(month);
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated by itself, so a slot tied to that signal would
        // not run without this line.
        emit box->activated(index); // as the user's choice in the list does
    }

    // This must be declared before setup, which is built from fx.process. Members are destroyed in
    // reverse order, so the thread goes before the process it refers to.
    ProcessFixture fx;
    runtime::Thread setup{fx.process};
};

TEST_F(YasalWindow, ShowsTheCompanyRecordWithItsPromptsAndButtons) {
    addCompany({"Örnek Şirketi A.Ş.", "7", "6", "2024", ""});
    runtime::Thread t(fx.process);
    Shown<settings::Yasal> form(t);
    ASSERT_TRUE(form.opened());
    EXPECT_EQ(form->windowTitle(), "Update the Yasal File");
    EXPECT_EQ(form->titleEntry()->text(), "Örnek Şirketi A.Ş.");
    EXPECT_EQ(form->firstMonthChoice()->currentText(), "7");
    EXPECT_EQ(form->lastMonthChoice()->currentText(), "6");
    EXPECT_EQ(form->yearEntry()->text(), "2024");
    EXPECT_EQ(form->titleEntry()->maxLength(), 40);
    EXPECT_EQ(form->yearEntry()->maxLength(), 4);

    QStringList labels;
    // The search is recursive, so labels nested in the group box are found too. Extra labels and
    // their order do not matter to the check below.
    for (QLabel* label : form->findChildren<QLabel*>()) {
        labels << label->text();
    }
    for (const char* prompt : {"Şirket Ünvanı", "Başı", "Sonu", "Çalısılan Yil"}) {
        EXPECT_TRUE(labels.contains(QString::fromUtf8(prompt))) << prompt;
    }
    EXPECT_EQ(form->findChild<QGroupBox*>()->title(), "Çalışılan Dönem");
    EXPECT_EQ(form->applyButton()->text(), "Dönemi Uygula");
    EXPECT_EQ(form->okButton()->text(), "Tamam");
    EXPECT_EQ(form->cancelButton()->text(), "İptal");

    // Each month choice offers "1" to "12" under the heading "Ay".
    for (QComboBox* box : {form->firstMonthChoice(), form->lastMonthChoice()}) {
        // A wrong count ends the test here, before the loop asks for items by index.
        ASSERT_EQ(box->count(), 12);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(box->itemText(i), QString::number(i + 1));
        }
        EXPECT_EQ(box->model()->headerData(0, Qt::Horizontal).toString(), "Ay");
        EXPECT_FALSE(box->isEditable());
    }
}

// The period spans twelve months, so the last month is the one before the first: 7 gives 6, and 1
// wraps round to 12. All four pairs run on the same form, so each choice has to work the last
// month out again.
TEST_F(YasalWindow, ChoosingTheFirstMonthSetsTheLastMonthBeforeIt) {
    addCompany({"Şirket", "1", "12", "2024", ""});
    runtime::Thread t(fx.process);
    Shown<settings::Yasal> form(t);
    for (const auto& [first, last] :
         {std::pair{"7", "6"}, std::pair{"1", "12"}, std::pair{"12", "11"}, std::pair{"2", "1"}}) {
        choose(form->firstMonthChoice(), first);
        EXPECT_EQ(form->lastMonthChoice()->currentText(), last) << first;
    }
    // The last month stays a choice of its own.
    choose(form->firstMonthChoice(), "7");
    // The link runs one way only: 7 with 12 departs from the rule, yet the first month does not
    // move and the pair is kept.
    choose(form->lastMonthChoice(), "12");
    EXPECT_EQ(form->firstMonthChoice()->currentText(), "7");
    EXPECT_EQ(form->lastMonthChoice()->currentText(), "12");
}

// The same edits are made twice, first cancelled and then saved. The inner scopes end the form and
// its thread before the record is read back.
TEST_F(YasalWindow, TamamWritesTheFieldsBackAndIptalWritesNothing) {
    addCompany({"Eski Ünvan", "1", "12", "2023", "V1"});
    {
        runtime::Thread t(fx.process);
        Shown<settings::Yasal> form(t);
        form->titleEntry()->selectAll();
        typeText(form->titleEntry(), "Yeni Ünvan");
        choose(form->firstMonthChoice(), "4");
        // The entry holds four characters, so without the selection the new digits would find no
        // room after "2023".
        form->yearEntry()->selectAll();
        typeText(form->yearEntry(), "2025");
        // "İptal" asks, as every form does, and "Hayır" closes without writing.
        fx.ui.answer({2});
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(form.closed());
        EXPECT_EQ(t.response, runtime::response::Cancelled);
    }
    ASSERT_EQ(fx.ui.shown.size(), 1U);
    EXPECT_EQ(fx.ui.shown[0].text, ui::SaveQuestion);
    // Cleared so that the empty check at the end speaks for the save alone: "Tamam" must raise no
    // message.
    fx.ui.shown.clear();
    EXPECT_EQ(stored().title, "Eski Ünvan");
    EXPECT_EQ(stored().first, "1");
    {
        runtime::Thread t(fx.process);
        Shown<settings::Yasal> form(t);
        form->titleEntry()->selectAll();
        typeText(form->titleEntry(), "Yeni Ünvan");
        choose(form->firstMonthChoice(), "4");
        form->yearEntry()->selectAll();
        typeText(form->yearEntry(), "2025");
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        EXPECT_TRUE(form.closed());
        EXPECT_EQ(t.response, runtime::response::Completed);
    }
    const Company c = stored();
    EXPECT_EQ(c.title, "Yeni Ünvan");
    EXPECT_EQ(c.first, "4");
    // Nobody picked this month. It follows from choosing "4" as the first.
    EXPECT_EQ(c.last, "3");
    EXPECT_EQ(c.year, "2025");
    EXPECT_EQ(c.version, "V1"); // not on the form, kept as stored
    // Still one record, so the save updated the existing one and did not add a second.
    EXPECT_EQ(recordCount(fx.process, FileId::Yasal), 1);
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(YasalWindow, TamamOnAnEmptyCompanyFileAddsTheRecord) {
    runtime::Thread t(fx.process);
    Shown<settings::Yasal> form(t);
    EXPECT_EQ(form->titleEntry()->text(), "");
    // An index of -1 means no month is chosen. The entries are blank too, so the typing below
    // needs no selectAll.
    EXPECT_EQ(form->firstMonthChoice()->currentIndex(), -1);
    typeText(form->titleEntry(), "İlk Şirket");
    choose(form->firstMonthChoice(), "1");
    typeText(form->yearEntry(), "2024");
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(recordCount(fx.process, FileId::Yasal), 1);
    const Company c = stored();
    EXPECT_EQ(c.title, "İlk Şirket");
    EXPECT_EQ(c.first, "1");
    EXPECT_EQ(c.last, "12");
    EXPECT_EQ(c.year, "2024");
}

// The form has read the record before the other thread rewrites it, so its copy is out of date
// when "Tamam" is pressed.
TEST_F(YasalWindow, TamamRefusedWhenAnotherStationChangedTheRecordFirst) {
    addCompany({"Eski Ünvan", "1", "12", "2023", ""});
    runtime::Thread t(fx.process);
    Shown<settings::Yasal> form(t);
    form->titleEntry()->selectAll();
    typeText(form->titleEntry(), "Benim Ünvanım");
    {
        runtime::Thread other(fx.process);
        other.relation(FileId::Yasal).open();
        store::RecordFile& f = other.file(FileId::Yasal);
        ASSERT_EQ(f.set(), 0);
        // The record has to be in the buffer before one field is changed and put back, so that the
        // other fields keep their values.
        ASSERT_EQ(f.next(), 0);
        dictionary::setText(f.buffer(), yas::SIRKETUNVANI, "Onların Ünvanı");
        ASSERT_EQ(f.put(), 0);
        other.relation(FileId::Yasal).close();
    }
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    EXPECT_FALSE(form.closed());
    ASSERT_EQ(fx.ui.shown.size(), 1U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Record Was Not Updated");
    // The refusal replaces the typed title with the stored one, which is why it is typed again
    // below.
    EXPECT_EQ(form->titleEntry()->text(), "Onların Ünvanı");
    EXPECT_EQ(stored().title, "Onların Ünvanı");
    // Saved again over the record now shown, it goes through.
    form->titleEntry()->selectAll();
    typeText(form->titleEntry(), "Benim Ünvanım");
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(stored().title, "Benim Ünvanım");
}

TEST_F(YasalWindow, EscapeAsksTheSaveQuestionOnlyAfterAChange) {
    addCompany({"Şirket", "1", "12", "2024", ""});
    {
        runtime::Thread t(fx.process);
        Shown<settings::Yasal> form(t);
        QTest::keyClick(form->titleEntry(), Qt::Key_Escape);
        EXPECT_TRUE(form.closed());
        EXPECT_TRUE(fx.ui.shown.empty());
    }
    // Answer 3 keeps the form open and 2 closes it. Neither writes, so the second pass again
    // starts from month "1" and choosing "4" is again a change.
    for (const int answer : {3, 2}) {
        fx.ui.shown.clear();
        runtime::Thread t(fx.process);
        Shown<settings::Yasal> form(t);
        choose(form->firstMonthChoice(), "4");
        fx.ui.answer({answer});
        QTest::keyClick(form->titleEntry(), Qt::Key_Escape);
        ASSERT_EQ(fx.ui.shown.size(), 1U);
        EXPECT_EQ(fx.ui.shown[0].text, "Do you want to save the changes to this record?");
        // "İptal" keeps the form open with its changes; "Hayır" closes without writing.
        EXPECT_EQ(form.closed(), answer == 2);
        if (answer == 3) {
            EXPECT_EQ(form->firstMonthChoice()->currentText(), "4");
            // The form is still open with an unsaved change, so an answer is ready for the
            // question that closing it can raise.
            fx.ui.answer({2});
        }
    }
    EXPECT_EQ(stored().first, "1");
}

TEST_F(YasalWindow, DonemiUygulaUsesTheMonthsShownAndIptalKeepsTheCompanyRecord) {
    addCompany({"Şirket", "1", "12", "2024", ""});
    addAsset("D-1", "Masa", calendar::dayNumber(2010, 3, 15));
    addAsset("D-2", "Dolap", calendar::dayNumber(2010, 7, 1));
    runtime::Thread t(fx.process);
    Shown<settings::Yasal> form(t);
    // The stored period stays 1 to 12 while the form shows 7 to 6, so the results below reveal
    // which months were used.
    choose(form->firstMonthChoice(), "7");
    QTest::mouseClick(form->applyButton(), Qt::LeftButton);
    EXPECT_EQ(form->applyButton()->text(), "Hepsine Uygulandı");
    EXPECT_TRUE(form->lastApply().complete());
    EXPECT_EQ(form->lastApply().written, 2);
    EXPECT_TRUE(form->isEnabled());
    // With a period starting in July, 15 March 2010 falls in the one that began in 2009, while 1
    // July 2010 is the first day of the 2010 one.
    EXPECT_EQ(assetField("D-1", kvl::DONEMYILI), "2009");
    EXPECT_EQ(assetField("D-2", kvl::DONEMYILI), "2010");
    // The form still shows what was chosen; "İptal" writes nothing, the assets stay rewritten.
    EXPECT_EQ(form->lastMonthChoice()->currentText(), "6");
    fx.ui.answer({2});
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(stored().first, "1");
    EXPECT_EQ(stored().last, "12");
    EXPECT_EQ(assetField("D-1", kvl::DONEMYILI), "2009");
    ASSERT_EQ(fx.ui.progressCaptions.size(), 1U);
    // One caption and one close: the progress display does not outlive the walk.
    EXPECT_EQ(fx.ui.progressCloses, 1);
}

TEST_F(YasalWindow, CancelledWalkLeavesTheAssetItReachedOnTheButton) {
    addCompany({"Şirket", "7", "6", "2024", ""});
    addAsset("D-0001", "Çalışma Masası", calendar::dayNumber(2010, 3, 15));
    addAsset("D-0002", "Dolap", calendar::dayNumber(2010, 3, 15));
    runtime::Thread t(fx.process);
    Shown<settings::Yasal> form(t);
    // Set before the click, because the whole walk runs inside it.
    fx.ui.cancel = true;
    QTest::mouseClick(form->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(form->lastApply().cancelled);
    EXPECT_EQ(form->applyButton()->text(), "D-0001 Çalışma Masası");
    // The walk stopped before this asset. Had it been reached, its March 2010 date would have
    // given "2009".
    EXPECT_EQ(assetField("D-0002", kvl::DONEMYILI), "2012");
}

TEST_F(YasalWindow, BlankMonthsAreRefusedWithAWarning) {
    addCompany({"Şirket", "", "", "2024", ""});
    addAsset("D-1", "Masa", calendar::dayNumber(2010, 3, 15));
    runtime::Thread t(fx.process);
    Shown<settings::Yasal> form(t);
    QTest::mouseClick(form->applyButton(), Qt::LeftButton);
    ASSERT_EQ(fx.ui.shown.size(), 1U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
    EXPECT_EQ(fx.ui.shown[0].text, settings::MonthsRefused);
    // The caption is unchanged and the asset keeps "2012", so the refusal comes before any asset
    // is written.
    EXPECT_EQ(form->applyButton()->text(), "Dönemi Uygula");
    EXPECT_EQ(assetField("D-1", kvl::DONEMYILI), "2012");
}

TEST_F(YasalWindow, InsertAndDeleteRequestsAreRefused) {
    addCompany({"Şirket", "1", "12", "2024", ""});
    runtime::Thread t(fx.process);
    for (const auto& [request, text] :
         {std::pair{runtime::request::Insert, "This form cannot be used to insert a record"},
          std::pair{runtime::request::Delete, "This form cannot be used to delete a record"}}) {
        fx.ui.shown.clear();
        settings::Yasal form(t);
        // The request is set after the form is built, so it has to be run() that acts on it.
        t.request = request;
        EXPECT_EQ(form.run(), runtime::response::Cancelled);
        ASSERT_EQ(fx.ui.shown.size(), 1U);
        EXPECT_EQ(fx.ui.shown[0].caption, "Invalid Request");
        EXPECT_EQ(fx.ui.shown[0].text, text);
    }
    EXPECT_EQ(recordCount(fx.process, FileId::Yasal), 1);
}

TEST_F(YasalWindow, StartsFromTheMenuAsAFrameChildOnItsOwnThread) {
    addCompany({"Şirket", "1", "12", "2024", ""});
    QMdiArea area;
    area.show();
    // QPointer turns null when the window is destroyed, which lets the last check observe the
    // deletion.
    QPointer<ui::Procedure> window = settings::startYasal(fx.process, &area);
    ASSERT_TRUE(window);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    EXPECT_EQ(window->thread().currentProcedure(), "Yasal");
    window->close();
    QApplication::processEvents();
    // processEvents does not deliver deferred deletes when called outside an event loop, so they
    // are sent explicitly. Without this the window could still exist at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
} // namespace korvelan::testing
