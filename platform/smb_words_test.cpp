// The words of the SMB connection's failures, from what it saw of a server, without a server:
// the reason of a failed call and why the user is asked for a login. The sentences are the
// ones the real server's tests (app/smb_server_test.cpp) see.
#include "platform/smb_words.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace dv::platform {
namespace {

using Kind = SmbLoginSource::Kind;
using Why = SmbCredentialsSkip::Why;

// Fixed inputs shared by the tests. kShare carries a port, so the expected texts also check that
// the share name leaves the port out.
const std::string kPath = "/home/ann/.config/dashvane/smb-credentials";
const std::string kShare = "smb://ds2:4450/TMARLNK";
// Logins with no user or path leave those fields empty, since LoginName prints neither for these
// kinds.
const SmbLoginSource kKerberos{Kind::kKerberosTicket, "", ""};
const SmbLoginSource kFile{Kind::kCredentialsFile, "ann", kPath};
const SmbLoginSource kGuest{Kind::kGuest, "", ""};
// Two typed-in logins with different users, so a notes case can tell the refused one from the
// accepted one.
const SmbLoginSource kTypedBob{Kind::kTypedIn, "bob", ""};
const SmbLoginSource kTypedCarl{Kind::kTypedIn, "carl", ""};
// A credentials file readable by others, mode 0644. Its text is the only skip text that carries a
// remedy, joined with "; ".
const SmbCredentialsSkip kOpen{kPath, Why::kOpenToOthers, 0, 0644};
const std::string kOpenText = "the credentials file " + kPath +
                              " was not used: others than its owner may read it (mode 0644); "
                              "make it private with chmod 600 " +
                              kPath;
// The expected LoginName of kFile, reused in the failure texts and the notes texts.
const std::string kFileName = "credentials file " + kPath + " (user ann)";

// Covers every login kind, and every skip reason through the one-line CredentialsSkippedText.
TEST(SmbWordsTest, EachLoginAndEachUnusedCredentialsFileIsNamed) {
    EXPECT_EQ(LoginName(kKerberos), "Kerberos ticket");
    EXPECT_EQ(LoginName(kFile), kFileName);
    EXPECT_EQ(LoginName(kGuest), "guest");
    EXPECT_EQ(LoginName(kTypedBob), "login typed in (user bob)");
    EXPECT_EQ(LoginName({Kind::kProgramConnection, "ann", ""}),
              "login of the program's connection (user ann)");

    // Each skip reason with its expected text. Both kNotOrdinary wordings are covered (no error
    // and EISDIR), and two modes check the octal printing.
    const struct {
        SmbCredentialsSkip skip;
        std::string text;
    } skips[] = {
        {{kPath, Why::kUnreadable, ELOOP, 0},
         "the credentials file " + kPath +
             " can't be read (a symbolic link loop: Too many levels of symbolic links)"},
        {{kPath, Why::kUnreadable, EACCES, 0},
         "the credentials file " + kPath + " can't be read (Permission denied)"},
        {{kPath, Why::kNotOrdinary, 0, 0},
         "the credentials file " + kPath + " is there but can't be read (not a regular file)"},
        {{kPath, Why::kNotOrdinary, EISDIR, 0},
         "the credentials file " + kPath + " is there but can't be read (Is a directory)"},
        {kOpen, kOpenText},
        {{kPath, Why::kOpenToOthers, 0, 0604},
         "the credentials file " + kPath +
             " was not used: others than its owner may read it (mode 0604); make it private "
             "with chmod 600 " +
             kPath},
        {{kPath, Why::kNoUser, 0, 0},
         "the credentials file " + kPath + " names no user (a username= line)"},
    };
    for (const auto& c : skips) EXPECT_EQ(CredentialsSkippedText(c.skip), c.text);

    // The library failure only wraps the reason it is given.
    EXPECT_EQ(SmbLibraryFailureText("libsmbclient.so.0: cannot open shared object file"),
              "the SMB client library can't be loaded (libsmbclient.so.0: cannot open shared "
              "object file)");
}

// A refused login is blamed on the login; a share or a folder refused to a login the server
// accepted is named as refused to that login; once the server answered, an outage or a missing
// file says nothing of the logins or the credentials file.
TEST(SmbWordsTest, AFailedCallSaysWhatTheServerRefused) {
    // Logged in through the credentials file, with a top-level refused folder and a nested one.
    // This lets the cases check prefix matching and which folder name is printed.
    SmbServerSeen folder_refused;
    folder_refused.host = "ds2";
    folder_refused.logged_in = true;
    folder_refused.login_in_use = kFile;
    folder_refused.refused = {kKerberos};
    folder_refused.refused_folders = {kShare + "/D01", kShare + "/D02/SUB"};
    // The refused folder is the share itself, so BelowShare gives an empty string and the text
    // names the share rather than a folder.
    SmbServerSeen root_refused;
    root_refused.host = "ds2";
    root_refused.logged_in = true;
    root_refused.login_in_use = kGuest;
    root_refused.refused_folders = {kShare};
    // The same server with an unused credentials file. It shows that after login the note appears
    // only with a refusal.
    SmbServerSeen folder_refused_file_open = folder_refused;
    folder_refused_file_open.credentials_skipped = kOpen;

    struct Case {
        const char* what;
        SmbServerSeen seen;
        std::string url;
        int error;
        std::string unresolved;
        std::string text;
    };
    // Builds a server that never logged in. share is set only when some login had the share
    // refused to it, since only ShareRefusedTo prints it.
    const auto seen = [](std::vector<SmbLoginSource> refused,
                         std::vector<SmbLoginSource> share_refused_to = {},
                         std::optional<SmbCredentialsSkip> skipped = {}) {
        SmbServerSeen s;
        s.host = "ds2";
        s.refused = std::move(refused);
        s.share_refused_to = std::move(share_refused_to);
        if (!s.share_refused_to.empty()) s.share = "TMARLNK";
        s.credentials_skipped = std::move(skipped);
        return s;
    };
    // A file under the refused folder D01.
    const std::string file = kShare + "/D01/FILE0";
    // Cases before login check the "every" and "other" wordings and the plural. Cases after login
    // check folder matching: D010 is not under D01, D02/F lies above D02/SUB rather than in it,
    // and a trailing slash still matches. ENOENT and ECONNRESET after login add nothing. An
    // unresolved name replaces even the credentials note, while a refusal ignores the resolver's
    // reason because NameLookupMatters is false for EACCES.
    const Case cases[] = {
        {"every login refused", seen({kFile, kGuest}), file, EACCES, "",
         "Permission denied; the server refused every login tried: " + kFileName + ", guest"},
        {"not permitted", seen({kGuest}), file, EPERM, "",
         "Operation not permitted; the server refused every login tried: guest"},
        {"the share refused to an accepted login", seen({kGuest}, {kFile}), kShare, EACCES, "",
         "Permission denied; the share TMARLNK is refused to the login the server accepted: " +
             kFileName + "; the server refused the other logins tried: guest"},
        {"the share refused to two accepted logins", seen({}, {kKerberos, kFile}), kShare, EACCES,
         "",
         "Permission denied; the share TMARLNK is refused to the logins the server accepted: "
         "Kerberos ticket, " +
             kFileName},
        {"every login refused, the file open to others", seen({kGuest}, {}, kOpen), kShare, EACCES,
         "", "Permission denied; the server refused every login tried: guest; " + kOpenText},
        {"no answer in time, the file open to others", seen({}, {}, kOpen), kShare, ETIMEDOUT, "",
         "the server did not answer in time; " + kOpenText},
        {"a file in a refused folder", folder_refused, file, EACCES, "",
         "Permission denied; the folder D01 of the share TMARLNK is refused to the login the "
         "server accepted: " +
             kFileName},
        {"the refused folder itself", folder_refused, kShare + "/D02/SUB/", EACCES, "",
         "Permission denied; the folder D02/SUB of the share TMARLNK is refused to the login the "
         "server accepted: " +
             kFileName},
        {"a folder whose name starts as a refused one's", folder_refused, kShare + "/D010/F",
         EACCES, "", "Permission denied"},
        {"the folder above a refused one", folder_refused, kShare + "/D02/F", EACCES, "",
         "Permission denied"},
        {"a missing file in a refused folder", folder_refused, file, ENOENT, "",
         "No such file or directory"},
        {"a file of a refused share's root", root_refused, kShare + "/ttymap", EACCES, "",
         "Permission denied; the share TMARLNK is refused to the login the server accepted: "
         "guest"},
        {"the connection lost", folder_refused_file_open, file, ECONNRESET, "",
         "the server stopped answering (connection lost)"},
        {"refused after the server answered, the file open to others", folder_refused_file_open,
         file, EACCES, "",
         "Permission denied; the folder D01 of the share TMARLNK is refused to the login the "
         "server accepted: " +
             kFileName + "; " + kOpenText},
        {"the port refused", seen({}, {}, kOpen), kShare, ECONNREFUSED, "",
         "the server does not answer on its SMB port (connection refused); " + kOpenText},
        {"a name that does not resolve", seen({}, {}, kOpen), kShare, EINVAL,
         "Name or service not known",
         "the server name ds2 can't be resolved (Name or service not known)"},
        {"a name that resolves", seen({}), kShare, ENOENT, "", "No such file or directory"},
        {"a refusal is not a name", seen({kGuest}), kShare, EACCES, "Name or service not known",
         "Permission denied; the server refused every login tried: guest"},
        {"after an answer the name resolved", folder_refused, file, ENOENT,
         "Name or service not known", "No such file or directory"},
    };
    // SCOPED_TRACE labels any failing expectation with the case's name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SmbFailureText(c.seen, c.url, c.error, c.unresolved), c.text);
    }
}

