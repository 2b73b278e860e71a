#include "engine/physical.h"

#include <cerrno>
#include <limits>

#include "engine/error.h"
#include "engine/system.h"
#include "platform/fetch_pool.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/smb.h"

namespace dv {
namespace {

// File numbers in use, as the platform hands them out: the lowest free number from 1 to 511.
// A plain array, so that files closed while the program exits still find it in place.
constexpr int32_t kLastFileNumber = 511;
bool g_used_numbers[kLastFileNumber + 1] = {};

bool g_writes_allowed = false;
ReadStats g_stats;

int32_t AllocateFileNumber(const char* source) {
    for (int32_t n = 1; n <= kLastFileNumber; ++n) {
        if (!g_used_numbers[n]) {
            g_used_numbers[n] = true;
            return n;
        }
    }
    RaisePlatform(err::kTooManyFiles, source);
}

void FreeFileNumber(int32_t n) {
    if (n >= 1 && n <= kLastFileNumber) g_used_numbers[n] = false;
}

void RaiseErrno(int e, const char* source) {
    RaisePlatform(ErrorNumberOfErrno(e), source);
}

// A failed read: the platform's error for errno values, 1060 for a read cut short, the file
// named as name (its local path when empty).
[[noreturn]] void RaiseReadFailure(const platform::ReadOnlyFile& file, int e, const char* source,
                                   const std::string& name) {
    if (e == platform::kReadCutShort)
        throw CutShortFailure(file.CutShortRead(), source, name.empty() ? file.local_path() : name);
    throw ReadFailure(e, source, file.local_path());
}

void RefuseUnlessAllowed(const cOpenFile& file, const char* source) {
    if (g_writes_allowed) {
        FillCache::Drop();  // what the fill kept may be what is written now
        return;
    }
    throw BasicError(err::kPathFileAccess, source,
                     "Path/File access error: the dealer's files are opened read-only and "
                     "writing is not enabled: " +
                         file.Path);
}

// Writes data at offset through the file's writer, opening it on first use.
void WriteAt(cOpenFile& file, int64_t offset, const std::string& data, const char* source) {
    RefuseUnlessAllowed(file, source);
    if (!file.handle) RaisePlatform(err::kBadFileNumber, source);
    if (!file.writer) {
        int e = 0;
        file.writer = platform::WritableFile::Open(LocalOrEmpty(file.Path), &e);
        if (!file.writer) throw OpenFailure(e, source, file.Path);
    }
    if (const int e = file.writer->WriteAt(offset, data); e != 0) RaiseErrno(e, source);
}

}  // namespace

std::string CompletePath(std::string_view path) {
    if (path.find('\\') != std::string_view::npos) return std::string(path);
    if (!mSystem) RaisePlatform(err::kNoObject, "iOpenFile");
    return mSystem->TMARLNK() + "\\" + std::string(path);
}

std::string LocalOrEmpty(std::string_view share_path) {
    auto local = platform::LocalPath(share_path);
    return local ? *local : std::string();
}

std::shared_ptr<platform::ReadOnlyFile> OpenShareFile(std::string_view share_path, int* error,
                                                      std::string* tried) {
    const auto local = platform::LocalPath(share_path);
    const auto share = platform::ShareFolder(share_path);
    if (!local || !share) {
        if (error != nullptr) *error = ENOENT;
        return nullptr;
    }
    int e = 0;
    auto file = platform::ReadOnlyFile::Open(*local, &e, *share);
    if (tried != nullptr) *tried = *local;
    // Not there as written: the folders on the way are listed (once a load) for the name in
    // another letter case.
    if (!file && IsMissingFile(e)) {
        if (const auto listed = platform::OtherCasePath(share_path, *local)) {
            file = platform::ReadOnlyFile::Open(*listed, &e, *share);
            if (tried != nullptr) *tried = *listed;
        }
    }
    if (error != nullptr) *error = e;
    return file;
}

WholeShareFile ReadShareFileWhole(std::string_view share_path, size_t limit, const char* source) {
    WholeShareFile out;
    const auto local = platform::LocalPath(share_path);
    const auto share = platform::ShareFolder(share_path);
    if (!local || !share) {
        out.error = ENOENT;
        return out;
    }
    // Over SMB the length comes from the folder's listing, and the read stops there.
    const std::unique_ptr<platform::FileFetcher> fetcher = platform::MakeSmbFetcher();
    auto request = [&](const std::string& at) {
        platform::FetchRequest r{at, *share, limit};
        if (const auto entry = platform::ListedEntry(at);
            entry && entry->kind == platform::RemoteEntry::Kind::kFile)
            r.listed_length = entry->size;
        return r;
    };
    std::string path = *local;
    platform::FetchedFile fetched = fetcher->Fetch(request(path));
    if (fetched.outcome == platform::FetchedFile::Outcome::kFailed && !fetched.read_error &&
        IsMissingFile(fetched.error)) {
        // Not there as written: the name in another letter case.
        if (auto listed = platform::OtherCasePath(share_path, path)) {
            path = std::move(*listed);
            fetched = fetcher->Fetch(request(path));
        }
    }
    switch (fetched.outcome) {
        case platform::FetchedFile::Outcome::kRead:
            ++g_stats.reads;
            g_stats.bytes += fetched.bytes.size();
            out.bytes = std::move(fetched.bytes);
            break;
        case platform::FetchedFile::Outcome::kTooLarge:
            out.too_large = true;
            break;
        case platform::FetchedFile::Outcome::kFailed:
            if (fetched.read_error) throw ReadFailure(fetched.error, source, path);
            out.error = fetched.error;
            break;
        case platform::FetchedFile::Outcome::kNotFetched:
            out.error = EIO;
            break;
    }
    out.local = std::move(path);
    return out;
}

std::string NotOrdinaryShareFile(std::string_view share_path, const std::string& local) {
    const auto share = platform::ShareFolder(share_path);
    if (!share || local.empty()) return {};
    return platform::NotOrdinaryReason(local, *share);
}

bool IsMissingFile(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG;
}

std::string MissingShareFileText(std::string_view share_path, std::string local, bool folder) {
    if (local.empty()) local = LocalOrEmpty(share_path);
    if (local.empty()) return {};
    if (!folder) {
        if (std::string why = NotOrdinaryShareFile(share_path, local); !why.empty())
            return platform::ShareFormOf(local) + " is there but can't be read (" + why + ")";
    }
    // The share's own folder (\\SERVER\SHARE): the share check found it, so the walk starts below.
    const size_t server_end = share_path.find('\\', 2);
    const size_t share_end =
        server_end == std::string_view::npos ? server_end : share_path.find('\\', server_end + 1);
    if (share_end == std::string_view::npos) return {};
    const std::string root = LocalOrEmpty(share_path.substr(0, share_end));
    if (root.empty() || local.size() <= root.size() || local.compare(0, root.size(), root) != 0 ||
        local[root.size()] != '/')
        return {};
    // The share's own local folder gone since the share check found it (a share unmounted).
    if (!platform::IsShareUrl(root) && platform::KindOf(root) == platform::PathKind::kMissing)
        return "the folder " + platform::ShareFormOf(root) + " does not exist";
    for (size_t end = root.size(); end != std::string::npos;) {
        end = local.find('/', end + 1);
        const std::string at = local.substr(0, end);
        const std::string named = platform::ShareFormOf(at);
        const bool last = end == std::string::npos;
        int error = 0;
        switch (platform::KindOf(at, &error)) {
            case platform::PathKind::kFolder:
                // A folder in the file's place was named by NotOrdinaryShareFile above.
                if (last && !folder) return {};
                break;
            case platform::PathKind::kMissing:
                return last && !folder ? named + " does not exist"
                                       : "the folder " + named + " does not exist";
            case platform::PathKind::kFile:
            case platform::PathKind::kOther: {
                if (!last || folder) return named + " is not a folder";
                // A file the open did not take although it is there: one a link leads to
                // outside the share (else it came since, and nothing is wrong now).
                if (platform::IsShareUrl(at)) return {};
                const auto share = platform::ShareFolder(share_path);
                const auto real = platform::RealPath(at);
                if (!share || !real || platform::LiesInside(*real, *share)) return {};
                return named + " is there but can't be read (a link out of its share)";
            }
            case platform::PathKind::kFailed:
                return named + " can't be read (" + platform::FailureReason(at, error) + ")";
        }
    }
    return {};
}

BasicError MissingFileError(int32_t number, std::string source, std::string_view share_path,
                            const std::string& local) {
    std::string description = PlatformErrorText(number);
    if (const std::string missing = MissingShareFileText(share_path, local); !missing.empty())
        description += ": " + missing;
    return BasicError(number, std::move(source), std::move(description));
}

int32_t CheckedPosition(int64_t position, const char* source) {
    if (position > std::numeric_limits<int32_t>::max() ||
        position < std::numeric_limits<int32_t>::min())
        RaisePlatform(err::kOverflow, source);
    return static_cast<int32_t>(position);
}

int32_t BlockPosition(int64_t block, const char* source) {
    return CheckedPosition(block * kBlockSize, source);
}

std::shared_ptr<cOpenFile> iOpenFile(std::string& path, bool* opened) {
    if (opened != nullptr) *opened = false;
    path = CompletePath(path);
    if (!mOpenFiles) RaisePlatform(err::kNoObject, "iOpenFile");
    if (auto listed = mOpenFiles->Find(path)) {
        bool again = false;
        const int e = listed->handle ? listed->handle->Revalidate(again) : 0;
        if (e == 0) {
            if (again) {
                // Another file stands at its path now (the dealer system renamed a new one over
                // it): that one is read from here on, under the same entry and file number.
                FillCache::Drop();  // nothing read of the file it replaced is served
                listed->writer.reset();
                if (opened != nullptr) *opened = true;
            }
            return listed;
        }
        if (!IsMissingFile(e))
            throw OpenFailure(e, "iOpenFile", path, listed->handle->local_path());
        // No file at its path now: dropped, and looked for as a first open looks (its name in
        // another letter case).
        iCloseFile(path);
    }
    const int32_t number = AllocateFileNumber("iOpenFile");
    int e = 0;
    std::string tried;
    auto handle = OpenShareFile(path, &e, &tried);
    if (!handle) {
        FreeFileNumber(number);
        // Not there as an ordinary file: none, and nothing is reported.
        if (IsMissingFile(e)) return nullptr;
        throw OpenFailure(e, "iOpenFile", path, tried);
    }
    std::shared_ptr<cOpenFile> file;
    try {
        file = mOpenFiles->Add(number, path, 0, path);
    } catch (...) {
        FreeFileNumber(number);
        throw;
    }
    file->handle = std::move(handle);
    if (opened != nullptr) *opened = true;
    return file;
}

std::string ReadCounted(const platform::ReadOnlyFile& file, int64_t offset, size_t length,
                        const char* source, const std::string& name) {
    std::string out;
    if (const int e = file.ReadAt(offset, length, out); e != 0)
        RaiseReadFailure(file, e, source, name);
    ++g_stats.reads;
    g_stats.bytes += length;
    return out;
}

size_t ReadCountedInto(const platform::ReadOnlyFile& file, int64_t offset, size_t length, char* out,
                       const char* source, const std::string& name, int64_t enough) {
    size_t read = length;
    if (const int e = file.ReadInto(offset, length, out); e != 0) {
        const int64_t reached = file.CutShortRead().reached;
        if (e != platform::kReadCutShort || enough < 0 || reached < enough)
            RaiseReadFailure(file, e, source, name);
        read = static_cast<size_t>(reached - offset);
    }
    ++g_stats.reads;
    g_stats.bytes += length;
    return read;
}

namespace {

// The checks of a read of length bytes at position; false when there is nothing to read.
bool CheckRead(const std::shared_ptr<cOpenFile>& file, int32_t length, int32_t position) {
    if (!file) RaisePlatform(err::kNoObject, "iReadFile");
    if (length < 0) RaisePlatform(err::kInvalidArgument, "iReadFile");
    if (position < 0) RaisePlatform(err::kBadRecordNumber, "iReadFile");
    if (!file->handle) RaisePlatform(err::kBadFileNumber, "iReadFile");
    if (length == 0) return false;
    // Bytes the file does not hold are no zeros but damage: a container or document cut short,
    // a record or node past its real end. The end is the one the open learned, or the one
    // measured since (shorter after a read found the file cut short, ReadCounted); measured
    // again before it fails, as another program may have written to the file meanwhile.
    const int64_t end = static_cast<int64_t>(position) + length;
    if (end > file->handle->KnownLength()) {
        int64_t now = 0;
        const bool measured = file->handle->Length(now) == 0;
        if (!measured || end > now) {
            throw BasicError(err::kShortFile, "iReadFile",
                             "File " + file->Path + " ends at byte " +
                                 std::to_string(measured ? now : file->handle->OpenedLength()) +
                                 ": it holds no bytes " + std::to_string(position) + " to " +
                                 std::to_string(end - 1));
        }
    }
    return true;
}

}  // namespace

std::string iReadFile(const std::shared_ptr<cOpenFile>& file, int32_t length, int32_t position,
                      const FileExtent& extent) {
    if (!CheckRead(file, length, position)) return {};
    return CachedRead(*file, position, static_cast<size_t>(length), extent, "iReadFile");
}

std::string_view iReadFileView(const std::shared_ptr<cOpenFile>& file, int32_t length,
                               int32_t position, const FileExtent& extent, std::string& scratch) {
    if (!CheckRead(file, length, position)) return {};
    return CachedReadView(*file, position, static_cast<size_t>(length), extent, "iReadFile",
                          scratch);
}

std::string iBlockReadFile(const std::shared_ptr<cOpenFile>& file, int32_t block) {
    const int32_t position = BlockPosition(block, "iBlockReadFile");
    if (!file) RaisePlatform(err::kNoObject, "iBlockReadFile");
    return iReadFile(file, kBlockSize, position);
}

void iBlockReadRunAhead(const std::shared_ptr<cOpenFile>& file, int32_t first, int32_t last) {
    if (!file || !file->handle || first < 0 || last < first) return;
    const int32_t position = BlockPosition(first, "iBlockReadFile");
    const int64_t length = (static_cast<int64_t>(last) - first + 1) * kBlockSize;
    ReadRunAhead(*file, position, static_cast<size_t>(length), "iBlockReadFile");
}

void iWriteFile(const std::shared_ptr<cOpenFile>& file, const std::string& data, int32_t position) {
    if (!file) throw BasicError(err::kFile, "iwriteFile", "OpenFile parameter is undefined");
    RefuseUnlessAllowed(*file, "iwriteFile");
    if (position > -1) file->Position = position;
    WriteAt(*file, file->Position, data, "iwriteFile");
}

void iBlockWriteFile(const std::shared_ptr<cOpenFile>& file, int32_t block,
                     const std::string& data) {
    const int32_t position = BlockPosition(block, "iBlockWriteFile");
    if (!file) RaisePlatform(err::kNoObject, "iBlockWriteFile");
    if (position < 0) RaisePlatform(err::kBadRecordNumber, "iBlockWriteFile");
    WriteAt(*file, position, data, "iBlockWriteFile");
}

void iCloseFile(const std::string& path) {
    if (!mOpenFiles) return;
    const std::shared_ptr<cOpenFile> file = mOpenFiles->Find(path);
    if (!file) return;
    CloseHandles(*file);
    mOpenFiles->Remove(file->Path);
}

void CloseHandles(cOpenFile& file) noexcept {
    if (file.handle) FreeFileNumber(file.vbFileNumber);
    file.writer.reset();
    file.handle.reset();
}

void SetWritesAllowed(bool allowed) {
    g_writes_allowed = allowed;
}
bool WritesAllowed() {
    return g_writes_allowed;
}

ReadStats EngineReadStats() {
    return g_stats;
}
void ResetEngineReadStats() {
    g_stats = ReadStats{};
}

}  // namespace dv
