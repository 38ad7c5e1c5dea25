// The frame window offscreen: its menu bar against the menu table, the menu cut down by a
// user's rights, the caption and status zones, the wallpaper decoded from a JPEG file, two
// choices of one item on two Threads, and the shut-down that closes the child windows.
#include "access/windows/KulFGrups.h"
#include "access/windows/KulFUser.h"
#include "app/Menu.h"
#include "app/StartUp.h"
#include "app/windows/Main.h"
#include "app/windows/MenuProcedures.h"
#include "app/windows/ProgramIcon.h"
#include "app/windows/Wallpaper.h"
#include "engine/windows/AmortismanHesabiWindow.h"
#include "engine/windows/VKorvelanWindow.h"
#include "register/windows/FKorvelan.h"
#include "reports/windows/ReportDesigner.h"
#include "settings/IlkVeriYukle.h"
#include "ui/ListWindow.h"
#include "ui/UiTestSupport.h"

#include <QAction>
#include <QDate>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include <jpeglib.h>

namespace korvelan::app {
namespace {

using dictionary::FileId;
namespace dusr = dictionary::dusr;

// Writes a JPEG picture of one colour with libjpeg (components 3 RGB, 1 grey).
void writeJpeg(const std::string& file, int width, int height, int components,
               const unsigned char* colour) {
    // The picture is made by the test itself, so its size and colour are known exactly. libjpeg
    // wants its calls in this order: error handler, compressor, destination, picture values,
    // start, rows, finish.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The handler must be set before jpeg_create_compress, which may already report through it.
    // The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on the input colour space, so that is set before; the quality comes
    // after, as the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row serves for the whole picture: 64 pixels of 3 components make 192 bytes.
    std::vector<unsigned char> row(static_cast<std::size_t>(width * components));
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The index runs round the components: for red the bytes are 200, 30, 40, 200, 30, 40 and
        // so on; for grey each byte is 128.
        row[i] = colour[i % static_cast<std::size_t>(components)];
    }
    // The library itself moves next_scanline on with each row written, so the loop ends after the
    // full height.
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    // Finishing writes out what is still buffered and the end of the picture, so it must come
    // before the file is closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

// The frame is built on a process of the test's own and driven without a login: a test sets the
// user, builds a MainFrame and reads or triggers its actions. Windows opened from the menu run on
// Threads of their own, while the fixture's thread serves the frame and the test's records.
class FrameTest : public ::testing::Test {
protected:
    // Qt allows no widget before the application object exists, so it is fetched ahead of every
    // test.
    void SetUp() override { testing::application(); }

    // Sets the two process values that a real login would leave behind. It has to run before the
    // frame is built, since the frame shows the user and cuts its menu by them.
    void logIn(const std::string& user, bool master) {
        fx.process.GloKullaniciId = user;
        fx.process.GloMasterUser = master;
    }

    // A rights row of the user with the show right as given and every other right 'E'.
    void addRow(const std::string& user, double menu, char show) {
        // The menu number is stored as a positive number, while the actions carry it negated: the
        // row for 3020 governs the action -3020.
        testing::addRecord(thread, FileId::KulDUsers, [&](char* rec) {
            dictionary::setText(rec, dusr::ID, user);
            dictionary::setReal(rec, dusr::MENUNO, menu);
            for (const store::FieldDef* f :
                 {&dusr::IZLE, &dusr::YENIGIR, &dusr::DEGISTIR, &dusr::SIL}) {
                // The rights are single characters written straight into the record; 'E' grants
                // and 'H' refuses.
                rec[f->offset] = 'E';
            }
            rec[dusr::GOSTER.offset] = show;
        });
    }

