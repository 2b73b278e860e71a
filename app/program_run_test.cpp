// The desktop program run as a newcomer runs it, without a desktop session (offscreen): the
// picture DASHVANE_SHOT asks for, taken once the recap board is shown or at its bound when the
// start-up shows none, and the private runtime folder the program gives the toolkit when
// XDG_RUNTIME_DIR is unset, so that nothing is said about it on stderr. And its end when the
// system ends it: SIGTERM, SIGHUP and SIGINT, and (under a private Xvfb, where one is installed)
// its display gone, each write the log's "Program End" once, as a closed window does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/test_support.h"
#include "sampledata/demo_set.h"

#ifndef DASHVANE_PROGRAM
#error "DASHVANE_PROGRAM names the dashvane binary"
#endif

namespace dv {
namespace {

struct ProgramRun {
    int status = -1;
    std::string err;
};

class ProgramRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sample::BuildDemoSet(sample::Scale::kTiny).Write(root_ / "share", root_ / "tmp");
    }

    // The program with the launch token, XDG_RUNTIME_DIR unset, pointed at the set; DASHVANE_SHOT
    // names shot.png and DASHVANE_SHOT_WAIT is wait.
    ProgramRun Run(const std::string& wait) {
        const std::string command =
            "env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen DASHVANE_SHARES='" + root_ / "share" +
            "' TMPDIR='" + root_ / "tmp" + "' TEMP='" + root_ / "tmp" + "' XDG_CONFIG_HOME='" +
            root_ / "config" + "' DASHVANE_SHOT='" + shot() + "' DASHVANE_SHOT_WAIT=" + wait +
            " '" DASHVANE_PROGRAM "' 4K907M13P >/dev/null 2>'" + root_ / "stderr.txt" + "'";
        const int raw = std::system(command.c_str());
        ProgramRun run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.err = testing::ReadFileBytes(root_ / "stderr.txt");
        return run;
    }
    std::string shot() const { return root_ / "shot.png"; }
    std::string Log() const { return testing::ReadFileBytes(root_ / "tmp/dvoperation.log"); }

    // The toolkit says nothing of the runtime folder, and the one the program made in the
    // temporary directory is a folder of this user's that no one else may enter.
    void ExpectPrivateRuntimeFolder(const ProgramRun& run) {
        EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
        const std::string folder = root_ / ("tmp/dashvane-runtime-" + std::to_string(::geteuid()));
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }

    testing::TempFolder root_;
};

bool IsPng(const std::string& path) {
    return testing::ReadFileBytes(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

TEST_F(ProgramRunTest, TheShotIsTakenOnceTheRecapBoardIsShownAndTheProgramEnds) {
    // A bound far beyond the test's time limit: the program ends by itself only because the
    // recap board was shown.
    const ProgramRun run = Run("86400");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsPng(shot()));
    EXPECT_EQ(run.err.find("not shown"), std::string::npos) << run.err;
    // It ended as a user's exit ends it.
    const std::string log = Log();
    EXPECT_NE(log.find("Program Start from"), std::string::npos) << log;
    EXPECT_NE(log.find("Program End"), std::string::npos) << log;
    EXPECT_EQ(log.find("load error"), std::string::npos) << log;
    ExpectPrivateRuntimeFolder(run);

    // The next start finds the same folder and uses it again.
    ASSERT_EQ(::unlink(shot().c_str()), 0);
    const ProgramRun again = Run("86400");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(IsPng(shot()));
    ExpectPrivateRuntimeFolder(again);
}

TEST_F(ProgramRunTest, AStartUpThatShowsNoRecapBoardIsPicturedAtTheBoundAndFails) {
    // Without the catalog file the start-up stops on its message box, which waits for a click:
    // the bound (here at once) takes the picture of it and ends the program there.
    ASSERT_EQ(::unlink((root_ / "tmp/tMRCatalog.ini").c_str()), 0);
    const ProgramRun run = Run("0");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(IsPng(shot()));
    EXPECT_NE(run.err.find("dashvane: the recap board was not shown within 0 seconds"),
              std::string::npos)
        << run.err;
    EXPECT_NE(Log().find("Program End"), std::string::npos) << Log();
    ExpectPrivateRuntimeFolder(run);
}

// ---- the end the system asks for ----

// Asks every 10 ms until done is true; false when the bound passes first, far beyond what the
// wait needs.
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 6000; ++i) {
        if (done()) return true;
        ::usleep(10000);
    }
    return done();
}

