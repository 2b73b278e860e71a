#include "platform/smb.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <libsmbclient.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/file.h"
#include "platform/file_calls.h"
#include "platform/smb_words.h"

namespace dv::platform {
namespace {

// Each call waits at most this long for the server (connecting included).
constexpr int kTimeoutMs = 5000;

// The client's own settings, so that the machine's smb.conf (a server's, perhaps) changes
// nothing: SMB 2 and 3 only, names resolved by the host's resolver alone (no NetBIOS broadcast,
// which waits for answers that never come).
constexpr const char* kClientConfig =
    "[global]\n"
    "client min protocol = SMB2_02\n"
    "client max protocol = SMB3\n"
    "name resolve order = host\n"
    "disable netbios = yes\n"
    "client use spnego = yes\n"
    "log level = 0\n";

std::string Getenv(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

std::string UserName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_name != nullptr)
        return pw->pw_name;
    return Getenv("USER");
}

// True when the user holds a Kerberos ticket cache.
bool HasKerberosTicket() {
    std::string cache = Getenv("KRB5CCNAME");
    if (cache.empty()) cache = "FILE:/tmp/krb5cc_" + std::to_string(::getuid());
    if (cache.rfind("FILE:", 0) == 0)
        cache = cache.substr(5);
    else if (cache.find(':') != std::string::npos)
        return true;  // a keyring or a KCM cache: let the library look
    struct stat st {};
    return ::stat(cache.c_str(), &st) == 0 && st.st_size > 0;
}

// smb://server[:port]/share/... split into its server (with the port) and its share.
void ServerAndShare(const std::string& url, std::string& server, std::string& share) {
    server.clear();
    share.clear();
    if (!IsShareUrl(url)) return;
    const size_t start = 6;
    const size_t slash = url.find('/', start);
    server = url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (slash == std::string::npos) return;
    const size_t next = url.find('/', slash + 1);
    share = url.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
}

void Copy(const std::string& from, char* to, int room) {
    if (room <= 0) return;
    std::strncpy(to, from.c_str(), static_cast<size_t>(room) - 1);
    to[room - 1] = '\0';
}

SmbLoginPrompt& Prompt() {
    static SmbLoginPrompt prompt;
    return prompt;
}

// The logins typed in this session, by server: a connection made later (a fetch worker's) tries
// them too, without asking again.
std::mutex g_typed_mutex;
std::map<std::string, SmbLogin>& TypedLogins() {
    static auto* logins = new std::map<std::string, SmbLogin>();
    return *logins;
}

// One way of logging in, tried in the order they are listed.
struct Login {
    SmbLoginSource source;  // what it is, for messages
    bool kerberos = false;
    bool anonymous_after = false;  // let the library fall back to an anonymous session
    SmbLogin login;
    bool typed() const { return source.kind == SmbLoginSource::Kind::kTypedIn; }
};

// The login each server took from the program's connection, for the fetch processes.
std::mutex g_in_use_mutex;
std::map<std::string, SmbSessionLogin>& LoginsInUse() {
    static auto* logins = new std::map<std::string, SmbSessionLogin>();
    return *logins;
}

// Told of each server the program's connection logs in to.
std::mutex g_listener_mutex;
SmbLoginListener& LoginListener() {
    static auto* listener = new SmbLoginListener();
    return *listener;
}

void AnnounceLogin(const std::string& server) {
    SmbLoginListener listener;
    {
        const std::lock_guard<std::mutex> lock(g_listener_mutex);
        listener = LoginListener();
    }
    if (listener) listener(server);
}

// What the connection knows of one server: the logins to try, and what it saw, which the
// messages are made of (smb_words.h).
struct Server {
    bool listed = false;  // the logins below have been worked out
    bool prompt_declined = false;
    size_t current = 0;
    std::vector<Login> logins;
    SmbServerSeen seen;
};

// libsmbclient, loaded the first time a connection is made: the library and the hundred
// libraries it needs are bound at load time, which costs a process that reads local folders
// alone (most runs) about 20 ms of start-up. Only its types come from the header; every call
// goes through this table.
#define DV_SMBC_FUNCTIONS(X)               \
    X(smbc_new_context)                    \
    X(smbc_init_context)                   \
    X(smbc_free_context)                   \
    X(smbc_setDebug)                       \
    X(smbc_setOptionDebugToStderr)         \
    X(smbc_setConfiguration)               \
    X(smbc_setTimeout)                     \
    X(smbc_setOptionUserData)              \
    X(smbc_getOptionUserData)              \
    X(smbc_setFunctionAuthDataWithContext) \
    X(smbc_setOptionNoAutoAnonymousLogin)  \
    X(smbc_setOptionUseKerberos)           \
    X(smbc_setOptionFallbackAfterKerberos) \
    X(smbc_setOptionUseCCache)             \
    X(smbc_setOptionProtocols)             \
    X(smbc_getFunctionOpen)                \
    X(smbc_getFunctionRead)                \
    X(smbc_getFunctionLseek)               \
    X(smbc_getFunctionFstat)               \
    X(smbc_getFunctionClose)               \
    X(smbc_getFunctionStat)                \
    X(smbc_getFunctionOpendir)             \
    X(smbc_getFunctionReaddirPlus)         \
    X(smbc_getFunctionReaddirPlus2)        \
    X(smbc_getFunctionTelldir)             \
    X(smbc_getFunctionLseekdir)            \
    X(smbc_getFunctionClosedir)            \
    X(smbc_getFunctionPurgeCachedServers)  \
    X(smbc_setFunctionCheckServer)

struct SmbLibrary {
#define DV_SMBC_MEMBER(name) decltype(&::name) name = nullptr;
    DV_SMBC_FUNCTIONS(DV_SMBC_MEMBER)
#undef DV_SMBC_MEMBER
    std::string failure;  // why it could not be loaded; empty once loaded
};

constexpr const char* kSmbLibraryName = "libsmbclient.so.0";

// The library's functions, loaded once (never unloaded: its files may be closed while the
// program exits); null with the reason in `failure` when the library or one of its functions
// is missing.
const SmbLibrary& Smb() {
    static const SmbLibrary* library = [] {
        auto* lib = new SmbLibrary();
        void* handle = ::dlopen(kSmbLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            lib->failure = why != nullptr ? why : kSmbLibraryName;
            return lib;
        }
#define DV_SMBC_LOAD(name)                                                   \
    lib->name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
    if (lib->name == nullptr && lib->failure.empty())                        \
        lib->failure = std::string(kSmbLibraryName) + " has no " #name;
        DV_SMBC_FUNCTIONS(DV_SMBC_LOAD)
#undef DV_SMBC_LOAD
        return lib;
    }();
    return *library;
}

// libsmbclient keeps its scratch memory (talloc's stack frames) in process-wide variables
// unless thread functions are installed, which this build of the library does not offer: its
// calls are made one at a time, whichever thread and connection makes them. Never destroyed:
// files closed while the program exits still find it.
std::mutex& LibraryMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

// What one connection knows of its servers' connections, shared with the files opened through
// it, which may outlive its calls: how often a call on each server found the connection gone.
// Read and written under the library's mutex.
struct ConnectionLosses {
    std::map<std::string, uint64_t> by_server;
    // The losses of its server counted when the connection to each share ("SERVER/SHARE": the
    // library keeps one a share) was last made afresh.
    std::map<std::string, uint64_t> connected_at;
};

// The errors a call on an open file gives once the library has torn its connection down, or
// once that connection stopped answering (it no longer knows the file, or finds its connection
// unusable): to the caller that connection is gone, whatever the library said.
bool HandleLost(int error) {
    return error == EBADF || error == EINVAL || error == ENOTCONN;
}

// True for what a call gets at once on a connection that is gone while the server may well
// answer a new one: the connection reset, aborted or shut down, or what the library says of a
// connection it tore down (HandleLost: a status it has no errno for reads as EINVAL, a server
// that closed the connection among them). Not a wait in vain (ServerSilent), nor a refusal to
// connect.
bool DroppedNow(int error) {
    return HandleLost(error) ||
           (ConnectionGone(error) && !ServerSilent(error) && error != ECONNREFUSED);
}

class SmbFile : public RemoteFile {
  public:
    // Opened through the connection whose losses are `losses`, after `losses_then` losses on
    // `server`; `program`: the program's own connection, which keeps to the load's outages.
    SmbFile(SMBCCTX* ctx, SMBCFILE* file, std::shared_ptr<ConnectionLosses> losses,
            std::string server, bool program)
        : ctx_(ctx),
          file_(file),
          losses_(std::move(losses)),
          server_(std::move(server)),
          losses_then_(losses_->by_server[server_]),
          program_(program) {}
    ~SmbFile() override {
        const std::lock_guard<std::mutex> lock(LibraryMutex());
        count::Close();
        Smb().smbc_getFunctionClose(ctx_)(ctx_, file_);
    }
    int Read(int64_t offset, size_t length, char* out, size_t& got) override {
        got = 0;
        const std::lock_guard<std::mutex> lock(LibraryMutex());
        if (const int e = Unusable(); e != 0) return e;
        // The position is kept by the client: no request goes to the server for it.
        if (Smb().smbc_getFunctionLseek(ctx_)(ctx_, file_, static_cast<off_t>(offset), SEEK_SET) <
            0)
            return Failed();
        const ssize_t n = Smb().smbc_getFunctionRead(ctx_)(ctx_, file_, out, length);
        if (n < 0) return Failed();
        got = static_cast<size_t>(n);
        return 0;
    }
    int Length(int64_t& length) override {
        struct stat st {};
        const std::lock_guard<std::mutex> lock(LibraryMutex());
        if (const int e = Unusable(); e != 0) return e;
        if (Smb().smbc_getFunctionFstat(ctx_)(ctx_, file_, &st) != 0) return Failed();
        length = static_cast<int64_t>(st.st_size);
        return 0;
    }

