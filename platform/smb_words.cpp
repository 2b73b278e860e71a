/*
 * Builds the user-facing English sentences for SMB failures from an SmbServerSeen record, with no
 * server involved. LoginName and the anonymous helpers name logins, shares, folders and skipped
 * credentials files. ShareFailureText gives the system's reason, and SmbFailureText appends to it
 * what the server refused and why the credentials file went unused. SmbLoginNotes turns the same
 * facts into capitalized sentences, one per line, for a login prompt. The functions share no
 * state.
 */
#include "platform/smb_words.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file.h"
#include "platform/smb.h"

namespace dv::platform {
namespace {

// Joins the names of the logins with ", " in the order given. An empty vector gives an empty
// string, so callers check for emptiness before adding a lead-in.
std::string Names(const std::vector<SmbLoginSource>& logins) {
    std::string list;
    for (const SmbLoginSource& login : logins) {
        if (!list.empty()) list += ", ";
        list += LoginName(login);
    }
    return list;
}

// Upper-cases only an ASCII lowercase first letter. Anything else, including an empty string or a
// text starting with a path, comes back unchanged.
std::string Capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// url's share ("SHARE" of smb://SERVER/SHARE/...).
std::string ShareOf(const std::string& url) {
    if (url.rfind("smb://", 0) != 0) return {};
    const size_t server_end = url.find('/', 6);
    if (server_end == std::string::npos) return {};
    const size_t share_end = url.find('/', server_end + 1);
    // With no slash after the share, the share runs to the end of url.
    return url.substr(server_end + 1, share_end == std::string::npos ? std::string::npos
                                                                     : share_end - server_end - 1);
}

// url's folder below its share ("D01/SUB" of smb://server/share/D01/SUB); empty for the share's
// root.
std::string BelowShare(const std::string& url) {
    const size_t server_end = url.find('/', 6);
    if (server_end == std::string::npos) return {};
    const size_t share_end = url.find('/', server_end + 1);
    if (share_end == std::string::npos) return {};
    // Trailing slashes are dropped, so both .../TMARLNK/D02/SUB/ and .../TMARLNK/D02/SUB give
    // D02/SUB.
    std::string rest = url.substr(share_end + 1);
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    return rest;
}

// The refused folder url lies in (or is), if any.
std::optional<std::string> RefusedFolderOf(const SmbServerSeen& s, const std::string& url) {
    // Matches the folder itself or anything under it. The check that the next character is a slash
    // keeps .../D010/F from matching a refused .../D01. refused_folders is a std::set, so when
    // several folders match, the lexicographically first one is returned.
    for (const std::string& folder : s.refused_folders) {
        if (url == folder ||
            (url.size() > folder.size() && url.compare(0, folder.size(), folder) == 0 &&
             url[folder.size()] == '/'))
            return folder;
    }
    return std::nullopt;
}

// "the share SHARE is refused to the login the server accepted: ..." for the logins it
// accepted but refused the share to.
std::string ShareRefusedTo(const SmbServerSeen& s) {
    // The plural "logins" is used only when more than one accepted login was refused the share.
    const bool several = s.share_refused_to.size() > 1;
    return "the share " + s.share + " is refused to the login" + (several ? "s" : "") +
           " the server accepted: " + Names(s.share_refused_to);
}

// Why the credentials file was not used, and apart in *remedy what mends it (empty when
// nothing the user can run does).
std::string SkipWithoutRemedy(const SmbCredentialsSkip& skip, std::string* remedy) {
    // remedy is cleared first so a reused string never carries a stale command. Only kOpenToOthers
    // sets it.
    remedy->clear();
    std::string why;
    switch (skip.why) {
        case SmbCredentialsSkip::Why::kUnreadable:
            // A link loop is worded by LinkLoopText; every other error uses its strerror text.
            why = "can't be read (" +
                  (skip.error == ELOOP ? LinkLoopText() : std::string(std::strerror(skip.error))) +
                  ")";
            break;
        case SmbCredentialsSkip::Why::kNotOrdinary:
            why = "is there but can't be read (" +
                  std::string(skip.error == EISDIR ? std::strerror(EISDIR) : kNotRegularFile) + ")";
            break;
        case SmbCredentialsSkip::Why::kOpenToOthers: {
            char mode[8];
            // The mode is masked to its permission and special bits and printed as four octal
            // digits, which fit in mode together with the NUL. For example, 0644 prints as 0644.
            std::snprintf(mode, sizeof mode, "%04o", skip.mode & 07777u);
            why =
                "was not used: others than its owner may read it (mode " + std::string(mode) + ")";
            *remedy = "make it private with chmod 600 " + skip.path;
            break;
        }
        case SmbCredentialsSkip::Why::kNoUser:
            why = "names no user (a username= line)";
            break;
    }
    return "the credentials file " + skip.path + " " + why;
}

}  // namespace

// Each Kind has its own wording, and user and path appear only for the kinds that carry them. The
// trailing return is reached only for a value outside the enumerators.
std::string LoginName(const SmbLoginSource& login) {
    switch (login.kind) {
        case SmbLoginSource::Kind::kKerberosTicket:
            return "Kerberos ticket";
        case SmbLoginSource::Kind::kCredentialsFile:
            return "credentials file " + login.path + " (user " + login.user + ")";
        case SmbLoginSource::Kind::kGuest:
            return "guest";
        case SmbLoginSource::Kind::kTypedIn:
            return "login typed in (user " + login.user + ")";
        case SmbLoginSource::Kind::kProgramConnection:
            return "login of the program's connection (user " + login.user + ")";
    }
    return {};
}

std::string ShareFailureText(int error, bool logged_in) {
    static constexpr const char* kLost = "the server stopped answering (connection lost)";
    // Once logged in, every sign of a connection gone is the outage; before, a server that never
    // answered is told as what the first call found.
    if (!logged_in) {
        // Before any login succeeded, these errors mean the server was never reached, and each
        // gets its own wording. Other errors fall through to the shared handling below.
        switch (error) {
            case ECONNREFUSED:
                return "the server does not answer on its SMB port (connection refused)";
            case ETIMEDOUT:
                return "the server did not answer in time";
            case EHOSTDOWN:
                return std::strerror(error);
            case EHOSTUNREACH:
            case ENETUNREACH:
                return "the server can't be reached (" + std::string(std::strerror(error)) + ")";
            default:
                break;
        }
    }
    // ConnectionGone decides which errors count as a lost connection; those become kLost. Any
    // other error is given as its strerror text.
    return ConnectionGone(error) ? kLost : std::strerror(error);
}

std::string SmbLibraryFailureText(const std::string& why) {
    return "the SMB client library can't be loaded (" + why + ")";
}

bool NameLookupMatters(const SmbServerSeen& server, int error) {
    // True only before a login succeeded, and only for an error that is not an access or
    // connection refusal. For example, EINVAL before login gives true, while EACCES never does.
    return !server.logged_in && error != EACCES && error != EPERM && error != ECONNREFUSED;
}

std::string SmbFailureText(const SmbServerSeen& s, const std::string& url, int error,
                           const std::string& unresolved) {
    // The system's reason comes first; every later branch appends to it after "; ".
    std::string text = ShareFailureText(error, s.logged_in);
    // An unresolved name replaces everything else, including the credentials note, because this
    // return skips the rest.
    if (NameLookupMatters(s, error) && !unresolved.empty())
        return "the server name " + s.host + " can't be resolved (" + unresolved + ")";
    const bool refused = error == EACCES || error == EPERM;
    if (!s.logged_in && refused) {
        // A login the server accepted and the share it refused to it are told apart from a
        // login it refused: blaming the login would send the user after the wrong fault.
        if (!s.share_refused_to.empty()) text += "; " + ShareRefusedTo(s);
        if (!s.refused.empty())
            text += (s.share_refused_to.empty() ? "; the server refused every login tried: "
                                                : "; the server refused the other logins tried: ") +
                    Names(s.refused);
    }
    // After login, a refusal is explained only when the login in use is known and url lies in a
    // refused folder. Otherwise the bare reason stands.
    if (s.logged_in && refused && s.login_in_use) {
        if (const std::optional<std::string> folder = RefusedFolderOf(s, url)) {
            // below comes from the refused folder, not from url, so a file under D01 names D01; an
            // empty below means the share root itself was refused. The share name is taken from
            // url, not from s.share.
            const std::string below = BelowShare(*folder);
            const std::string share = ShareOf(url);
            text += "; " +
                    (below.empty() ? "the share " + share
                                   : "the folder " + below + " of the share " + share) +
                    " is refused to the login the server accepted: " + LoginName(*s.login_in_use);
        }
    }
    // The credentials note is added for any failure before login, but after login only for a
    // refusal. So an outage or a missing file after login says nothing about it.
    if (s.credentials_skipped && (!s.logged_in || refused))
        text += "; " + CredentialsSkippedText(*s.credentials_skipped);
    return text;
}

std::string SmbLoginNotes(const SmbServerSeen& s) {
    std::string notes;
    // Appends line, putting a newline before every line but the first.
    auto add = [&](const std::string& line) {
        if (!notes.empty()) notes += "\n";
        notes += line;
    };
    if (!s.share_refused_to.empty()) add(Capitalized(ShareRefusedTo(s)) + ".");
    // When the typed-in login was refused last, only that login (the last entry of refused) is
    // named and the earlier refusals are left out.
    if (s.typed_refused && !s.refused.empty()) {
        add("The server refused the " + LoginName(s.refused.back()) + ".");
    } else if (!s.refused.empty()) {
        add(std::string(s.share_refused_to.empty()
                            ? "The server refused every login tried: "
                            : "The server refused the other logins tried: ") +
            Names(s.refused) + ".");
    }
    if (s.credentials_skipped) {
        // Its remedy in a line of its own, the command whole.
        std::string remedy;
        // The remedy goes on a line of its own so the chmod command stays whole. The skip text and
        // the remedy are each capitalized and each ends with a period.
        const std::string skipped = SkipWithoutRemedy(*s.credentials_skipped, &remedy);
        add(Capitalized(skipped) + (remedy.empty() ? "" : ".\n" + Capitalized(remedy)) + ".");
    }
    return notes;
}

std::string CredentialsSkippedText(const SmbCredentialsSkip& skip) {
    std::string remedy;
    const std::string skipped = SkipWithoutRemedy(skip, &remedy);
    // The one-line form joins the remedy with "; " instead of a new line.
    return remedy.empty() ? skipped : skipped + "; " + remedy;
}

}  // namespace dv::platform
