// Files on the local file system, or on the share read over SMB (a path "smb://...", see smb.h).
// The dealer's files are opened read-only: ReadOnlyFile never asks for write access. WritableFile
// exists for the engine's write members alone, which open it only when writing has been enabled
// explicitly. Functions return 0 or an errno value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/smb.h"

namespace dv::platform {

// A path that names something other than an ordinary file (a folder, a FIFO, a device, a
// socket) is reported as ENOENT: not found as an ordinary file, the same as a missing one.

// What ReadOnlyFile::ReadInto returns for a read cut short while it was made: never an errno
// value (those are positive), so a caller tells it from a failed call.
inline constexpr int kReadCutShort = -1;
// How often a read that ended early is made again while the file, measured, is no shorter.
inline constexpr int kCutShortRereads = 2;

// A read that ended before the end its file had, and the file's lengths.
struct CutShort {
    int64_t opened = 0;    // the file's length at open
    int64_t expected = 0;  // the end the read counted on: KnownLength when it began
    int64_t now = 0;       // the file's length measured after the read ended
    int64_t reached = 0;   // the offset where the read ended
};

class ReadOnlyFile {
  public:
    // Opens local_path without waiting (O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK), then
    // takes the status of the descriptor opened (one fstat): only an ordinary file is kept, so
    // that neither the open nor a read can block on a FIFO or a device. With `inside` (a real
    // path, see ShareFolder) the file opened must also lie inside that folder, wherever
    // symbolic links on the way lead: the check reads what the descriptor has open
    // (/proc/self/fd, answered by the kernel without a file-system call; without /proc, the
    // path's real path, one look-up). Null with *error set when the open fails, or ENOENT when
    // the file is not an ordinary one or lies outside `inside`.
    //
    // Over SMB (local_path "smb://..."): the folder's listing tells whether the path is an
    // ordinary file and gives its length (a status request only when the folder was not
    // listed), then one open asks for read access alone; `inside` is the share's address and
    // the path must lie below it. The file is read through the connection of the thread that
    // opens it (CurrentShareConnection), which must outlive it.
    //
    // A file held open across loads (the engine keeps its files open from one load to the next)
    // is opened again, by the same path and read-only, when
    //   - a call on it finds its connection gone (ConnectionGone, smb.h: the server restarted,
    //     or stopped answering and answers again): the call is then made again, once; while
    //     the server is unreachable in the load, the call fails as it did; or
    //   - another file now stands at its path, or none does (Revalidate, once a load).
    // Both go through one open again (OpenAgain), here alone.
    static std::shared_ptr<ReadOnlyFile> Open(const std::string& local_path, int* error,
                                              const std::string& inside = {});
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Exactly length bytes from offset: the bytes the file holds there, then zero bytes past
    // the end the file had. One positioned read (continued only after a short count; over SMB,
    // not continued once it has reached the file's known length, so that a read to the end of
    // the file costs one request).
    //
    // A read that ends before the end the file had (KnownLength: its length at open, or as
    // measured or read since) was cut short by another program: the file is measured again
    // (one fstat). Shorter now, the read fails with kReadCutShort (CutShortRead() tells the
    // lengths, and the length now is the one known from then on); no bytes it did not read are
    // given as zeros. Not shorter (cut and written again meanwhile), the rest is read again, at
    // most kCutShortRereads times.
    int ReadAt(int64_t offset, size_t length, std::string& out) const;
    // The same read into length bytes at out, which need not be cleared first: what the file
    // does not hold (past its end) is written as zero bytes.
    int ReadInto(int64_t offset, size_t length, char* out) const;
    // The lengths of the last read that failed with kReadCutShort.
    const CutShort& CutShortRead() const { return cut_; }
    // The file's length when it was opened (from the open's fstat, or over SMB from the
    // folder's listing; no further call).
    int64_t OpenedLength() const { return opened_length_; }
    // The file's length now (one fstat): for a file held open while another program may
    // append to it. It is the known length from then on.
    int Length(int64_t& length) const;
    // The file's length as last learned: at open, measured since (Length, or a read cut short),
    // or further where a read found more bytes (no call).
    int64_t KnownLength() const { return known_length_; }
    const std::string& local_path() const { return path_; }
    // Once a load, before the file is read in it: whether the file held open is still the one
    // at its path. Over SMB the load's listing of its folder tells (no call; the folder is
    // listed when the load has not listed it yet): another file number than the one opened, or
    // no such name (or no such folder). In a local folder the path's status (one look-up; none
    // in the load that opened the file): another device or inode than the descriptor's, or no
    // file. Another file is opened in its place (opened_again set; what was read of the old one
    // is stale). 0, or the errno value of that open: ENOENT when no ordinary file stands at
    // its path now; the file then reads on as it was, and the caller drops it.
    int Revalidate(bool& opened_again);