  private:
    // Why no call is made on the file: the server is unreachable in this load, or its
    // connection was found gone since the file was opened (ENOTCONN: the caller opens it again).
    int Unusable() const {
        if (program_) {
            if (const int e = UnreachableError(server_); e != 0) return e;
        }
        return losses_->by_server[server_] != losses_then_ ? ENOTCONN : 0;
    }
    // The error of a failed call, under the library's mutex; a connection gone is counted.
    int Failed() {
        int e = errno != 0 ? errno : EIO;
        if (HandleLost(e)) e = ENOTCONN;
        if (ConnectionGone(e)) ++losses_->by_server[server_];
        if (ServerSilent(e) && program_) MarkServerUnreachable(server_, e);
        return e;
    }

    SMBCCTX* ctx_;
    SMBCFILE* file_;
    std::shared_ptr<ConnectionLosses> losses_;
    std::string server_;
    uint64_t losses_then_;
    bool program_;
};

// A listing the library keeps open after it was read, for the file numbers of its entries
// (SmbListedNumbers). It holds on to the library's connection to its share: before that
// connection is given up for a new one (CheckServer), every listing of the share is closed, as
// the library frees a connection given up only once no file or listing of it is left.
struct KeptListing {
    SMBCFILE* dir = nullptr;  // null once closed
};

// The numbers of one listing (ListedNumbers): the library's listing kept open, and where each
// name stands in it. The numbers came with the listing; the library makes one ready when the
// listing is read at that entry with its status, which costs it a parse of the entry's whole
// address, so only the names asked for are read so. Nothing goes to the server: the listing
// lives in the client once made. Once the connection it came by is given up, no number is given.
class SmbListedNumbers : public ListedNumbers {
  public:
    SmbListedNumbers(std::shared_ptr<const ShareConnection> owner, SMBCCTX* ctx,
                     std::shared_ptr<KeptListing> listing, std::map<std::string, off_t> at)
        : owner_(std::move(owner)), ctx_(ctx), listing_(std::move(listing)), at_(std::move(at)) {}
    ~SmbListedNumbers() override {
        const std::lock_guard<std::mutex> lock(LibraryMutex());
        if (listing_->dir != nullptr) Smb().smbc_getFunctionClosedir(ctx_)(ctx_, listing_->dir);
        listing_->dir = nullptr;
    }
    uint64_t Of(const std::string& name) override {
        const auto it = at_.find(name);
        if (it == at_.end()) return 0;
        const std::lock_guard<std::mutex> lock(LibraryMutex());
        SMBCFILE* dir = listing_->dir;
        if (dir == nullptr || Smb().smbc_getFunctionLseekdir(ctx_)(ctx_, dir, it->second) != 0)
            return 0;
        struct stat st {};
        const libsmb_file_info* info = Smb().smbc_getFunctionReaddirPlus2(ctx_)(ctx_, dir, &st);
        if (info == nullptr || info->name == nullptr || name != info->name) return 0;
        return static_cast<uint64_t>(st.st_ino);
    }

