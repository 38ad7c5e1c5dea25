// The test's own CUPS scheduler: configuration written into a temporary folder, cupsd
// spawned in the foreground, stopped by its pid. Job files are kept (PreserveJobFiles),
// so the spooled document of every job can be read back after the job has run.

#include "PrivateCupsd.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// The constructor builds a folder tree, writes two configuration files into it, spawns cupsd and
// polls its socket until a connection succeeds. Both cupsd and the command-line tools are started
// by spawn(), which sends their output to a file so that it can be quoted in an error message. Two
// members carry the state: pid_ is above 0 while there is a child to stop, and any text in error_
// makes running() false. Spooled documents and logs are read straight from the folder, without
// asking the scheduler.
extern char** environ;

namespace korvelan::testing {

namespace {

constexpr const char* Cupsd = "/usr/sbin/cupsd";
// How long a starting scheduler may take to answer on its socket before the start fails.
constexpr std::chrono::seconds StartUpLimit{30};

// Replaces whatever the file held. The stream is flushed and closed when the function returns, so
// a child spawned afterwards finds the full content.
void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Connects and hangs up at once. False covers both a socket file that is not there yet and one on
// which nobody listens.
bool answers(const std::string& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr is zeroed and the last byte is left out of the copy, so the path stays terminated. The
    // constructor has already refused paths that would be cut here.
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Spawns argv with extra variables added to the environment, stdout and stderr going to
// outputFile; returns the pid, or -1 with errno set. The child is ended when the thread that
// spawned it ends, so a test program that crashes or is killed leaves no scheduler behind.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::string& outputFile) {
    // Everything that allocates is done before the fork: in the child of a program with several
    // threads, an allocation could wait forever for a lock that another thread held.
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // The extra variables come first, so a lookup that takes the first match, as getenv does,
    // finds the given CUPS_SERVER even when the environment already has one.
    std::vector<std::string> envStrings(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) {
        envStrings.emplace_back(*e);
    }
    // The pointers are taken only once envStrings is complete, since a vector that grows moves its
    // strings and would leave earlier pointers dangling.
    std::vector<char*> env;
    for (auto& e : envStrings) {
        env.push_back(e.data());
    }
    env.push_back(nullptr);

    // Noted before the fork so that the child can compare: if the parent ended before prctl took
    // effect, no signal would come any more, getppid() differs and the child exits by itself.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid; // the child's pid, or -1 with errno
    }
    // The child: only calls that are safe between fork and exec.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) {
        ::_exit(127);
    }
    // O_CLOEXEC closes this descriptor at the exec, while the copies that dup2 makes on 1 and 2 do
    // not inherit the flag and stay open for the new program.
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) {
        ::_exit(127);
    }
    ::execve(args[0], args.data(), env.data());
    ::_exit(127);
}

} // namespace

