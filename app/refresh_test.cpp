// File > Refresh reads the share as it is now: a set the dealer system rewrote while the window
// stood open (another layout of the same files) shows, after one Refresh, what a start of the
// program on the new files shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/test_support/headless_program.h"
#include "platform/test_support.h"
#include "sampledata/demo_set.h"
#include "shell/dump_document.h"
#include "shell/main_controller.h"
#include "shell/operation_log.h"
#include "test_support/sample_share.h"

namespace dv {
namespace {

sample::DataSetImage SetOf(int32_t customers, int32_t invoice_pages, int32_t units,
                           int32_t claims) {
    sample::DemoPlan plan = sample::PlanFor(sample::Scale::kTiny);
    plan.customers = customers;
    plan.invoice_pages = invoice_pages;
    plan.units = units;
    plan.claims = claims;
    return sample::BuildDemoSet(plan);
}

class RefreshTest : public ::testing::Test {
  protected:
    // The set restored as a backup tool restores it: each file written beside the share and
    // renamed over its old one, which a program holding the old one open still reads.
    void RestoreByRename(const sample::DataSetImage& image) const {
        namespace fs = std::filesystem;
        const testing::TempFolder shares;
        const testing::TempFolder temp;
        image.Write(shares.path(), temp.path());
        const fs::path from = fs::path(shares.path()) / "DS1" / "TMARLNK";
        const fs::path to = fs::path(share_.shares()) / "DS1" / "TMARLNK";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
            if (!entry.is_regular_file()) continue;
            const fs::path target = to / fs::relative(entry.path(), from);
            const fs::path staged = target.string() + ".restored";
            fs::copy_file(entry.path(), staged);
            fs::rename(staged, target);
        }
    }

    // A controller started on the share as it is, and the document of its start-up.
    std::pair<MainController*, std::string> Started() {
        MainController& controller = program_.New();
        controller.Start();
        EXPECT_TRUE(controller.load_completed());
        log_.Take();  // the start line
        return {&controller, DumpDocument(controller, log_.Take())};
    }
    // The document after File > Refresh.
    std::string Refreshed(MainController& controller) {
        controller.MenuClick(Menu::kFile, 0);
        return DumpDocument(controller, log_.Take());
    }

    sample::SampleShare share_;
    LogCapture log_;
    testing::HeadlessProgram program_;
};

// The set rewritten in place with more records of each kind, then with fewer: each Refresh
// shows what a start on the files as they are then shows.
TEST_F(RefreshTest, ARefreshAfterTheSetWasRewrittenShowsWhatAStartShows) {
    const sample::DataSetImage small = SetOf(12, 30, 8, 6);
    const sample::DataSetImage large = SetOf(30, 90, 20, 10);
    share_.Write(small);
    const auto [open, started] = Started();
    share_.Write(large);
    const std::string grown = Refreshed(*open);
    share_.Write(small);
    EXPECT_EQ(Refreshed(*open), started);
    open->Unload();

    share_.Write(large);
    EXPECT_EQ(grown, Started().second);
    EXPECT_NE(grown, started);
}

// The set restored from a backup by files renamed over the old ones: the containers the program
// holds open are the old files, which the next Refresh leaves for the new ones.
TEST_F(RefreshTest, ARefreshAfterTheSetWasRestoredByRenameShowsWhatAStartShows) {
    const sample::DataSetImage small = SetOf(12, 30, 8, 6);
    const sample::DataSetImage large = SetOf(30, 90, 20, 10);
    share_.Write(large);
    const auto [fresh, expected] = Started();
    fresh->Unload();

    share_.Write(small);
    const auto [open, started] = Started();
    RestoreByRename(large);
    EXPECT_EQ(Refreshed(*open), expected);
    EXPECT_NE(started, expected);
}

// The share's local folder gone from under the open window (a share unmounted) and back: the
// Refresh in between names that folder as missing in every view's error, as it names a missing
// data folder, and asks no server of that name; the next Refresh shows what the start showed.
TEST_F(RefreshTest, AShareFolderGoneFromUnderTheWindowIsNamedAndTheNextRefreshLoadsEveryView) {
    namespace fs = std::filesystem;
    share_.Write(SetOf(12, 30, 8, 6));
    const auto [open, started] = Started();
    const fs::path folder = fs::path(share_.shares()) / "DS1" / "TMARLNK";
    fs::rename(folder, folder.string() + ".away");
    const std::string gone = Refreshed(*open);
    EXPECT_EQ(gone.find("can't be resolved"), std::string::npos) << gone;
    // As the log's JSON writes it, each backslash doubled.
    const std::string named = R"(the folder \\\\DS1\\TMARLNK does not exist)";
    EXPECT_NE(gone.find("*Error in frmInv "), std::string::npos) << gone;
    // Each entry, up to the next (an entry may go on over two lines).
    for (size_t at = gone.find("*Error in "); at != std::string::npos;) {
        const size_t next = gone.find("*Error in ", at + 1);
        const std::string entry = gone.substr(at, next - at);
        EXPECT_NE(entry.find(named), std::string::npos) << entry;
        at = next;
    }
    fs::rename(folder.string() + ".away", folder);
    EXPECT_EQ(Refreshed(*open), started);
}

}  // namespace
}  // namespace dv