    // Reads the action's own flag, so it works on a frame that was never shown. An unknown id
    // fails the test and counts as hidden instead of crashing it.
    bool visible(MainFrame& frame, int id) {
        QAction* a = frame.action(id);
        EXPECT_NE(a, nullptr) << id;
        return a != nullptr && a->isVisible();
    }

    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(FrameTest, MenuBarHoldsTheWholeTableInOrderWithItsTexts) {
    logIn("KORVELAN", true);
    // An empty picture gives a frame without wallpaper, which is enough for tests of the menu.
    MainFrame frame(thread, QImage());
    frame.applyMenuRights();

    // The menu bar as a user would read it: each entry with the entries of its menu.
    std::vector<std::pair<QAction*, QAction*>> shown; // (action, the menu holding it)
    // Two levels are walked, each menu followed at once by its entries, which is the order in
    // which the table lists them. A menu nested deeper would be missed and show up as a wrong
    // count below.
    for (QAction* top : frame.menuBar()->actions()) {
        shown.emplace_back(top, nullptr);
        if (QMenu* menu = top->menu()) {
            for (QAction* inner : menu->actions()) {
                shown.emplace_back(inner, top);
            }
        }
    }
    const auto table = mainMenu();
    // ASSERT, because the loop uses one index for both lists.
    ASSERT_EQ(shown.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const MenuEntry& e = table[i];
        QAction* action = shown[i].first;
        EXPECT_EQ(action, frame.action(e.id)) << e.id;
        EXPECT_EQ(action->isSeparator(), e.kind == MenuKind::Separator) << e.id;
        EXPECT_EQ(action->menu() != nullptr, e.kind == MenuKind::Menu) << e.id;
        EXPECT_EQ(action->text().toStdString(), std::string(e.text)) << e.id;
        EXPECT_EQ(action->isVisible(), !e.hidden) << e.id;
        // Parent 0 marks an entry of the menu bar itself; any other value is the id of the menu
        // that must hold the entry.
        if (e.parent != 0) {
            EXPECT_EQ(shown[i].second, frame.action(e.parent)) << e.id;
        } else {
            EXPECT_EQ(shown[i].second, nullptr) << e.id;
        }
    }
    // The loop above compares the frame with the table, so a text changed in the table would go
    // unnoticed there. These three pin the wording letter for letter, the blank at the end of the
    // first included.
    EXPECT_EQ(frame.action(-2050)->text(), "Sermaye İşlemleri ");
    EXPECT_EQ(frame.action(-3020)->text(), "Değerleme Oran Ve Düzeltme Kaysayıları");
    EXPECT_EQ(frame.action(-3914)->text(), "Taşıt Son Yıl Gidere Atılan Problemi Düsenle");
}

TEST_F(FrameTest, NonMasterSeesOnlyWhatHisRowsShow) {
    // 'E' for 3000 and 3020, 'H' for 3040, no row for 3030; rows that would show the user
    // definitions count for nothing.
    addRow("AHMET", 3000, 'E');
    // Each row tries one case: 3020 is shown by its 'E', 3040 is hidden by its 'H', and the row
    // for 1000 belongs to another user and must not help AHMET.
    addRow("AHMET", 3020, 'E');
    addRow("AHMET", 3040, 'H');
    addRow("AHMET", 3900, 'E');
    addRow("AHMET", 3910, 'E');
    addRow("MEHMET", 1000, 'E');
    logIn("AHMET", false);
    MainFrame frame(thread, QImage());
    frame.applyMenuRights();

    // The items from -3041 on have no row and are shown all the same: they are not tied to a right
    // of their own, nor do they go with the refused 3040.
    for (int id : {-3000, -3020, -3041, -3042, -3043, -3913, -3914, -3915, -3916, ExitItem}) {
        EXPECT_TRUE(visible(frame, id)) << id;
    }
    // Hidden for different reasons: -3030 and -3010 have no row, -3040 is refused, -1000 has a row
    // for MEHMET alone, and -3900 and -3910 stay hidden in spite of their 'E'.
    for (int id : {-3030, -3040, -3010, -3900, -3910, -1000, -2000, -3011, -3912, -3920}) {
        EXPECT_FALSE(visible(frame, id)) << id;
    }
    // Cutting the menu must leave the texts alone, for a shown item as for a hidden one.
    EXPECT_EQ(frame.action(-3020)->text(), "Değerleme Oran Ve Düzeltme Kaysayıları");
    EXPECT_EQ(frame.action(-3030)->text(), "Kullanım Amaç Tanımları");
}

// The program's name titles boxes without a caption of their own, and its icon, not Qt's,
// stands in every window's title bar: a dark blue ledger with a gold letter.
TEST_F(FrameTest, ProgramHasItsOwnNameAndIcon) {
    // Name and icon are set on the application, not on a window, so they hold for windows made
    // later, such as the bare one at the end.
    app::presentProgram();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Korvelan");
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48}) {
        const QImage image = icon.pixmap(size).toImage();
        // A QIcon does not enlarge its pictures, so a missing size would come back smaller and be
        // caught here.
        ASSERT_EQ(image.width(), size);
        // A point on the cover low down at the left: (5, 14) at size 16, (9, 28) at 32, (13, 42)
        // at 48.
        const QColor cover = image.pixelColor(size / 4 + 1, size - size / 8);
        EXPECT_LT(cover.red(), 80) << size;
        EXPECT_GT(cover.blue(), 60) << size;
        bool gold = false;
        for (int y = 0; y < size && !gold; ++y) {
            for (int x = 0; x < size && !gold; ++x) {
                const QColor c = image.pixelColor(x, y);
                // One gold pixel anywhere will do, since the letter's shape differs with the size.
                // The limit on blue keeps white or grey from counting as gold.
                gold = c.red() > 180 && c.green() > 140 && c.blue() < 120;
            }
        }
        EXPECT_TRUE(gold) << size;
    }
    QWidget window;
    // The window has no icon of its own and takes the application's; equal cache keys mean the
    // same icon, not just a similar one.
    EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey());
}