// Every early return sets error_ first, so running() is false afterwards and the caller can still
// ask for error().
PrivateCupsd::PrivateCupsd() {
    const std::filesystem::path d = dir_.path();
    socket_ = (d / "cups.sock").string();
    // The terminating zero needs a byte too: on Linux sun_path has 108, so a path of 107
    // characters passes and one of 108 is refused.
    if (socket_.size() >= sizeof(sockaddr_un::sun_path)) {
        error_ = "the scheduler's socket " + socket_ + " is longer than a unix socket's " +
                 std::to_string(sizeof(sockaddr_un::sun_path) - 1) +
                 " bytes: run the tests with a shorter TMPDIR";
        return;
    }
    if (::access(Cupsd, X_OK) != 0) {
        error_ = std::string(Cupsd) + " is missing: install the packages cups, cups-client, "
                                      "cups-bsd and libcups2-dev (scripts/install-deps)";
        return;
    }
    for (const char* sub : {"root", "spool/tmp", "log", "cache", "state"}) {
        std::filesystem::create_directories(d / sub);
    }
    const std::string p = d.string();
    // Folders for state, spool, cache and logs all point into the temporary folder, while programs
    // and data are the installed ones. FileDevice Yes is what lets addRawQueue() use a file:
    // device.
    writeFile(d / "cups-files.conf", "ServerRoot " + p +
                                         "/root\n"
                                         "RequestRoot " +
                                         p +
                                         "/spool\n"
                                         "TempDir " +
                                         p +
                                         "/spool/tmp\n"
                                         "CacheDir " +
                                         p +
                                         "/cache\n"
                                         "StateDir " +
                                         p +
                                         "/state\n"
                                         "AccessLog " +
                                         p +
                                         "/log/access_log\n"
                                         "ErrorLog " +
                                         p +
                                         "/log/error_log\n"
                                         "PageLog " +
                                         p +
                                         "/log/page_log\n"
                                         "ServerBin /usr/lib/cups\n"
                                         "DataDir /usr/share/cups\n"
                                         "DocumentRoot /usr/share/cups/doc-root\n"
                                         "FileDevice Yes\n"
                                         "SystemGroup root\n");
    // Only the socket listens, so schedulers of tests running side by side never meet.
    writeFile(d / "cupsd.conf", "Listen " + socket_ +
                                    "\n"
                                    "LogLevel info\n"
                                    "PreserveJobFiles Yes\n"
                                    "PreserveJobHistory Yes\n"
                                    "Browsing No\n"
                                    "WebInterface No\n"
                                    "DefaultAuthType None\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                    "  </Limit>\n</Policy>\n");
    // With -f cupsd stays in the foreground, so the pid returned here is the scheduler's own, and
    // waitpid and kill reach the right process.
    pid_ = spawn({Cupsd, "-f", "-c", p + "/cupsd.conf", "-s", p + "/cups-files.conf"}, {},
                 p + "/log/cupsd.out");
    if (pid_ < 0) {
        error_ = std::string("cannot start ") + Cupsd + ": " + std::strerror(errno);
        return;
    }
    // A scheduler that neither answers nor ends is given up on, not waited for forever.
    const auto giveUp = std::chrono::steady_clock::now() + StartUpLimit;
    while (!answers(socket_)) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs. Once it returns the pid the child
        // is reaped, and pid_ must be reset or stop() would signal a number the system may have
        // given to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "cupsd ended at start-up:\n" + readFile(d / "log/cupsd.out") + log();
            return;
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            // Stopped before the logs are read, so that what cupsd writes while ending is in the
            // message too.
            stop();
            error_ = "cupsd did not answer on " + socket_ + " within " +
                     std::to_string(StartUpLimit.count()) + " s; given up:\n" +
                     readFile(d / "log/cupsd.out") + log();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Runs before the members are destroyed, so cupsd has been stopped by the time dir_ goes.
PrivateCupsd::~PrivateCupsd() {
    stop();
}

// May be called repeatedly or after a failed start, as pid_ is then -1 and nothing happens. The
// wait reaps the child, so no zombie is left; error_ is untouched, but running() turns false.
void PrivateCupsd::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

void PrivateCupsd::serveThisProcess() const {
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(socket_.c_str());
}

// The old output is removed first because spawn() appends. All calls share one output file, so
// they must not overlap. The result is -1 when the fork failed or a signal ended the tool, and 127
// when the tool could not be executed.
int PrivateCupsd::run(const std::vector<std::string>& argv, std::string* output) const {
    const std::string out = (dir_.path() / "tool.out").string();
    std::filesystem::remove(out);
    const pid_t pid = spawn(argv, {"CUPS_SERVER=" + socket_}, out);
    if (pid < 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (output != nullptr) {
        *output = readFile(out);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A refusal fills error_, which also makes running() false although the scheduler goes on, so a
// SetUp() that asserts on running() fails from then on.
bool PrivateCupsd::addRawQueue(const std::string& name, const std::string& description) {
    std::string output;
    // After -p, -E enables the queue and lets it accept jobs; placed before it, lpadmin would take
    // it as a request for encryption.
    if (run({"/usr/sbin/lpadmin", "-p", name, "-D", description, "-v", "file:///dev/null", "-E"},
            &output) != 0) {
        error_ = "lpadmin refused the queue \"" + name + "\": " + output;
        return false;
    }
    return true;
}

// A null name asks for the jobs of all queues. A failed query gives -1, which skips the loop and
// yields 0, just as when there are no jobs.
int PrivateCupsd::newestJob(const std::string& queue) const {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.empty() ? nullptr : queue.c_str(), 0,
                               CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < n; ++i) {
        newest = std::max(newest, jobs[i].id);
    }
    cupsFreeJobs(n, jobs);
    return newest;
}

// The first document of job 7 is the file d00007-001; numbers above five digits simply make the
// name longer, and 32 bytes hold any int. A missing file gives an empty string.
std::string PrivateCupsd::spooledDocument(int jobId) const {
    char name[32];
    std::snprintf(name, sizeof name, "d%05d-001", jobId);
    return readFile(dir_.path() / "spool" / name);
}

std::string PrivateCupsd::log() const {
    return readFile(dir_.path() / "log/error_log");
}

} // namespace korvelan::testing
