// The splash's load and unload rules, the recap board's labels, the log viewer with its
// printing, the About box's system-information button, and a detail dialog's header clicks, its
// place on the screen and its scrolling on a screen too small for it.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QWindow>
#include <algorithm>
#include <filesystem>

#include "platform/test_support.h"
#include "shell/grid_sort.h"
#include "shell/operation_log.h"
#include "shell/qt/about_box.h"
#include "shell/qt/detail_dialog.h"
#include "shell/qt/dialogs.h"
#include "shell/qt/log_viewer.h"
#include "shell/qt/main_window.h"
#include "shell/qt/map_watch.h"
#include "shell/qt/qt_test_support.h"
#include "shell/qt/recap_form.h"
#include "shell/qt/splash_widget.h"
#include "shell/qt/view_form.h"
#include "shell/recap_board.h"
#include "shell/settings_store.h"

namespace dv::qt {
namespace {

using testing::EnsureApplication;
using testing::FakeDialogs;

class FormsTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureApplication(); }
};

TEST_F(FormsTest, AKeyPressUnloadsTheSplashAndALaterProgressTextLoadsItWithoutShowingIt) {
    SplashModel model("Version 1.2.3", "Line one\nLine two");
    SplashWidget splash(model);
    model.Show();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.versionLabel()->text(), "Version 1.2.3");
    EXPECT_EQ(splash.progressLabel()->text(), "Connecting to Server...");
    EXPECT_EQ(splash.noticeLabel()->text(), "Line one\nLine two");

    QTest::keyClick(&splash, Qt::Key_A);
    EXPECT_FALSE(model.loaded());
    EXPECT_FALSE(splash.isVisible());

    model.SetProgress("Loading Inventory...");
    EXPECT_TRUE(model.loaded());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.progressLabel()->text(), "Loading Inventory...");

    // Showing it again (File > Refresh) brings it back; a click on its frame unloads it.
    model.Show();
    EXPECT_TRUE(splash.isVisible());
    QTest::mouseClick(splash.frame(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(model.loaded());
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(FormsTest, WhileALoadRunsAKeyPressAnywhereUnloadsTheSplash) {
    SplashModel model("Version 1.2.3", "");
    SplashWidget splash(model);
    QWidget other;
    other.show();
    BusyScope busy(splash);
    model.Show();
    QTest::keyClick(&other, Qt::Key_Space);
    EXPECT_FALSE(model.loaded());
    EXPECT_FALSE(splash.isVisible());
}

// File > Refresh shows the splash over the main window, which stays the active one: a box or
// the login dialog the load asks for stands over the splash (which stays on top), not over the
// main window under it.
TEST_F(FormsTest, WhileTheSplashIsUpBoxesAndTheLoginDialogStandOverIt) {
    QWidget main;
    main.show();
    SplashModel model("Version 1.2.3", "");
    SplashWidget splash(model);
    model.Show();
    main.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &main);

    const std::unique_ptr<QMessageBox> box =
        NewMessageBox(nullptr, "Connection Error", "refused", DialogIcon::kCritical);
    EXPECT_EQ(box->parentWidget(), &splash);
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const std::unique_ptr<QDialog> login = NewLoginDialog(nullptr, {"DS1", "TMARLNK", ""}, {});
    EXPECT_EQ(login->parentWidget(), &splash);
    EXPECT_TRUE(login->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    model.Hide();
    const std::unique_ptr<QMessageBox> after =
        NewMessageBox(nullptr, "VODOD2", "later", DialogIcon::kNone);
    EXPECT_EQ(after->parentWidget(), &main);
    EXPECT_FALSE(after->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A window manager starting up with the program may leave a window's map request unanswered: a
// window shown but not on the screen is asked for again, at growing waits, until it is on the
// screen, hidden, or asked for kMapAsksAtMost times. The watch runs its own timer, at a 250th of
// its pace (waits of 1 to 8 ms), over a window kept off the screen (WA_DontShowOnScreen) until
// the case's window manager answers an ask by putting it there.
TEST_F(FormsTest, AWindowLeftOffTheScreenIsAskedForAgainUntilItIsThereOrTheAsksRunOut) {
    enum class Answer { kNone, kMap, kHide };
    const struct Case {
        const char* what;
        int answered;  // the ask that gets the answer
        Answer answer;
        int asks;  // how many asks the watch makes
    } cases[] = {
        {"a window manager that never answers", 0, Answer::kNone, kMapAsksAtMost},
        {"one that answers the third ask", 3, Answer::kMap, 3},
        {"a window closed after the second ask", 2, Answer::kHide, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        int asked = 0;
        MapWatch* watch = nullptr;
        const auto ask = [&](QWidget& shown) {
            EXPECT_EQ(&shown, &window);
            if (++asked != c.answered) return;
            if (c.answer == Answer::kHide) {
                window.hide();
            } else if (c.answer == Answer::kMap) {
                // On the screen by the time the ask returns. Showing the window's handle sends
                // the widget a Show event again, which would start another round of looks; a
                // window manager's answer sends none, so the watch sees no more of its shows.
                window.removeEventFilter(watch);
                window.setAttribute(Qt::WA_DontShowOnScreen, false);
                window.windowHandle()->setVisible(true);
                EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowHandle()->isExposed(); }));
            }
        };
        MapWatch watching(ask, std::chrono::milliseconds(1));
        watch = &watching;
        window.installEventFilter(watch);
        window.show();
        EXPECT_TRUE(watch->Watching());
        // A watch that never stops fails here, long after its last ask (~0.25 s after the show).
        EXPECT_TRUE(QTest::qWaitFor([&] { return !watch->Watching(); }, 20000));
        EXPECT_EQ(asked, c.asks);
    }
}

// The lines a label draws: each line of its text, broken where the label breaks it.
QStringList DrawnLines(const QLabel& label) {
    QStringList drawn;
    for (const QString& line : label.text().split(QLatin1Char('\n'))) {
        QTextLayout layout(line, label.font());
        QTextOption option;
        option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(label.contentsRect().width());
            drawn.push_back(line.mid(row.textStart(), row.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return drawn;
}

// The share check's box names \\SERVER\SHARE and folders of '/'; wherever the folder's length puts
// them, each path is drawn whole on one line.
TEST_F(FormsTest, AMessageBoxDrawsEachPathWholeOnOneLine) {
    for (int length = 1; length <= 20; ++length) {
        const QString folder = "/tmp/" + QString(length, 'x') + "/share";
        const QString paths[] = {"\\\\DS1\\TMARLNK\\", folder + "/DS1/TMARLNK", "\\\\SERVER\\SHARE",
                                 "folder>/SERVER/SHARE)", "smb://DS1/TMARLNK"};
        const QString text =
            "You are attempting to connect to: " + paths[0] +
            " and this shows to be an invalid network share\nNo local folder " + paths[1] +
            " (DASHVANE_SHARES=" + folder + ", which maps " + paths[2] + " to <that " + paths[3] +
            ", so the share TMARLNK was asked of the server DS1 over SMB (" + paths[4] +
            "): the server name DS1 can't be resolved (Name or service not known).";
        const std::unique_ptr<QMessageBox> box =
            NewMessageBox(nullptr, "Connection Error", text, DialogIcon::kCritical);
        box->show();
        QCoreApplication::processEvents();
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        const QStringList drawn = DrawnLines(*label);
        for (const QString& path : paths) {
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                                    [&](const QString& line) { return line.contains(path); }))
                << path.toStdString() << " parted at folder length " << length << ":\n"
                << drawn.join('\n').toStdString();
        }
        // Nothing left out (a word longer than a line, DASHVANE_SHARES=..., still breaks).
        EXPECT_EQ(drawn.join("").remove(' ').toStdString(),
                  QString(text).remove('\n').remove(' ').toStdString());
        box->hide();
    }
}

TEST_F(FormsTest, AViewsCommandButtonsStandOnItsFormAndTheirClicksReachTheView) {
    class Sample : public View {
      public:
        Sample() : View("frmGLA", "G/L Asset Total") {
            AddCommand("cmdCashSetup", "&Select Accounts");
        }
        void CommandClick(std::string_view button) override {
            clicks.emplace_back(button);
            if (clicks.size() == 2) throw BasicError(91, "frmGLA", "no object");
        }
        std::vector<std::string> clicks;

      protected:
        void Load(ViewContext&) override {}
    } view;
    FakeDialogs dialogs;
    testing::TestDoors doors(dialogs);
    ViewForm form(view, doors.Context());
    auto* button = form.findChild<QPushButton*>("cmdCashSetup");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "&Select Accounts");
    button->click();
    button->click();  // the view's error is shown, and the form goes on
    button->click();
    EXPECT_EQ(view.clicks,
              (std::vector<std::string>{"cmdCashSetup", "cmdCashSetup", "cmdCashSetup"}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("no object"));
}

class RecapFormTest : public FormsTest {
  protected:
    class Context : public ViewContext {
      public:
        explicit Context(RecapBoard& board) : board_(board) {}
        SplashModel& Splash() override { return splash_; }
        RecapBoard& Recap() override { return board_; }

      private:
        SplashModel splash_{"", ""};
        RecapBoard& board_;
    };
};

TEST_F(RecapFormTest, LabelsFollowTheBoardAndReportTheirClicks) {
    RecapBoard board;
    Context context(board);
    board.RunLoad(context);
    std::vector<int> clicks;
    RecapForm form(board, [&](int i) { clicks.push_back(i); });
    form.resize(700, 540);
    form.show();
    EXPECT_TRUE(form.compileLabel()->text().startsWith(" Compiled  "));

    board.SetCaption(1, "$1,234.00");
    board.MarkError(5);
    EXPECT_EQ(form.figure(1)->text(), "$1,234.00");
    EXPECT_EQ(form.figure(5)->text(), "Data Error !");
    EXPECT_EQ(form.figure(5)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(form.figure(1)->palette().color(QPalette::WindowText), QColor(0, 0, 0));

    QTest::mouseClick(form.figure(5), Qt::LeftButton);
    QTest::mouseClick(form.figure(21), Qt::LeftButton);
    EXPECT_EQ(clicks, (std::vector<int>{5, 21}));
}

class LogViewerTest : public FormsTest {
  protected:
    dv::testing::TempFolder folder_;
    std::string log_ = folder_ / "dvoperation.log";
};

TEST_F(LogViewerTest, ShowsTheWholeLogReadOnlyInAFixedPitchFont) {
    WriteLog(log_, "12/5/2024 3:07:09 PM  Program Start from : PC1  Terminal :7");
    WriteLog(log_, "*Error in GetOption function error # :53\r\nFile not found");
    FakeDialogs dialogs;
    LogViewer viewer(dialogs, log_);
    EXPECT_EQ(viewer.windowTitle(), "Dashvane 2 Operation Log");
    EXPECT_EQ(viewer.pathLabel()->text(), QString::fromStdString(log_));
    EXPECT_EQ(viewer.text()->toPlainText(),
              "12/5/2024 3:07:09 PM  Program Start from : PC1  Terminal :7\n"
              "*Error in GetOption function error # :53\nFile not found\n");
    EXPECT_TRUE(viewer.text()->isReadOnly());
    // What the user sees: narrow and wide characters take the same room.
    const QFontMetricsF metrics(viewer.text()->font());
    for (const char* c : {"i", "l", ".", " ", "m"})
        EXPECT_EQ(metrics.horizontalAdvance(QString::fromLatin1(c)), metrics.horizontalAdvance("W"))
            << QFontInfo(viewer.text()->font()).family().toStdString() << " '" << c << "'";
    EXPECT_EQ(viewer.printButton()->text(), "&Print");
    EXPECT_EQ(viewer.exitButton()->text(), "E&xit");
}

TEST_F(LogViewerTest, AMissingLogShowsAnEmptyBoxAndSaysWhy) {
    FakeDialogs dialogs;
    {
        WriteLog(log_, "line");
        LogViewer viewer(dialogs, log_);
        EXPECT_TRUE(viewer.problemLabel()->isHidden());
    }
    // TEMP names a folder that is not there: the program's lines never reached the file.
    const std::string path = folder_ / "gone/dvoperation.log";
    WriteLog(path, "12/5/2024 3:07:09 PM  Program Start from : PC1  Terminal :7");
    LogViewer viewer(dialogs, path);
    EXPECT_TRUE(viewer.text()->toPlainText().isEmpty());
    EXPECT_FALSE(viewer.problemLabel()->isHidden());
    EXPECT_EQ(viewer.problemLabel()->text().toStdString(),
              "The log file " + path + " can't be read: No such file or directory\nThe log file " +
                  path + " can't be written: No such file or directory");
    ResetLogWarningForTest();
}

TEST_F(LogViewerTest, PrintGoesToThePrinterChosenAndACancelPrintsNothing) {
    WriteLog(log_, "12/5/2024 3:07:09 PM  Program Start from : PC1  Terminal :7");
    FakeDialogs dialogs;
    LogViewer viewer(dialogs, log_);

    QTest::mouseClick(viewer.printButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.printer_dialogs, 1);
    EXPECT_TRUE(dialogs.messages.empty());

    const std::string pdf = folder_ / "log.pdf";
    dialogs.print_file = QString::fromStdString(pdf);
    QTest::mouseClick(viewer.printButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.printer_dialogs, 2);
    const std::string bytes = dv::testing::ReadFileBytes(pdf);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_TRUE(dialogs.messages.empty());
}

// An error line over SMB as the log holds it: 160 characters, its reason at the end.
const std::string kSmbErrorLine =
    "*Error in frmReturn GetReturn routine error # :  75  Could not open file: "
    "\\\\DEALER-SRV-0001\\TMARLNK\\D01\\R200284 (the server stopped answering (connection "
    "lost))";
constexpr const char* kSmbPath = "\\\\DEALER-SRV-0001\\TMARLNK\\D01\\R200284";
constexpr const char* kSmbReason = "(connection lost))";

// The row of text that holds needle, or an empty text.
QString RowWith(const QStringList& rows, const char* needle) {
    for (const QString& row : rows)
        if (row.contains(QString::fromLatin1(needle))) return row;
    return {};
}

TEST_F(LogViewerTest, ALongLineShowsItsReasonAtTheOpeningSizeAndItsPathWhole) {
    ASSERT_EQ(kSmbErrorLine.size(), 160u);
    MemorySettingsStore store;
    ScopedSettingsStore use(store);
    WriteLog(log_, "12/5/2024 3:07:09 PM  Program Start from : PC1  Terminal :7");
    WriteLog(log_, kSmbErrorLine);
    FakeDialogs dialogs;
    LogViewer viewer(dialogs, log_);
    viewer.show();
    EXPECT_EQ(viewer.size(), LogViewer::kFirstSize);
    const QStringList rows = viewer.text()->toPlainText().split('\n');
    // Every row, the reason's included, is inside the box as it opens: no part of it lies
    // past the right edge.
    const QFontMetricsF metrics(viewer.text()->font());
    const qreal room =
        viewer.text()->viewport()->width() - 2 * viewer.text()->document()->documentMargin();
    for (const QString& row : rows)
        EXPECT_LE(metrics.horizontalAdvance(row), room) << row.toStdString();
    EXPECT_FALSE(RowWith(rows, kSmbReason).isEmpty());
    EXPECT_FALSE(RowWith(rows, kSmbPath).isEmpty()) << "the path is broken";
    EXPECT_EQ(viewer.text()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(viewer.Columns(), 90);
}

TEST_F(LogViewerTest, KeepsTheSizeTheUserGaveItForTheNextOpeningWithinTheScreen) {
    MemorySettingsStore store;
    ScopedSettingsStore use(store);
    WriteLog(log_, kSmbErrorLine);
    FakeDialogs dialogs;
    int narrow_columns = 0;
    {
        LogViewer viewer(dialogs, log_);
        viewer.show();
        const int opening_columns = viewer.Columns();
        viewer.resize(500, 300);
        narrow_columns = viewer.Columns();
        EXPECT_LT(narrow_columns, opening_columns);
        // Broken again at the new width.
        for (const QString& row : viewer.text()->toPlainText().split('\n'))
            EXPECT_LE(row.size(), narrow_columns) << row.toStdString();
        QTest::mouseClick(viewer.exitButton(), Qt::LeftButton);
    }
    {
        LogViewer viewer(dialogs, log_);
        viewer.show();
        EXPECT_EQ(viewer.size(), QSize(500, 300));
        EXPECT_EQ(viewer.Columns(), narrow_columns);
        viewer.hide();
    }
    // A size larger than the screen's room (another screen's) opens within it.
    store.Save("Dashvane", "LogViewer", "Size", "9000x7000");
    LogViewer viewer(dialogs, log_);
    const QSize room = viewer.screen()->availableGeometry().size();
    EXPECT_LE(viewer.width(), room.width());
    EXPECT_LE(viewer.height(), room.height());
}

// Opened at a size the user gave it on a larger screen, the viewer stands as a detail does: its
// frame's top just below the main window's menu bar, centred across the main window, inside the
// screen; the size the placing gave it is not kept for the next opening.
TEST_F(LogViewerTest, OpensBelowTheMainWindowsMenuBarInsideTheScreen) {
    MemorySettingsStore store;
    ScopedSettingsStore use(store);
    store.Save("Dashvane", "LogViewer", "Size", "1200x760");
    WriteLog(log_, kSmbErrorLine);
    QMainWindow main;
    main.menuBar()->addMenu("&File");
    main.setGeometry(40, 30, 1000, 600);
    main.show();
    QCoreApplication::processEvents();
    FakeDialogs dialogs;
    const QRect room(0, 0, 1366, 768);
    {
        LogViewer viewer(dialogs, log_, &main);
        viewer.Place(room, &main);
        viewer.show();
        QCoreApplication::processEvents();
        const QSize frame = WindowFrame(&main);
        // The line below the menu bar, from where the window's client area and its bar stand.
        const QRect bar = main.menuBar()->geometry();
        ASSERT_GT(bar.height(), 0);
        EXPECT_EQ(viewer.pos().y(), main.geometry().top() + bar.bottom() + 1);
        EXPECT_NEAR(viewer.pos().x() + (viewer.width() + frame.width()) / 2,
                    main.frameGeometry().center().x(), 1);
        EXPECT_TRUE(room.contains(QRect(viewer.pos(), viewer.size() + frame)));
        EXPECT_LT(viewer.height(), 760);
        viewer.hide();
    }
    EXPECT_EQ(store.Get("Dashvane", "LogViewer", "Size"), "1200x760");
}

TEST(UnderMenuBarTest, CentredAcrossTheMainWindowAsFarAsTheRoomLetsIt) {
    const QRect room(0, 0, 1366, 768);
    const QRect main(100, 0, 1000, 700);
    EXPECT_EQ(UnderMenuBar(400, room, main, 45), QPoint(400, 45));
    EXPECT_EQ(UnderMenuBar(1200, room, main, 45), QPoint(0, 45));  // wider than the main window
    EXPECT_EQ(UnderMenuBar(1400, room, main, 45), QPoint(0, 45));  // wider than the screen
    EXPECT_EQ(UnderMenuBar(500, room, QRect(1000, 0, 900, 700), 20), QPoint(866, 20));
}

TEST_F(LogViewerTest, ThePrintoutBreaksLongLinesAtThePagesWidthNotInsideAPath) {
    WriteLog(log_, kSmbErrorLine);
    FakeDialogs dialogs;
    LogViewer viewer(dialogs, log_);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder_ / "log.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QStringList rows = viewer.PrintedRows(printer);
    ASSERT_GE(rows.size(), 2);
    EXPECT_FALSE(RowWith(rows, kSmbPath).isEmpty()) << "the path is broken";
    const QFontMetricsF metrics(viewer.text()->font(), &printer);
    // The printable area less the printout's own 10 mm on each side.
    const qreal width = printer.pageLayout().paintRectPixels(printer.resolution()).width() -
                        2 * 10.0 / 25.4 * printer.resolution();
    for (const QString& row : rows)
        EXPECT_LE(metrics.horizontalAdvance(row), width) << row.toStdString();
}

TEST_F(LogViewerTest, ExitClosesTheViewer) {
    FakeDialogs dialogs;
    LogViewer viewer(dialogs, log_);
    viewer.show();
    QTest::mouseClick(viewer.exitButton(), Qt::LeftButton);
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(FormsTest, SysInfoStartsTheFirstToolOnThePathOrSaysItIsUnavailable) {
    dv::testing::TempFolder folder;
    dv::testing::ScopedEnv path("PATH", folder.path());
    FakeDialogs dialogs;
    AboutBox box(dialogs);
    EXPECT_EQ(box.windowTitle(), "About Dashvane 2");
    EXPECT_EQ(box.titleLabel()->text(), "Dashvane 2");
    EXPECT_TRUE(box.versionLabel()->text().startsWith("Version "));

    QTest::mouseClick(box.sysInfoButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "VODOD2");
    EXPECT_EQ(dialogs.messages[0].text, "System Information Is Unavailable At This Time");
    EXPECT_TRUE(dialogs.started.empty());

    // A tool that is found is started.
    const std::string tool = folder / "gnome-system-monitor";
    dv::testing::WriteFile(tool, "#!/bin/sh\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    QTest::mouseClick(box.sysInfoButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.started.size(), 1u);
    EXPECT_EQ(dialogs.started[0], QString::fromStdString(tool));
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // One that does not start counts as none.
    dialogs.start_succeeds = false;
    QTest::mouseClick(box.sysInfoButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

// A header click in a detail dialog sorts a grid whose columns sort and leaves one whose columns
// do not as it was.
TEST_F(FormsTest, ADetailDialogsHeaderClicksSortTheGridsThatHaveATable) {
    DetailForm form("frmTest", "Test Detail");
    std::vector<GridModel*> grids = {&form.AddGrid("grdSorted"), &form.AddGrid("grdPlain")};
    for (GridModel* grid : grids) {
        const SortKind sort = grid == grids[0] ? SortKind::kNumber : SortKind::kNone;
        grid->AddColumn({.name = "Amount", .caption = "Amount", .sort = sort});
        for (const char* amount : {"9.00", "1,000.00", "20.00"})
            grid->SetCell(grid->AddRow(), "Amount", amount);
    }
    CapturingDetailHost host;
    FakeDialogs dialogs;
    testing::TestDoors doors(dialogs);
    DetailDialog dialog(form, host, doors.doors());
    dialog.show();
    mSortOrder = 0;
    for (const char* name : {"grdSorted", "grdPlain"}) {
        QHeaderView* header = dialog.grid(name)->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 4, header->height() / 2));
    }
    const auto amounts = [](const GridModel& grid) {
        std::vector<std::string> cells;
        for (int r = 0; r < grid.RowCount(); ++r) cells.push_back(grid.CellText(r, "Amount"));
        return cells;
    };
    EXPECT_EQ(amounts(*grids[0]), (std::vector<std::string>{"1,000.00", "20.00", "9.00"}));
    EXPECT_EQ(amounts(*grids[1]), (std::vector<std::string>{"9.00", "1,000.00", "20.00"}));
    EXPECT_EQ(mSortOrder, 1);  // the grid without a table did not flip the toggle
}

// Where a detail stands: as large as fits from where it is put to the screen's far corner, not
// below the form's least size, and moved up and left where that does not fit from there.
TEST(DetailGeometryTest, ADetailShrinksToFitBelowItsPlaceOrMovesUpAndLeftInsideTheRoom) {
    const QRect room(0, 0, 1366, 768);
    const QSize frame(2, 25);
    struct Case {
        const char* what;
        QSize wanted;
        QSize least;
        QPoint at;
        QRect placed;  // the frame's corner and the client size
    };
    const Case cases[] = {
        {"fits where it is put", {820, 540}, {600, 480}, {270, 39}, {270, 39, 820, 540}},
        {"shorter, to stay below the menu bar",
         {820, 760},
         {600, 478},
         {270, 39},
         {270, 39, 820, 704}},
        {"its least not below the bar: up", {820, 760}, {600, 720}, {270, 39}, {270, 23, 820, 720}},
        {"larger than the screen", {1500, 900}, {300, 300}, {0, 39}, {0, 39, 1364, 704}},
        {"from a detail near the corner",
         {820, 540},
         {500, 400},
         {1200, 600},
         {864, 343, 500, 400}},
        {"a least larger than it wants", {820, 540}, {2000, 1000}, {270, 39}, {270, 39, 820, 540}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetailGeometry(c.wanted, c.least, room, frame, c.at), c.placed) << c.what;
}

// On a screen smaller than the form, the dialog stays inside the screen's room and its form
// scrolls to every control.
TEST_F(FormsTest, ADetailOnAScreenTooSmallForItStaysInsideAndScrolls) {
    DetailForm form("frmTall", "Tall Detail");
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("lblLine(" + std::to_string(i) + ")");
        form.AddLabel(names.back(), "Line " + std::to_string(i));
    }
    form.AddLabel("Frame1", "Lines");
    GridModel& grid = form.AddGrid("grdLines");
    grid.AddColumn({.name = "Amount", .caption = "Amount"});
    form.SetLayout({{layout::Group("Frame1", names, 1)}, {layout::Grid("grdLines")}});
    QMainWindow main;
    main.menuBar()->addMenu("&File");
    main.setGeometry(40, 30, 900, 600);
    main.show();
    CapturingDetailHost host;
    FakeDialogs dialogs;
    testing::TestDoors doors(dialogs);
    DetailDialog dialog(form, host, doors.doors());
    const QRect room(0, 0, 800, 450);
    ASSERT_GT(dialog.LeastSize().height(), room.height());
    dialog.Place(room, &main, nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(room.contains(dialog.frameGeometry()));
    const QScrollBar* down = dialog.scrollArea()->verticalScrollBar();
    EXPECT_TRUE(down->isVisible());
    EXPECT_GT(down->maximum(), 0);
    // The last line scrolled into sight, whole.
    QLabel* last = dialog.label(names.back());
    ASSERT_NE(last, nullptr);
    dialog.scrollArea()->ensureWidgetVisible(last);
    const QWidget* viewport = dialog.scrollArea()->viewport();
    const QRect shown(last->mapTo(viewport, QPoint(0, 0)), last->size());
    EXPECT_TRUE(viewport->rect().contains(shown));

    // Where the room below the menu bar holds the form, the dialog stands below the bar,
    // centred across the main window.
    DetailForm small("frmSmall", "Small Detail");
    small.AddLabel("Label1", "One line");
    DetailDialog below(small, host, doors.doors());
    below.Place(QRect(0, 0, 1366, 768), &main, nullptr);
    const int bar = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
    EXPECT_EQ(below.pos().y(), bar);
    EXPECT_NEAR(below.pos().x() + (below.width() + WindowFrame(&main).width()) / 2,
                main.frameGeometry().center().x(), 1);
}

}  // namespace
}  // namespace dv::qt
