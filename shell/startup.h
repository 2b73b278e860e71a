// The program's entry: the log path and the launch check, the refusal, and the texts of the
// splash and the About box. The desktop program's main() hands its raw arguments here before
// the toolkit sees them.
#pragma once

#include <string>
#include <string_view>

namespace dv {

// The one command line the dealer system's menu starts the program with.
inline constexpr std::string_view kLaunchToken = "4K907M13P";

// The raw command line of argv: the arguments after the program's name joined by one blank;
// empty without arguments.
std::string CommandLineFrom(int argc, const char* const* argv);
// True only for exactly the launch token: no blanks around it, in upper case, nothing after it.
bool LaunchAllowed(std::string_view command_line);
// The refusal: two lines separated by a line feed alone.
std::string RefusalText();
// Shows the refusal with the information icon and the application title.
void ShowRefusal();

// "Version major.minor.revision" of the program's own version.
std::string VersionText();
// The splash's and the About box's legal notice: two lines joined by a line feed.
std::string LegalNotice();

// Main's first steps: sets mLogPath from TEMP, then accepts exactly one argument, the launch
// token. Anything else shows the refusal through the installed message sink and gives false;
// nothing else happens.
bool CheckLaunch(int argc, const char* const* argv);

}  // namespace dv