TEST_F(FrameTest, CaptionAndStatusZones) {
    logIn("AHMET", false);
    {
        // The test reads the clock once, before the frame does: the frame shows that day, or
        // the next one when midnight came in between.
        const QDate before = QDate::currentDate();
        MainFrame frame(thread, QImage());
        EXPECT_EQ(frame.windowTitle().toStdString(), "Korvelan - " + fx.process.dataFolder());
        EXPECT_EQ(frame.zone(2)->text(), "Korvelan   Versiyon [3.01.007]");
        EXPECT_EQ(frame.zone(3)->text(), "AHMET");
        const QString shown = frame.zone(4)->text();
        const auto showsDay = [&shown](const QDate& day) {
            // Qt counts Monday 1 to Sunday 7, while DayNames begins with Sunday: 7 % 7 gives 0 for
            // Sunday, and Monday to Saturday keep 1 to 6.
            const auto weekday = static_cast<std::size_t>(day.dayOfWeek() % 7);
            const QString dayName =
                QString::fromStdString(std::string(DayNames[weekday])).trimmed();
            // Just the day name at the start and the year at the end are compared; the day and
            // month between them are not checked.
            return shown.startsWith(dayName + ", ") && shown.endsWith(QString::number(day.year()));
        };
        EXPECT_TRUE(showsDay(before) || showsDay(before.addDays(1))) << shown.toStdString();
        // The time would have moved on by now, so its shape alone is checked: two digits, colon,
        // two digits, AM or PM, as in 09:05AM.
        EXPECT_TRUE(
            QRegularExpression("^\\d\\d:\\d\\d[AP]M$").match(frame.zone(5)->text()).hasMatch())
            << frame.zone(5)->text().toStdString();
    }
    fx.process.setDataFolder("");
    MainFrame frame(thread, QImage());
    // Without a data folder the caption keeps its dash and the blank after it.
    EXPECT_EQ(frame.windowTitle(), "Korvelan - ");
}

