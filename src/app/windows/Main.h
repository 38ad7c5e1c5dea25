// The frame procedure Main: the start-up steps on thread 1 around the login, and the
// multiple-document frame window with its menu (cut down by the user's rights), its status
// zones, its clock and its wallpaper, from which every menu item starts its procedure on a
// Thread of its own.
#pragma once

#include <QImage>
#include <QMainWindow>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::app {

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The window of step 11: caption, wallpaper (none for a null image), the whole menu of
    // the table with the entries hidden in its definition hidden, status zones 2 and 3,
    // and the clock of zones 4 and 5.
    MainFrame(runtime::Thread& thread, const QImage& wallpaper, QWidget* parent = nullptr);
    ~MainFrame() override;

    runtime::Thread& thread() const { return thread_; }
    QMdiArea* area() const { return area_; }
    // The action of a menu table entry (a menu's own action for a menu); nullptr for none.
    QAction* action(int id) const;
    // A status zone, 1 to 5.
    QLabel* zone(int n) const { return zones_.at(static_cast<std::size_t>(n - 1)); }
    bool hasWallpaper() const { return !wallpaper_.isNull(); }

    // For a user who is not master: every entry whose menu number the user may not see,
    // and the master-only entries, are hidden. A master user sees the whole menu.
    void applyMenuRights();
    // Zones 4 and 5 from the clock.
    void showClock();
    // What choosing a menu item does: starts its procedure, or closes the frame.
    void choose(int id);

signals:
    // The frame has closed: its child windows have closed and their Threads have ended.
    void closed();

protected:
    // Closing the frame closes the child windows first; when one of them stays open (a
    // form whose changes the user chose to keep editing), the frame stays open too.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildStatusBar();

    runtime::Thread& thread_;
    QImage wallpaper_;
    QMdiArea* area_;
    std::map<int, QAction*> actions_;
    std::array<QLabel*, 5> zones_{};
    QTimer* clock_;
};

struct MainOptions {
    // Where the wallpaper is read from; the folder WindowsDizini gives when empty.
    std::filesystem::path windowsFolder;
    // Called once the frame's set-up is over, when its event loop begins.
    std::function<void(MainFrame&)> frameOpened;
};

// Main, on thread 1: the start-up steps in their order, then the frame until it closes,
// then its clean-up. arguments are the command line (the program first). 0 when the frame
// ran and closed; 1 when start-up ended the program (the first master user not set, the
// login failed or was left, the data version check refused, a start-up file unusable).
int Main(runtime::Thread& thread, const std::vector<std::string>& arguments,
         const MainOptions& options = {});

} // namespace korvelan::app
