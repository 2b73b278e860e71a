// The main window's logic with fake windows, fake views and fake engine hooks: the exact order
// of the load, File > Refresh and the exit, the choice of the Billed Warranties form, the
// start-up failures and the view switches. The registry holds the program's declarations, each
// view a fake.
#include "shell/main_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/views.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/system.h"
#include "parts/views/inventory_view.h"
#include "platform/messages.h"
#include "platform/test_support.h"
#include "sales/views/gl_accounts.h"
#include "service/views/shop_view.h"
#include "service/views/warranty_view.h"
#include "shell/detail_form.h"
#include "shell/grid_sort.h"
#include "shell/operation_log.h"

namespace dv {
namespace {

using Events = std::vector<std::string>;

// Adds the items of more to the end of to, in order. The tests build an expected event list piece
// by piece this way.
void Append(Events& to, const Events& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Stands in for both the main window and the log viewer. Each call becomes one text line on the
// shared event list, so a test can compare the exact order of window calls with a plain vector.
// The two public flags make adding a tree node, or showing a child, raise a platform error
// instead.
class FakeWindow : public MainWindow, public LogViewerWindow {
  public:
    explicit FakeWindow(Events& events) : events_(events) {}
    // Compared with added_, which counts every AddTreeNode call, the failing one included. With 6,
    // the sixth node raises and is never recorded.
    int fail_tree_node = 0;  // 1-based node whose adding fails; 0 for none
    bool fail_show = false;  // showing a child fails

    void SetStatusText(int panel, const std::string& text) override {
        events_.push_back("status " + std::to_string(panel) + " " + text);
    }
    void SetStoreName(const std::string& text) override { events_.push_back("store " + text); }
    void AddTreeNode(const TreeNode& node) override {
        // The count goes up before the check, so the node numbered fail_tree_node raises before
        // its event is pushed. added_ is never reset, so in one window's life only that one node
        // fails.
        if (++added_ == fail_tree_node) RaisePlatform(err::kInvalidArgument, "Nodes.Add");
        events_.push_back("node " + std::string(node.key));
    }
    void ExpandTreeNode(int index) override {
        events_.push_back("expand " + std::to_string(index));
    }
    void SelectTreeNode(std::string_view key) override {
        events_.push_back("select " + std::string(key));
    }
    void ShowChild(View& v) override {
        // The raise comes before the event, so a failed show leaves no "show" line behind.
        if (fail_show) RaisePlatform(err::kInvalidArgument, "Show");
        events_.push_back("show " + v.form_name());
    }
    void HideChild(View& v) override { events_.push_back("hide " + v.form_name()); }
    // Writes left, top, height and width, in that order. So "place frmRecap 110,110,8445,10905"
    // reads as left 110, top 110, height 8445 and width 10905.
    void PositionChild(View& v, const ChildPlacement& p) override {
        events_.push_back("place " + v.form_name() + " " + std::to_string(p.left) + "," +
                          std::to_string(p.top) + "," + std::to_string(p.height) + "," +
                          std::to_string(p.width));
    }
    void UnloadChild(View& v) override { events_.push_back("unload " + v.form_name()); }
    void RepaintMainWindow() override { events_.push_back("repaint"); }
    void ShowMainWindow() override { events_.push_back("main show"); }
    void CloseMainWindow() override { events_.push_back("close"); }
    void OpenHelp() override { events_.push_back("help"); }
    void ShowAbout() override { events_.push_back("about"); }
    void ShowLogViewer() override { events_.push_back("log viewer"); }

  private:
    // A reference to the fixture's list. The fixture declares events_ before window_, so the list
    // is built first and destroyed last.
    Events& events_;
    int added_ = 0;
};

// Records the splash calls. PaintSplash writes the model's progress text as it stands when
// painted, so each progress set that gets painted shows up as one "splash ..." line at that point.
class FakeSplash : public SplashWindow {
  public:
    FakeSplash(Events& events, const SplashModel& model) : events_(events), model_(model) {}
    void ShowSplash() override { events_.push_back("splash show"); }
    void HideSplash() override { events_.push_back("splash hide"); }
    void UnloadSplash() override { events_.push_back("splash unload"); }
    void PaintSplash() override { events_.push_back("splash " + model_.progress()); }

  private:
    Events& events_;
    // The controller's own splash model, read at each paint rather than copied.
    const SplashModel& model_;
};

// Replaces the message sink for the test. Each box shown becomes "message title: text", in the
// same list as the window's events, so its position among them can be checked.
class FakeMessages : public platform::MessageSink {
  public:
    explicit FakeMessages(Events& events) : events_(events) {}
    void Show(const platform::Message& m) override {
        events_.push_back("message " + m.title + ": " + m.text);
    }

  private:
    Events& events_;
};

// Stands in for the control file read for the store name. Each block read is recorded. An empty
// store makes the read raise a no-object error; otherwise the block holds 512 spaces with the
// store name written from offset 150.
class FakeFile0 : public ControlFile {
  public:
    FakeFile0(Events& events, std::string store) : events_(events), store_(std::move(store)) {}
    std::string ReadBlock(int32_t block) override {
        events_.push_back("read block " + std::to_string(block));
        // An empty store_ is how the store name test reaches the controller's error text for a
        // failed read.
        if (store_.empty()) RaisePlatform(err::kNoObject, "iBlockReadFile");
        std::string b(512, ' ');
        // Replacing store_.size() characters with the name keeps the block 512 characters long
        // while the name fits after offset 150.
        b.replace(150, store_.size(), store_);
        return b;
    }
    void Close() override {}

  private:
    Events& events_;
    std::string store_;
};

// A view that records its load and writes its progress text, then runs its fill.
class FakeView : public View {
  public:
    // fill runs at the end of each load, with the view and the load's context. It may be empty, in
    // which case the load only records itself.
    FakeView(std::string form, Events& events, std::function<void(View&, ViewContext&)> fill)
        : View(std::move(form), "fake"), events_(events), fill_(std::move(fill)) {}

  protected:
    // Records the load, then sets the progress text, which shows up as "splash Loading <form>".
    // The fixture's LoadEvents expects these two lines, in this order, for every view.
    void Load(ViewContext& context) override {
        events_.push_back("load " + form_name());
        context.Splash().SetProgress("Loading " + form_name());
        if (fill_) fill_(*this, context);
    }

  public:
    // Stays empty unless a fill sets it. FakeSegmentFlag hands it to the controller in place of
    // the declared flag reader.
    std::optional<bool> segments;  // what the load read for the Billed Warranties form

  private:
    Events& events_;
    std::function<void(View&, ViewContext&)> fill_;
};

// Register installs this only for declarations with a segment flag, and the factory it registers
// always makes a FakeView, so the static cast holds for views built there.
std::optional<bool> FakeSegmentFlag(const View& view) {
    return static_cast<const FakeView&>(view).segments;
}

// The stamp every log line carries under the clock that SetUp fixes at 15*3600+7*60+9 seconds,
// which is 15:07:09, written in 12-hour form as 3:07:09 PM.
const char* kStamp = "12/5/2024 3:07:09 PM";

// Builds a controller over a fake window, splash, message sink and engine hooks. The clock, the
// message sink, TEMP and the sort order global are set for each test, and TearDown restores the
// sink and the clock. The controller is only made by Controller(), so a test can change hooks,
// registry, options or directory first.
class ControllerTest : public ::testing::Test {
  protected:
    // folder_ is declared before temp_env_, so the folder exists before TEMP points at it.
    // InitLogPath in SetUp then places the log there.
    ControllerTest()
        : window_(events_),
          sink_(std::make_shared<FakeMessages>(events_)),
          temp_env_("TEMP", folder_.path()) {}

    void SetUp() override {
        // Every log stamp then equals kStamp.
        SetClock([] {
            Date d = MakeDate(2024, 12, 5);
            d.time = std::chrono::seconds(15 * 3600 + 7 * 60 + 9);
            return d;
        });
        // The old sink is kept to put back in TearDown.
        old_sink_ = platform::SetMessageSink(sink_);
        InitLogPath();
        // A global, reset for each test.
        mSortOrder = 0;
        // options_ is a map read through operator[], so an option no test sets also reads false.
        // Both options named here start false.
        options_[320] = false;
        options_[317] = false;
        // Every declared form gets a fake view, so the controller's tables match the program's. A
        // test may register a form again with its own fill, or clear its factory.
        for (const ViewDeclaration& d : ViewDeclarations()) Register(d.form);
        // Makes the global system the status bar reads: panel 1 from ComputerName, panel 2 from
        // the drive, panel 3 from TerminalID and panel 4 from the directory.
        hooks_.load_catalog_settings = [this] {
            events_.push_back("catalog");
            mSystem = std::make_shared<cSystem>();
            mSystem->mUNCDrive = "DS1";
            // directory_ is read on each call, so a test can change it before the next load.
            mSystem->mDirectory = directory_;
            mSystem->ComputerName = "WS7";  // the global engine's creation found them
            mSystem->TerminalID = "7";
        };
        hooks_.create_engine = [this] {
            events_.push_back("engine");
            return std::shared_ptr<cBusinessBasic>();
        };
        // A new control file for each call, built from store_ as it stands at that moment.
        hooks_.control_file = [this](std::shared_ptr<cBusinessBasic>) {
            return std::make_unique<FakeFile0>(events_, store_);
        };
        // Every option read is recorded, so the expected events show exactly where options 320 and
        // 317 are read during the load.
        hooks_.get_option = [this](int32_t p) {
            events_.push_back("option " + std::to_string(p));
            return options_[p];
        };
    }

    // The controller goes first, while the sink, clock and system are still in place. mSystem is
    // then cleared so the next test starts without one.
    void TearDown() override {
        controller_.reset();
        platform::SetMessageSink(old_sink_);
        SetClock(nullptr);
        mSystem.reset();
    }

    // Registers a fake view under the program's declaration of the form; the view whose load
    // chooses the Billed Warranties form (Open Shop Work) sets the flag from option 317.
    void Register(std::string_view form, std::function<void(View&, ViewContext&)> fill = {}) {
        // Only forms the program declares can be registered. For an unknown form the ASSERT fails
        // the test and returns before anything is added.
        const auto declared =
            std::find_if(ViewDeclarations().begin(), ViewDeclarations().end(),
                         [&](const ViewDeclaration& d) { return d.form == form; });
        ASSERT_NE(declared, ViewDeclarations().end()) << form;
        // A copy, so the fake flag reader replaces the declared one only in this registry.
        ViewDeclaration d = *declared;
        // Only a declaration with a segment flag gets the fake reader. Unless the test passed its
        // own fill, it also gets a fill that stores option 317 in the view. An empty-bodied fill
        // leaves that flag empty.
        if (d.segment_flag != nullptr) {
            d.segment_flag = FakeSegmentFlag;
            if (!fill) {
                fill = [](View& view, ViewContext& context) {
                    static_cast<FakeView&>(view).segments = context.GetOption(317);
                };
            }
        }
        // The form is a string_view; the factory keeps its own copy of the name.
        const std::string name(form);
        // The warranty cases register the shop form a second time and expect that later
        // registration to be the one used.
        registry_.Add(
            d, [this, name, fill] { return std::make_unique<FakeView>(name, events_, fill); });
    }

    // Built on first use, with the fake window serving as both main window and log viewer. The
    // fake splash is then attached to the new controller's splash model. controller_.reset() makes
    // the next call build a fresh controller.
    MainController& Controller() {
        if (!controller_) {
            controller_ = std::make_unique<MainController>(registry_, hooks_, window_, window_);
            splash_window_ = std::make_unique<FakeSplash>(events_, controller_->Splash());
            controller_->Splash().SetWindow(splash_window_.get());
        }
        return *controller_;
    }

    // Splits the log on CRLF. Text after the last CRLF is dropped, so only finished lines are
    // returned.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        const std::string text = ReadLogText(mLogPath);
        size_t start = 0;
        // start moves past each CRLF found. For "a\r\nb\r\n" this gives "a" and "b".
        for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
            lines.push_back(text.substr(start, at - start));
        return lines;
    }

    const MainTables& Tables() { return Controller().tables(); }

    // The tree part of a start: each node added in table order, then "expand 1" up to "expand N"
    // (1-based, one per node), then "select R". In the switch test, View 14 selects R and shows
    // the recap.
    Events TreeEvents() {
        Events e;
        for (const TreeNode& n : Tables().tree) e.push_back("node " + std::string(n.key));
        for (size_t i = 1; i <= Tables().tree.size(); ++i)
            e.push_back("expand " + std::to_string(i));
        e.push_back("select R");
        return e;
    }
    // The two lines FakeView::Load writes for the form.
    static Events LoadEvents(std::string_view form) {
        return {"load " + std::string(form), "splash Loading " + std::string(form)};
    }
    // A whole start-up's load after its splash comes up: the engines, the status bar, the store
    // name, the tree and every view in the start-up's order (Billed Warranties by segments or
    // not), up to the recap board shown.
    Events StartUpLoadEvents(bool segments) {
        // Pads the store name to 35 characters, as the controller's store event carries it. The
        // 20-character default gets 15 spaces.
        const std::string store = store_ + std::string(35 - store_.size(), ' ');
        // Panel 4 shows no store number for D01, because the number is taken from the directory's
        // fourth character on.
        Events e = {"catalog",
                    "engine",
                    "status 1 Client :WS7",
                    "status 2 Host :DS1",
                    "status 3 Terminal :7",
                    "status 4 Source :D01      Store # ",
                    "read block 1",
                    "store " + store};
        Append(e, TreeEvents());
        // Option 320 is read once, after the tree is built and before any view loads.
        e.push_back("option 320");
        // Each start-up slot loads the form it picks for the segments flag. Option 317 follows
        // straight after the shop view's load lines, because the shop's fill is what reads it.
        for (const ViewSlot& slot : Tables().startup) {
            Append(e, LoadEvents(slot.Form(segments)));
            if (slot.form == kShopIdentity.form) e.push_back("option 317");
        }
        // The recap board is shown and placed at left 110, top 110, height 8445 and width 10905,
        // and then the main window repaints.
        Append(e, {"show frmRecap", "place frmRecap 110,110,8445,10905", "repaint"});
        return e;
    }

    // Declared first, since window_ and sink_ keep references to it.
    Events events_;
    testing::TempFolder folder_;
    FakeWindow window_;
    std::shared_ptr<FakeMessages> sink_;
    std::shared_ptr<platform::MessageSink> old_sink_;
    testing::ScopedEnv temp_env_;
    ViewRegistry registry_;
    EngineHooks hooks_;
    std::map<int32_t, bool> options_;
    std::string directory_ = "D01";
    std::string store_ = "NORTHFIELD EQUIPMENT";
    // Declared after the registry, hooks and window it refers to.
    std::unique_ptr<MainController> controller_;
    std::unique_ptr<FakeSplash> splash_window_;
};

// With option 317 on, a start paints and shows the splash, runs the whole load by segments, then
// unloads the splash and shows the main window. At the end the recap board is current, the plain
// warranty form has no instance, and the log holds one start line.
TEST_F(ControllerTest, StartUpRunsTheLoadInItsOrder) {
    options_[317] = true;
    Controller().Start();

    // The progress text is painted before the splash is shown, so it comes first.
    Events expected = {"splash Connecting to Server...", "splash show"};
    Append(expected, StartUpLoadEvents(true));  // 317 says by segments
    ASSERT_EQ(Tables().startup.back().key, kBilledWarrantiesKey);
    Append(expected, {"splash unload", "main show"});
    EXPECT_EQ(events_, expected);

    EXPECT_EQ(Controller().current_monitor(), Controller().Instance(form::kRecap));
    EXPECT_TRUE(Controller().load_completed());
    // The segment form was chosen, so the plain one was never made.
    EXPECT_EQ(Controller().Instance(kPlainWarrantyIdentity.form), nullptr);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{std::string(kStamp) +
                                                    "  Program Start from : WS7  Terminal :7"}));
    // The log sits in TEMP, which the fixture pointed at the test folder.
    EXPECT_EQ(mLogPath, folder_.path() + "/dvoperation.log");
}

