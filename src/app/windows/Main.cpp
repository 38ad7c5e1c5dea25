// The frame procedure: the start-up steps, the frame window with its menu table, status
// zones, clock and wallpaper, and the shut-down that closes the child windows (ending their
// Threads) before the frame's own files are closed and its position is saved.
#include "app/windows/Main.h"

#include "access/FirstMasterUser.h"
#include "access/Rights.h"
#include "access/windows/FirstMasterUserWindow.h"
#include "access/windows/UserLoginWindow.h"
#include "app/Menu.h"
#include "app/StartUp.h"
#include "app/windows/MenuProcedures.h"
#include "app/windows/Wallpaper.h"
#include "platform/calendar/Calendar.h"
#include "runtime/Journal.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "settings/IlkVeriYukle.h"
#include "settings/VersiyonKontrol.h"
#include "settings/YaziciAyarlari.h"
#include "ui/Placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>

namespace korvelan::app {

namespace {

// The clock's tick: 100 hundredths of a second.
constexpr int ClockTickMs = 1000;
// The frame's size before it has a saved position.
constexpr int DefaultWidth = 1024;
constexpr int DefaultHeight = 720;

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The frame's client area: the child windows over the wallpaper, stretched to fill it.
class WallpaperArea : public QMdiArea {
public:
    WallpaperArea(const QImage& wallpaper, QWidget* parent)
        : QMdiArea(parent), wallpaper_(wallpaper) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        if (!wallpaper_.isNull() && !event->size().isEmpty()) {
            setBackground(QPixmap::fromImage(wallpaper_.scaled(
                viewport()->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        }
        QMdiArea::resizeEvent(event);
    }

private:
    QImage wallpaper_;
};

} // namespace

MainFrame::MainFrame(runtime::Thread& thread, const QImage& wallpaper, QWidget* parent)
    : QMainWindow(parent), thread_(thread), wallpaper_(wallpaper) {
    setObjectName(qs(MainName));
    setWindowTitle(qs(frameCaption(thread_.process().dataFolder())));
    area_ = new WallpaperArea(wallpaper_, this);
    area_->setObjectName("area");
    area_->setViewMode(QMdiArea::SubWindowView); // no tab bar for the child windows
    setCentralWidget(area_);
    buildMenu();
    buildStatusBar();
    // The child windows highlight their own controls; the frame has none of its own.
    resize(DefaultWidth, DefaultHeight);

    clock_ = new QTimer(this);
    clock_->setInterval(ClockTickMs);
    connect(clock_, &QTimer::timeout, this, &MainFrame::showClock);
    showClock();
    clock_->start();
}

MainFrame::~MainFrame() = default;

void MainFrame::buildMenu() {
    std::map<int, QMenu*> menus;
    for (const MenuEntry& e : mainMenu()) {
        QMenu* holder = e.parent == 0 ? nullptr : menus.at(e.parent);
        QAction* action = nullptr;
        switch (e.kind) {
        case MenuKind::Menu: {
            QMenu* menu = menuBar()->addMenu(qs(e.text));
            menus[e.id] = menu;
            action = menu->menuAction();
            break;
        }
        case MenuKind::Separator:
            action = holder->addSeparator();
            break;
        case MenuKind::Item: {
            action = holder ? holder->addAction(qs(e.text)) : menuBar()->addAction(qs(e.text));
            const int id = e.id;
            connect(action, &QAction::triggered, this, [this, id] { choose(id); });
            break;
        }
        }
        action->setObjectName(QStringLiteral("menu%1").arg(-e.id));
        action->setVisible(!e.hidden);
        actions_[e.id] = action;
    }
}

void MainFrame::buildStatusBar() {
    for (std::size_t i = 0; i < zones_.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("zone%1").arg(i + 1));
        zones_[i] = label;
        if (i == 0) {
            statusBar()->addWidget(label, 1);
        } else {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            statusBar()->addPermanentWidget(label);
        }
    }
    zone(2)->setText(qs(versionZoneText()));
    zone(3)->setText(qs(thread_.process().GloKullaniciId));
}

QAction* MainFrame::action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::applyMenuRights() {
    runtime::Process& process = thread_.process();
    access::Rights rights(process);
    const std::set<int> hidden = hiddenMenuEntries(
        process.GloMasterUser, [&](double number) { return rights.check(number).show; });
    for (const auto& [id, action] : actions_) {
        action->setVisible(!hidden.contains(id));
    }
}

void MainFrame::showClock() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    const std::int32_t day = calendar::dayNumber(date.year(), date.month(), date.day());
    // The clock counts hundredths from 1 at midnight.
    const std::int32_t hundredths = time.msecsSinceStartOfDay() / 10 + 1;
    zone(4)->setText(qs(dayZoneText(day)));
    zone(5)->setText(qs(timeZoneText(hundredths)));
}

void MainFrame::choose(int id) {
    const MenuEntry* entry = findMenuEntry(id);
    if (entry == nullptr || entry->kind != MenuKind::Item) {
        return;
    }
    if (id == ExitItem) {
        close();
        return;
    }
    if (!entry->procedure.empty()) {
        startMenuProcedure(*this, entry->procedure, entry->argument);
    }
}

void MainFrame::closeEvent(QCloseEvent* event) {
    area_->closeAllSubWindows();
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->isVisible()) {
            event->ignore();
            return;
        }
    }
    // The closed child windows go, and with each its Thread (which closes what the Thread
    // still has open): the window first, then the Thread it leaves behind.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    clock_->stop();
    event->accept();
    emit closed();
}