  private:
    ReadOnlyFile(int fd, std::string path, int64_t length)
        : fd_(fd), opened_length_(length), path_(std::move(path)), known_length_(length) {}
    ReadOnlyFile(std::unique_ptr<RemoteFile> remote, std::string path, const RemoteEntry& entry);
    // Reads into out from offset + done on, until length bytes or the file's end; done grows.
    int ReadFrom(int64_t offset, size_t length, char* out, size_t& done) const;
    // True when another file, or none, stands at the file's path now (see Revalidate).
    bool Stale() const;
    // Opens the file again by its path, read-only, and reads from the new open from then on:
    // 0, or the errno value of the open (the file is then as it was). `same_file`: the file is
    // the one held (its connection was lost), so its lengths stand; else they are the new
    // file's.
    int OpenAgain(bool same_file) const;
    // After a call on the remote file failed with error: true when its connection was gone and
    // the file has been opened again, so that the call is made again; else error is what the
    // call fails with (the open's own failure when the file is no longer there).
    bool Reopened(int& error) const;

    mutable int fd_;
    mutable int64_t opened_length_;
    std::string path_;
    std::string inside_;  // the folder it must lie inside, as Open was given it
    mutable std::unique_ptr<RemoteFile> remote_;
    // The remote file's number (ListedNumber, or its status), or the local one's inode; 0 when
    // unknown.
    mutable uint64_t number_ = 0;
    mutable uint64_t device_ = 0;  // the local file's device
    // The load (CurrentLoad) in which the file was last found to stand at its path.
    mutable uint64_t checked_in_ = 0;
    // KnownLength: a read that ends before it was cut short.
    mutable int64_t known_length_ = 0;
    mutable CutShort cut_;
};

class WritableFile {
  public:
    // Opens an existing file with O_WRONLY | O_CLOEXEC (never creates one). A file on the share
    // read over SMB is never opened for writing (EROFS).
    static std::shared_ptr<WritableFile> Open(const std::string& local_path, int* error);
    ~WritableFile();
    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;

    // Writes all of data at offset.
    int WriteAt(int64_t offset, std::string_view data) const;

  private:
    explicit WritableFile(int fd) : fd_(fd) {}
    int fd_;
};

// Why the folder can't be read when it exists but this process may not list or enter it (the
// system's reason); empty when it can be read or is not there at all.
std::string FolderReadFailure(const std::string& local_path);

// Why a call on local_path failed with error, for a message: the system's reason; over SMB the
// connection's (ShareConnection::Reason: a share or folder refused to the login the server
// accepted, the logins it refused).
std::string FailureReason(const std::string& local_path, int error);

// True when local_path names an ordinary file (after symbolic links); folders don't count.
bool IsOrdinaryFile(const std::string& local_path);

// The words every message uses for what stands under a file's name but is no ordinary file: a
// FIFO, socket or device, and a symbolic link that leads back to itself (with the system's
// reason). A folder is the system's own "Is a directory".
inline constexpr const char* kNotRegularFile = "not a regular file";
std::string LinkLoopText();  // "a symbolic link loop: Too many levels of symbolic links"

// Why something is there under local_path (after symbolic links) but no ordinary file, for the
// message of a file ReadOnlyFile::Open or a whole-file read took for missing: "Is a directory"
// for a folder, kNotRegularFile for a FIFO, socket or device, LinkLoopText for a link that
// loops. Empty when nothing is there, when it is an ordinary file, or when it lies outside
// `inside` (as ReadOnlyFile::Open checks). Locally one open that reads nothing (O_PATH), its
// fstat and close; over SMB the folder's listing, or one status request.
std::string NotOrdinaryReason(const std::string& local_path, const std::string& inside = {});

// What stands at local_path now, every symbolic link followed: one look-up (stat); over SMB one
// status request (not the folder's listing, which may be older). kFailed when the look-up failed
// for another reason than a missing name (*error, when given, its errno value).
enum class PathKind { kMissing, kFile, kFolder, kOther, kFailed };
PathKind KindOf(const std::string& local_path, int* error = nullptr);

// What the descriptor fd has open, every symbolic link resolved, from /proc (answered by the
// kernel from memory, no call on the file system); nothing without /proc.
std::optional<std::string> DescriptorPath(int fd);

// True when path lies below folder, at a '/' boundary (both real paths, or both share URLs).
bool LiesInside(const std::string& path, const std::string& folder);

// local_path with every symbolic link resolved (one counted look-up); nothing when it can't be
// resolved.
std::optional<std::string> RealPath(const std::string& local_path);

// The whole file into out; only an ordinary file is read (else ENOENT), and its open does not
// wait, as ReadOnlyFile::Open. EFBIG (and out empty), with nothing read, when its length is
// above max_bytes; never more than max_bytes + 1 bytes are read, should it grow meanwhile.
int ReadWholeFile(const std::string& local_path, std::string& out,
                  size_t max_bytes = static_cast<size_t>(-1));

}  // namespace dv::platform
