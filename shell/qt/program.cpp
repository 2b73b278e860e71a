#include "shell/qt/program.h"

#include <QApplication>
#include <cstdlib>

#include "platform/smb.h"
#include "platform/tempdir.h"
#include "shell/qt/detail_dialog.h"
#include "shell/qt/dialogs.h"
#include "shell/qt/end_signals.h"
#include "shell/qt/icons.h"
#include "shell/qt/main_window.h"
#include "shell/qt/map_watch.h"
#include "shell/qt/qt_settings_store.h"
#include "shell/qt/qt_views.h"
#include "shell/qt/splash_widget.h"
#include "shell/qt/start_shot.h"
#include "shell/qt/text.h"
#include "shell/startup.h"

namespace dv::qt {

namespace {

// The controller of the running program, for the exit hook; null outside RunDashvane's run.
MainController* g_running = nullptr;

void EndAtExit() {
    if (g_running != nullptr) g_running->EndAtExit();
}

// When the display is gone (the X server ended, the session's display closed), the toolkit's
// X11 connection notices it in the event loop, wherever that runs (a message box's, the
// splash's paints during a load), says "The X11 connection broke" on stderr and calls exit(1)
// itself. The program's code under that loop never returns, so the unload cannot run; the exit
// hook writes the log's "Program End" instead, unless the unload wrote it already, and leaves
// every window alone: their connection is gone.
class ExitHookScope {
  public:
    explicit ExitHookScope(MainController& controller) {
        static const bool registered = std::atexit(EndAtExit) == 0;
        (void)registered;
        g_running = &controller;
    }
    ~ExitHookScope() { g_running = nullptr; }
    ExitHookScope(const ExitHookScope&) = delete;
    ExitHookScope& operator=(const ExitHookScope&) = delete;
};

}  // namespace

void DialogMessageSink::Show(const platform::Message& message) {
    DialogIcon icon = DialogIcon::kNone;
    if (message.icon == platform::MessageIcon::kInformation) icon = DialogIcon::kInformation;
    if (message.icon == platform::MessageIcon::kCritical) icon = DialogIcon::kCritical;
    QString text = ToQ(message.text);
    text.replace("\r\n", "\n");
    dialogs_.Message(parent_, ToQ(message.title), text, icon);
}

DesktopProgram::DesktopProgram(const ViewRegistry& views, EngineHooks hooks, Dialogs& dialogs,
                               const QtViewRegistry& qt_views)
    : window_(std::make_unique<QtMainWindow>(dialogs, qt_views,
                                             BuildMainTables(views.Declarations()).menu_items)),
      controller_(std::make_unique<MainController>(views, std::move(hooks), *window_, *window_)),
      splash_(std::make_unique<SplashWidget>(controller_->Splash())),
      map_watch_(std::make_unique<MapWatch>()) {
    qApp->installEventFilter(map_watch_.get());
    detail_host_ = std::make_unique<QtDetailHost>(*controller_, dialogs, window_.get());
    controller_->SetDetailHost(detail_host_.get());
    window_->SetDoors(controller_.get());
    window_->SetSplash(splash_.get());
    // When the dealer's server refuses every other login, the user is asked (once a session).
    platform::SetSmbLoginPrompt([&dialogs](const platform::SmbLoginQuestion& question,
                                           platform::SmbLogin& login) {
        LoginAnswer answer{ToQ(question.user), "", ToQ(question.domain)};
        if (!dialogs.AskLogin(
                nullptr, {ToQ(question.server), ToQ(question.share), ToQ(question.notes)}, answer))
            return false;
        login.user = answer.user.toStdString();
        login.password = answer.password.toStdString();
        login.domain = answer.domain.toStdString();
        return true;
    });
}

DesktopProgram::~DesktopProgram() {
    platform::SetSmbLoginPrompt(nullptr);
    qApp->removeEventFilter(map_watch_.get());
    // The widgets go before the models they show: the view forms and the splash, then the
    // controller with its views and splash model, then the main window it drove.
    window_->SetDoors(nullptr);
    window_->SetSplash(nullptr);
    window_->DropAllForms();
    splash_.reset();
    controller_.reset();
    detail_host_.reset();
    window_.reset();
}

void DesktopProgram::Start() {
    BusyScope busy(*splash_);
    controller_->Start();
}

int RunDashvane(int argc, char** argv, const ViewRegistry& views, const QtViewRegistry& qt_views) {
    // Only the program's name reaches the toolkit: the command line is the launch check's.
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    // Without a desktop session's runtime folder the toolkit would warn on stderr and pick one.
    platform::UsePrivateRuntimeDir();
    QApplication app(qt_argc, qt_argv);
    QCoreApplication::setOrganizationName(ToQ(kSettingsApplication));
    QCoreApplication::setApplicationName(ToQ(kSettingsApplication));
    QApplication::setWindowIcon(AppIcon());

    QtDialogs dialogs;
    auto previous = platform::SetMessageSink(std::make_shared<DialogMessageSink>(dialogs));
    int status = 0;
    // The user's stored settings, the ones dashvane-dump reads too.
    const std::unique_ptr<SettingsStore> settings = MakeUserSettingsStore();
    ScopedSettingsStore use_settings(*settings);
    if (CheckLaunch(argc, argv)) {
        // SIGTERM, SIGHUP and SIGINT end every event loop running, as the shot's bound does.
        EndSignals end_signals;
        DesktopProgram program(views, DefaultEngineHooks(), dialogs, qt_views);
        const ExitHookScope exit_hook(program.controller());
        // DASHVANE_SHOT: a picture of the screen once the recap board is shown, then the end.
        const std::unique_ptr<StartShot> shot = StartShot::FromEnvironment();
        program.Start();
        if (shot)
            shot->AfterStart(program.controller().load_completed() ? &program.window() : nullptr);
        // Connected after the start-up, which a shot's bound or a signal may end in a message
        // box's loop. Every end that leaves the event loop other than through the main
        // window's close (which unloads first) unloads here, through the same door.
        QObject::connect(&app, &QCoreApplication::aboutToQuit,
                         [&program] { program.controller().Unload(); });
        if (shot && shot->taken()) {
            program.controller().Unload();
            status = shot->status();
        } else if (end_signals.received() != 0) {
            // Asked to end during the start-up: its loops have returned, no other is entered.
            program.controller().Unload();
        } else {
            status = app.exec();
        }
    }
    platform::SetMessageSink(previous);
    return status;
}

}  // namespace dv::qt
