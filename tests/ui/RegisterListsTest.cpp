// The five lists of purposes, groups and special-field values, driven through their real
// widgets offscreen: insert, change, delete and select in each, the texts they show, and
// the modes of a look-up list.
#include "register/windows/AmacListesi.h"
#include "register/windows/FAmac.h"
#include "register/windows/FGrub.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/OzelSahaListesi.h"
#include "register/windows/RegisterProcedures.h"
#include "register/windows/UpdateOzelSaha.h"
#include "ui/UiTestSupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

using dictionary::FileId;

// One row of the parameter table. Each TEST_P body below runs once for every row, so whatever
// differs between the lists has to come from here and not from the body. The pointers refer to
// dictionary fields and string literals that outlive the tests, so nothing is owned.
struct ListCase {
    const char* list; // procedure name
    FileId file;
    int key;
    const store::FieldDef* code;      // the field the list is keyed on
    const char* caption;              // the list's caption
    // This is a Qt object name given to findChild, so it must match the name the form sets on its
    // entry. The purpose and group forms use "codeEntry", the three special-field forms
    // "valueEntry".
    const char* codeEntry;            // the form's entry for the code
    // The order is a rule: ShowItsCaptionAndButtonTexts pairs these texts by index with its button
    // names, and PopupMenuMirrorsTheVisibleButtons takes indexes 1 to 3.
    std::vector<std::string> buttons; // select, insert, change, delete, close
};

// The ampersands are part of the expected texts, because QPushButton::text() returns the shortcut
// marker along with the caption. They differ between the lists: "&Sil" for purposes, "Sil" for
// groups, "S&il" for special fields.
const ListCase cases[] = {
    {"AmacListesi",
     FileId::Amac,
     dictionary::ama::KeyKod,
     &dictionary::ama::AMACKODU,
     "Amaç Listesi",
     "codeEntry",
     {"S&eçim", "&YeniGir", "&Değiştir", "&Sil", "Çıkış"}},
    {"GrubListesi",
     FileId::Grub,
     dictionary::grb::KeyKod,
     &dictionary::grb::GRUBKODU,
     "Grub Listesi",
     "codeEntry",
     {"Seçim", "YeniGir", "Değiştir", "Sil", "Çıkış"}},
    {"OzelSaha1Listesi",
     FileId::OzelSaha1,
     dictionary::oz1::KySaha,
     &dictionary::oz1::SAHA,
     "Departman Listesi",
     "valueEntry",
     {"&Seç", "&YeniGir", "&Değiştir", "S&il", "Çıkış"}},
    {"OzelSaha2Listesi",
     FileId::OzelSaha2,
     dictionary::oz2::KySaha,
     &dictionary::oz2::SAHA,
     "Verilen Kişi Listesi",
     "valueEntry",
     {"&Seç", "&YeniGir", "&Değiştir", "S&il", "Çıkış"}},
    {"OzelSaha3Listesi",
     FileId::OzelSaha3,
     dictionary::oz3::KySaha,
     &dictionary::oz3::SAHA,
     "Ürün Adı Listesi",
     "valueEntry",
     {"&Seç", "&YeniGir", "&Değiştir", "S&il", "Çıkış"}},
};

// GoogleTest builds a new fixture for every test and row, so records, queued answers and messages
// do not carry over from one test to the next. That is why the tests can count on exact numbers of
// rows.
class RegisterLists : public ::testing::TestWithParam<ListCase> {
protected:
    // Qt widgets need an application object, so this runs ahead of every test body. As a member,
    // fx has already been constructed by then.
    RegisterLists() { application(); }

    // Finds the factory under the procedure's name and calls it with the thread. The result is
    // kept as the base type, so the tests that call run() go through the common procedure
    // interface.
    std::unique_ptr<ui::Procedure> make(runtime::Thread& t) const {
        return registry::registerProcedure(GetParam().list)(t);
    }
    // Ownership passes from one pointer to the other through release(). The downcast is unchecked,
    // so each name in the table has to stand for a procedure that is a ListWindow.
    std::unique_ptr<ui::ListWindow> makeList(runtime::Thread& t) const {
        auto p = make(t);
        return std::unique_ptr<ui::ListWindow>(static_cast<ui::ListWindow*>(p.release()));
    }

    bool exists(const std::string& code) {
        bool found = false;
        // The code field is both the one searched by and the one read. The text that comes back is
        // dropped, as the found flag is the answer.
        fieldOf(fx.process, GetParam().file, GetParam().key, *GetParam().code, code,
                *GetParam().code, &found);
        return found;
    }