// One case of the Billed Warranties choice: the two option values, whether the shop view exists
// and reads 317, and the form expected.
struct WarrantyCase {
    bool option_320;
    bool shop_registered;
    bool shop_reads_317;  // false: its fill failed before the option read
    bool option_317;
    std::string_view form;
};

// GoogleTest calls this to print a case's parameters in failure messages.
void PrintTo(const WarrantyCase& c, std::ostream* os) {
    *os << "320=" << c.option_320 << " shop=" << c.shop_registered
        << " reads317=" << c.shop_reads_317 << " 317=" << c.option_317 << " -> " << c.form;
}

class WarrantyFormTest : public ControllerTest,
                         public ::testing::WithParamInterface<WarrantyCase> {};

// Loads with the case's options and shop set-up. It checks that only the expected warranty form
// was made and loaded, then that a click on A7 shows that same form.
TEST_P(WarrantyFormTest, BilledWarrantiesFollowsTheLastOptionRead) {
    const WarrantyCase& c = GetParam();
    options_[320] = c.option_320;
    options_[317] = c.option_317;
    // With no factory the shop view is never made, so 317 is never read and the form follows 320.
    // Case five (320 on) expects the segment form; case six (320 off, 317 on) expects the plain
    // form.
    if (!c.shop_registered) {
        registry_.SetFactory(kShopIdentity.form, nullptr);
    } else if (!c.shop_reads_317) {
        // An empty fill: the shop loads but reads no option. So the last case, with 320 on and 317
        // off, still expects the segment form.
        Register(kShopIdentity.form, [](View&, ViewContext&) {});
    }
    Controller().Load();
    const std::string_view other = c.form == kSegmentWarrantyIdentity.form
                                       ? kPlainWarrantyIdentity.form
                                       : kSegmentWarrantyIdentity.form;
    ASSERT_NE(Controller().Instance(c.form), nullptr);
    EXPECT_TRUE(Controller().Instance(c.form)->loaded());
    EXPECT_EQ(Controller().Instance(other), nullptr);

    // The tree's and the View menu's Billed Warranties follow the flag as it stands.
    events_.clear();
    Controller().TreeClick("A7");
    EXPECT_EQ(Controller().current_monitor()->form_name(), c.form);
}