TEST_F(FrameTest, WallpaperIsDecodedFromTheJpegFile) {
    const unsigned char red[] = {200, 30, 40};
    const unsigned char grey[] = {128};
    writeJpeg(fx.dir.file("Korvelan.Jpg"), 64, 48, 3, red);
    writeJpeg(fx.dir.file("grey.jpg"), 20, 10, 1, grey);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before it is decoded.
    std::ofstream(fx.dir.file("bad.jpg")) << "not a picture";

    const QImage picture = decodeJpeg(fx.dir.file("Korvelan.Jpg"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(64, 48));
    const QColor c = picture.pixelColor(32, 24);
    // JPEG loses a little of each colour even at quality 95, so the values are compared within a
    // few steps, not exactly.
    EXPECT_NEAR(c.red(), 200, 6);
    EXPECT_NEAR(c.green(), 30, 6);
    EXPECT_NEAR(c.blue(), 40, 6);
    const QImage greyPicture = decodeJpeg(fx.dir.file("grey.jpg"));
    ASSERT_EQ(greyPicture.size(), QSize(20, 10));
    EXPECT_NEAR(greyPicture.pixelColor(5, 5).green(), 128, 3);
    // A broken or missing file must give an empty picture. Under libjpeg's standard error handler
    // the broken one would end the whole program, so the decoder has to deal with the error
    // itself.
    EXPECT_TRUE(decodeJpeg(fx.dir.file("bad.jpg")).isNull());
    EXPECT_TRUE(decodeJpeg(fx.dir.file("missing.jpg")).isNull());

    MainFrame frame(thread, picture);
    frame.show();
    // The area gets its real size when the pending events are handled, and the wallpaper is
    // measured against that size below.
    QApplication::processEvents();
    EXPECT_TRUE(frame.hasWallpaper());
    const QImage shown = frame.area()->background().textureImage();
    // The wallpaper is fitted to the area: the 64 x 48 picture has become a texture exactly as
    // large as the viewport.
    ASSERT_EQ(shown.size(), frame.area()->viewport()->size());
    EXPECT_NEAR(shown.pixelColor(shown.width() / 2, shown.height() / 2).red(), 200, 8);

    EXPECT_FALSE(MainFrame(thread, QImage()).hasWallpaper());
    EXPECT_FALSE(WindowsDizini().empty());
}

TEST_F(FrameTest, ItemChosenTwiceRunsOnTwoThreadsWithTheirOwnBuffers) {
    testing::addPurpose(thread, "01", "Üretim");
    testing::addPurpose(thread, "02", "Yönetim");
    logIn("KORVELAN", true);
    MainFrame frame(thread, QImage());
    frame.show();
    // Triggered twice without waiting for the first window: the second choice must open another
    // list, not bring the first one forward.
    frame.action(-3030)->trigger();
    frame.action(-3030)->trigger();
    QApplication::processEvents();

    const auto subs = frame.area()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    auto* first = qobject_cast<ui::ListWindow*>(subs[0]->widget());
    auto* second = qobject_cast<ui::ListWindow*>(subs[1]->widget());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name(), "AmacListesi");
    // Addresses are compared: the lists have a Thread each, and the first does not borrow the
    // frame's.
    EXPECT_NE(&first->thread(), &second->thread());
    EXPECT_NE(&first->thread(), &thread);

    // The first list goes down to "02" and is loaded before the second loads "01". With a shared
    // record buffer the second load would overwrite the first, and both would read "01".
    first->browse()->lineDown();
    ASSERT_TRUE(first->browse()->loadHighlighted());
    ASSERT_TRUE(second->browse()->loadHighlighted());
    const auto code = [](ui::ListWindow* w) {
        return dictionary::getText(w->thread().file(FileId::Amac).buffer(),
                                   dictionary::ama::AMACKODU);
    };
    EXPECT_EQ(code(first), "02");
    EXPECT_EQ(code(second), "01");

    // A QPointer turns null when its object is deleted, so it can be asked after the close, when
    // the plain pointers must no longer be used.
    const QPointer<ui::ListWindow> firstWindow(first);
    const QPointer<ui::ListWindow> secondWindow(second);
    // The spy must be listening before the exit item runs, or it would miss the signal.
    QSignalSpy closed(&frame, &MainFrame::closed);
    frame.action(ExitItem)->trigger();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(frame.area()->subWindowList().isEmpty());
    // The windows are gone by the time the frame has closed, and their Threads with them.
    EXPECT_TRUE(firstWindow.isNull());
    EXPECT_TRUE(secondWindow.isNull());
    // Each list's clean-up ran (its position is kept under its name) and its Thread ended,
    // closing the purpose file: nobody holds it any more.
    store::RecordFile purposes(dictionary::layout(FileId::Amac));
    // An exclusive open succeeds just when nobody else has the file open, so the 0 shows that both
    // lists' Threads have let go of it.
    EXPECT_EQ(purposes.open(fx.dataFile("KulAmac.Db"), store::OpenMode::Exclusive), 0);
    // A missing key would give UnknownValue; any other value was put there by the lists as they
    // closed.
    EXPECT_NE(fx.process.settings().get("AmacListesi", "Width"), ini::UnknownValue);
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(FrameTest, EveryItemWhoseProcedureExistsOpensItAsAChildWindow) {
    settings::IlkVeriYukle(thread); // the company record the settings form reads
    logIn("KORVELAN", true);
    MainFrame frame(thread, QImage());
    frame.show();
    std::vector<std::string> opened;
    for (const MenuEntry& e : mainMenu()) {
        // Menus, separators, items without a procedure and those menuProcedure knows no window for
        // are passed over; YaziciAyarlari is left out by name.
        if (e.kind != MenuKind::Item || e.procedure.empty() || e.procedure == "YaziciAyarlari" ||
            !menuProcedure(e.procedure, e.argument)) {
            continue;
        }
        // Windows of earlier items may still be open, so what counts is that each choice adds
        // exactly one.
        const auto before = frame.area()->subWindowList().size();
        frame.choose(e.id);
        // Looked at as it opens: a batch process's window closes by itself once its walk
        // (here over an empty register) has ended.
        const auto subs = frame.area()->subWindowList();
        ASSERT_EQ(subs.size(), before + 1) << e.procedure;
        auto* procedure = qobject_cast<ui::Procedure*>(subs.back()->widget());
        ASSERT_NE(procedure, nullptr) << e.procedure;
        EXPECT_EQ(procedure->name(), e.procedure);
        // Collected in menu order and compared with the list below, so an item that stops opening
        // is noticed instead of being passed over. TnmDepRaporlar stands there twice because two
        // items name it.
        opened.emplace_back(e.procedure);
        // The events are handled after the checks, since a window that closes by itself would be
        // gone otherwise.
        QApplication::processEvents();
    }
    // clang-format off
    const std::vector<std::string> lists{
        "KorvelanListesi", "SatilanKorvelanListesi", "TnmDepRaporlar", "TnmDepRaporlar",
        "KorvelanFiltreEkrani",
        "TopluKorvelanFiltreEkrani",
        "TopluSilKorvelanFiltreEkrani", "TahakkukOTahakkukAktar", "TopluEnflasyonFiltreEkrani",
        "Korvelanxxxx", "SermayeAktFiltre", "BrkmsDegFonDuzelt", "Yasal", "ExcelKvlAlimTarihOku", "DegerlemeListesi", "AmacListesi",
        "GrubListesi",
        "OzelSaha1Listesi", "OzelSaha2Listesi", "OzelSaha3Listesi", "KvlDuzFiltreEkrani",
        "Korvelanyyyy", "AmortismanOranDuzelt", "Ayristir", "Birlestir", "KulUserList", "KulGrupList", "GidereAtilmayan",
        "TahMiktarYaz", "TasitDuzenle", "ExcelTahOku", "xxxx"};
    // clang-format on
    EXPECT_EQ(opened, lists);
    // Closing the frame with all these windows open must close each of them without a question or
    // message.
    frame.close();
    EXPECT_TRUE(frame.area()->subWindowList().isEmpty());
    EXPECT_TRUE(fx.ui.shown.empty());
}

// Where a window stands against the room it opened in: inside it whole, nothing of its
// controls cut off (what does not fit scrolls), and, where told, shown whole at its first size.
void expectFits(const QWidget& window, const QRect& placed, const QRect& room, bool whole,
                const std::string& name) {
    // Both rectangles must be in the same coordinates: the area's for a child window, the screen's
    // for a called one.
    EXPECT_TRUE(room.contains(placed))
        << name << " stands at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
        << placed.height() << ", outside " << room.width() << "x" << room.height();
    // The layout's least size is what its controls need without overlapping or being cut; a window
    // smaller than that hides part of them.
    const QSize least = window.minimumSizeHint();
    EXPECT_TRUE(least.width() <= window.width() && least.height() <= window.height())
        << name << " needs " << least.width() << "x" << least.height() << ", has " << window.width()
        << "x" << window.height();
    if (whole) {
        // The preferred size is the stricter measure: a window may be above its least size and
        // still have to scroll.
        const QSize wanted = window.sizeHint();
        EXPECT_TRUE(wanted.width() <= window.width() && wanted.height() <= window.height())
            << name << " wants " << wanted.width() << "x" << wanted.height() << ", has "
            << window.width() << "x" << window.height();
    }
}

// Every window at its first size on a laptop's screen (1366 x 768, the frame filling it): each
// menu item's child window within the frame's area, each called window within the screen and
// shown whole; on a 1024 x 768 screen (the frame at its first size) nothing is cut off either.
// The offscreen screen's size is fixed when the application starts, so each screen is a run
// of this test binary of its own.
TEST_F(FrameTest, EveryWindowOpensInsideItsRoomOnASmallScreen) {
    // The test plays two parts. Without the variable it starts this program again once per screen
    // size and judges the outcome; with it, it is that second run and measures the windows.
    const char* screen = std::getenv("KORVELAN_TEST_SCREEN");
    if (!screen) {
        for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1024, 768}}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            const std::string config = fx.dir.file("screen.json");
            std::ofstream(config) << R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": )"
                                  << width << R"(, "height": )" << height
                                  << R"(, "logicalDpi": 96}]})";
            QProcess child;
            // The child takes over the whole environment, with the platform and the screen size
            // added, so that it still finds its libraries and settings.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM",
                               QString::fromStdString("offscreen:configfile=" + config));
            environment.insert("KORVELAN_TEST_SCREEN", QString("%1x%2").arg(width).arg(height));
            child.setProcessEnvironment(environment);
            // Error output is merged in, so that a failing child's whole report stands in this
            // test's message.
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=FrameTest.EveryWindowOpensInsideItsRoomOnASmallScreen"});
            ASSERT_TRUE(child.waitForStarted());
            // The child walks through every window, so it gets up to 300000 ms, that is five
            // minutes.
            ASSERT_TRUE(child.waitForFinished(300000));
            const QString output = QString::fromUtf8(child.readAll());
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
            // The exit code is also 0 when the filter matches no test; the count of one passed
            // test rules that out, for instance after a renaming.
            EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        }
        return;
    }
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Makes sure the offscreen platform really took the screen from the file; otherwise all
    // measures below would be of some other screen.
    ASSERT_EQ(QString("%1x%2").arg(available.width()).arg(available.height()), screen);
    const bool laptop = available.width() >= 1366;

    settings::IlkVeriYukle(thread);
    // VKorvelan and AmortismanHesabi are opened further down for the code T1, so its record and
    // the Tahakkuk row must be there first.
    testing::addRecord(thread, dictionary::FileId::Korvelan, [](char* r) {
        dictionary::setText(r, dictionary::kvl::KORVELANKODU, "T1");
        dictionary::setText(r, dictionary::kvl::KORVELANADI, "Binek Otomobil");
        dictionary::setText(r, dictionary::kvl::DONEMYILI, "2020");
        dictionary::setText(r, dictionary::kvl::AMORTISMANAYIRMASEKLI, "T");
        dictionary::setText(r, dictionary::kvl::HESAPSEKLI, "N");
    });
    testing::addRecord(thread, dictionary::FileId::Tahakkuk, [](char* r) {
        dictionary::setText(r, dictionary::tah::KORVELANKODU, "T1");
    });
    logIn("KORVELAN", true);
    MainFrame frame(thread, QImage());
    // At 1366 x 768 the frame fills the screen; at 1024 x 768 it keeps the size it opens with, and
    // the area is smaller accordingly.
    if (laptop) {
        frame.setGeometry(available);
    }
    frame.show();
    QApplication::processEvents();
    // Taken after the events are handled, when menu, status line and area have their final places.
    // The rectangle starts at 0,0, as the positions of the child windows do.
    const QRect area = frame.area()->viewport()->rect();

    for (const MenuEntry& e : mainMenu()) {
        if (e.kind != MenuKind::Item || e.procedure.empty() || e.procedure == "YaziciAyarlari" ||
            !menuProcedure(e.procedure, e.argument)) {
            continue;
        }
        // The window is measured at once, before further events, so a batch window cannot close
        // itself first.
        frame.choose(e.id);
        const auto subs = frame.area()->subWindowList();
        ASSERT_FALSE(subs.isEmpty()) << e.procedure;
        QMdiSubWindow* sub = subs.back();
        auto* procedure = qobject_cast<ui::Procedure*>(sub->widget());
        ASSERT_NE(procedure, nullptr) << e.procedure;
        // A list shows what fits and scrolls the rest of its columns.
        expectFits(*procedure, sub->geometry(), area, false, std::string(e.procedure));
        // Each window is closed before the next opens, so that every one finds the area empty and
        // takes its first place.
        sub->close();
        QApplication::processEvents();
    }

    // The windows called from others, over the frame: each on the screen.
    runtime::Thread called(fx.process);
    // The list holds makers, not windows: each window is built in the loop after the request is
    // set for it.
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<ui::Procedure>()>>>
        windows{
            {"VKorvelan",
             [&] { return std::make_unique<engine::VKorvelanWindow>(called, "T1", &frame); }},
            {"AmortismanHesabi",
             [&] {
                 return std::make_unique<engine::AmortismanHesabiWindow>(
                     called, "T1",
                     std::function<void(runtime::Thread&, const std::string&, QWidget*)>{}, &frame);
             }},
            {"FKorvelan", [&] { return std::make_unique<registry::FKorvelan>(called, &frame); }},
            {"TnmRapor", [&] { return std::make_unique<reports::TnmRapor>(called, "1"); }},
            {"TnmDetRapor",
             [&] { return std::make_unique<reports::TnmDetRapor>(called, "1", "1"); }},
            {"KulFUser", [&] { return std::make_unique<access::KulFUser>(called, &frame); }},
            {"KulFGrups", [&] { return std::make_unique<access::KulFGrups>(called, &frame); }},
        };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        // The entry forms are opened as for a new record and need no row to be read first; the two
        // windows shown for T1 run with request 0 instead. The request must be set before make().
        called.request = runtime::request::Insert;
        if (name == "VKorvelan" || name == "AmortismanHesabi") {
            called.request = 0;
        }
        std::unique_ptr<ui::Procedure> window = make();
        bool seen = false;
        // The handler must be waiting before run() opens the window. It measures the window while
        // it is shown and then closes it, which lets run() return.
        testing::onNextWindow<ui::Procedure>([&](ui::Procedure* w) {
            seen = true;
            // The frame geometry counts title bar and borders too, so these must also be on the
            // screen. Showing everything at first size is asked for on the larger screen alone.
            expectFits(*w, w->frameGeometry(), available, laptop, name);
            w->close();
        });
        fx.ui.answer({2, 2});
        window->run();
        // If the window never appeared, nothing would have been measured and the round would pass
        // empty; the flag prevents that.
        EXPECT_TRUE(seen);
    }
    frame.close();
}

TEST_F(FrameTest, ItemsWhoseProcedureIsNotThereDoNothing) {
    logIn("KORVELAN", true);
    MainFrame frame(thread, QImage());
    frame.show();
    // -3917 has an entry in the menu but no procedure behind it, so choosing it must be harmless.
    for (int id : {-3917}) {
        frame.action(id)->trigger();
    }
    // A window opened late would come up while these events are handled, so the empty area below
    // means that none is on its way.
    QApplication::processEvents();
    EXPECT_TRUE(frame.area()->subWindowList().isEmpty());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(fx.ui.shown.empty());
}

} // namespace
} // namespace korvelan::app
