// Window position and list zoom in the settings file: written under the procedure's section
// at clean-up and read back at the next set-up, for a list started as a frame child and for
// a modal form.
#include "ui/Placement.h"
#include "platform/ini/Settings.h"
#include "register/windows/AmacListesi.h"
#include "register/windows/FAmac.h"
#include "ui/UiTestSupport.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

class WindowPlacement : public ::testing::Test {
protected:
    WindowPlacement() { application(); }
    std::string entry(const char* section, const char* key) {
        return fx.process.settings().get(section, key);
    }
    ProcessFixture fx;
};

TEST_F(WindowPlacement, ListPositionAndZoomAreWrittenAndReadBack) {
    dictionary::Thread t(fx.process);
    {
        Shown<registry::AmacListesi> list(t);
        auto* frame = qobject_cast<QMdiSubWindow*>(list->parentWidget());
        ASSERT_NE(frame, nullptr);
        frame->setGeometry(40, 30, 420, 310);
        list->browse()->setZoom(3);
        QTest::mouseClick(list->closeButton(), Qt::LeftButton);
    }
    EXPECT_EQ(entry("AmacListesi", "XPos"), "40");
    EXPECT_EQ(entry("AmacListesi", "YPos"), "30");
    EXPECT_EQ(entry("AmacListesi", "Width"), "420");
    EXPECT_EQ(entry("AmacListesi", "Height"), "310");
    EXPECT_EQ(entry("AmacListesi", "Maximize"), "0");
    EXPECT_EQ(entry("AmacListesi", "Minimize"), "0");
    EXPECT_EQ(entry("AmacListesi", "sz::Browse:1_Zoom"), "3");

    Shown<registry::AmacListesi> again(t);
    auto* frame = qobject_cast<QMdiSubWindow*>(again->parentWidget());
    EXPECT_EQ(frame->geometry(), QRect(40, 30, 420, 310));
    EXPECT_EQ(again->browse()->zoom(), 3);
}

TEST_F(WindowPlacement, FormPositionIsKeptUnderItsOwnSection) {
    dictionary::Thread t(fx.process);
    {
        registry::FAmac form(t);
        onNextWindow<registry::FAmac>([](registry::FAmac* f) {
            f->move(120, 90);
            f->resize(380, 160);
            QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
        });
        t.request = dictionary::request::Insert;
        form.run();
    }
    EXPECT_EQ(entry("FAmac", "XPos"), "120");
    EXPECT_EQ(entry("FAmac", "Width"), "380");
    registry::FAmac form(t);
    QPoint at;
    QSize size;
    onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
        at = f->pos();
        size = f->size();
        QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
    });
    t.request = dictionary::request::Insert;
    form.run();
    EXPECT_EQ(at, QPoint(120, 90));
    EXPECT_EQ(size, QSize(380, 160));
}

TEST_F(WindowPlacement, AbsentOrDamagedEntriesRestoreNothing) {
    auto& settings = fx.process.settings();
    EXPECT_FALSE(ui::readPlacement(settings, "Nowhere"));
    EXPECT_FALSE(ui::readZoom(settings, "Nowhere", ui::BrowseZoom1));
    ui::writePlacement(settings, "Damaged", {false, false, 1, 2, 300, 200});
    EXPECT_TRUE(ui::readPlacement(settings, "Damaged"));
    settings.set("Damaged", "Width", "wide");
    EXPECT_FALSE(ui::readPlacement(settings, "Damaged"));
    settings.set("Damaged", "sz::Browse:1_Zoom", "2x");
    EXPECT_FALSE(ui::readZoom(settings, "Damaged", ui::BrowseZoom1));
}

} // namespace
} // namespace korvelan::testing