// The first four cases read 317 last, so the form follows 317. The last three never read it, so
// the form follows 320.
INSTANTIATE_TEST_SUITE_P(
    Options, WarrantyFormTest,
    ::testing::Values(WarrantyCase{true, true, true, false, kPlainWarrantyIdentity.form},
                      WarrantyCase{false, true, true, true, kSegmentWarrantyIdentity.form},
                      WarrantyCase{true, true, true, true, kSegmentWarrantyIdentity.form},
                      WarrantyCase{false, true, true, false, kPlainWarrantyIdentity.form},
                      WarrantyCase{true, false, false, false, kSegmentWarrantyIdentity.form},
                      WarrantyCase{false, false, false, true, kPlainWarrantyIdentity.form},
                      WarrantyCase{true, true, false, false, kSegmentWarrantyIdentity.form}));

// The catalog hook shows a box and leaves a bare system. The engine hook shows a second box and
// raises no-object. The controller logs this as error 91 under VODOD2, loads nothing, and still
// unloads the splash and shows the main window.
TEST_F(ControllerTest, MissingCatalogFileLoadsNothing) {
    hooks_.load_catalog_settings = [this] {
        events_.push_back("catalog");
        // A bare system with no computer name or terminal, so the start line's fields come out
        // blank.
        mSystem = std::make_shared<cSystem>();
        platform::ShowMessage("EpcError",
                              "You are missing file: /tmp/tMRCatalog.ini    Are "
                              "you running Tesmar Workstation?");
    };
    hooks_.create_engine = []() -> std::shared_ptr<cBusinessBasic> {
        platform::ShowMessage("Connection Error",
                              "You are attempting to connect to: \\\\\\TMARLNK\\ and this shows "
                              "to be an invalid network share");
        RaisePlatform(err::kNoObject, "tMRDataEngine_Initialization");
    };
    Controller().Start();
    EXPECT_EQ(events_,
              (Events{"splash Connecting to Server...", "splash show", "catalog",
                      "message EpcError: You are missing file: /tmp/tMRCatalog.ini    Are you "
                      "running Tesmar Workstation?",
                      "message Connection Error: You are attempting to connect to: "
                      "\\\\\\TMARLNK\\ and this shows to be an invalid network share",
                      "splash unload", "main show"}));
    // After the load's own two lines, what the boxes said: the cause.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              std::string(kStamp) + "  Program Start from :   Terminal :",
                              std::string("*Form VODOD2 load error :") + kStamp,
                              "*Error  91 : Object variable or With block variable not set",
                              "*EpcError : You are missing file: /tmp/tMRCatalog.ini    Are you "
                              "running Tesmar Workstation?",
                              "*Connection Error : You are attempting to connect to: "
                              "\\\\\\TMARLNK\\ and this shows to be an invalid network share"}));
    // Nothing was loaded: no current view, no loaded views, and empty status panels.
    EXPECT_FALSE(Controller().load_completed());
    EXPECT_EQ(Controller().current_monitor(), nullptr);
    EXPECT_TRUE(Controller().LoadedViews().empty());
    EXPECT_EQ(Controller().StatusText(1), "");
}

