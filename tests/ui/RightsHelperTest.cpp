// Rights applied to a real list offscreen: a denied action is hidden and cannot be reached
// from its key, double-click, Enter or the popup menu; the "Izle" change button opens the
// record for viewing only; a denied control of a list's own is gone with its shortcut.
#include "access/windows/RightsHelper.h"
#include "register/windows/AmacListesi.h"
#include "ui/UiTestSupport.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::access {
namespace {

using dictionary::FileId;
namespace dusr = dictionary::dusr;

// Opens a real AmacListesi offscreen, applies rights to it and tries each way a user could start
// an update, then compares the requests that came through. Records are written on the setup thread
// and the list runs on the other one, both over the same process. A test calls apply before
// tryEveryWay, because the recording procedure is installed there.
class RightsHelperTest : public ::testing::Test {
protected:
    // The purposes are stored before a test builds its list, since tryEveryWay double-clicks the
    // row at index 0 and needs one to be there.
    RightsHelperTest() {
        testing::application();
        testing::addPurpose(setup, "01", "Üretim");
        testing::addPurpose(setup, "02", "Yönetim");
    }

    // Applies rights to the list with an update procedure that only records its requests.
    void apply(testing::Shown<registry::AmacListesi>& list, const UserRights& rights,
               bool offersView) {
        // The update procedure notes the request found on its thread and answers Cancelled, so no
        // record is written and each later attempt meets the same rows. It captures the fixture,
        // which outlives the list because the list is local to the test body.
        applyListRights(
            *list->browse(), rights, list->changeButton(),
            [this](runtime::Thread& t) {
                requests.push_back(t.request);
                return runtime::response::Cancelled;
            },
            offersView);
    }

    // Asks the browse for its popup menu anew on each call, so it shows the entries as they stand
    // after the latest change of rights. Texts keep their ampersand and their order in the menu.
    QStringList popupTexts(testing::Shown<registry::AmacListesi>& list) {
        QStringList texts;
        const auto menu = list->browse()->popupMenu();
        for (QAction* action : menu->actions()) {
            texts << action->text();
        }
        return texts;
    }

    // Every way a user may start insert, change and delete on the list.
    void tryEveryWay(testing::Shown<registry::AmacListesi>& list) {
        QTableView* table = list->browse()->table();
        QTest::keyClick(table, Qt::Key_Insert);
        QTest::keyClick(table, Qt::Key_Delete);
        QTest::keyClick(table, Qt::Key_Return);
        // visualRect answers in viewport coordinates, so the double-click goes to the viewport and
        // not to the table itself.
        const QPoint row = table->visualRect(list->browse()->model()->index(0, 0)).center();
        testing::doubleClick(table->viewport(), row);
        // In Qt, click() still fires on a hidden button as long as it is enabled. A button that
        // was merely hidden would therefore add a request here.
        for (QPushButton* b : {list->insertButton(), list->changeButton(), list->deleteButton()}) {
            b->click();
        }
        const auto menu = list->browse()->popupMenu();
        for (QAction* action : menu->actions()) {
            action->trigger();
        }
    }