// A process started in the background, with standard input and output on /dev/null and
// standard error into a file; killed and reaped when it is still running at the end.
class Child {
  public:
    // argv with the environment env; keep_fd (when not -1) stays open in the child.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          const std::string& err_path, int keep_fd = -1) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<char*> vars;
        for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
        vars.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ != 0) return;
        const int null = ::open("/dev/null", O_RDWR);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (null < 0 || err < 0) ::_exit(127);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keep_fd) ::close(fd);
        ::execve(args[0], args.data(), vars.data());
        ::_exit(127);
    }
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool Signal(int number) const { return pid_ > 0 && ::kill(pid_, number) == 0; }
    // The wait status once the process has ended; -1 when it was still running at the bound
    // (it is killed at the end).
    int End() {
        int status = 0;
        if (!WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) return -1;
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
};

// This process's environment with each variable named in changes set by its last entry there
// ("NAME=value"), or removed by a bare "NAME".
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    const auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        std::erase_if(env, [&](const std::string& e) { return name_of(e) == name_of(change); });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}

// Whether the process catches SIGTERM, SIGHUP and SIGINT: its handlers are in place.
bool CatchesEndSignals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
        for (const int number : {SIGTERM, SIGHUP, SIGINT})
            if ((caught & (1ULL << (number - 1))) == 0) return false;
        return true;
    }
    return false;
}

// Whether the process's main thread sleeps in poll() with a time-out, or in ppoll(): an event
// loop waits for events there (the program's own once the start-up is over, or a message
// box's); the splash's paints during a load only look and go on (a time-out of 0). True when
// /proc does not tell (the wait is then left to chance, never failed).
bool WaitsInAnEventLoop(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string number, first_argument, second_argument, timeout;
    if (!(in >> number)) return true;
    if (number == "running") return false;
    in >> first_argument >> second_argument >> timeout;
    const long call = std::strtol(number.c_str(), nullptr, 10);
#ifdef SYS_poll
    if (call == SYS_poll) return timeout != "0x0";
#endif
    return call == SYS_ppoll;
}

// The log says "Program End" once, on its last line.
void ExpectOneProgramEndLast(const std::string& log) {
    size_t ends = 0;
    for (size_t at = log.find("Program End"); at != std::string::npos;
         at = log.find("Program End", at + 1))
        ++ends;
    EXPECT_EQ(ends, 1u) << log;
    const std::string_view last = "  Program End \r\n";
    EXPECT_TRUE(log.size() >= last.size() &&
                log.compare(log.size() - last.size(), last.size(), last) == 0)
        << log;
}

class ProgramEndTest : public ProgramRunTest {
  protected:
    // The program with the launch token in the background, pointed at the set as Run points
    // it, on the platform changes name (offscreen unless they say otherwise).
    std::unique_ptr<Child> Start(std::vector<std::string> changes = {}) {
        changes.insert(changes.begin(),
                       {"XDG_RUNTIME_DIR", "DASHVANE_SHOT", "QT_QPA_PLATFORM=offscreen",
                        "DASHVANE_SHARES=" + root_ / "share", "TMPDIR=" + root_ / "tmp",
                        "TEMP=" + root_ / "tmp", "XDG_CONFIG_HOME=" + root_ / "config"});
        return std::make_unique<Child>(std::vector<std::string>{DASHVANE_PROGRAM, "4K907M13P"},
                                       EnvironmentWith(changes), root_ / "stderr.txt");
    }
    // Whether the program came to catch the signals and to wait in an event loop, and, when
    // started is set, its load wrote the log's start line.
    bool Ready(const Child& program, bool started) {
        return WaitUntil([&] {
            return CatchesEndSignals(program.pid()) &&
                   (!started || Log().find("Program Start from") != std::string::npos) &&
                   WaitsInAnEventLoop(program.pid());
        });
    }
    std::string Err() const { return testing::ReadFileBytes(root_ / "stderr.txt"); }