  private:
    std::shared_ptr<const ShareConnection> owner_;  // keeps the library's context alive
    SMBCCTX* ctx_;
    std::shared_ptr<KeptListing> listing_;
    std::map<std::string, off_t> at_;
};

class SmbConnection : public ShareConnection, public std::enable_shared_from_this<SmbConnection> {
  public:
    // may_prompt: the program's own connection, which may ask the user for a login. With only,
    // that login alone is tried, on every server.
    explicit SmbConnection(bool may_prompt = true, std::optional<SmbSessionLogin> only = {})
        : may_prompt_(may_prompt), only_(std::move(only)) {
        const std::lock_guard<std::mutex> lock(LibraryMutex());
        if (!Smb().failure.empty()) return;
        ctx_ = Smb().smbc_new_context();
        if (ctx_ == nullptr) return;
        Smb().smbc_setDebug(ctx_, 0);
        Smb().smbc_setOptionDebugToStderr(ctx_, 1);
        SetConfiguration();
        Smb().smbc_setTimeout(ctx_, kTimeoutMs);
        Smb().smbc_setOptionUserData(ctx_, this);
        Smb().smbc_setFunctionAuthDataWithContext(ctx_, &SmbConnection::Auth);
        Smb().smbc_setOptionNoAutoAnonymousLogin(ctx_, 1);
        Smb().smbc_setOptionUseKerberos(ctx_, 0);
        Smb().smbc_setOptionFallbackAfterKerberos(ctx_, 0);
        Smb().smbc_setOptionUseCCache(ctx_, 0);
        Smb().smbc_setOptionProtocols(ctx_, "SMB2_02", "SMB3");
        Smb().smbc_setFunctionCheckServer(ctx_, &SmbConnection::CheckServer);
        if (Smb().smbc_init_context(ctx_) == nullptr) {
            Smb().smbc_free_context(ctx_, 1);
            ctx_ = nullptr;
        }
    }
    ~SmbConnection() override {
        const std::lock_guard<std::mutex> lock(LibraryMutex());
        if (ctx_ != nullptr) Smb().smbc_free_context(ctx_, 1);
    }
    SmbConnection(const SmbConnection&) = delete;
    SmbConnection& operator=(const SmbConnection&) = delete;