TEST(SmbWordsTest, TheNameIsLookedUpOnlyForAFailureBeforeAnAnswerThatIsNoRefusal) {
    SmbServerSeen before;
    SmbServerSeen after;
    after.logged_in = true;
    // Before login these errors, including ETIMEDOUT and EHOSTUNREACH, make the lookup matter;
    // after login none of them do.
    for (const int error : {ENOENT, EINVAL, ETIMEDOUT, EHOSTUNREACH}) {
        EXPECT_TRUE(NameLookupMatters(before, error)) << error;
        EXPECT_FALSE(NameLookupMatters(after, error)) << error;
    }
    // The refusals of access or of the connection never make the lookup matter, even before login.
    for (const int error : {EACCES, EPERM, ECONNREFUSED})
        EXPECT_FALSE(NameLookupMatters(before, error)) << error;
}

// The login question's notes: one sentence a line, the command that mends the credentials file
// on a line of its own.
TEST(SmbWordsTest, TheLoginQuestionSaysWhyItIsAsked) {
    // The skip text and its remedy, each capitalized and ending with a period, on two lines.
    const std::string unused = "The credentials file " + kPath +
                               " was not used: others than its owner may read it (mode 0644).\n"
                               "Make it private with chmod 600 " +
                               kPath + ".";
    struct Case {
        const char* what;
        std::vector<SmbLoginSource> refused;
        bool typed_refused;
        std::vector<SmbLoginSource> share_refused_to;
        std::optional<SmbCredentialsSkip> skipped;
        std::string notes;
    };
    // The typed_refused cases check that only the last refused login is named, even after the
    // share was refused to another login. Without typed_refused, a share refusal switches the list
    // to "the other logins". Nothing seen gives an empty string.
    const Case cases[] = {
        {"every login refused, the file open to others",
         {kGuest},
         false,
         {},
         kOpen,
         "The server refused every login tried: guest.\n" + unused},
        {"the login typed in refused",
         {kGuest, kTypedBob},
         true,
         {},
         kOpen,
         "The server refused the login typed in (user bob).\n" + unused},
        {"the share refused to the login typed in",
         {kGuest, kTypedBob},
         false,
         {kTypedCarl},
         {},
         "The share TMARLNK is refused to the login the server accepted: login typed in (user "
         "carl).\nThe server refused the other logins tried: guest, login typed in (user bob)."},
        {"the share refused, then the login typed in refused",
         {kTypedBob},
         true,
         {kFile},
         {},
         "The share TMARLNK is refused to the login the server accepted: " + kFileName +
             ".\nThe server refused the login typed in (user bob)."},
        {"the share refused to two logins",
         {},
         false,
         {kKerberos, kFile},
         {},
         "The share TMARLNK is refused to the logins the server accepted: Kerberos ticket, " +
             kFileName + "."},
        {"the file unreadable",
         {kGuest},
         false,
         {},
         SmbCredentialsSkip{kPath, Why::kUnreadable, ELOOP, 0},
         "The server refused every login tried: guest.\nThe credentials file " + kPath +
             " can't be read (a symbolic link loop: Too many levels of symbolic links)."},
        {"the file a folder",
         {kGuest},
         false,
         {},
         SmbCredentialsSkip{kPath, Why::kNotOrdinary, EISDIR, 0},
         "The server refused every login tried: guest.\nThe credentials file " + kPath +
             " is there but can't be read (Is a directory)."},
        {"the file naming no user",
         {},
         false,
         {},
         SmbCredentialsSkip{kPath, Why::kNoUser, 0, 0},
         "The credentials file " + kPath + " names no user (a username= line)."},
        {"nothing seen", {}, false, {}, {}, ""},
    };
    // Each case builds a server that never logged in, which is enough because SmbLoginNotes reads
    // neither logged_in nor login_in_use.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmbServerSeen seen;
        seen.host = "ds2";
        seen.refused = c.refused;
        seen.typed_refused = c.typed_refused;
        seen.share_refused_to = c.share_refused_to;
        if (!c.share_refused_to.empty()) seen.share = "TMARLNK";
        seen.credentials_skipped = c.skipped;
        EXPECT_EQ(SmbLoginNotes(seen), c.notes);
    }
}

}  // namespace
}  // namespace dv::platform