int Main(runtime::Thread& thread, const std::vector<std::string>& arguments,
         const MainOptions& options) {
    // 1. The procedure's name, and a clean request and response.
    runtime::ProcedureScope scope(thread, std::string(MainName));
    thread.request = 0;
    thread.response = 0;
    runtime::Process& process = thread.process();
    // 2. The Turkish collation and case pairs are those of the text layer, and the standard
    // button texts those of the message boxes: both are in force from the start.

    // 3. The data folder and the file names; a change over several files that a stopped
    // process left in the folder's journal is finished before anything reads the files.
    prepareDataFolder(process, pathArgument(arguments));
    runtime::finishLeftChanges(process, process.ui());
    // 4. The version file.
    stampVersionFile(thread);
    // 5. The user file, and its first master user when it is empty. Where the user ends the
    // program (the first master user's window, the login, the conversion question) it ends
    // with 0; a failure to start ends it with 1.
    thread.response = 0;
    if (!access::prepareUserFile(thread, [&] { return access::runFirstMasterUser(thread); })) {
        return thread.response == runtime::response::Cancelled ? 0 : 1;
    }
    // 6, 7. The login, which closes the user file when it is over; not logging in is the
    // user's way out.
    if (access::runUserLogin(thread) != 1) {
        return 0;
    }
    // The long runs that a stopped process left unfinished are named to the user who
    // logged in, with the values to run them again with.
    runtime::reportUnfinishedRuns(process, process.ui(), menuItemText);
    // 8. The data version.
    thread.response = 0;
    if (!settings::VersiyonKontrol(thread)) {
        return thread.response == runtime::response::Cancelled ? 0 : 1;
    }
    // 9. The printer.
    settings::loadChosenPrinter(process);
    // 10. The rights and version files, open until the clean-up.
    FrameFiles files(thread);
    if (!files.openRightsAndVersion()) {
        return 1;
    }
    // 11. The frame window. Its saved position (15) is taken before it is first shown, so
    // that it does not appear in one place and jump to another.
    const std::filesystem::path folder =
        options.windowsFolder.empty() ? WindowsDizini() : options.windowsFolder;
    MainFrame frame(thread, decodeJpeg(folder / std::string(WallpaperName)));
    if (const auto placement = ui::readPlacement(process.settings(), MainName)) {
        ui::applyPlacement(frame, *placement);
    }
    frame.show();
    // 12. First-run seeding.
    settings::IlkVeriYukle(thread);
    // 13, 14. The master flag, and the menu cut down to the user's rights.
    files.readMasterFlag();
    frame.applyMenuRights();

    QEventLoop loop;
    QObject::connect(&frame, &MainFrame::closed, &loop, &QEventLoop::quit);
    if (options.frameOpened) {
        QTimer::singleShot(0, &frame, [&] { options.frameOpened(frame); });
    }
    loop.exec();

    // Clean-up: the files of step 10 and 13 closed, the position saved.
    files.close();
    ui::writePlacement(process.settings(), MainName, ui::placementOf(frame));
    return 0;
}

} // namespace korvelan::app