    // Declared before the two threads because both are built on its process; members are destroyed
    // in reverse order, so the process also outlasts them.
    testing::ProcessFixture fx;
    runtime::Thread setup{fx.process};
    runtime::Thread thread{fx.process};
    // One entry for each call of the update procedure, in order. It starts empty in each test, as
    // gtest builds a new fixture, but it is not cleared between two lists in the same test.
    std::vector<int> requests;
};

TEST_F(RightsHelperTest, DeniedActionsAreHiddenAndUnreachable) {
    testing::Shown<registry::AmacListesi> list(thread);
    // Insert and delete are left unset and count as denied.
    UserRights rights;
    rights.show = true;
    rights.change = true;
    apply(list, rights, false);

    EXPECT_FALSE(list->insertButton()->isVisible());
    EXPECT_TRUE(list->changeButton()->isVisible());
    EXPECT_FALSE(list->deleteButton()->isVisible());
    // Comparing the whole list also proves that no insert or delete entry is left.
    EXPECT_EQ(popupTexts(list), QStringList{"&Değiştir"});
    tryEveryWay(list);
    // Enter, double-click, the button and the popup entry: each a change, nothing else.
    EXPECT_EQ(requests, std::vector<int>(4, runtime::request::Change));
}

TEST_F(RightsHelperTest, ViewWithoutChangeOpensForViewingOnlyUnderIzle) {
    testing::Shown<registry::AmacListesi> list(thread);
    UserRights rights;
    rights.show = true;
    rights.view = true;
    apply(list, rights, true);

    EXPECT_TRUE(list->changeButton()->isVisible());
    EXPECT_EQ(list->changeButton()->text(), "Izle");
    EXPECT_EQ(popupTexts(list), QStringList{"Izle"});
    tryEveryWay(list);
    // The same four ways as with the change right, but each must ask for View; a single Change
    // among them would let the record be edited.
    EXPECT_EQ(requests, std::vector<int>(4, runtime::request::View));
}

TEST_F(RightsHelperTest, NeitherViewNorChangeHidesTheChangeButton) {
    // First pass: viewing is offered but the user lacks the right. Second pass: the user has the
    // right but viewing is not offered. Neither may leave a way in.
    for (const bool offersView : {true, false}) {
        testing::Shown<registry::AmacListesi> list(thread);
        UserRights rights;
        rights.show = true;
        rights.view = !offersView; // viewing without an offer of it counts for nothing
        apply(list, rights, offersView);
        EXPECT_FALSE(list->changeButton()->isVisible());
        EXPECT_TRUE(popupTexts(list).isEmpty());
        tryEveryWay(list);
        // Requests pile up over both passes, so the check in the second pass covers the first as
        // well.
        EXPECT_TRUE(requests.empty());
    }
}

TEST_F(RightsHelperTest, DeniedControlLosesItsShortcutAndPopupEntry) {
    testing::Shown<registry::AmacListesi> list(thread);
    auto* extra = new QPushButton("&Hesapla", list.get());
    // Replaces the Alt+H shortcut that Qt derives from the ampersand in the caption.
    extra->setShortcut(Qt::Key_F5);
    int clicks = 0;
    QObject::connect(extra, &QPushButton::clicked, [&] { ++clicks; });
    list->browse()->addPopupButton(extra);
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    extra->show();
    EXPECT_TRUE(popupTexts(list).contains("&Hesapla"));

    EXPECT_FALSE(allowControl(extra, false));
    EXPECT_FALSE(extra->isVisible());
    EXPECT_FALSE(popupTexts(list).contains("&Hesapla"));
    // The key is sent to the table because a shortcut works from elsewhere in the window, not just
    // from its own button.
    QTest::keyClick(list->browse()->table(), Qt::Key_F5);
    extra->click();
    EXPECT_EQ(clicks, 0);

    EXPECT_TRUE(allowControl(extra, true));
    EXPECT_TRUE(extra->isVisible());
    extra->click();
    // Exactly one: neither the key nor the click made while denied was counted late.
    EXPECT_EQ(clicks, 1);
}

TEST_F(RightsHelperTest, HelperReadsTheRowsOfTheMenuNumberAndPassesAMaster) {
    testing::addRecord(setup, FileId::KulDUsers, [](char* rec) {
        dictionary::setText(rec, dusr::ID, "AHMET");
        dictionary::setReal(rec, dusr::MENUNO, 1110);
        for (const store::FieldDef* f :
             {&dusr::GOSTER, &dusr::IZLE, &dusr::YENIGIR, &dusr::DEGISTIR, &dusr::SIL}) {
            // Each right is a single character in the record, written straight at the offset of
            // its field; 'E' grants it.
            rec[f->offset] = 'E';
        }
    });
    QPushButton shown("a");
    QPushButton denied("b");
    // Must match the ID of the stored row, and is set before the helper is built.
    fx.process.GloKullaniciId = "AHMET";
    {
        RightsHelper helper(thread);
        EXPECT_TRUE(helper.showControl(&shown, 1110));
        // No row is stored for 1120, and a missing row counts as a denial.
        EXPECT_FALSE(helper.showControl(&denied, 1120));
        EXPECT_FALSE(denied.isEnabled());
    }
    fx.process.GloMasterUser = true;
    RightsHelper master(thread);
    // There is still no row for 1120, so the master flag alone grants it, and the button disabled
    // above is enabled again.
    EXPECT_TRUE(master.showControl(&denied, 1120));
    EXPECT_TRUE(denied.isEnabled());
}

} // namespace
} // namespace korvelan::access
