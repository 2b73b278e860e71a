// The user's folders: the temporary directory, where the catalog settings file lies, and the
// configuration folder, where the program's settings and SMB credentials file lie; the runtime
// folder the desktop toolkit keeps its per-session files in; and the running program's own
// folder, where its helper and its settings module lie.
#pragma once

#include <string>

namespace dv::platform {

// $TMPDIR, or /tmp when it is unset or empty; without a trailing slash.
std::string TempDir();

// $XDG_CONFIG_HOME, or .config in $HOME (else in the account's home folder).
std::string UserConfigDir();

// A folder of this user's own in base, for the desktop toolkit's per-session files: named after
// the user's id (dashvane-runtime-UID), made when missing. A folder of that name is used again
// only when it is private: a real folder (not a link), owned by this user, mode 0700. When it is
// not (or is a file), the next of a few numbered names is tried (dashvane-runtime-UID.1, ...).
// "" when none of them is, or can be made, private.
std::string PrivateRuntimeDirIn(const std::string& base);

// When XDG_RUNTIME_DIR is unset or empty, sets it to a private runtime folder in the temporary
// directory (else in /tmp), so that the desktop toolkit neither warns about it nor picks a folder
// itself. A set XDG_RUNTIME_DIR is left as it is, and so is an unset one when no folder can be
// made. Returns the folder XDG_RUNTIME_DIR names afterwards ("" when none).
std::string UsePrivateRuntimeDir();

// The folder of the running program, with its final slash ("" when /proc does not say).
std::string ProgramFolder();

// dir and name joined by one slash.
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace dv::platform