// Both hooks show the same box. The log keeps it once, after the start line and the two error
// lines, for four lines in all.
TEST_F(ControllerTest, UnreachableShareShowsTwoConnectionMessagesAndLoadsNothing) {
    const std::string text =
        "You are attempting to connect to: \\\\DS1\\TMARLNK\\ and this shows to be an invalid "
        "network share";
    hooks_.load_catalog_settings = [this, text] {
        events_.push_back("catalog");
        mSystem = std::make_shared<cSystem>();
        mSystem->mUNCDrive = "DS1";
        platform::ShowMessage("Connection Error", text);  // the global engine's creation
    };
    hooks_.create_engine = [text]() -> std::shared_ptr<cBusinessBasic> {
        platform::ShowMessage("Connection Error", text);
        RaisePlatform(err::kNoObject, "tMRDataEngine_Initialization");
    };
    // Load alone, without Start, writes no splash events.
    Controller().Load();
    EXPECT_EQ(events_, (Events{"catalog", "message Connection Error: " + text,
                               "message Connection Error: " + text}));
    // The box both engines showed is the cause, logged once; its lines are the log's lines.
    const std::vector<std::string> log = LogLines();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], std::string("*Form VODOD2 load error :") + kStamp);
    EXPECT_EQ(log[2], "*Error  91 : Object variable or With block variable not set");
    EXPECT_EQ(log[3], "*Connection Error : " + text);
}