    int Open(const std::string& url, std::unique_ptr<RemoteFile>& file) override {
        const std::string server = ShareServer(url);
        return Call(url, [&]() -> int {
            count::Open();
            SMBCFILE* f = Smb().smbc_getFunctionOpen(ctx_)(ctx_, url.c_str(), O_RDONLY, 0);
            if (f == nullptr) return errno != 0 ? errno : EIO;
            file = std::make_unique<SmbFile>(ctx_, f, losses_, server, may_prompt_);
            return 0;
        });
    }

    int List(const std::string& url, std::vector<RemoteEntry>& entries,
             std::unique_ptr<ListedNumbers>* numbers) override {
        if (numbers != nullptr) numbers->reset();
        const int error = Call(url, [&]() -> int {
            entries.clear();
            count::Lookup();
            SMBCFILE* d = Smb().smbc_getFunctionOpendir(ctx_)(ctx_, url.c_str());
            if (d == nullptr) return errno != 0 ? errno : EIO;
            // Where each name stands, for the numbers asked later (the listing's position
            // before an entry is read is that entry's).
            std::map<std::string, off_t> at;
            while (true) {
                const off_t position =
                    numbers != nullptr ? Smb().smbc_getFunctionTelldir(ctx_)(ctx_, d) : off_t{-1};
                const libsmb_file_info* info = Smb().smbc_getFunctionReaddirPlus(ctx_)(ctx_, d);
                if (info == nullptr) break;
                if (info->name == nullptr) continue;
                const std::string name = info->name;
                if (name == "." || name == "..") continue;
                RemoteEntry e;
                e.name = name;
                e.kind = (info->attrs & 0x10) != 0 ? RemoteEntry::Kind::kFolder
                                                   : RemoteEntry::Kind::kFile;
                e.size = static_cast<int64_t>(info->size);
                if (position != -1) at.emplace(name, position);
                entries.push_back(std::move(e));
            }
            if (numbers != nullptr && !at.empty()) {
                auto listing = std::make_shared<KeptListing>(KeptListing{d});
                std::vector<std::weak_ptr<KeptListing>>& kept = kept_[calling_share_];
                // Those of earlier listings that are gone since, dropped.
                kept.erase(std::remove_if(kept.begin(), kept.end(),
                                          [](const auto& k) { return k.expired(); }),
                           kept.end());
                kept.push_back(listing);
                *numbers = std::make_unique<SmbListedNumbers>(shared_from_this(), ctx_,
                                                              std::move(listing), std::move(at));
            } else {
                Smb().smbc_getFunctionClosedir(ctx_)(ctx_, d);
            }
            return 0;
        });
        // A folder refused to the login the server accepted: the reasons of the paths in it say
        // so.
        if (error == EACCES || error == EPERM) {
            std::string server, share;
            ServerAndShare(url, server, share);
            Server& s = servers_[server];
            if (s.seen.logged_in) {
                std::string folder = url;
                while (!folder.empty() && folder.back() == '/') folder.pop_back();
                s.seen.refused_folders.insert(folder);
            }
        }
        return error;
    }

    int Stat(const std::string& url, RemoteEntry& entry) override {
        return Call(url, [&]() -> int {
            struct stat st {};
            count::Lookup();
            if (Smb().smbc_getFunctionStat(ctx_)(ctx_, url.c_str(), &st) != 0)
                return errno != 0 ? errno : EIO;
            entry.kind = S_ISDIR(st.st_mode)   ? RemoteEntry::Kind::kFolder
                         : S_ISREG(st.st_mode) ? RemoteEntry::Kind::kFile
                                               : RemoteEntry::Kind::kOther;
            entry.size = static_cast<int64_t>(st.st_size);
            entry.number = static_cast<uint64_t>(st.st_ino);
            return 0;
        });
    }

    std::string Reason(const std::string& url, int error) const override {
        const std::string server = ShareServer(url);
        if (error == ELIBACC && !Smb().failure.empty()) return SmbLibraryFailureText(Smb().failure);
        const auto it = servers_.find(server);
        if (it == servers_.end()) return ShareConnection::Reason(url, error);
        const SmbServerSeen& seen = it->second.seen;
        // A server name that does not resolve, which the library reports as a bad argument or a
        // missing file.
        std::string unresolved;
        if (NameLookupMatters(seen, error)) {
            addrinfo hints{};
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            const int g = ::getaddrinfo(seen.host.c_str(), nullptr, &hints, &found);
            if (found != nullptr) ::freeaddrinfo(found);
            if (g != 0) unresolved = ::gai_strerror(g);
        }
        return SmbFailureText(seen, url, error, unresolved);
    }

