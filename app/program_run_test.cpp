// The desktop program run as a newcomer runs it, without a desktop session (offscreen): the
// picture DASHVANE_SHOT asks for, taken once the recap board is shown or at its bound when the
// start-up shows none, and the private runtime folder the program gives the toolkit when
// XDG_RUNTIME_DIR is unset, so that nothing is said about it on stderr.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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

}  // namespace
}  // namespace dv
