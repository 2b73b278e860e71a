#include "platform/tempdir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace dv::platform {

std::string TempDir() {
    const char* env = std::getenv("TMPDIR");
    std::string dir = (env != nullptr && *env != '\0') ? env : "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string UserConfigDir() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config != '\0') return config;
    const char* env = std::getenv("HOME");
    std::string home = env != nullptr ? env : "";
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
            home = pw->pw_dir;
    return home + "/.config";
}

namespace {

// A real folder at path (a link to one is not), owned by this user, open to no one else. One
// made just now is first given its mode in full (the process's umask may have taken bits of it).
bool IsPrivateFolder(const std::string& path, bool made) {
    // O_NOFOLLOW: a link in the folder's place is refused, not followed; the checks are made on
    // what was opened, so that the folder cannot be swapped between the check and its use.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = (!made || ::fchmod(fd, 0700) == 0) && ::fstat(fd, &st) == 0 &&
                    S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
    ::close(fd);
    return ok;
}

constexpr int kRuntimeNames = 8;  // dashvane-runtime-UID and seven numbered ones

}  // namespace

std::string PrivateRuntimeDirIn(const std::string& base) {
    const std::string stem = JoinPath(base, "dashvane-runtime-" + std::to_string(::geteuid()));
    for (int n = 0; n < kRuntimeNames; ++n) {
        const std::string path = n == 0 ? stem : stem + "." + std::to_string(n);
        const bool made = ::mkdir(path.c_str(), 0700) == 0;
        // A base that is missing or refuses a new folder refuses every name.
        if (!made && errno != EEXIST) return {};
        if (IsPrivateFolder(path, made)) return path;
    }
    return {};
}

std::string UsePrivateRuntimeDir() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set != nullptr && *set != '\0')
        return set;
    std::string dir = PrivateRuntimeDirIn(TempDir());
    if (dir.empty() && TempDir() != "/tmp") dir = PrivateRuntimeDirIn("/tmp");
    if (!dir.empty()) ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    return dir;
}

std::string ProgramFolder() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    const std::string self(buffer, static_cast<size_t>(n));
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace dv::platform