  private:
    // Whether the server accepts the login being tried, when it refused that login a share: a
    // login it accepts may list the server's shares (the IPC$ share of every SMB server), one it
    // refuses may not. Only a listing that succeeds counts as accepted.
    bool LoginAccepted(const std::string& server) {
        const std::lock_guard<std::mutex> lock(LibraryMutex());
        const std::string url = "smb://" + server + "/";
        const Calling calling(*this, server, "");
        count::Lookup();
        SMBCFILE* d = Smb().smbc_getFunctionOpendir(ctx_)(ctx_, url.c_str());
        if (d == nullptr) return false;
        Smb().smbc_getFunctionClosedir(ctx_)(ctx_, d);
        return true;
    }

    // The server and share of the call under way, for CheckServer, while the object lives.
    class Calling {
      public:
        Calling(SmbConnection& connection, const std::string& server, const std::string& share)
            : connection_(connection) {
            connection_.calling_server_ = &server;
            connection_.calling_share_ = server + "/" + share;
        }
        ~Calling() { connection_.calling_server_ = nullptr; }
        Calling(const Calling&) = delete;
        Calling& operator=(const Calling&) = delete;

      private:
        SmbConnection& connection_;
    };

    void SetConfiguration() {
        // The settings from memory, so that no file is written for them.
        const int fd = ::memfd_create("dashvane-smb.conf", MFD_CLOEXEC);
        if (fd >= 0) {
            const size_t n = std::strlen(kClientConfig);
            if (::write(fd, kClientConfig, n) == static_cast<ssize_t>(n)) {
                const std::string path = "/proc/self/fd/" + std::to_string(fd);
                if (::access(path.c_str(), R_OK) == 0 &&
                    Smb().smbc_setConfiguration(ctx_, path.c_str()) == 0) {
                    ::close(fd);
                    return;
                }
            }
            ::close(fd);
        }
        Smb().smbc_setConfiguration(ctx_, "/dev/null");
    }

    Server& ServerOf(const std::string& server, const std::string& share) {
        Server& s = servers_[server];
        if (s.listed) return s;
        s.listed = true;
        s.seen.host = HostOf(server);
        if (only_) {
            s.logins.push_back({{SmbLoginSource::Kind::kProgramConnection, only_->login.user, ""},
                                only_->kerberos,
                                only_->anonymous_after,
                                only_->login});
            (void)share;
            Apply(s);
            return s;
        }
        if (HasKerberosTicket())
            s.logins.push_back({{SmbLoginSource::Kind::kKerberosTicket, "", ""},
                                true,
                                false,
                                {UserName(), "", ""}});
        const std::string path = SmbCredentialsPath();
        if (auto login = ReadSmbCredentials(path, s.seen.credentials_skipped))
            s.logins.push_back({{SmbLoginSource::Kind::kCredentialsFile, login->user, path},
                                false,
                                false,
                                *login});
        s.logins.push_back(
            {{SmbLoginSource::Kind::kGuest, "", ""}, false, true, {"guest", "", ""}});
        {
            const std::lock_guard<std::mutex> lock(g_typed_mutex);
            if (const auto typed = TypedLogins().find(server); typed != TypedLogins().end())
                s.logins.push_back({{SmbLoginSource::Kind::kTypedIn, typed->second.user, ""},
                                    false,
                                    false,
                                    typed->second});
        }
        (void)share;
        Apply(s);
        return s;
    }

    // After the server refused the login it had taken (the connection made afresh after a
    // restart that changed its accounts): the logins worked out again as at the first call (the
    // credentials file read again, as it is now), that one left out. It counts as the first one
    // tried and refused, named as what it is now: the credentials file's only while the file
    // still holds it, else the login the program's connection had.
    void ListAgainWithout(Server& s, const std::string& server, const std::string& share) {
        if (s.current >= s.logins.size()) return;
        Login refused = s.logins[s.current];
        const auto same_login = [](const SmbLogin& a, const SmbLogin& b) {
            return a.user == b.user && a.password == b.password && a.domain == b.domain;
        };
        const auto same = [&](const Login& l) {
            return l.kerberos == refused.kerberos && same_login(l.login, refused.login);
        };
        if (refused.source.kind == SmbLoginSource::Kind::kCredentialsFile) {
            std::optional<SmbCredentialsSkip> skipped;
            const std::optional<SmbLogin> now = ReadSmbCredentials(refused.source.path, skipped);
            if (!now || !same_login(*now, refused.login))
                refused.source = {SmbLoginSource::Kind::kProgramConnection, refused.login.user, ""};
        }
        s.listed = false;
        s.logins.clear();
        s.current = 0;
        s.seen.refused = {refused.source};
        s.seen.share_refused_to.clear();
        s.seen.typed_refused = refused.typed();
        ServerOf(server, share);
        s.logins.erase(std::remove_if(s.logins.begin(), s.logins.end(), same), s.logins.end());
        Apply(s);
    }

    void Apply(const Server& s) {
        if (s.current >= s.logins.size()) return;
        const Login& l = s.logins[s.current];
        Smb().smbc_setOptionUseKerberos(ctx_, l.kerberos ? 1 : 0);
        Smb().smbc_setOptionNoAutoAnonymousLogin(ctx_, l.anonymous_after ? 0 : 1);
    }

