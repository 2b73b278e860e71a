// The credentials file the SMB connection takes a login from, and the login itself. The reader
// reports what it found; the words of a file it skipped are smb_words.h's.
#pragma once

#include <optional>
#include <string>

namespace dv::platform {

// A login for the server: read from the credentials file, or typed in by the user and kept for
// the session.
struct SmbLogin {
    std::string user;
    std::string password;
    std::string domain;
};

// Why the credentials file was not used.
struct SmbCredentialsSkip {
    enum class Why {
        kUnreadable,    // it can't be opened (error)
        kNotOrdinary,   // a folder, a device, a pipe
        kOpenToOthers,  // others than its owner may read it (mode)
        kNoUser,        // it names no user
    };
    std::string path;
    Why why = Why::kNoUser;
    int error = 0;      // kUnreadable: the errno of its open; kNotOrdinary: EISDIR for a folder
    unsigned mode = 0;  // kOpenToOthers: its permission bits (07777 of st_mode)
};

// The credentials file: $XDG_CONFIG_HOME/dashvane/smb-credentials, else
// ~/.config/dashvane/smb-credentials.
std::string SmbCredentialsPath();

// The login a credentials file holds ("username=", "password=", "domain=" lines, as mount.cifs
// reads them; "user=", "pass=", "dom=" and "workgroup=" too, and "domain/user%password" in the
// user's line). Nothing, with why in skipped, when it can't be used: unreadable, not an ordinary
// file, open to others than its owner, or naming no user. Nothing and no skip when there is no
// file. Reads its first 64 KiB at most.
std::optional<SmbLogin> ReadSmbCredentials(const std::string& path,
                                           std::optional<SmbCredentialsSkip>& skipped);

}  // namespace dv::platform