// After a failed start-up the menus and the tree do nothing, and File > Refresh runs the
// start-up again: while the cause stands, with the start's boxes and log lines (never the
// Refresh's own error 91); once it is mended, loading everything a start loads.
TEST_F(ControllerTest, AfterAFailedStartMenusAndTreeDoNothingAndRefreshStartsAgain) {
    const std::string text =
        "You are attempting to connect to: \\\\DS1\\TMARLNK\\ and this shows to be an invalid "
        "network share";
    // Captured by reference, so the test can let the engine succeed before a later Refresh.
    bool refused = true;
    hooks_.create_engine = [&]() -> std::shared_ptr<cBusinessBasic> {
        events_.push_back("engine");
        if (refused) {
            platform::ShowMessage("Connection Error", text);
            RaisePlatform(err::kNoObject, "tMRDataEngine_Initialization");
        }
        return nullptr;
    };
    Controller().Start();
    const std::vector<std::string> start_log = LogLines();
    ASSERT_EQ(start_log.size(), 4u);
    events_.clear();
    // Every View item from 0 to 14, every Inventory item from 0 to 2, a tree node and a recap
    // figure: none of them records anything after the failed start.
    for (int i = 0; i <= 14; ++i) Controller().MenuClick(Menu::kView, i);
    for (int i = 0; i <= 2; ++i) Controller().MenuClick(Menu::kInventory, i);
    Controller().TreeClick("A3");
    Controller().RecapClick(0);
    EXPECT_TRUE(events_.empty()) << events_.front();

    // File item 0 is Refresh. After a failed start it runs the start-up again, but ends with
    // "splash hide" rather than "splash unload".
    Controller().MenuClick(Menu::kFile, 0);
    EXPECT_EQ(events_, (Events{"splash Connecting to Server...", "splash show", "catalog", "engine",
                               "message Connection Error: " + text, "splash hide"}));
    std::vector<std::string> log = LogLines();
    // Lines five to eight repeat the start's four lines exactly.
    EXPECT_EQ(std::vector<std::string>(log.begin() + 4, log.end()), start_log);
    EXPECT_FALSE(Controller().load_completed());

    // The share is there now: the start's load, with the splash of a Refresh.
    refused = false;
    events_.clear();
    Controller().MenuClick(Menu::kFile, 0);
    // This time no progress paint comes before the splash is shown.
    Events expected = {"splash show"};
    Append(expected, StartUpLoadEvents(false));
    expected.push_back("splash hide");
    EXPECT_EQ(events_, expected);
    EXPECT_TRUE(Controller().load_completed());
    EXPECT_EQ(Controller().current_monitor(), Controller().Instance(form::kRecap));
    EXPECT_EQ(Controller().StoreName(), store_ + std::string(35 - store_.size(), ' '));
    log = LogLines();
    // Four lines from the start, four from the failed Refresh and one new start line make nine.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log.back(), std::string(kStamp) + "  Program Start from : WS7  Terminal :7");

    // From now on a Refresh is the ordinary one: the views in its own order, the tree kept.
    events_.clear();
    // Now that the load is complete, Refresh takes its ordinary path: it hides the recap first,
    // and neither reloads the catalog nor selects the tree again.
    Controller().MenuClick(Menu::kFile, 0);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.front(), "hide frmRecap");
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "catalog"), 0);
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "select R"), 0);

    // The exit still runs and writes the end line last.
    events_.clear();
    Controller().Unload();
    EXPECT_EQ(LogLines().back(), std::string(kStamp) + "  Program End ");
}