    // Runs a call; while the server refuses the login, the next login is tried (the user is
    // asked when a prompt is installed and every other login was refused).
    template <class F>
    int Call(const std::string& url, F&& call) {
        if (ctx_ == nullptr) return Smb().failure.empty() ? ENOMEM : ELIBACC;
        std::string server, share;
        ServerAndShare(url, server, share);
        if (may_prompt_) {
            if (const int e = UnreachableError(server); e != 0) return e;
        }
        Server& s = ServerOf(server, share);
        current_ = &s;
        while (true) {
            Apply(s);
            int e = 0;
            {
                const std::lock_guard<std::mutex> lock(LibraryMutex());
                const Calling calling(*this, server, share);
                CloseKeptListingsIfGivenUp();
                errno = 0;
                e = call();
                // A connection found gone (the server restarted, or closed it while idle) is
                // made afresh by the call made again, once; one that gave no answer in time is
                // not asked again in this load. A call that fails so for its own reasons fails
                // the same way again.
                if (s.seen.logged_in && DroppedNow(e)) {
                    ++losses_->by_server[server];
                    CloseKeptListingsIfGivenUp();
                    errno = 0;
                    e = call();
                }
                if (ConnectionGone(e)) ++losses_->by_server[server];
            }
            if (ServerSilent(e) && may_prompt_) MarkServerUnreachable(server, e);
            if (e == 0) {
                if (!s.seen.logged_in && s.current < s.logins.size()) {
                    const Login& l = s.logins[s.current];
                    s.seen.login_in_use = l.source;
                    if (may_prompt_) {
                        SetProgramLogin(server,
                                        SmbSessionLogin{l.kerberos, l.anonymous_after, l.login,
                                                        "smb://" + server + "/" + share});
                        // The fetch helpers start while the program goes on with its start-up.
                        AnnounceLogin(server);
                    }
                }
                s.seen.logged_in = true;
                return 0;
            }
            bool refused_now = false;
            if (s.seen.logged_in && may_prompt_ && (e == EACCES || e == EPERM)) {
                // The server took this login before. A login it still takes was refused the
                // file or the folder alone; one it refuses now (the connection made afresh after
                // a restart that changed its accounts) is followed by the other logins as they
                // stand now, the user asked last, as at the first call (ListAgainWithout).
                if (LoginAccepted(server)) return e;
                s.seen.logged_in = false;
                s.seen.login_in_use.reset();
                refused_now = true;
            }
            if (s.seen.logged_in || (e != EACCES && e != EPERM)) return e;
            if (refused_now) {
                ListAgainWithout(s, server, share);
            } else if (s.current < s.logins.size()) {
                const Login& l = s.logins[s.current];
                const bool accepted = LoginAccepted(server);
                if (accepted) {
                    s.seen.share_refused_to.push_back(l.source);
                    s.seen.share = share;
                } else {
                    s.seen.refused.push_back(l.source);
                }
                s.seen.typed_refused = l.typed() && !accepted;
                ++s.current;
            }
            if (s.current >= s.logins.size()) {
                SmbLoginQuestion question{HostOf(server), share, SmbLoginNotes(s.seen), "", ""};
                for (const Login& l : s.logins) {
                    if (!l.typed()) continue;
                    question.user = l.login.user;
                    question.domain = l.login.domain;
                }
                SmbLogin typed;
                if (!may_prompt_ || s.prompt_declined || !AskSmbLogin(question, typed)) {
                    s.prompt_declined = true;
                    return e;
                }
                {
                    const std::lock_guard<std::mutex> lock(g_typed_mutex);
                    TypedLogins()[server] = typed;
                }
                s.logins.push_back(
                    {{SmbLoginSource::Kind::kTypedIn, typed.user, ""}, false, false, typed});
            }
            const std::lock_guard<std::mutex> lock(LibraryMutex());
            Smb().smbc_getFunctionPurgeCachedServers(ctx_)(ctx_);
        }
    }

    // Under the library's mutex, for the call under way (Calling): when its connection is about
    // to be given up (CheckServer), the listings kept of its share are closed first.
    void CloseKeptListingsIfGivenUp() {
        if (!GivingUp()) return;
        const auto kept = kept_.find(calling_share_);
        if (kept == kept_.end()) return;
        for (const std::weak_ptr<KeptListing>& weak : kept->second) {
            if (const std::shared_ptr<KeptListing> listing = weak.lock();
                listing && listing->dir != nullptr) {
                Smb().smbc_getFunctionClosedir(ctx_)(ctx_, listing->dir);
                listing->dir = nullptr;
            }
        }
        kept_.erase(kept);
    }

