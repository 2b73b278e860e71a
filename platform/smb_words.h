// The words of the SMB connection's failures, from what it saw of a server: the logins the
// server refused, the share or the folder it refused to a login it accepted, the credentials file
// left unused, whether it ever answered, and the system's reason. The connection (smb.cpp) only
// gathers these facts; every sentence is built here, without a server.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/smb_credentials.h"

namespace dv::platform {

// One way of logging in, as the messages name it: "Kerberos ticket", "credentials file PATH
// (user USER)", "guest", "login typed in (user USER)", "login of the program's connection (user
// USER)".
struct SmbLoginSource {
    enum class Kind { kKerberosTicket, kCredentialsFile, kGuest, kTypedIn, kProgramConnection };
    Kind kind = Kind::kGuest;
    std::string user;  // named for the credentials file, a login typed in and the program's
    std::string path;  // the credentials file's
};
std::string LoginName(const SmbLoginSource& login);

// What a connection saw of one server.
struct SmbServerSeen {
    std::string host;  // the server's name, without its port
    // A call on the server succeeded: it answered and took a login, and failures after that are
    // an outage or a refusal to that login.
    bool logged_in = false;
    std::optional<SmbLoginSource> login_in_use;  // the login it took
    std::vector<SmbLoginSource> refused;         // the logins it refused, in the order tried
    bool typed_refused = false;  // the last login tried was the one typed in, and it was refused
    // The logins it accepted but refused the share `share` to, in the order tried.
    std::vector<SmbLoginSource> share_refused_to;
    std::string share;
    // The folders (smb://SERVER/SHARE/FOLDER, no slash at the end) whose listing it refused to the
    // login it took.
    std::set<std::string> refused_folders;
    std::optional<SmbCredentialsSkip> credentials_skipped;  // why the credentials file was not used
};

// The system's reason for a failed call on a share, as the messages give it. Once the server
// has answered (logged_in), every failure that says it can no longer be talked to (the
// connection aborted, reset or refused, the server or its network unreachable, no answer in
// time) is one outage, whichever call learnt of it first: the read cut off by it and the opens
// refused after it say the same. A connection broken or reset says so whether or not the
// server answered before; a server that never answered is named by what kept it away (its port
// refused, no answer in time, unreachable).
// The failures it calls an outage are the share's own list (ConnectionGone, smb.h).
std::string ShareFailureText(int error, bool logged_in);

// "the SMB client library can't be loaded (WHY)".
std::string SmbLibraryFailureText(const std::string& why);

// Whether the server's name is looked up for a call's failure: the library reports a name it
// can't resolve as a bad argument or a missing file, so a failure before any answer that is
// not a refusal (of access or of the connection) may be a name that does not resolve.
bool NameLookupMatters(const SmbServerSeen& server, int error);

// Why a call on url failed with error, for a message: the system's reason (ShareFailureText)
// and, where access was refused, what the server refused: every login tried, or the share or
// the folder of url to a login it accepted; and why the credentials file was not used (before
// the server answered, or with a refusal). unresolved: the resolver's reason when the server's
// name does not resolve, asked only where NameLookupMatters; it then is the whole reason.
std::string SmbFailureText(const SmbServerSeen& server, const std::string& url, int error,
                           const std::string& unresolved);

// Why the user is asked for a login, one sentence a line: the share refused to a login the
// server accepted, the login typed in that it refused or every other login it refused, and the
// credentials file left unused with, on a line of its own, the command that mends it.
std::string SmbLoginNotes(const SmbServerSeen& server);

// "the credentials file PATH ..." and why it was not used: "can't be read (REASON)" (a link
// that loops named as one), "is there but can't be read (not a regular file)" (a folder: "(Is a
// directory)"), "was not used: others than its owner may read it (mode 0644); make it private
// with chmod 600 PATH", "names no user (a username= line)".
std::string CredentialsSkippedText(const SmbCredentialsSkip& skip);

}  // namespace dv::platform