// Starts by segments, then turns 317 off, so the Refresh loads choose the plain forms. The recap
// caption set before must be gone afterwards, because Refresh builds a new board.
TEST_F(ControllerTest, RefreshReloadsEveryViewInItsOrder) {
    options_[317] = true;
    Controller().Start();
    Controller().Recap().SetCaption(0, "old figure");
    events_.clear();
    options_[317] = false;

    Controller().MenuClick(Menu::kFile, 0);

    Events expected = {"hide frmRecap", "splash Connecting to Server...", "splash show"};
    // Everything loaded is unloaded, in the exit's order.
    for (std::string_view f : Tables().unload) {
        if (f != kPlainWarrantyIdentity.form) expected.push_back("unload " + std::string(f));
    }
    for (const ViewSlot& slot : Tables().refresh) {
        Append(expected, LoadEvents(slot.Form(false)));  // 317 now says plain
        if (slot.form == kShopIdentity.form) expected.push_back("option 317");
    }
    // An ordinary Refresh ends without a repaint, unlike a start.
    Append(expected, {"splash hide", "show frmRecap", "place frmRecap 110,110,8445,10905"});
    EXPECT_EQ(events_, expected);
    EXPECT_EQ(Controller().recap_board()->Figure(0).caption, "");  // a new board
    EXPECT_EQ(Controller().current_monitor(), Controller().Instance(form::kRecap));
    EXPECT_EQ(Controller().Instance(kSegmentWarrantyIdentity.form), nullptr);
}

TEST_F(ControllerTest, RefreshClearsOldFiguresAndRedMarks) {
    bool fail = true;
    // The first load marks recap figure 1 red; after fail is cleared, the Refresh's load sets its
    // caption instead.
    Register(kInventoryIdentity.form, [&fail](View&, ViewContext& ctx) {
        if (fail) {
            ctx.Recap().MarkError(1);
        } else {
            ctx.Recap().SetCaption(1, "$1.00");
        }
    });
    Controller().Start();
    EXPECT_TRUE(Controller().recap_board()->Figure(1).red);
    events_.clear();
    // Between them the two clicks give a single event, the log viewer.
    Controller().RecapClick(1);
    Controller().RecapClick(0);
    EXPECT_EQ(events_, (Events{"log viewer"}));

    fail = false;
    Controller().Refresh();
    EXPECT_FALSE(Controller().recap_board()->Figure(1).red);
    EXPECT_EQ(Controller().recap_board()->Figure(1).caption, "$1.00");
}