    // The library's check of a cached connection before each call on it, in place of its own.
    // Its own sends an echo over a connection idle for the call's wait and, the echo
    // unanswered, connects afresh within the same call: a silent server cost the call two
    // waits, or more (a new connection is given 20 s). Here a connection serves until a call on
    // it, or on a file opened through it, finds it gone (ConnectionGone); the next call on the
    // server then connects afresh, so that no call is made over a connection the library may
    // have torn down. A silent server costs the call that finds it one wait, and an idle
    // connection no echo.
    static int CheckServer(SMBCCTX* ctx, SMBCSRV* /*server*/) {
        auto* self = static_cast<SmbConnection*>(Smb().smbc_getOptionUserData(ctx));
        if (self == nullptr || !self->GivingUp()) return 0;
        self->losses_->connected_at[self->calling_share_] =
            self->losses_->by_server[*self->calling_server_];
        return 1;
    }

    // Under the library's mutex: true when the connection to the share of the call under way
    // (Calling) was found gone since it was last made, so that the call makes it afresh.
    bool GivingUp() {
        if (calling_server_ == nullptr) return false;
        return losses_->by_server[*calling_server_] != losses_->connected_at[calling_share_];
    }

    static void Auth(SMBCCTX* ctx, const char* /*server*/, const char* /*share*/, char* workgroup,
                     int workgroup_len, char* user, int user_len, char* password,
                     int password_len) {
        auto* self = static_cast<SmbConnection*>(Smb().smbc_getOptionUserData(ctx));
        if (self == nullptr || self->current_ == nullptr) return;
        const Server& s = *self->current_;
        if (s.current >= s.logins.size()) return;
        const SmbLogin& l = s.logins[s.current].login;
        if (!l.domain.empty()) Copy(l.domain, workgroup, workgroup_len);
        Copy(l.user, user, user_len);
        Copy(l.password, password, password_len);
    }

    bool may_prompt_;
    std::optional<SmbSessionLogin> only_;
    SMBCCTX* ctx_ = nullptr;
    std::shared_ptr<ConnectionLosses> losses_ = std::make_shared<ConnectionLosses>();
    // The listings kept open for their numbers, by "SERVER[:PORT]/SHARE".
    std::map<std::string, std::vector<std::weak_ptr<KeptListing>>> kept_;
    // The server ("SERVER[:PORT]") and "SERVER[:PORT]/SHARE" of the call under way (Calling).
    const std::string* calling_server_ = nullptr;
    std::string calling_share_;
    std::map<std::string, Server> servers_;
    Server* current_ = nullptr;
};

// Never destroyed: files the engine closes while the program exits still find it in place.
std::shared_ptr<ShareConnection>& ProgramConnection() {
    static auto* connection = new std::shared_ptr<ShareConnection>();
    return *connection;
}

thread_local ShareConnection* t_connection = nullptr;

// Set while the program's connection is one put in place of libsmbclient's (a test's server in
// memory), which serves the fill's thread alone.
std::atomic<bool> g_program_replaced{false};

class SmbFetcher : public FileFetcher {
  public:
    FetchedFile Fetch(const FetchRequest& request) override {
        if (!IsShareUrl(request.local_path)) {
            if (!local_) local_ = MakeLocalFetcher();
            return local_->Fetch(request);
        }
        return FetchRemote(request);
    }

  private:
    // A fetch that finds the connection gone (the server restarted since the last call) is
    // made once more, over a connection made afresh. A server that did not answer in time is not
    // asked again: that would only wait as long once more.
    FetchedFile FetchRemote(const FetchRequest& request) {
        FetchedFile out = FetchOnce(request);
        if (out.outcome == FetchedFile::Outcome::kFailed && ConnectionGone(out.error) &&
            !ServerSilent(out.error))
            out = FetchOnce(request);
        return out;
    }

    FetchedFile FetchOnce(const FetchRequest& request) {
        FetchedFile out;
        out.outcome = FetchedFile::Outcome::kFailed;
        const std::string& url = request.local_path;
        if (!request.inside.empty() && !LiesInside(url, request.inside)) {
            out.error = ENOENT;
            return out;
        }
        ShareConnection& connection = CurrentShareConnection();
        int64_t length = request.listed_length;
        if (length < 0) {
            RemoteEntry entry;
            if (const int e = connection.Stat(url, entry); e != 0) {
                out.error = e;
                return out;
            }
            if (entry.kind != RemoteEntry::Kind::kFile) {
                out.error = ENOENT;  // a folder or a device reads as missing
                return out;
            }
            length = entry.size;
        }
        if (length > static_cast<int64_t>(request.limit)) {
            out.outcome = FetchedFile::Outcome::kTooLarge;
            return out;
        }
        std::unique_ptr<RemoteFile> file;
        if (const int e = connection.Open(url, file); e != 0) {
            out.error = e;
            return out;
        }
        constexpr size_t kRequest = 64 * 1024;
        out.bytes.resize(static_cast<size_t>(length));
        size_t done = 0;
        while (done < out.bytes.size()) {
            const size_t want = std::min(kRequest, out.bytes.size() - done);
            size_t got = 0;
            count::Read(want);
            const int e =
                file->Read(static_cast<int64_t>(done), want, out.bytes.data() + done, got);
            if (e == EINTR) continue;
            if (e != 0) {
                out.bytes.clear();
                out.error = e;
                out.read_error = true;
                return out;
            }
            if (got == 0) break;  // cut short since it was listed: what it holds now
            done += got;
        }
        out.bytes.resize(done);
        out.outcome = FetchedFile::Outcome::kRead;
        return out;
    }

