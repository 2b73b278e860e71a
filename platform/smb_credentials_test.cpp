// The credentials file's reader on files of its own: the forms of its lines, and the files it
// skips with why (the words the messages give).
#include "platform/smb_credentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/smb_words.h"
#include "platform/test_support.h"

namespace dv::platform {
namespace {

using dv::testing::ScopedEnv;
using dv::testing::TempFolder;
using dv::testing::WriteFile;
using Why = SmbCredentialsSkip::Why;

// Each case gets a file of its own, with its own text and mode, so one case's permissions or
// contents never affect another.
TEST(SmbCredentialsTest, EachFormOfTheFileIsReadOrLeftUnusedWithWhy) {
    TempFolder folder;
    // A file of its own for each case, of that text and mode.
    const auto file = [&](const std::string& name, const std::string& text, mode_t mode = 0600) {
        const std::string path = folder / name;
        WriteFile(path, text);
        ::chmod(path.c_str(), mode);
        return path;
    };
    const std::string pipe = folder / "pipe";
    // A FIFO with no writer: opening it blocking would hang, so this case depends on the reader's
    // O_NONBLOCK and ends as kNotOrdinary.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string loop = folder / "loop";
    // A link that points to itself makes open fail with ELOOP, the one kUnreadable case.
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    // A folder opens read-only and is refused only after fstat, with EISDIR in the message.
    std::filesystem::create_directory(folder / "folder");
    // 70000 bytes is more than 65536, so any line placed after it lies past the read limit: "long"
    // keeps ann rather than bob, and "faruser" finds no user at all.
    const std::string far(70000, '#');

    struct Case {
        const char* what;
        std::string path;
        std::optional<SmbLogin> login;  // nothing: not used
        std::optional<Why> why;         // nothing: not skipped
        // Compared with the whole message that CredentialsSkippedText builds, after its fixed
        // lead-in and the path.
        std::string refusal;            // the skip's words, after "the credentials file PATH "
    };
    // Cases with neither a login nor a why expect both results to be empty: a missing file, and a
    // path through an ordinary file, which gives ENOTDIR.
    const Case cases[] = {
        {"the usual keys",
         file("usual", "username=ann\npassword=se=cret\ndomain=NORTH\n"),
         SmbLogin{"ann", "se=cret", "NORTH"},
         {},
         ""},
        {"the short keys",
         file("short", "user=ann\npass=pw\ndom=NORTH\n"),
         SmbLogin{"ann", "pw", "NORTH"},
         {},
         ""},
        {"a workgroup",
         file("workgroup", "user=ann\nworkgroup=NORTH\n"),
         SmbLogin{"ann", "", "NORTH"},
         {},
         ""},
        {"domain/user%password, CRLF, read-only",
         file("forms", "user=NORTH/ann%pw\r\n", 0400),
         SmbLogin{"ann", "pw", "NORTH"},
         {},
         ""},
        {"a backslash after the domain",
         file("backslash", "username=NORTH\\ann\n"),
         SmbLogin{"ann", "", "NORTH"},
         {},
         ""},
        {"the first % ends the user",
         file("percent", "username=ann%p%w/x\n"),
         SmbLogin{"ann", "p%w/x", ""},
         {},
         ""},
        {"comments, blank lines, blanks around a key",
         file("comments", "# the office's login\n\n  username\t=ann\npassword= two words \nx\n"),
         SmbLogin{"ann", " two words ", ""},
         {},
         ""},
        {"a later line wins",
         file("later", "username=ann%one\npassword=two\nusername=bob\n"),
         SmbLogin{"bob", "two", ""},
         {},
         ""},
        {"no newline at the end",
         file("end", "password=pw\nusername=ann"),
         SmbLogin{"ann", "pw", ""},
         {},
         ""},
        {"a line past 64 KiB is not read",
         file("long", "username=ann\n" + far + "\nusername=bob\n"),
         SmbLogin{"ann", "", ""},
         {},
         ""},
        {"no user line",
         file("nouser", "password=x\ndomain=NORTH\n"),
         {},
         Why::kNoUser,
         "names no user (a username= line)"},
        {"an empty user",
         file("emptyuser", "username=\npassword=x\n"),
         {},
         Why::kNoUser,
         "names no user (a username= line)"},
        {"an empty file", file("empty", ""), {}, Why::kNoUser, "names no user (a username= line)"},
        {"the user only past 64 KiB",
         file("faruser", far + "\nusername=ann\n"),
         {},
         Why::kNoUser,
         "names no user (a username= line)"},
        {"its group may read it",
         file("group", "username=ann\npassword=x\n", 0640),
         {},
         Why::kOpenToOthers,
         "was not used: others than its owner may read it (mode 0640); make it private with "
         "chmod 600 " +
             folder / "group"},
        {"anyone may read it",
         file("others", "username=ann\npassword=x\n", 0604),
         {},
         Why::kOpenToOthers,
         "was not used: others than its owner may read it (mode 0604); make it private with "
         "chmod 600 " +
             folder / "others"},
        {"a folder",
         folder / "folder",
         {},
         Why::kNotOrdinary,
         "is there but can't be read (Is a directory)"},
        {"a pipe, opened without waiting",
         pipe,
         {},
         Why::kNotOrdinary,
         "is there but can't be read (not a regular file)"},
        {"a link to itself",
         loop,
         {},
         Why::kUnreadable,
         "can't be read (a symbolic link loop: Too many levels of symbolic links)"},
        {"no file", folder / "none", {}, {}, ""},
        {"a file where a folder should be", folder / "usual/smb-credentials", {}, {}, ""},
    };
    // SCOPED_TRACE tags each failure with the case's name, since all of them run in one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<SmbCredentialsSkip> skipped;
        const std::optional<SmbLogin> login = ReadSmbCredentials(c.path, skipped);
        // An ASSERT inside the loop ends the whole test at the first mismatch, before login is
        // dereferenced below.
        ASSERT_EQ(login.has_value(), c.login.has_value());
        if (c.login) {
            EXPECT_EQ(login->user, c.login->user);
            EXPECT_EQ(login->password, c.login->password);
            EXPECT_EQ(login->domain, c.login->domain);
        }
        // The same guard for skipped. Cases without a why stop here, so only skips reach the
        // checks of path and message.
        ASSERT_EQ(skipped.has_value(), c.why.has_value());
        if (!c.why) continue;
        EXPECT_EQ(skipped->why, *c.why);
        // The skip records the path exactly as it was passed in, which the message then repeats.
        EXPECT_EQ(skipped->path, c.path);
        EXPECT_EQ(CredentialsSkippedText(*skipped),
                  "the credentials file " + c.path + " " + c.refusal);
    }
}

// An XDG_CONFIG_HOME that is set and non-empty wins. When it is empty, the path falls back to
// HOME's .config folder.
TEST(SmbCredentialsTest, TheFileIsInTheUsersConfigFolder) {
    {
        // The inner block restores the variable before the fallback part of the test sets it
        // empty.
        const ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(SmbCredentialsPath(), "/cfg/dashvane/smb-credentials");
    }
    const ScopedEnv config("XDG_CONFIG_HOME", "");
    const ScopedEnv home("HOME", "/home/ann");
    EXPECT_EQ(SmbCredentialsPath(), "/home/ann/.config/dashvane/smb-credentials");
}

}  // namespace
}  // namespace dv::platform