// File item 5 only closes the window. Unload then runs the unload table, skips the segment
// warranty form that was never loaded, clears mSystem and writes the end line.
TEST_F(ControllerTest, ExitUnloadsInItsOrderAndWritesTheEndLineLast) {
    Controller().Start();
    events_.clear();
    // A system is set here so its clearing by Unload can be seen.
    mSystem = std::make_shared<cSystem>();
    Controller().MenuClick(Menu::kFile, 5);
    EXPECT_EQ(events_, (Events{"close"}));  // the window's close runs the unload
    events_.clear();
    Controller().Unload();
    Events expected;
    for (std::string_view f : Tables().unload) {
        if (f != kSegmentWarrantyIdentity.form) expected.push_back("unload " + std::string(f));
    }
    EXPECT_EQ(events_, expected);
    EXPECT_EQ(mSystem, nullptr);
    EXPECT_EQ(Controller().current_monitor(), nullptr);
    EXPECT_EQ(LogLines().back(), std::string(kStamp) + "  Program End ");
    const size_t lines = LogLines().size();
    // Neither the second Unload nor the View click afterwards adds a log line.
    Controller().Unload();  // a second close does nothing
    Controller().MenuClick(Menu::kView, 0);
    EXPECT_EQ(LogLines().size(), lines);
}

TEST_F(ControllerTest, TreeAndMenusSwitchViews) {
    registry_.SetFactory(kGLLiabilityIdentity.form, nullptr);  // G/L Liabilities is not built
    Controller().Load();
    events_.clear();

    Controller().TreeClick("A");  // group nodes do nothing
    Controller().TreeClick("A1");
    Controller().TreeClick("L");
    Controller().TreeClick("S");
    Controller().TreeClick("L2");  // an absent view does nothing
    Controller().MenuClick(Menu::kView, 8);
    Controller().MenuClick(Menu::kView, 3);  // the Inventory submenu
    Controller().MenuClick(Menu::kView, 7);  // a separator
    EXPECT_TRUE(events_.empty());

    // I1 shows frmInv. Inventory item 1 selects I2 and shows frmFp without a repaint. View 1
    // selects A7 and shows frmWarranty, since both options are off. View 14 selects R and shows
    // the recap.
    Controller().TreeClick("I1");
    Controller().MenuClick(Menu::kInventory, 1);
    Controller().MenuClick(Menu::kView, 1);
    Controller().MenuClick(Menu::kView, 14);
    EXPECT_EQ(
        events_,
        (Events{"hide frmRecap", "show frmInv", "place frmInv 110,110,8445,10905", "repaint",
                // the Inventory submenu: no final repaint
                "select I2", "hide frmInv", "show frmFp", "place frmFp 110,110,8445,10905",
                "select A7", "hide frmFp", "show frmWarranty",
                "place frmWarranty 110,110,8445,10905", "repaint", "select R", "hide frmWarranty",
                "show frmRecap", "place frmRecap 110,110,8445,10905", "repaint"}));

    events_.clear();
    // Options item 0 opens the log viewer, Help 0 opens the help and Help 2 the about box.
    Controller().MenuClick(Menu::kOptions, 0);
    Controller().MenuClick(Menu::kHelp, 0);
    Controller().MenuClick(Menu::kHelp, 2);
    EXPECT_EQ(events_, (Events{"log viewer", "help", "about"}));
}

// After the flag is set to segments, A7 needs frmWarSeg, which no load made. The switch loads it,
// giving its two load lines between the recap's hide and its own show.
TEST_F(ControllerTest, SwitchingToAViewThatIsNotLoadedLoadsIt) {
    Controller().Load();
    Controller().Refresh();  // loads frmWarranty; nothing loads frmWarSeg
    Controller().SetWarrantySegments(true);
    events_.clear();
    Controller().TreeClick("A7");
    Events expected = {"hide frmRecap"};
    Append(expected, LoadEvents(kSegmentWarrantyIdentity.form));
    Append(expected, {"show frmWarSeg", "place frmWarSeg 110,110,8445,10905", "repaint"});
    EXPECT_EQ(events_, expected);
}

// D0123 gives 23. D01, D and an empty directory give no number, and none of them stops the load.
TEST_F(ControllerTest, StoreNumberIsTheDirectoryFromItsFourthCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"D01", "Source :D01      Store # "},
        {"D0123", "Source :D0123      Store # 23"},
        {"D", "Source :D      Store # "},
        {"", "Source :      Store # "},
    };
    for (const auto& [directory, panel] : cases) {
        directory_ = directory;
        // A new controller for each case, so each load reads the current directory_ through the
        // catalog hook.
        controller_.reset();
        Controller().Load();
        EXPECT_EQ(Controller().StatusText(4), panel);
        EXPECT_TRUE(Controller().load_completed());
    }
}

