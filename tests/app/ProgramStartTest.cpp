// The program started on an empty data folder, as a user starts it: the first master
// user's password set, the login, the frame, and the files left behind. Once in this test
// program, with the windows driven offscreen; once as the real executable, whose screen is
// served over VNC on the loopback address and typed into through the same connection.
#include "access/Password.h"
#include "access/windows/FirstMasterUserWindow.h"
#include "access/windows/UserLoginWindow.h"
#include "app/Menu.h"
#include "app/windows/ProgramGirisi.h"
#include "dictionary/Field.h"
#include "platform/store/DiskFault.h"
#include "register/KorvelanTransfer.h"
#include "runtime/Journal.h"
#include "ui/UiTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

namespace korvelan::app {
namespace {

using dictionary::FileId;
namespace usr = dictionary::usr;

// The records of a record file in a data folder, read without disturbing its users.
std::vector<std::vector<char>> recordsOf(const std::filesystem::path& folder, FileId id) {
    const store::FileLayout& layout = dictionary::layout(id);
    store::RecordFile f(layout);
    std::vector<std::vector<char>> out;
    if (f.open((folder / std::string(layout.diskName)).string(), store::OpenMode::ReadOnly) != 0 ||
        f.set() != 0) {
        return out;
    }
    while (f.next() == 0) {
        out.emplace_back(f.buffer(), f.buffer() + f.length());
    }
    return out;
}

std::int64_t countOf(const std::filesystem::path& folder, FileId id) {
    const store::FileLayout& layout = dictionary::layout(id);
    store::RecordFile f(layout);
    if (f.open((folder / std::string(layout.diskName)).string(), store::OpenMode::ReadOnly) != 0) {
        return -1;
    }
    return f.records();
}

// What a first start leaves in the data folder: the version, the one master user with the
// password typed, the seeded catalogues and the company record.
void expectFirstStartFiles(const std::filesystem::path& folder, const std::string& password) {
    const auto versions = recordsOf(folder, FileId::PVersion);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(dictionary::getText(versions[0].data(), dictionary::pver::VERSION), "301007");
    const auto users = recordsOf(folder, FileId::KulUsers);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(dictionary::getText(users[0].data(), usr::ID), "KORVELAN");
    EXPECT_EQ(dictionary::getText(users[0].data(), usr::NAME), "KORVELAN");
    EXPECT_EQ(dictionary::getByte(users[0].data(), usr::MASTERUSER), 1);
    EXPECT_TRUE(access::isHashed(access::storedPassword(users[0].data())));
    EXPECT_TRUE(access::userPasswordMatches(users[0].data(), password));
    EXPECT_EQ(countOf(folder, FileId::KulMenuList), 34);
    EXPECT_EQ(countOf(folder, FileId::Yasal), 1);
    EXPECT_GT(countOf(folder, FileId::DataList), 0);
    EXPECT_EQ(countOf(folder, FileId::KulDUsers), 0);
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override { testing::application(); }

    // Every message box is recorded instead of shown; a fatal message stops the run.
    StartHooks hooks() {
        StartHooks h;
        h.settingsFile = dir.path() / "korvelan.INI";
        h.main.windowsFolder = dir.path();
        h.processReady = [this](runtime::Process& process) {
            process.setUi(ui);
            process.errors().setUi(ui);
            process.errors().setFatalHandler([](int id) { throw runtime::FatalStop{id}; });
        };
        return h;
    }

    std::vector<std::string> arguments() const { return {"korvelan", "pAtH=" + data.string()}; }

    testing::TempDir dir;
    std::filesystem::path data = dir.path() / "Veri";
    testing::ScriptedUi ui;
};

void typeInto(QWidget* window, const char* entry, const QString& text) {
    auto* e = window->findChild<QLineEdit*>(entry);
    ASSERT_NE(e, nullptr) << entry;
    testing::typeText(e, text);
}

TEST_F(ProgramStart, EmptyDataFolderGetsItsFirstMasterUserTheLoginAndTheFrame) {
    bool asked = false;
    testing::onNextWindow<access::FirstMasterUserWindow>([&](access::FirstMasterUserWindow* w) {
        asked = true;
        // The version file is there already, and the user file is empty.
        EXPECT_EQ(countOf(data, FileId::PVersion), 1);
        EXPECT_EQ(countOf(data, FileId::KulUsers), 0);
        typeInto(w, "newPassword", "gizli");
        typeInto(w, "repeat", "gizli");
        QTest::mouseClick(w->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    bool loggedIn = false;
    testing::onNextWindow<access::UserLoginWindow>([&](access::UserLoginWindow* w) {
        // Before the login window: the version stamped and the single master user.
        const auto users = recordsOf(data, FileId::KulUsers);
        EXPECT_EQ(users.size(), 1u);
        EXPECT_EQ(recordsOf(data, FileId::PVersion).size(), 1u);
        EXPECT_EQ(w->findChild<QLineEdit*>("userId")->text(), "KORVELAN");
        typeInto(w, "password", "gizli");
        QTest::mouseClick(w->findChild<QPushButton*>("ok"), Qt::LeftButton);
        loggedIn = true;
    });
    std::string caption;
    bool userItemsShown = false;
    StartHooks h = hooks();
    h.main.frameOpened = [&](MainFrame& frame) {
        caption = frame.windowTitle().toStdString();
        userItemsShown = frame.action(-3900)->isVisible() && frame.action(-3910)->isVisible();
        EXPECT_EQ(frame.zone(3)->text(), "KORVELAN");
        frame.action(ExitItem)->trigger();
    };

    EXPECT_EQ(ProgramGirisi(arguments(), h), 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(caption, "Korvelan - " + data.string());
    EXPECT_TRUE(userItemsShown); // the first user is a master user
    expectFirstStartFiles(data, "gizli");
    ini::Settings settings(dir.path() / "korvelan.INI");
    EXPECT_EQ(settings.get("Main", "Width"), "1024");
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ProgramStart, LeavingTheFirstMasterUserWindowEndsTheProgramWithNothingWritten) {
    testing::onNextWindow<access::FirstMasterUserWindow>([](access::FirstMasterUserWindow* w) {
        QTest::mouseClick(w->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    });
    bool frameOpened = false;
    StartHooks h = hooks();
    h.main.frameOpened = [&](MainFrame& frame) {
        frameOpened = true;
        frame.close();
    };
    EXPECT_EQ(ProgramGirisi(arguments(), h), 0); // the user's choice, not a failure
    EXPECT_FALSE(frameOpened);
    EXPECT_EQ(countOf(data, FileId::KulUsers), 0);
    EXPECT_EQ(countOf(data, FileId::KulMenuList), -1); // no seeding before the login
    EXPECT_TRUE(ui.shown.empty());
}

// Sets the first master user's password and answers the login as `login` says.
void passFirstMasterUser() {
    testing::onNextWindow<access::FirstMasterUserWindow>([](access::FirstMasterUserWindow* w) {
        typeInto(w, "newPassword", "gizli");
        typeInto(w, "repeat", "gizli");
        QTest::mouseClick(w->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
}

void logIn() {
    testing::onNextWindow<access::UserLoginWindow>([](access::UserLoginWindow* w) {
        typeInto(w, "password", "gizli");
        QTest::mouseClick(w->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
}

// A version file holding `version`, made before the program first starts on the folder.
void writeVersion(const std::filesystem::path& folder, const std::string& version) {
    std::filesystem::create_directories(folder);
    const store::FileLayout& layout = dictionary::layout(FileId::PVersion);
    store::RecordFile f(layout);
    ASSERT_EQ(f.create((folder / std::string(layout.diskName)).string()), 0);
    ASSERT_EQ(f.open((folder / std::string(layout.diskName)).string(), store::OpenMode::Exclusive),
              0);
    f.clear();
    dictionary::setText(f.buffer(), dictionary::pver::VERSION, version);
    ASSERT_EQ(f.add(), 0);
}

TEST_F(ProgramStart, LeavingTheLoginEndsTheProgramWithZero) {
    passFirstMasterUser();
    testing::onNextWindow<access::UserLoginWindow>([](access::UserLoginWindow* w) {
        QTest::mouseClick(w->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    });
    bool frameOpened = false;
    StartHooks h = hooks();
    h.main.frameOpened = [&](MainFrame& frame) {
        frameOpened = true;
        frame.close();
    };
    EXPECT_EQ(ProgramGirisi(arguments(), h), 0);
    EXPECT_FALSE(frameOpened);
}

// A code transfer whose process ended between the commits of its files is finished by the
// next start, before anything reads the files: the asset and its accrual record both carry
// the new code.
TEST_F(ProgramStart, TheNextStartFinishesAChangeOverSeveralFilesCutShort) {
    passFirstMasterUser();
    logIn();
    StartHooks h = hooks();
    h.main.frameOpened = [](MainFrame& frame) { frame.action(ExitItem)->trigger(); };
    ASSERT_EQ(ProgramGirisi(arguments(), h), 0);

    const pid_t child = fork();
    if (child == 0) {
        runtime::SilentUi silent;
        runtime::Process process(silent,
                                 std::make_unique<ini::Settings>(dir.path() / "korvelan.INI"));
        process.setDataFolder(data.string());
        runtime::Thread thread(process);
        for (const auto& [id, field] :
             {std::pair{FileId::Korvelan, &dictionary::kvl::KORVELANKODU},
              std::pair{FileId::Tahakkuk, &dictionary::tah::KORVELANKODU}}) {
            if (!thread.relation(id).open()) {
                _exit(1);
            }
            thread.file(id).clear();
            dictionary::setText(thread.file(id).buffer(), *field, "A1");
            if (thread.file(id).add() != 0) {
                _exit(1);
            }
            thread.relation(id).close();
        }
        // After the journal's entry and the accrual file's commit, before the asset's.
        store::faults::exitAfterCommit(2);
        registry::KorvelanTransfer(thread, "A1", "Z9");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), store::faults::KilledStatus);
    const auto codeIn = [&](FileId id, const store::FieldDef& field) {
        const auto records = recordsOf(data, id);
        return records.size() == 1 ? dictionary::getText(records[0].data(), field) : "?";
    };
    ASSERT_EQ(codeIn(FileId::Tahakkuk, dictionary::tah::KORVELANKODU), "Z9");
    ASSERT_EQ(codeIn(FileId::Korvelan, dictionary::kvl::KORVELANKODU), "A1"); // torn

    std::string assetAtLogin;
    testing::onNextWindow<access::UserLoginWindow>([&](access::UserLoginWindow* w) {
        assetAtLogin = codeIn(FileId::Korvelan, dictionary::kvl::KORVELANKODU);
        typeInto(w, "password", "gizli");
        QTest::mouseClick(w->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    ASSERT_EQ(ProgramGirisi(arguments(), h), 0);
    EXPECT_EQ(assetAtLogin, "Z9");
    EXPECT_EQ(codeIn(FileId::Korvelan, dictionary::kvl::KORVELANKODU), "Z9");
    EXPECT_EQ(codeIn(FileId::Tahakkuk, dictionary::tah::KORVELANKODU), "Z9");
    EXPECT_TRUE(ui.shown.empty());
}

// A long run whose process ended while it ran is named by the next start, after the login,
// by its menu item, once.
TEST_F(ProgramStart, TheNextStartNamesARunLeftUnfinishedByItsMenuItemOnce) {
    passFirstMasterUser();
    logIn();
    StartHooks h = hooks();
    h.main.frameOpened = [](MainFrame& frame) { frame.action(ExitItem)->trigger(); };
    ASSERT_EQ(ProgramGirisi(arguments(), h), 0);
    ASSERT_TRUE(ui.shown.empty());

    const pid_t child = fork();
    if (child == 0) {
        runtime::SilentUi silent;
        runtime::Process process(silent,
                                 std::make_unique<ini::Settings>(dir.path() / "korvelan.INI"));
        process.setDataFolder(data.string());
        process.GloKullaniciId = "KORVELAN";
        const runtime::RunMark mark(process, "TopluSilKorvelanFiltreEkrani", "Yıl: 2006");
        _exit(mark.marked() ? 7 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 7);

    for (const std::size_t expected : {1u, 0u}) {
        ui.shown.clear();
        logIn();
        ASSERT_EQ(ProgramGirisi(arguments(), h), 0);
        ASSERT_EQ(ui.shown.size(), expected);
        if (expected == 1) {
            EXPECT_EQ(ui.shown[0].text.rfind("\"Toplu Korvelan Silinmesi\" işlemi yarım kaldı.\n"
                                             "Değerleri: Yıl: 2006\nBaşlatan: KORVELAN (",
                                             0),
                      0u)
                << ui.shown[0].text;
        }
    }
}

// Declining the conversion is the user's way out; data the program cannot take is a
// failure to start.
TEST_F(ProgramStart, TheConversionQuestionDeclinedEndsWithZeroNewerDataWithOne) {
    struct Case {
        const char* stored;
        int exitStatus;
        std::size_t messages; // the question, or the refusal
    };
    for (const Case c : {Case{"301002", 0, 1}, Case{"301008", 1, 1}}) {
        SCOPED_TRACE(c.stored);
        data = dir.path() / (std::string("Veri") + c.stored);
        writeVersion(data, c.stored);
        passFirstMasterUser();
        logIn();
        ui.shown.clear();
        ui.answer({0}); // anything but "&Convert Yap" declines
        bool frameOpened = false;
        StartHooks h = hooks();
        h.main.frameOpened = [&](MainFrame& frame) {
            frameOpened = true;
            frame.close();
        };
        EXPECT_EQ(ProgramGirisi(arguments(), h), c.exitStatus);
        EXPECT_FALSE(frameOpened);
        EXPECT_EQ(ui.shown.size(), c.messages);
        const auto versions = recordsOf(data, FileId::PVersion);
        ASSERT_EQ(versions.size(), 1u);
        EXPECT_EQ(dictionary::getText(versions[0].data(), dictionary::pver::VERSION), c.stored);
    }
}

// --- the real executable ------------------------------------------------------------------

// How long any one wait for the real program may last. A safety bound, not a measure of
// speed: a build many times slower than usual (one with sanitizers) still passes, and a
// program that never shows what is waited for fails the test with a message instead of
// holding the run until the test driver's time-out.
constexpr std::chrono::seconds WaitBound{300};

// A VNC viewer of the smallest kind: the protocol's version 3.3 without authentication,
// raw pixels, key events.
class VncViewer {
public:
    ~VncViewer() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    bool connectTo(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        // A server that stops answering fails the read instead of holding the test.
        const timeval bound{static_cast<time_t>(WaitBound.count()), 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        char version[12];
        if (!receive(version, 12) || std::memcmp(version, "RFB 003.", 8) != 0) {
            return false;
        }
        send("RFB 003.003\n", 12);
        unsigned char security[4];
        if (!receive(security, 4) || security[3] != 1) { // 1: no authentication
            return false;
        }
        send("\x01", 1); // share the desktop
        unsigned char init[24];
        if (!receive(init, 24)) {
            return false;
        }
        width_ = init[0] << 8 | init[1];
        height_ = init[2] << 8 | init[3];
        std::vector<char> name(static_cast<std::size_t>(word(init + 20)));
        if (!receive(name.data(), name.size())) {
            return false;
        }
        // 32 bits a pixel, little-endian true colour (blue, green, red, unused), raw only.
        const unsigned char format[20] = {0, 0,   0, 0,   32, 24, 0, 1, 0, 255,
                                          0, 255, 0, 255, 16, 8,  0, 0, 0, 0};
        send(format, sizeof format);
        const unsigned char encodings[8] = {2, 0, 0, 1, 0, 0, 0, 0};
        send(encodings, sizeof encodings);
        pixels_.assign(static_cast<std::size_t>(width_ * height_), 0);
        return true;
    }

    // The whole screen as it is now, one 0x00RRGGBB value a pixel.
    bool refresh() {
        const unsigned char request[10] = {3,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           static_cast<unsigned char>(width_ >> 8),
                                           static_cast<unsigned char>(width_),
                                           static_cast<unsigned char>(height_ >> 8),
                                           static_cast<unsigned char>(height_)};
        send(request, sizeof request);
        for (;;) {
            unsigned char type = 0;
            if (!receive(&type, 1)) {
                return false;
            }
            if (type == 0) {
                return readUpdate();
            }
            if (type == 2) { // bell
                continue;
            }
            unsigned char rest[7];
            if (type == 3 && receive(rest, 7)) { // cut text
                std::vector<char> skipped(static_cast<std::size_t>(word(rest + 3)));
                if (receive(skipped.data(), skipped.size())) {
                    continue;
                }
            }
            return false;
        }
    }

    // The height of the smallest box that holds every row of more than one colour: 0 for an
    // empty screen, about a window's height for a screen with one window narrower than the
    // screen (the frame, as wide as the screen, loses the blank rows at its top). A row of
    // one colour is no part of a window's outline, and the screen where no window was ever
    // drawn holds whatever its memory held: zeros, or a pattern in a sanitizer's build, whose
    // allocator fills fresh memory with one, so no pixel can stand for the background.
    int drawnHeight() const {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < height_; ++y) {
            const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
            if (std::adjacent_find(row, row + width_, std::not_equal_to<>()) != row + width_) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return top < 0 ? 0 : bottom - top + 1;
    }

    void key(std::uint32_t keysym, bool down) {
        const unsigned char event[8] = {4,
                                        static_cast<unsigned char>(down ? 1 : 0),
                                        0,
                                        0,
                                        static_cast<unsigned char>(keysym >> 24),
                                        static_cast<unsigned char>(keysym >> 16),
                                        static_cast<unsigned char>(keysym >> 8),
                                        static_cast<unsigned char>(keysym)};
        send(event, sizeof event);
    }
    // Types text (ASCII; '\t' is Tab and '\r' Enter).
    void type(std::string_view text) {
        for (const char c : text) {
            const std::uint32_t keysym = c == '\t'   ? 0xff09
                                         : c == '\r' ? 0xff0d
                                                     : static_cast<unsigned char>(c);
            key(keysym, true);
            key(keysym, false);
        }
    }
    void altKey(char c) {
        key(0xffe9, true); // Alt_L
        type(std::string(1, c));
        key(0xffe9, false);
    }

private:
    static std::uint32_t word(const unsigned char* p) {
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
               p[3];
    }

    bool readUpdate() {
        unsigned char head[3];
        if (!receive(head, 3)) {
            return false;
        }
        const int rects = head[1] << 8 | head[2];
        for (int r = 0; r < rects; ++r) {
            unsigned char rect[12];
            if (!receive(rect, 12) || word(rect + 8) != 0) {
                return false; // only raw pixels were asked for
            }
            const int x = rect[0] << 8 | rect[1];
            const int y = rect[2] << 8 | rect[3];
            const int w = rect[4] << 8 | rect[5];
            const int h = rect[6] << 8 | rect[7];
            std::vector<unsigned char> bytes(static_cast<std::size_t>(w * h * 4));
            if (!receive(bytes.data(), bytes.size())) {
                return false;
            }
            for (int row = 0; row < h; ++row) {
                for (int col = 0; col < w; ++col) {
                    const unsigned char* p = &bytes[static_cast<std::size_t>((row * w + col) * 4)];
                    pixels_[static_cast<std::size_t>((y + row) * width_ + x + col)] =
                        std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
                }
            }
        }
        return true;
    }

    bool receive(void* into, std::size_t size) {
        auto* p = static_cast<char*>(into);
        while (size > 0) {
            const ssize_t n = ::recv(fd_, p, size, 0);
            if (n <= 0) {
                return false;
            }
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    void send(const void* bytes, std::size_t size) { ::send(fd_, bytes, size, MSG_NOSIGNAL); }

    int fd_ = -1;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// The TCP port a process listens on, as the system reports it: the sockets among its open
// files, looked up in the kernel's tables of listening sockets; 0 while it has none.
int listeningPort(qint64 pid) {
    const std::filesystem::path proc = "/proc/" + std::to_string(pid);
    std::set<std::string> inodes;
    std::error_code failed;
    for (const auto& fd : std::filesystem::directory_iterator(proc / "fd", failed)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), failed).string();
        if (target.rfind("socket:[", 0) == 0)
            inodes.insert(target.substr(8, target.size() - 9));
    }
    for (const char* table : {"net/tcp", "net/tcp6"}) {
        std::ifstream in(proc / table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line)) {
            // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid
            // timeout inode
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                timeout >> inode;
            const auto colon = local.rfind(':');
            if (state == "0A" && inodes.contains(inode) && colon != std::string::npos)
                return std::stoi(local.substr(colon + 1), nullptr, 16);
        }
    }
    return 0;
}

// Waits, polling, until the condition holds; false when the program ended first or the
// wait reached its bound (which the test is told of).
bool waitFor(QProcess& program, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + WaitBound;
    while (!condition()) {
        if (program.state() == QProcess::NotRunning) {
            return condition();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "the program did not get there within " << WaitBound.count() << " s";
            return false;
        }
        program.waitForFinished(50);
    }
    return true;
}

// The screen once it has stopped changing and shows a window of another height than the
// one given.
int settledWindowHeight(QProcess& program, VncViewer& viewer, int unlike) {
    int last = -1;
    int height = 0;
    waitFor(program, [&] {
        if (!viewer.refresh()) {
            return false;
        }
        height = viewer.drawnHeight();
        const bool settled = height == last;
        last = height;
        return settled && height > 0 && height != unlike;
    });
    return height;
}

TEST(RealProgram, StartsOnAnEmptyDataFolderSetsThePasswordLogsInAndCloses) {
    const std::filesystem::path executable =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "src" /
        "korvelan";
    ASSERT_TRUE(std::filesystem::exists(executable))
        << executable << " is not built (the CMake target korvelan)";
    testing::TempDir dir;
    const std::filesystem::path data = dir.path() / "Veri";

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Port 0: the program's screen listens on a port the system chooses, which the test then
    // reads from the system; no port is chosen first and left free for another to take.
    environment.insert("QT_QPA_PLATFORM", "vnc:size=1024x768:port=0");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QString::fromStdString(executable.string()),
                  {QString::fromStdString("Path=" + data.string())});
    ASSERT_TRUE(program.waitForStarted());

    int port = 0;
    ASSERT_TRUE(waitFor(program, [&] { return (port = listeningPort(program.processId())) != 0; }));
    VncViewer viewer;
    ASSERT_TRUE(waitFor(program, [&] { return viewer.connectTo(port); }));

    // The first master user's window, once the version file and the empty user file exist.
    const int firstWindow = settledWindowHeight(program, viewer, 0);
    ASSERT_GT(firstWindow, 0);
    EXPECT_EQ(countOf(data, FileId::PVersion), 1);
    EXPECT_EQ(countOf(data, FileId::KulUsers), 0);
    viewer.type("gizli\tgizli\r");

    // The login window, taller than the first one, with the master user written before it.
    ASSERT_TRUE(waitFor(program, [&] { return countOf(data, FileId::KulUsers) == 1; }));
    ASSERT_GT(settledWindowHeight(program, viewer, firstWindow), 0);
    viewer.type("gizli\r");

    // The frame: the seeding done, then "Çı&kış" by its mnemonic.
    ASSERT_TRUE(waitFor(program, [&] { return countOf(data, FileId::KulMenuList) == 34; }));
    ASSERT_GT(settledWindowHeight(program, viewer, 0), firstWindow);
    viewer.altKey('k');
    ASSERT_TRUE(program.waitForFinished(
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(WaitBound).count())))
        << "the program did not end within " << WaitBound.count() << " s";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    expectFirstStartFiles(data, "gizli");
    ini::Settings settings(dir.path() / "korvelan.INI");
    EXPECT_EQ(settings.get("Main", "Width"), "1024");
    EXPECT_EQ(settings.get("Main", "Height"), "720");
}

} // namespace
} // namespace korvelan::app
