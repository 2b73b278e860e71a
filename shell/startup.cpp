/*
 * Checks how the program was launched and supplies the fixed texts of the refusal, the version and
 * the legal notice. CheckLaunch sets the log path first, so the path is set even when the launch
 * is refused. It then joins the arguments and compares them with the launch token.
 */
#include "shell/startup.h"

#include "platform/messages.h"
#include "shell/operation_log.h"

#ifndef DASHVANE_VERSION_MAJOR
// When the build defines no version, VersionText gives "Version 0.0.0".
#define DASHVANE_VERSION_MAJOR 0
#define DASHVANE_VERSION_MINOR 0
#define DASHVANE_VERSION_PATCH 0
#endif

namespace dv {

std::string CommandLineFrom(int argc, const char* const* argv) {
    std::string line;
    // Starts at 1 to skip the program's name, e.g. {"prog", "a", "b"} gives "a b".
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line.push_back(' ');
        line += argv[i];
    }
    return line;
}

bool LaunchAllowed(std::string_view command_line) {
    return command_line == kLaunchToken;
}

std::string RefusalText() {
    return " This application can only be started \n     from the Tesmar main menu.    ";
}

void ShowRefusal() {
    platform::ShowMessage(std::string(platform::kApplicationTitle), RefusalText(),
                          platform::MessageIcon::kInformation);
}

std::string VersionText() {
    return "Version " + std::to_string(DASHVANE_VERSION_MAJOR) + "." +
           std::to_string(DASHVANE_VERSION_MINOR) + "." + std::to_string(DASHVANE_VERSION_PATCH);
}

std::string LegalNotice() {
    return "Dashvane reads the dealer system's files and never changes them.\n"
           "Use is subject to the dealer system's licence agreement.";
}

bool CheckLaunch(int argc, const char* const* argv) {
    InitLogPath();
    // Exactly one argument is required, and its text must equal the token with nothing added.
    if (argc == 2 && LaunchAllowed(CommandLineFrom(argc, argv))) return true;
    ShowRefusal();
    return false;
}

}  // namespace dv