// The sixth node raises invalid argument, error 5. The controller shows and logs a settree error
// and stops building the tree, but the load still completes: A1 came before the failure and I1
// after it.
TEST_F(ControllerTest, FailingTreeIsReportedAndTheLoadGoesOn) {
    window_.fail_tree_node = 6;
    Controller().Load();
    EXPECT_TRUE(Controller().load_completed());
    EXPECT_TRUE(Controller().TreeBuilt("A1"));
    EXPECT_FALSE(Controller().TreeBuilt("I1"));
    const std::string text =
        "Error in settree routine error # :5\r\nInvalid procedure call or argument";
    EXPECT_NE(std::find(events_.begin(), events_.end(), "message VODOD2: " + text), events_.end());
    const std::vector<std::string> log = LogLines();
    // The start line, the settree line and one more line that is not checked here.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "*Error in settree routine error # :5");
    // A menu item whose node is missing does nothing.
    events_.clear();
    // Inventory item 0's node was never added, so nothing happens; View item 0 still works.
    Controller().MenuClick(Menu::kInventory, 0);
    EXPECT_TRUE(events_.empty());
    Controller().MenuClick(Menu::kView, 0);
    EXPECT_FALSE(events_.empty());
}

// Each event door catches what a handler raises, whether a platform error, a standard exception or
// a BasicError. It logs "Error in <form> <control>_<event> routine error # : <number> <text>",
// shows the same line in a box, and the program goes on. A std::out_of_range is reported as 51
// with its what() text.
TEST_F(ControllerTest, AnErrorAtAnEventDoorIsLoggedAndShownAndTheProgramGoesOn) {
    class Throwing : public View {
      public:
        Throwing() : View("frmThrow", "t") {}
        void HeaderClick(std::string_view, int) override {
            RaisePlatform(err::kTypeMismatch, "SortGrid");
        }
        void ButtonClick(std::string_view, int) override { throw std::out_of_range("row"); }

      protected:
        void Load(ViewContext&) override {}
    } view;
    // A detail form's button and list, through the same doors.
    DetailForm detail("frmDtl", "d");
    detail.AddGrid("grdD");
    detail.AddChoice("cmbRequest").items = {"All", "A"};
    detail.SetButtonHandler([](DetailForm&, std::string_view, int, DetailHost&) {
        RaisePlatform(err::kNoObject, "grdD_BtnClick");
    });
    detail.SetChoiceHandler([](DetailForm&, std::string_view, int) {
        throw BasicError(81, "cmbRequest_Click", "Illegal Record Number");
    });
    NoDetailHost host;
    events_.clear();
    Controller().GridHeaderClick(view, "grdT", 2);
    Controller().GridButtonClick(view, "grdT", 0);
    Controller().DetailButtonClick(detail, "grdD", 0, host);
    Controller().DetailChoiceClick(detail, "cmbRequest", 1);
    const std::vector<std::string> lines = {
        "*Error in frmThrow grdT_HeadClick routine error # :  13  Type mismatch",
        "*Error in frmThrow grdT_BtnClick routine error # :  51  row",
        "*Error in frmDtl grdD_BtnClick routine error # :  91  Object variable or With block "
        "variable not set",
        "*Error in frmDtl cmbRequest_Click routine error # :  81  Illegal Record Number"};
    EXPECT_EQ(LogLines(), lines);
    // Each shows its line, without the "*", in a message box with the program's title.
    Events shown;
    // A box's text is its log line from the second character on, so the "*" is dropped.
    for (const std::string& line : lines) shown.push_back("message VODOD2: " + line.substr(1));
    EXPECT_EQ(events_, shown);
}

// The tree's and the menus' doors trap as the views' do, each under its control's event.
TEST_F(ControllerTest, AFailingViewSwitchIsLoggedAsItsControlsEvent) {
    Controller().Load();
    ASSERT_TRUE(Controller().load_completed());
    const size_t before = LogLines().size();
    window_.fail_show = true;
    // Each of the three switches fails in ShowChild with error 5. They are logged under frmKRLI as
    // the node click, the View menu click and the Inventory menu click.
    Controller().TreeClick("I1");
    Controller().MenuClick(Menu::kView, 0);
    Controller().MenuClick(Menu::kInventory, 1);
    const std::vector<std::string> log = LogLines();
    const std::string error = " routine error # :  5  Invalid procedure call or argument";
    EXPECT_EQ(
        std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(before), log.end()),
        (std::vector<std::string>{"*Error in frmKRLI tv1_NodeClick" + error,
                                  "*Error in frmKRLI mview_Click" + error,
                                  "*Error in frmKRLI minv_Click" + error}));
    window_.fail_show = false;
    events_.clear();
    // Once showing works again, I2 shows frmFp.
    Controller().TreeClick("I2");  // the program goes on
    EXPECT_NE(std::find(events_.begin(), events_.end(), "show frmFp"), events_.end());
}

// An empty store name makes the control file read raise no-object. The controller shows "Error
// finding Store Name" in its place, logs error 91 under GetStoreName, and still completes the
// load.
TEST_F(ControllerTest, StoreNameErrorShowsItsTextAndLogs) {
    store_.clear();
    Controller().Load();
    EXPECT_EQ(Controller().StoreName(), "Error finding Store Name");
    EXPECT_TRUE(Controller().load_completed());
    const std::vector<std::string> log = LogLines();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "*Error in GetStoreName function error # :91");
}

}  // namespace
}  // namespace dv