    // Adds a record through the list's insert button and its form.
    static void insertThroughForm(ui::ListWindow* list, const ListCase& c, const QString& code) {
        // The handler has to be in place before the insert button is clicked, since that click
        // opens the form and the handler is what fills it in and ends it with OK.
        onNextWindow<ui::Form>([&c, code](ui::Form* form) {
            auto* entry = form->findChild<QLineEdit*>(c.codeEntry);
            typeText(entry, code);
            QTest::mouseClick(form->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        QTest::mouseClick(list->findChild<QPushButton*>("insertButton"), Qt::LeftButton);
    }

    // Compares trimmed text, as the tests do with cell text throughout. It gives -1 when no row
    // matches, and the callers hand the result straight to clickRow, so the code must be present
    // in the list.
    static int rowOf(ui::Browse* browse, const QString& code) {
        for (int r = 0; r < browse->model()->rowCount(); ++r) {
            if (browse->cellText(r, 0).trimmed() == code) {
                return r;
            }
        }
        return -1;
    }

    static void clickRow(ui::Browse* browse, int row) {
        QTableView* table = browse->table();
        // The click goes to the viewport because that is the widget of an item view that takes
        // mouse events, and visualRect gives its rectangle in viewport coordinates. The row must
        // be scrolled into view for the point to hit it.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(browse->model()->index(row, 0)).center());
    }

    // Threads made on the same fx.process work on the same stored records, which lets one thread
    // prepare data for a list on another. fx.ui takes the answers to message boxes in advance and
    // keeps the messages shown.
    ProcessFixture fx;
};

TEST_P(RegisterLists, ShowItsCaptionAndButtonTexts) {
    runtime::Thread t(fx.process);
    Shown<ui::ListWindow> list(makeList(t));
    ASSERT_TRUE(list.opened());
    EXPECT_EQ(list->windowTitle().toStdString(), GetParam().caption);
    const char* names[] = {"selectButton", "insertButton", "changeButton", "deleteButton",
                           "closeButton"};
    for (std::size_t i = 0; i < 5; ++i) {
        auto* button = list->findChild<QPushButton*>(names[i]);
        // Stops the test here on a missing button, as the next line would dereference the null
        // pointer.
        ASSERT_NE(button, nullptr) << names[i];
        EXPECT_EQ(button->text().toStdString(), GetParam().buttons[i]);
    }
    // Outside select mode there is nothing to select.
    EXPECT_FALSE(list->findChild<QPushButton*>("selectButton")->isVisibleTo(list.get()));
}

// The records go from K1 and K2, through K1 changed to K3, to K3 alone once K2 is deleted.
TEST_P(RegisterLists, InsertChangeAndDeleteThroughTheForm) {
    const ListCase& c = GetParam();
    runtime::Thread t(fx.process);
    Shown<ui::ListWindow> list(makeList(t));
    ASSERT_TRUE(list.opened());

    insertThroughForm(list.get(), c, "K1");
    insertThroughForm(list.get(), c, "K2");
    EXPECT_TRUE(exists("K1"));
    EXPECT_TRUE(exists("K2"));
    ui::Browse* browse = list->browse();
    ASSERT_EQ(browse->model()->rowCount(), 2);
    // The record just added is highlighted.
    EXPECT_EQ(browse->cellText(browse->highlightedRow(), 0).trimmed(), "K2");

    // After the inserts the highlight is on K2, and the change button works on the highlighted
    // record, so K1 has to be clicked first.
    clickRow(browse, rowOf(browse, "K1"));
    onNextWindow<ui::Form>([&c](ui::Form* form) {
        auto* entry = form->findChild<QLineEdit*>(c.codeEntry);
        // With the old code selected, the typed text replaces it. Otherwise K3 would be added to
        // the K1 already there.
        entry->selectAll();
        typeText(entry, "K3");
        QTest::mouseClick(form->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(list->findChild<QPushButton*>("changeButton"), Qt::LeftButton);
    EXPECT_FALSE(exists("K1"));
    EXPECT_TRUE(exists("K3"));
    // In code order the changed record moves from above K2 to below it, and the highlight has to
    // move along with it.
    EXPECT_EQ(browse->cellText(browse->highlightedRow(), 0).trimmed(), "K3");

    clickRow(browse, rowOf(browse, "K2"));
    // The answer is queued before the click, because the question comes up while the click is
    // being handled. Button 1 confirms the deletion; button 2, used in
    // DeleteDeclinedKeepsTheRecord, refuses it.
    fx.ui.answer({1});
    QTest::mouseClick(list->findChild<QPushButton*>("deleteButton"), Qt::LeftButton);
    // Calling back() on an empty list of messages would be undefined, hence the assertion before
    // it.
    ASSERT_FALSE(fx.ui.shown.empty());
    EXPECT_EQ(fx.ui.shown.back().caption, "Confirm Delete");
    EXPECT_EQ(fx.ui.shown.back().text, "Are you sure you want to delete the highlighted record?");
    EXPECT_FALSE(exists("K2"));
    EXPECT_EQ(browse->model()->rowCount(), 1);
    // Counts in the file as well as in the list, so a row that merely vanished from the screen
    // would not pass. K3 is the one left.
    EXPECT_EQ(recordCount(fx.process, c.file), 1);
}

TEST_P(RegisterLists, DeleteDeclinedKeepsTheRecord) {
    const ListCase& c = GetParam();
    runtime::Thread t(fx.process);
    Shown<ui::ListWindow> list(makeList(t));
    insertThroughForm(list.get(), c, "K1");
    // No row needs clicking, since the record just inserted is the highlighted one.
    fx.ui.answer({2});
    QTest::mouseClick(list->findChild<QPushButton*>("deleteButton"), Qt::LeftButton);
    EXPECT_TRUE(exists("K1"));
    EXPECT_EQ(list->browse()->model()->rowCount(), 1);
}

TEST_P(RegisterLists, SelectModeLeavesTheChosenRecordInTheBuffer) {
    const ListCase& c = GetParam();
    // The records are written through a separate thread, so that the B2 found at the end in the
    // buffer of t comes from the list and not from this preparation.
    runtime::Thread setupThread(fx.process);
    for (const char* code : {"A1", "B2", "C3"}) {
        addRecord(setupThread, c.file, [&](char* rec) { dictionary::setText(rec, *c.code, code); });
    }
    runtime::Thread t(fx.process);
    auto list = make(t);
    onNextWindow<ui::ListWindow>([](ui::ListWindow* window) {
        EXPECT_TRUE(window->findChild<QPushButton*>("selectButton")->isVisible());
        ui::Browse* browse = window->browse();
        browse->setFocus();
        // One step down from A1 reaches B2. Choosing a row other than the first shows that the
        // highlight decides what is returned.
        browse->lineDown();
        QTest::mouseClick(window->findChild<QPushButton*>("selectButton"), Qt::LeftButton);
    });
    // The request is set after the list has been made, so the list must read it in run() or later
    // and not in its constructor.
    t.request = runtime::request::Select;
    EXPECT_EQ(list->run(), runtime::response::Completed);
    EXPECT_EQ(t.response, runtime::response::Completed);
    // This is how a look-up list hands over its choice: the caller reads the record from its own
    // thread's buffer for the file.
    EXPECT_EQ(dictionary::getText(t.file(c.file).buffer(), *c.code), "B2");
}

TEST_P(RegisterLists, CloseAnswersCancelledInSelectModeAndCompletedOtherwise) {
    runtime::Thread t(fx.process);
    // View goes with Select here: both answer Cancelled, and just the plain request 0 answers
    // Completed. The pairs have to deduce to one type for the braced list to compile.
    for (const auto& [req, expected] :
         {std::pair{runtime::request::Select, runtime::response::Cancelled},
          std::pair{0, runtime::response::Completed},
          std::pair{runtime::request::View, runtime::response::Cancelled}}) {
        auto list = make(t);
        onNextWindow<ui::ListWindow>([](ui::ListWindow* window) {
            QTest::mouseClick(window->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        });
        t.request = req;
        EXPECT_EQ(list->run(), expected) << "request " << req;
    }
}

TEST_P(RegisterLists, ViewModeBindsNoUpdateAction) {
    const ListCase& c = GetParam();
    runtime::Thread setupThread(fx.process);
    addRecord(setupThread, c.file, [&](char* rec) { dictionary::setText(rec, *c.code, "A1"); });
    runtime::Thread t(fx.process);
    auto list = make(t);
    // Comes before run(), because the keys that might open a form are sent while the list is
    // running.
    noWindow<ui::Form>();
    onNextWindow<ui::ListWindow>([](ui::ListWindow* window) {
        for (const char* name : {"insertButton", "changeButton", "deleteButton"}) {
            EXPECT_FALSE(window->findChild<QPushButton*>(name)->isVisible()) << name;
        }
        // Hidden buttons alone would not prove the point, as a key can be bound apart from its
        // button. Insert, Delete and Return are therefore sent to the table itself.
        QTest::keyClick(window->browse()->table(), Qt::Key_Insert);
        QTest::keyClick(window->browse()->table(), Qt::Key_Delete);
        QTest::keyClick(window->browse()->table(), Qt::Key_Return);
        QTest::mouseClick(window->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    });
    t.request = runtime::request::View;
    EXPECT_EQ(list->run(), runtime::response::Cancelled);
    // The single record is still there, so neither the insert nor the delete key had an effect.
    EXPECT_EQ(recordCount(fx.process, c.file), 1);
}

TEST_P(RegisterLists, PopupMenuMirrorsTheVisibleButtons) {
    runtime::Thread t(fx.process);
    Shown<ui::ListWindow> list(makeList(t));
    auto menu = list->browse()->popupMenu();
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << action->text();
    }
    const auto& b = GetParam().buttons;
    // The comparison covers order and shortcut markers too. The menu holds insert, change and
    // delete; the select button is hidden in this mode, and the close button has no entry though
    // it is visible.
    EXPECT_EQ(texts, (QStringList{QString::fromStdString(b[1]), QString::fromStdString(b[2]),
                                  QString::fromStdString(b[3])}));
}

INSTANTIATE_TEST_SUITE_P(Lists, RegisterLists, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<ListCase>& param) {
                             // The list's name becomes the end of the test's name, as in
                             // Lists/RegisterLists.DeleteDeclinedKeepsTheRecord/GrubListesi.
                             // GoogleTest requires these names to be unique and made of letters,
                             // digits and underscores.
                             return std::string(param.param.list);
                         });

// --- what only some lists have -------------------------------------------------------------

class PurposeAndGroupLists : public ::testing::Test {
protected:
    PurposeAndGroupLists() { application(); }
    ProcessFixture fx;
};

TEST_F(PurposeAndGroupLists, PurposeColumnsShareTheGroupHeading) {
    runtime::Thread t(fx.process);
    Shown<registry::AmacListesi> list(t);
    const auto& columns = list->browse()->columns();
    ASSERT_EQ(columns.size(), 2U);
    EXPECT_EQ(columns[0].header, "Kodu");
    EXPECT_EQ(columns[1].header, "Adı");
    EXPECT_EQ(columns[0].group, "Kullanım Amaç");
    EXPECT_EQ(columns[1].group, "Kullanım Amaç");
}

TEST_F(PurposeAndGroupLists, GroupListShowsCodeNameAndPurpose) {
    runtime::Thread t(fx.process);
    // No purpose with the code 01 is stored, so the third column has to show the code held in the
    // group itself and not a name looked up from it.
    addGroup(t, "G01", "Taşıtlar", "01");
    Shown<registry::GrubListesi> list(t);
    ui::Browse* browse = list->browse();
    ASSERT_EQ(browse->model()->rowCount(), 1);
    EXPECT_EQ(browse->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Grub Kodu");
    EXPECT_EQ(browse->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Grub Adı");
    EXPECT_EQ(browse->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Amaç");
    EXPECT_EQ(browse->cellText(0, 0).trimmed(), "G01");
    EXPECT_EQ(browse->cellText(0, 1).trimmed(), "Taşıtlar");
    EXPECT_EQ(browse->cellText(0, 2).trimmed(), "01");
}

TEST_F(PurposeAndGroupLists, TypingIntoThePurposeListPositionsIt) {
    runtime::Thread t(fx.process);
    for (const char* code : {"01", "10", "20", "2A", "30"}) {
        addPurpose(t, code, std::string("Amaç ") + code);
    }
    Shown<registry::AmacListesi> list(t);
    ui::Browse* browse = list->browse();
    // Each key extends the search text. "2" passes 01 and 10 and stops at 20, "2a" goes on to 2A,
    // and Backspace shortens the text to "2" again, which leads back up to 20.
    typeText(browse->table(), "2");
    EXPECT_EQ(browse->cellText(browse->highlightedRow(), 0).trimmed(), "20");
    typeText(browse->table(), "a"); // without regard to case
    EXPECT_EQ(browse->cellText(browse->highlightedRow(), 0).trimmed(), "2A");
    QTest::keyClick(browse->table(), Qt::Key_Backspace);
    EXPECT_EQ(browse->cellText(browse->highlightedRow(), 0).trimmed(), "20");
    EXPECT_EQ(browse->typedText(), "2");
}

TEST_F(PurposeAndGroupLists, DeletingAPurposeThatGroupsNameLeavesTheGroups) {
    runtime::Thread t(fx.process);
    addPurpose(t, "01", "Üretim");
    addGroup(t, "G01", "Makineler", "01");
    Shown<registry::AmacListesi> list(t);
    fx.ui.answer({1});
    // The only purpose is already highlighted, so the delete button can be clicked at once.
    QTest::mouseClick(list->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(recordCount(fx.process, FileId::Amac), 0);
    EXPECT_EQ(fieldOf(fx.process, FileId::Grub, dictionary::grb::KeyKod, dictionary::grb::GRUBKODU,
                      "G01", dictionary::grb::AMACKODU),
              "01");
}

TEST_F(PurposeAndGroupLists, ChangingAGroupCodeCarriesItIntoTheAssets) {
    runtime::Thread t(fx.process);
    addGroup(t, "G01", "Makineler", "01");
    // The asset holds the group's code in a field of its own. Changing the code in the group must
    // rewrite this copy, or the asset would name a group that no longer exists.
    addRecord(t, FileId::Korvelan, [](char* rec) {
        dictionary::setText(rec, dictionary::kvl::KORVELANKODU, "D-0001");
        dictionary::setText(rec, dictionary::kvl::KORVELANGRUBU, "G01");
    });
    Shown<registry::GrubListesi> list(t);
    onNextWindow<registry::FGrub>([](registry::FGrub* form) {
        form->codeEntry()->selectAll();
        typeText(form->codeEntry(), "G02");
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->changeButton(), Qt::LeftButton);
    EXPECT_EQ(fieldOf(fx.process, FileId::Korvelan, dictionary::kvl::keykod,
                      dictionary::kvl::KORVELANKODU, "D-0001", dictionary::kvl::KORVELANGRUBU),
              "G02");

    // Deleting the group leaves the asset with the code it has.
    fx.ui.answer({1});
    QTest::mouseClick(list->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(recordCount(fx.process, FileId::Grub), 0);
    EXPECT_EQ(fieldOf(fx.process, FileId::Korvelan, dictionary::kvl::keykod,
                      dictionary::kvl::KORVELANKODU, "D-0001", dictionary::kvl::KORVELANGRUBU),
              "G02");
}

TEST_F(PurposeAndGroupLists, SpecialFieldSearchEntryPositionsWhenLeft) {
    runtime::Thread t(fx.process);
    for (const char* value : {"Ar-Ge", "Muhasebe", "Satış", "Üretim", "İnsan Kaynakları"}) {
        addRecord(t, FileId::OzelSaha1,
                  [&](char* rec) { dictionary::setText(rec, dictionary::oz1::SAHA, value); });
    }
    Shown<registry::OzelSaha1Listesi> list(t);
    ui::Browse* browse = list->browse();
    // The lower-case "sa" has to find "Satış", so this search disregards case as well.
    typeText(list->searchEntry(), "sa");
    EXPECT_EQ(browse->highlightedRow(), 0); // typing alone does not move the list
    QTest::keyClick(list->searchEntry(), Qt::Key_Return);
    EXPECT_EQ(browse->cellText(browse->highlightedRow(), 0).trimmed(), "Satış");
    // The Turkish order: "I" and "İ" come after "H" and before "J"; "Ü" after "U".
    list->searchEntry()->clear();
    typeText(list->searchEntry(), "İ");
    QTest::keyClick(list->searchEntry(), Qt::Key_Return);
    EXPECT_EQ(browse->cellText(browse->highlightedRow(), 0).trimmed(), "İnsan Kaynakları");
}

TEST_F(PurposeAndGroupLists, OnlyTheFirstSpecialFieldColumnIsResizable) {
    runtime::Thread t(fx.process);
    for (int n = 1; n <= 3; ++n) {
        registry::OzelSahaListesi list(t, registry::ozelSaha(n));
        // Checked before columns()[0] is read, which would be out of range in an empty list.
        ASSERT_EQ(list.browse()->columns().size(), 1U);
        EXPECT_EQ(list.browse()->columns()[0].header, "Saha");
        // The expected value is worked out from the number: true for 1, false for 2 and 3.
        EXPECT_EQ(list.browse()->columns()[0].resizable, n == 1);
    }
}

} // namespace
} // namespace korvelan::testing
