/*
 * Reads a login from a credentials file written in mount.cifs's style, or says through
 * SmbCredentialsSkip why the file was refused. It opens the path without blocking, checks that the
 * opened descriptor is an ordinary file that only its owner may use, and stops reading once 64 KiB
 * are held. It then parses key=value lines, where a later line overwrites what an earlier one set.
 */
#include "platform/smb_credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/tempdir.h"

namespace dv::platform {

std::string SmbCredentialsPath() {
    return UserConfigDir() + "/dashvane/smb-credentials";
}

std::optional<SmbLogin> ReadSmbCredentials(const std::string& path,
                                           std::optional<SmbCredentialsSkip>& skipped) {
    // Cleared first, so a skip left by an earlier call on the same variable never outlives this
    // one.
    skipped.reset();
    auto skip = [&](SmbCredentialsSkip::Why why, int error = 0,
                    unsigned mode = 0) -> std::optional<SmbLogin> {
        skipped = SmbCredentialsSkip{path, why, error, mode};
        return std::nullopt;
    };
    // O_NONBLOCK lets a FIFO with no writer open at once instead of hanging; O_NOCTTY keeps a
    // terminal device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // No file, or a path component that is a file (ENOTDIR), means "no file": nothing is
        // returned and no skip is set.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        return skip(SmbCredentialsSkip::Why::kUnreadable, errno);
    }
    struct stat st {};
    // Checked on the descriptor rather than the path, so the checks apply to what was actually
    // opened. A folder opens read-only and is caught here with EISDIR; if fstat fails, st stays
    // zeroed and the error is 0.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return skip(SmbCredentialsSkip::Why::kNotOrdinary, S_ISDIR(st.st_mode) ? EISDIR : 0);
    }
    // Any group or other bit refuses the file: 0640 leaves 040 set and is skipped with mode 0640,
    // while 0600 and 0400 pass.
    if ((st.st_mode & 077) != 0) {
        ::close(fd);
        return skip(SmbCredentialsSkip::Why::kOpenToOthers, 0,
                    static_cast<unsigned>(st.st_mode & 07777));
    }
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // The size is tested before each read, so reading stops at or just past 65536 bytes, and a
    // line further on is never seen.
    while (text.size() < 65536 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    SmbLogin login;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Drops the CR of a CRLF line ending.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        // Blank lines, comments and other lines without '=' are skipped.
        if (eq == std::string::npos) continue;
        // Only the key is trimmed: the value keeps its blanks and any later '=', so "password= two
        // words " gives " two words ".
        std::string key = line.substr(0, eq);
        while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.erase(0, 1);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        const std::string value = line.substr(eq + 1);
        if (key == "username" || key == "user") {
            // mount.cifs also takes "domain/user" and "user%password" in this line.
            std::string user = value;
            // The first '%' ends the user: "ann%p%w/x" gives user "ann" and password "p%w/x". The
            // slash is searched only after that, so a slash inside the password never becomes a
            // domain.
            if (const size_t pct = user.find('%'); pct != std::string::npos) {
                login.password = user.substr(pct + 1);
                user.resize(pct);
            }
            if (const size_t slash = user.find_first_of("/\\"); slash != std::string::npos) {
                login.domain = user.substr(0, slash);
                user = user.substr(slash + 1);
            }
            login.user = user;
        } else if (key == "password" || key == "pass") {
            login.password = value;
        } else if (key == "domain" || key == "dom" || key == "workgroup") {
            login.domain = value;
        }
    }
    // An empty "username=" line also lands here, because each user line replaces the earlier user.
    if (login.user.empty()) return skip(SmbCredentialsSkip::Why::kNoUser);
    return login;
}

}  // namespace dv::platform