    std::unique_ptr<FileFetcher> local_;
};

}  // namespace

std::unique_ptr<FileFetcher> MakeSmbFetcher() {
    return std::make_unique<SmbFetcher>();
}

bool ConnectionGone(int error) {
    switch (error) {
        case ECONNABORTED:
        case ECONNRESET:
        case ENETRESET:
        case EPIPE:
        case ENOTCONN:
        case ESHUTDOWN:
        case ECONNREFUSED:
        case ETIMEDOUT:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETUNREACH:
            return true;
        default:
            return false;
    }
}

bool ServerSilent(int error) {
    return error == ETIMEDOUT || error == EHOSTDOWN || error == EHOSTUNREACH ||
           error == ENETUNREACH;
}

namespace {

// The servers found unreachable in this load, with the error that found each so. Marked from the
// fill's thread and the fetch workers alike.
std::mutex g_unreachable_mutex;
std::map<std::string, int>& Unreachable() {
    static auto* servers = new std::map<std::string, int>();
    return *servers;
}

}  // namespace

int UnreachableError(const std::string& server) {
    const std::lock_guard<std::mutex> lock(g_unreachable_mutex);
    const auto it = Unreachable().find(server);
    return it == Unreachable().end() ? 0 : it->second;
}

void MarkServerUnreachable(const std::string& server, int error) {
    const std::lock_guard<std::mutex> lock(g_unreachable_mutex);
    Unreachable().emplace(server, error);  // the first error of the load stands
}

void ForgetUnreachableServers() {
    const std::lock_guard<std::mutex> lock(g_unreachable_mutex);
    Unreachable().clear();
}

std::string ShareConnection::Reason(const std::string& /*url*/, int error) const {
    return ShareFailureText(error, false);
}

void SetSmbLoginPrompt(SmbLoginPrompt prompt) {
    Prompt() = std::move(prompt);
}

bool AskSmbLogin(const SmbLoginQuestion& question, SmbLogin& login) {
    const SmbLoginPrompt prompt = Prompt();  // a copy: the prompt may replace itself
    return prompt && prompt(question, login);
}

std::shared_ptr<ShareConnection> NewSmbConnection() {
    return std::make_shared<SmbConnection>();
}

std::shared_ptr<ShareConnection> NewSmbConnection(const SmbSessionLogin& only) {
    return std::make_shared<SmbConnection>(false, only);
}

std::optional<SmbSessionLogin> ProgramLogin(const std::string& server) {
    const std::lock_guard<std::mutex> lock(g_in_use_mutex);
    const auto it = LoginsInUse().find(server);
    if (it == LoginsInUse().end()) return std::nullopt;
    return it->second;
}

void SetProgramLogin(const std::string& server, std::optional<SmbSessionLogin> login) {
    const std::lock_guard<std::mutex> lock(g_in_use_mutex);
    if (login) {
        SmbSessionLogin& in_use = LoginsInUse()[server];
        login->serial = in_use.serial + 1;
        in_use = std::move(*login);
    } else {
        LoginsInUse().erase(server);
    }
}

void SetSmbLoginListener(SmbLoginListener listener) {
    const std::lock_guard<std::mutex> lock(g_listener_mutex);
    LoginListener() = std::move(listener);
}

bool ProgramShareConnectionReplaced() {
    return g_program_replaced;
}

std::string HostOf(const std::string& server) {
    if (!server.empty() && server.front() == '[') return server.substr(1, server.find(']') - 1);
    const size_t colon = server.rfind(':');
    return colon == std::string::npos ? server : server.substr(0, colon);
}

std::string ShareServer(const std::string& url) {
    std::string server, share;
    ServerAndShare(url, server, share);
    return server;
}

ShareConnection& CurrentShareConnection() {
    if (t_connection != nullptr) return *t_connection;
    std::shared_ptr<ShareConnection>& program = ProgramConnection();
    if (!program) program = NewSmbConnection();
    return *program;
}

void SetProgramShareConnection(std::shared_ptr<ShareConnection> connection) {
    g_program_replaced = connection != nullptr;
    ProgramConnection() = std::move(connection);
}

ScopedShareConnection::ScopedShareConnection(std::shared_ptr<ShareConnection> connection)
    : connection_(std::move(connection)), previous_(t_connection) {
    t_connection = connection_.get();
}

ScopedShareConnection::~ScopedShareConnection() {
    t_connection = previous_;
}

bool IsShareUrl(std::string_view path) {
    return path.rfind("smb://", 0) == 0;
}

std::string ShareUrl(std::string_view server, std::string_view share) {
    std::string host(server);
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    const std::string port = Getenv("DASHVANE_SMB_PORT");
    if (!port.empty()) host += ":" + port;
    return "smb://" + host + "/" + std::string(share);
}

}  // namespace dv::platform