    // The program ended by itself, with status 0 as when its window is closed.
    void ExpectEndedWithStatus0(int status) {
        ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status << "\n" << Err();
        EXPECT_EQ(WEXITSTATUS(status), 0) << Err();
    }
};

// The start-up is over and the window waits for the user when the signal comes.
TEST_F(ProgramEndTest, EachSignalEndsTheProgramAsAClosedWindowEndsIt) {
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        std::filesystem::remove(root_ / "tmp/dvoperation.log");
        const std::unique_ptr<Child> program = Start();
        ASSERT_TRUE(Ready(*program, true)) << Err();
        ASSERT_TRUE(program->Signal(number));
        ExpectEndedWithStatus0(program->End());
        ExpectOneProgramEndLast(Log());
    }
}

TEST_F(ProgramEndTest, ASignalEndsAStartUpThatWaitsOnItsMessageBox) {
    // Without the catalog file the start-up stops on its message box, which waits for a click
    // nobody gives: the signal is read in that box's loop. The rest of the start-up runs (its
    // further boxes return at once), writes its lines, and the program ends without entering
    // its own event loop.
    ASSERT_EQ(::unlink((root_ / "tmp/tMRCatalog.ini").c_str()), 0);
    const std::unique_ptr<Child> program = Start();
    ASSERT_TRUE(Ready(*program, false)) << Err();
    ASSERT_TRUE(program->Signal(SIGTERM));
    ExpectEndedWithStatus0(program->End());
    const std::string log = Log();
    EXPECT_NE(log.find("You are missing file"), std::string::npos) << log;
    ExpectOneProgramEndLast(log);
}

// The X server the window is on ends under it: the toolkit ends the process itself, and the log
// still gets its one "Program End". Needs Xvfb, which the test does not install: without it the
// test is skipped.
TEST_F(ProgramEndTest, TheDisplayGoneEndsTheProgramWithProgramEnd) {
    std::string xvfb;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "";
    while (xvfb.empty() && !dirs.empty()) {
        const size_t colon = std::min(dirs.find(':'), dirs.size());
        const std::string candidate = std::string(dirs.substr(0, colon)) + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) xvfb = candidate;
        dirs.remove_prefix(std::min(colon + 1, dirs.size()));
    }
    if (xvfb.empty()) GTEST_SKIP() << "no Xvfb on the PATH";

    // A private server on a display number it picks itself and writes into the pipe once it
    // takes clients.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    Child server({xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp"},
                 EnvironmentWith({}), root_ / "xvfb.txt", ready[1]);
    ::close(ready[1]);
    std::string display;
    pollfd answer{ready[0], POLLIN, 0};
    while (display.find('\n') == std::string::npos && ::poll(&answer, 1, 60000) == 1) {
        char bytes[16];
        const ssize_t n = ::read(ready[0], bytes, sizeof bytes);
        if (n <= 0) break;
        display.append(bytes, static_cast<size_t>(n));
    }
    ::close(ready[0]);
    ASSERT_NE(display.find('\n'), std::string::npos)
        << "Xvfb gave no display: " << testing::ReadFileBytes(root_ / "xvfb.txt");
    display.erase(display.find('\n'));

    const std::unique_ptr<Child> program = Start({"QT_QPA_PLATFORM=xcb", "DISPLAY=:" + display});
    ASSERT_TRUE(Ready(*program, true)) << Err();
    ASSERT_TRUE(server.Signal(SIGTERM));
    ASSERT_NE(server.End(), -1);
    const int status = program->End();
    // The toolkit's exit(), not a crash: no signal ended it.
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status << "\n" << Err();
    ExpectOneProgramEndLast(Log());
}

}  // namespace
}  // namespace dv
