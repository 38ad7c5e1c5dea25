// A user made by a master user through the user list and its forms: the login takes the
// password in any letter case, and the frame shows that user exactly the menus the rights
// rows given through the rights-row form show.
#include "access/UserLogin.h"
#include "access/windows/KulFDUsers.h"
#include "access/windows/KulFUser.h"
#include "access/windows/KulUserList.h"
#include "app/windows/Main.h"
#include "support/RightsData.h"
#include "ui/UiTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::app {
namespace {

using testing::typeText;

void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// A rights row through the list's rights-row form: the menu number typed and looked up,
// the show right as given, every other right left as the form starts it.
void addRightThroughForm(access::KulUserList& list, const char* menu, bool show) {
    testing::onNextWindow<access::KulFDUsers>([menu, show](access::KulFDUsers* form) {
        typeText(form->entry("menuEntry"), menu);
        QTest::keyClick(form->entry("menuEntry"), Qt::Key_Return);
        if (!show) {
            click(form->findChild<QAbstractButton*>("showNo"));
        }
        click(form->okButton());
    });
    click(list.rightInsertButton());
}

TEST(NewUser, LogsInWithThePasswordInAnyCaseAndSeesExactlyTheMenusItsRowsShow) {
    testing::application();
    testing::ProcessFixture fx;
    runtime::Thread thread(fx.process);
    testing::addUser(thread, "KORVELAN", "KORVELAN", true);
    for (const auto& [number, name] : std::vector<std::pair<double, std::string>>{
             {3000, "=Yasal Tanımlamalar"},
             {3020, "Değerleme Oran Ve Düzeltme Kaysayıları"},
             {3030, "Kullanım Amaç Tanımları"}}) {
        testing::addMenu(thread, number, name);
    }
    fx.process.GloKullaniciId = "KORVELAN";
    fx.process.GloMasterUser = true;
    {
        runtime::Thread t(fx.process);
        testing::Shown<access::KulUserList> list(t);
        testing::onNextWindow<access::KulFUser>([](access::KulFUser* form) {
            typeText(form->entry("idEntry"), "ZEYNEP");
            typeText(form->passwordEntry(), QString::fromUtf8("Işık"));
            typeText(form->entry("nameEntry"), "Zeynep");
            click(form->okButton());
        });
        click(list->insertButton());
        ASSERT_EQ(list->browse()->cellText(list->browse()->highlightedRow(), 0).trimmed(),
                  "ZEYNEP");
        addRightThroughForm(*list.get(), "3000", true);
        addRightThroughForm(*list.get(), "3020", true);
        addRightThroughForm(*list.get(), "3030", false);
        ASSERT_EQ(testing::userRows(thread, "ZEYNEP").size(), 3u);
    }
    EXPECT_TRUE(fx.ui.shown.empty());

    struct Attempt {
        const char* password;
        bool logsIn;
    };
    // "ışık" upper-cases to "IŞIK" with the Turkish pairs; "isik" gives "İSİK", another word.
    for (const Attempt& a : {Attempt{"ışık", true}, Attempt{"IŞIK", true}, Attempt{"IşIk", true},
                             Attempt{"isik", false}}) {
        runtime::Thread t(fx.process);
        fx.process.GloMasterUser = true;
        access::UserLogin login(t);
        ASSERT_TRUE(login.setUp());
        login.userAccepted("zeynep");
        const auto r = login.confirm({"zeynep", a.password, "", ""});
        EXPECT_EQ(r.closes && login.result() == 1, a.logsIn) << a.password;
        if (a.logsIn) {
            EXPECT_FALSE(fx.process.GloMasterUser);
        }
        login.cleanUp();
    }

    EXPECT_EQ(fx.process.GloKullaniciId, "ZEYNEP");
    fx.process.GloMasterUser = false;
    MainFrame frame(thread, QImage());
    frame.applyMenuRights();
    for (int id : {-3000, -3020}) {
        EXPECT_TRUE(frame.action(id)->isVisible()) << id;
    }
    for (int id : {-3030, -3010, -3040, -1000, -2000, -3900, -3910}) {
        EXPECT_FALSE(frame.action(id)->isVisible()) << id;
    }
}

} // namespace
} // namespace korvelan::app
