// Window position and list zoom in the settings file: written under the procedure's section
// at clean-up and read back at the next set-up, for a list started as a frame child and for
// a modal form.
#include "ui/Placement.h"
#include "platform/ini/Settings.h"
#include "register/windows/AmacListesi.h"
#include "register/windows/DegerlemeListesi.h"
#include "register/windows/FAmac.h"
#include "register/windows/RegisterProcedures.h"
#include "settings/windows/Yasal.h"
#include "ui/Form.h"
#include "ui/ListWindow.h"
#include "ui/UiTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace korvelan::testing {
namespace {

// Checks both directions of the placement entries: windows are moved and closed and their section
// is read back, or a section is written first and the window opened from it is measured. Closing a
// window is what saves its place, so each check of saved entries comes after the close. All
// windows of a test share the settings of fx.process, so a place saved by one step is found by the
// next window with the same section name. Positions of frame children count from the frame's area,
// while a form's own geometry is in screen coordinates.
class WindowPlacement : public ::testing::Test {
protected:
    WindowPlacement() { application(); }
    // Returns the entry as stored text, which is why the tests compare with strings such as "40".
    std::string entry(const char* section, const char* key) {
        return fx.process.settings().get(section, key);
    }
    ProcessFixture fx;
};

TEST_F(WindowPlacement, ListPositionAndZoomAreWrittenAndReadBack) {
    runtime::Thread t(fx.process);
    {
        // The inner scope ends the first list before its entries are read and before a second list
        // opens on the same section.
        Shown<registry::AmacListesi> list(t);
        // The place belongs to the sub-window around the list, so that is what gets moved and
        // measured, not the list widget itself.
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

    // A second instance, given no geometry or zoom by the test, so what it shows can only come
    // from the saved entries.
    Shown<registry::AmacListesi> again(t);
    auto* frame = qobject_cast<QMdiSubWindow*>(again->parentWidget());
    EXPECT_EQ(frame->geometry(), QRect(40, 30, 420, 310));
    EXPECT_EQ(again->browse()->zoom(), 3);
}

TEST_F(WindowPlacement, FormPositionIsKeptUnderItsOwnSection) {
    runtime::Thread t(fx.process);
    {
        registry::FAmac form(t);
        onNextWindow<registry::FAmac>([](registry::FAmac* f) {
            f->move(120, 90);
            f->resize(380, 160);
            // Cancel saves the place too: the entries below are written although no record was
            // stored.
            QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
        });
        t.request = runtime::request::Insert;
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
    t.request = runtime::request::Insert;
    form.run();
    EXPECT_EQ(at, QPoint(120, 90));
    EXPECT_EQ(size, QSize(380, 160));
}

TEST_F(WindowPlacement, AbsentOrDamagedEntriesRestoreNothing) {
    auto& settings = fx.process.settings();
    // A section that does not exist gives an empty result, not a placement filled with zeros.
    EXPECT_FALSE(ui::readPlacement(settings, "Nowhere"));
    EXPECT_FALSE(ui::readZoom(settings, "Nowhere", ui::BrowseZoom1));
    ui::writePlacement(settings, "Damaged", {false, false, 1, 2, 300, 200});
    EXPECT_TRUE(ui::readPlacement(settings, "Damaged"));
    // One entry that is not a number makes the whole placement unreadable, even though the
    // position and height are still good.
    settings.set("Damaged", "Width", "wide");
    EXPECT_FALSE(ui::readPlacement(settings, "Damaged"));
    // A leading digit is not enough: "2x" is rejected as a whole and not read as 2.
    settings.set("Damaged", "sz::Browse:1_Zoom", "2x");
    EXPECT_FALSE(ui::readZoom(settings, "Damaged", ui::BrowseZoom1));
}

// No window is saved with its corner off the screen, nor placed partly off it: a form dragged
// past the screen's top-left corner is saved on the screen; saved places that would put a form
// past the screen's edges, or a child window past the frame area's, are brought inside whole.
TEST_F(WindowPlacement, NoWindowIsSavedOrPlacedOffItsRoom) {
    runtime::Thread t(fx.process);
    // The available geometry leaves out space the desktop reserves, such as a task bar, and its
    // corner need not be at 0,0. The expected values are therefore taken from it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        registry::FAmac form(t);
        onNextWindow<registry::FAmac>([](registry::FAmac* f) {
            f->move(-18, -50);
            QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
        });
        t.request = runtime::request::Insert;
        form.run();
    }
    // The form was dragged to -18,-50, so each coordinate is raised to the screen's own edge. With
    // a screen starting at 0,0 both entries become "0".
    EXPECT_EQ(entry("FAmac", "XPos"), std::to_string(screen.left()));
    EXPECT_EQ(entry("FAmac", "YPos"), std::to_string(screen.top()));

    // In the first case the corner is on the screen but the form is not: 300 pixels from right -
    // 100 end 199 pixels past the right edge, and 150 from bottom - 40 end 109 past the bottom. In
    // the second, moving alone cannot help, so the height has to shrink as well.
    struct Case {
        const char* what;
        int x, y, width, height;
    } cases[] = {
        {"past the right and bottom edges", screen.right() - 100, screen.bottom() - 40, 300, 150},
        {"taller than the screen", 20, 10, 300, screen.height() + 200},
        {"inside", 30, 20, 300, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the place saved when the form of the previous round closed, so each case starts
        // from its own numbers.
        ui::writePlacement(fx.process.settings(), "FAmac",
                           {false, false, c.x, c.y, c.width, c.height});
        QRect shownAt;
        registry::FAmac form(t);
        onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
            // The frame geometry includes the title bar and borders, so these have to be on the
            // screen as well.
            shownAt = f->frameGeometry();
            QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
        });
        t.request = runtime::request::Insert;
        form.run();
        EXPECT_TRUE(screen.contains(shownAt)) << shownAt.x() << "," << shownAt.y() << " "
                                              << shownAt.width() << "x" << shownAt.height();
        // A place that already fits must be used unchanged, not merely end up somewhere on the
        // screen.
        if (std::string(c.what) == "inside") {
            EXPECT_EQ(shownAt.topLeft(), QPoint(30, 20));
        }
    }

    // Saved at 600,500 with size 400 by 300, the window would reach 1000 by 800 in an area of 900
    // by 700. It fits once moved, so its size must stay the same.
    ui::writePlacement(fx.process.settings(), "AmacListesi", {false, false, 600, 500, 400, 300});
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // A QPointer turns null when its object is deleted, so the assertion below also catches a
    // window that has already gone.
    QPointer<ui::Procedure> child =
        ui::startOnNewThread(fx.process, &area, registry::registerProcedure("AmacListesi"));
    ASSERT_TRUE(child);
    // Lets pending show and layout events run, so that the geometry read next is settled.
    QApplication::processEvents();
    auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(area.viewport()->rect().contains(sub->geometry()));
    EXPECT_EQ(sub->size(), QSize(400, 300));
    child->close();
    QApplication::processEvents();
    // processEvents() alone does not carry out deferred deletions here, so they are sent
    // explicitly. The closed window is then gone before the area is destroyed at the end of the
    // scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Child windows opened one after another in the frame: each in a place of its own, inside
// the frame's area; one whose saved place lies outside the area takes the next place too.
TEST_F(WindowPlacement, NewChildWindowsCascadeInsideTheFrame) {
    // Lies far outside the 900 by 700 area, so this window is expected to join the cascade instead
    // of using its saved place.
    ui::writePlacement(fx.process.settings(), "GrubListesi", {false, false, 2000, 1500, 400, 300});
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    std::vector<QPointer<ui::Procedure>> opened;
    // AmacListesi appears twice and all four windows stay open together, so the second copy must
    // also get a place of its own.
    for (const char* name : {"AmacListesi", "GrubListesi", "OzelSaha1Listesi", "AmacListesi"}) {
        opened.emplace_back(
            ui::startOnNewThread(fx.process, &area, registry::registerProcedure(name)));
        ASSERT_TRUE(opened.back()) << name;
    }
    QApplication::processEvents();
    std::vector<QPoint> places;
    for (auto& p : opened) {
        auto* frame = qobject_cast<QMdiSubWindow*>(p->parentWidget());
        ASSERT_TRUE(frame);
        EXPECT_TRUE(area.viewport()->rect().contains(frame->geometry()));
        // Each position is compared with those of the windows opened before it and added to the
        // list afterwards, so no two may match.
        EXPECT_EQ(std::count(places.begin(), places.end(), frame->pos()), 0);
        places.push_back(frame->pos());
    }
    EXPECT_EQ(places.front(), QPoint(0, 0));
    for (auto& p : opened) {
        p->close();
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A form called from a list stands centred on the list; a saved place on the screen is
// used, one off every screen is not.
TEST_F(WindowPlacement, CalledWindowIsCentredOnItsCallerUnlessItsPlaceWasSaved) {
    runtime::Thread t(fx.process);
    Shown<registry::AmacListesi> list(t);
    auto* listFrame = qobject_cast<QMdiSubWindow*>(list->parentWidget());
    ASSERT_TRUE(listFrame);
    listFrame->move(60, 40);
    // The sub-window is a child widget, so its corner is mapped to the screen to be comparable
    // with the form's frame geometry.
    const QPoint listCentre =
        QRect(listFrame->mapToGlobal(QPoint(0, 0)), listFrame->size()).center();
    // Three rounds: nothing saved, a place far off the screen, and a usable place. The first two
    // must give the centred position, and only the third may use the saved one.
    for (const auto& [saved, expectCentred] :
         {std::pair{std::optional<QPoint>{}, true},
          std::pair{std::optional<QPoint>{QPoint(5000, 5000)}, true},
          std::pair{std::optional<QPoint>{QPoint(30, 20)}, false}}) {
        if (saved) {
            ui::writePlacement(fx.process.settings(), "FAmac",
                               {false, false, saved->x(), saved->y(), 300, 150});
        }
        QRect shownAt;
        onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
            shownAt = f->frameGeometry();
            QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
        });
        // The click runs the form to its end, including the handler above that cancels it, so
        // shownAt is filled when the click returns.
        QTest::mouseClick(list->insertButton(), Qt::LeftButton);
        // The tolerance is the sum of both offsets: 5 pixels across and 3 down make 8 and still
        // pass.
        if (expectCentred) {
            // Within a few pixels: the form settles its size as it is shown.
            EXPECT_LE((shownAt.center() - listCentre).manhattanLength(), 8);
        } else {
            // Counted from the frame's area, as a child window's place is.
            EXPECT_EQ(shownAt.topLeft(),
                      list.area()->viewport()->mapToGlobal(QPoint(0, 0)) + *saved);
        }
        // The form saves its place when it closes; the next round writes its own.
        fx.process.settings().set("FAmac", "XPos", "x");
    }
}

// A list opened from the menu and later as a look-up keeps one place: the one it had in the
// frame, where the look-up opens too, and where the look-up's place is saved from.
TEST_F(WindowPlacement, ListOpenedAsChildAndAsLookupKeepsOnePlaceInTheFrame) {
    QMdiArea area;
    // The area is placed away from the screen's corner on purpose. With its origin at 0,0,
    // positions in the frame and on the screen would be equal, and a mix-up of the two would go
    // unnoticed.
    area.setGeometry(150, 100, 600, 450);
    area.show();
    // The mapped origin is only dependable once the window system has really shown the area.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    const QPoint origin = area.viewport()->mapToGlobal(QPoint(0, 0));
    ASSERT_NE(origin, QPoint(0, 0));
    {
        QPointer<ui::Procedure> child =
            ui::startOnNewThread(fx.process, &area, registry::registerProcedure("AmacListesi"));
        ASSERT_TRUE(child);
        QApplication::processEvents();
        // Moves the sub-window within the area, so 20,10 are frame coordinates and are saved as
        // they are.
        qobject_cast<QMdiSubWindow*>(child->parentWidget())->move(20, 10);
        child->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_EQ(entry("AmacListesi", "XPos"), "20");
    // The look-up, called from a list in the frame.
    QPointer<ui::Procedure> caller =
        ui::startOnNewThread(fx.process, &area, registry::registerProcedure("GrubListesi"));
    ASSERT_TRUE(caller);
    QApplication::processEvents();
    runtime::Thread t(fx.process);
    QPoint shownAt;
    onNextWindow<registry::AmacListesi>([&](registry::AmacListesi* lookup) {
        shownAt = lookup->frameGeometry().topLeft();
        // The look-up is a window of its own and is moved in screen coordinates. With an origin of
        // 150,100 it goes to 190,130 and is saved as 40,30, the distance from the area's corner.
        lookup->move(origin + QPoint(40, 30));
        lookup->close();
    });
    // Returns after the look-up has closed, so the saved entries can be read straight away. The
    // caller passed here is a list inside the area, which ties the look-up to that frame.
    ui::selectFrom<registry::AmacListesi>(t, caller.data());
    EXPECT_EQ(shownAt, origin + QPoint(20, 10));
    EXPECT_EQ(entry("AmacListesi", "XPos"), "40");
    EXPECT_EQ(entry("AmacListesi", "YPos"), "30");
    caller->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A list opens wide enough for its columns, as far as the frame's area allows.
TEST_F(WindowPlacement, FirstSizeOfAListShowsItsColumnsWithinTheFrame) {
    // The wide area leaves room for all columns, while the narrow one forces the list to stop at
    // the frame's width.
    for (const int areaWidth : {3200, 700}) {
        QMdiArea area;
        area.resize(areaWidth, 700);
        area.show();
        QPointer<ui::Procedure> window = ui::startOnNewThread(
            fx.process, &area, [](runtime::Thread& t) -> std::unique_ptr<ui::Procedure> {
                return std::make_unique<registry::DegerlemeListesi>(t);
            });
        ASSERT_TRUE(window);
        QApplication::processEvents();
        auto* list = qobject_cast<ui::ListWindow*>(window.data());
        ASSERT_TRUE(list);
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        // The header's length is the total width of its columns, including those that would have
        // to be scrolled into view.
        const int columns = list->browse()->table()->horizontalHeader()->length();
        if (areaWidth == 3200) {
            // The table's viewport is measured because it leaves out headers and scroll bars. Its
            // height must hold at least ten rows of the default size.
            EXPECT_GE(list->browse()->table()->viewport()->width(), columns);
            EXPECT_GE(list->browse()->table()->viewport()->height(),
                      10 * list->browse()->table()->verticalHeader()->defaultSectionSize());
        } else {
            EXPECT_LE(frame->width(), area.viewport()->width());
            // The narrow case must still use the room there is: in an area of 700 the window has
            // to be wider than 650.
            EXPECT_GT(frame->width(), areaWidth - 50);
        }
        window->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An unreadable XPos voids the place just saved, so the next round again gets a first size
        // and not a restored one.
        fx.process.settings().set("DegerlemeListesi", "XPos", "x");
    }
}

// Opened as a frame child, every window shows all of its controls whole.
TEST_F(WindowPlacement, FirstSizeShowsEveryControlWhole) {
    const std::vector<std::pair<const char*, ui::ProcedureFactory>> windows{
        {"Yasal",
         [](runtime::Thread& t) -> std::unique_ptr<ui::Procedure> {
             return std::make_unique<settings::Yasal>(t);
         }},
        {"DegerlemeListesi",
         [](runtime::Thread& t) -> std::unique_ptr<ui::Procedure> {
             return std::make_unique<registry::DegerlemeListesi>(t);
         }},
        {"AmacListesi", registry::registerProcedure("AmacListesi")},
        {"GrubListesi", registry::registerProcedure("GrubListesi")},
        {"OzelSaha1Listesi", registry::registerProcedure("OzelSaha1Listesi")},
    };
    for (const auto& [name, make] : windows) {
        // A new area for each window, so that no earlier window takes part in placing or sizing
        // the next.
        QMdiArea area;
        area.resize(1200, 800);
        area.show();
        QPointer<ui::Procedure> window = ui::startOnNewThread(fx.process, &area, make);
        ASSERT_TRUE(window) << name;
        QApplication::processEvents();
        // The window's own rectangle starts at 0,0, which matches the control positions mapped
        // into the window below.
        const QRect inside = window->rect();
        std::vector<std::pair<QWidget*, QRect>> seen;
        // The search goes through all levels, so controls inside group boxes or other containers
        // are covered too.
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // Hidden controls take no visible room, and labels or plain containers are passed
            // over. Only buttons, line edits and combo boxes are measured.
            if (!control->isVisible() ||
                !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                  qobject_cast<QComboBox*>(control))) {
                continue;
            }
            // A control's own position counts from its direct parent, so it is mapped to the
            // window before being compared.
            const QRect at(control->mapTo(window.data(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(inside.contains(at))
                << name << " " << control->objectName().toStdString() << " " << at.x() << ","
                << at.y() << " " << at.width() << "x" << at.height() << " in " << inside.width()
                << "x" << inside.height();
            // Nor does one control lie over another.
            for (const auto& [other, where] : seen) {
                // A control inside another, such as the line edit of an editable combo box,
                // overlaps its parent by nature and is not counted.
                if (!other->isAncestorOf(control) && !control->isAncestorOf(other)) {
                    EXPECT_FALSE(at.intersects(where))
                        << name << " " << control->objectName().toStdString() << " over "
                        << other->objectName().toStdString();
                }
            }
            // Added after the comparisons, so a control is not compared with itself and each pair
            // is checked once.
            seen.emplace_back(control, at);
        }
        window->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace korvelan::testing
