// A start-up that fails on the demo set (the catalog settings file missing, the share refused),
// run through the controller's doors as the window and dashvane-dump run it: what the boxes
// said goes into the operation log, and File > Refresh runs the start-up again: once the cause
// is mended it loads every view as a start does, while it stands it shows and logs what the
// start did.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/test_support/headless_program.h"
#include "platform/fake_share.h"
#include "platform/messages.h"
#include "platform/test_support.h"
#include "sampledata/demo_set.h"
#include "shell/dump_document.h"
#include "shell/main_controller.h"
#include "shell/operation_log.h"
#include "test_support/sample_share.h"

namespace dv {
namespace {

namespace fs = std::filesystem;

// One cause of a failed start-up, how it is brought about and how it is mended.
struct Cause {
    const char* name;
    // What the start's log holds after the load's two lines: the boxes' titles, in order.
    std::vector<std::string> boxes;
};

class StartAgainTest : public ::testing::TestWithParam<Cause> {
  protected:
    StartAgainTest() {
        sample::DataSetWriter set;
        sample::DemoPlan plan = sample::PlanFor(sample::Scale::kTiny);
        sample::AddDemoFiles(set, plan);
        share_.Write(set.Build());
    }

    std::string Catalog() const { return share_.temp() + "/tMRCatalog.ini"; }
    std::string Share() const { return share_.shares() + "/DS1/TMARLNK"; }

    // Brings the cause about (the share refused: no local folder, its server refuses).
    void Break(const Cause& cause) {
        if (std::string(cause.name) == "catalog missing") {
            catalog_ = testing::ReadFileBytes(Catalog());
            fs::remove(Catalog());
        } else {
            fs::rename(Share(), Share() + ".away");
            server_.emplace();
            (*server_)->fail = ECONNREFUSED;
        }
    }
    void Mend(const Cause& cause) {
        if (std::string(cause.name) == "catalog missing") {
            testing::WriteFile(Catalog(), catalog_);
        } else {
            fs::rename(Share() + ".away", Share());
            server_.reset();
        }
    }

    // The log lines since `from`, and the boxes shown since `from_box`.
    std::vector<std::string> LogSince(size_t from) const {
        return std::vector<std::string>(log_.lines().begin() + static_cast<std::ptrdiff_t>(from),
                                        log_.lines().end());
    }
    std::vector<std::string> BoxesSince(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < share_.messages().size(); ++i)
            out.push_back(share_.messages()[i].title + ": " + share_.messages()[i].text);
        return out;
    }

    sample::SampleShare share_;
    LogCapture log_;
    std::optional<testing::ScopedFakeShare> server_;
    std::string catalog_;
    testing::HeadlessProgram program_;
};

// The log of a failed start: the start line, the load's two lines, then one entry a box that
// names the cause ("*" & title & " : " & its text, its lines the log's lines).
void ExpectStartLog(const std::vector<std::string>& log, const Cause& cause) {
    ASSERT_GE(log.size(), 3u);
    EXPECT_NE(log[0].find("Program Start from : "), std::string::npos) << log[0];
    EXPECT_EQ(log[1].rfind("*Form VODOD2 load error :", 0), 0u) << log[1];
    EXPECT_EQ(log[2], "*Error  91 : Object variable or With block variable not set");
    std::vector<std::string> titles;
    for (size_t i = 3; i < log.size(); ++i) {
        if (log[i].rfind("*", 0) != 0) continue;  // a box's second line
        titles.push_back(log[i].substr(1, log[i].find(" : ") - 1));
    }
    EXPECT_EQ(titles, cause.boxes);
}

TEST_P(StartAgainTest, ARefreshOnceTheCauseIsMendedLoadsEveryViewAsAStartDoes) {
    const Cause& cause = GetParam();
    Break(cause);
    MainController& controller = program_.New();
    controller.Start();
    EXPECT_FALSE(controller.load_completed());
    EXPECT_TRUE(controller.LoadedViews().empty());
    ExpectStartLog(log_.lines(), cause);
    // Every line a box gave stands in the log.
    for (const platform::Message& box : share_.messages()) {
        const std::string first = box.text.substr(0, box.text.find('\n'));
        bool logged = false;
        for (const std::string& line : log_.lines())
            logged = logged || line == "*" + box.title + " : " + first;
        EXPECT_TRUE(logged) << first;
    }

    Mend(cause);
    const size_t boxes = share_.messages().size();
    const size_t lines = log_.lines().size();
    controller.MenuClick(Menu::kFile, 0);
    ASSERT_TRUE(controller.load_completed());
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>());
    const std::vector<std::string> refresh_log = LogSince(lines);
    ASSERT_EQ(refresh_log.size(), 1u);
    EXPECT_EQ(refresh_log[0].find("*"), std::string::npos);
    EXPECT_NE(refresh_log[0].find("Program Start from : "), std::string::npos);

    // What a start of the program on the mended set shows: status bar, store name, tree, recap
    // board and every view.
    EXPECT_TRUE(controller.TreeBuilt("R"));
    EXPECT_EQ(controller.current_monitor(), controller.Instance("frmRecap"));
    std::vector<std::string> shown;
    for (int panel = 1; panel <= 4; ++panel) shown.push_back(controller.StatusText(panel));
    shown.push_back(controller.StoreName());
    shown.push_back(DumpDocument(controller, {}));
    controller.Unload();
    MainController& fresh = program_.New();
    fresh.Start();
    ASSERT_TRUE(fresh.load_completed()) << log_.lines().back();
    std::vector<std::string> started;
    for (int panel = 1; panel <= 4; ++panel) started.push_back(fresh.StatusText(panel));
    started.push_back(fresh.StoreName());
    started.push_back(DumpDocument(fresh, {}));
    EXPECT_EQ(shown, started);
    EXPECT_NE(shown[0], "");
}

TEST_P(StartAgainTest, ARefreshWhileTheCauseStandsShowsAndLogsWhatTheStartDid) {
    const Cause& cause = GetParam();
    Break(cause);
    MainController& controller = program_.New();
    controller.Start();
    const std::vector<std::string> start_boxes = BoxesSince(0);
    const std::vector<std::string> start_log = log_.lines();
    ASSERT_FALSE(start_boxes.empty());

    const size_t lines = log_.lines().size();
    controller.MenuClick(Menu::kFile, 0);
    EXPECT_FALSE(controller.load_completed());
    EXPECT_EQ(BoxesSince(start_boxes.size()), start_boxes);
    EXPECT_EQ(LogSince(lines), start_log);
    // The same again on a second Refresh: never the Refresh's own error 91.
    controller.MenuClick(Menu::kFile, 0);
    EXPECT_EQ(BoxesSince(2 * start_boxes.size()), start_boxes);
    for (const std::string& line : log_.lines())
        EXPECT_EQ(line.find("ReLoadDv"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Causes, StartAgainTest,
                         ::testing::Values(Cause{"catalog missing",
                                                 {"EpcError", "Connection Error"}},
                                           Cause{"share refused", {"Connection Error"}}),
                         [](const ::testing::TestParamInfo<Cause>& param) {
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace dv
