// Physical files and blocks: the engine's only contact with the files of the data set. A file
// is opened once (read-only) and kept in the open-file table; every read is one positioned
// read straight from the file, and nothing is cached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/error.h"
#include "engine/fill_cache.h"
#include "engine/tables.h"

namespace dv {

// A bare name (no backslash) completed to \\server\TMARLNK\directory\name; anything else as
// it stands.
std::string CompletePath(std::string_view path);

// Finds path in the open-file table or opens it read-only and lists it; a bare name comes back
// completed in the argument. None when no ordinary file of that path exists (IsMissingFile).
// *opened, when given, tells whether this call opened the file (false: it was listed).
std::shared_ptr<cOpenFile> iOpenFile(std::string& path, bool* opened = nullptr);
// Exactly length bytes from byte position (0-based). Bytes the file does not hold are error
// 1060 (the file measured again first): past the end its open learned, or lost to a shortening
// while they were read (ReadCounted). Inside a fill the read goes through the fill's cache
// (fill_cache.h); extent names the logical file the bytes belong to, when they belong to one.
std::string iReadFile(const std::shared_ptr<cOpenFile>& file, int32_t length, int32_t position,
                      const FileExtent& extent = {});
// The same read seen in place (CachedReadView): valid until the next read, and while scratch
// lives.
std::string_view iReadFileView(const std::shared_ptr<cOpenFile>& file, int32_t length,
                               int32_t position, const FileExtent& extent, std::string& scratch);
// The 512 bytes of block number block.
std::string iBlockReadFile(const std::shared_ptr<cOpenFile>& file, int32_t block);
// Inside a fill, reads blocks first to last in one read for the reads of them that follow
// (ReadRunAhead); nothing outside a fill.
void iBlockReadRunAhead(const std::shared_ptr<cOpenFile>& file, int32_t first, int32_t last);
// Writes data at position, or at the file's kept Position when position is -1.
void iWriteFile(const std::shared_ptr<cOpenFile>& file, const std::string& data, int32_t position);
void iBlockWriteFile(const std::shared_ptr<cOpenFile>& file, int32_t block,
                     const std::string& data);
// Closes the listed file of that path and removes its entry; nothing when it is not listed.
void iCloseFile(const std::string& path);

// Closes a file's handles and frees its file number (the open-file table's release uses it).
void CloseHandles(cOpenFile& file) noexcept;

// The byte position of block `block` of a file, or error 6 from `source` when it does not fit
// in a signed 32-bit integer.
int32_t BlockPosition(int64_t block, const char* source);
// A byte position computed in 64 bits, or error 6 from `source` when it does not fit.
int32_t CheckedPosition(int64_t position, const char* source);

// The program-wide write switch, off unless a test turns it on. While it is off every write
// member fails with error 75 and no file is ever opened for writing.
void SetWritesAllowed(bool allowed);
bool WritesAllowed();

// The engine's read counter: every read of a dealer file goes through it.
struct ReadStats {
    uint64_t reads = 0;
    uint64_t bytes = 0;
};
ReadStats EngineReadStats();
void ResetEngineReadStats();

// Reads length bytes at offset from an open handle, counting the read; a failed read raises
// the platform error that matches it, from `source`, and a read the file's shortening cut off
// (platform::kReadCutShort) error 1060 (CutShortFailure, error.h) naming the file as `name` (the
// share path the engine opened; the local path when empty).
std::string ReadCounted(const platform::ReadOnlyFile& file, int64_t offset, size_t length,
                        const char* source, const std::string& name = {});
// The same read into length bytes at out (left as they were before: no clearing first); gives
// length. With `enough` (an offset, not -1), a read cut short at or past enough is no failure:
// it gives the count of bytes read, and what follows them in out is not written.
size_t ReadCountedInto(const platform::ReadOnlyFile& file, int64_t offset, size_t length, char* out,
                       const char* source, const std::string& name = {}, int64_t enough = -1);
// The local path of a share path, or nothing when it maps to none.
std::string LocalOrEmpty(std::string_view share_path);
// Opens a file of the share read-only (platform::ReadOnlyFile::Open: an ordinary file only,
// never waiting on a FIFO or a device, and lying inside its share folder \\SERVER\SHARE even
// when symbolic links lead elsewhere); null with *error set otherwise, ENOENT when the path is
// no share path or the file lies outside its share. *tried, when given, is the local path the
// last open went to (for the reason of a failure).
std::shared_ptr<platform::ReadOnlyFile> OpenShareFile(std::string_view share_path, int* error,
                                                      std::string* tried = nullptr);
// A whole file of the share read without asking its length: open, one read of up to limit + 1
// bytes, close (platform/fetch_pool.h's local fetch), with the checks of OpenShareFile and its
// search for the name in another letter case. error is the open's errno (0 when it opened);
// too_large when the file is longer than limit (nothing kept). A failed read raises the platform
// error that matches it, from source. local is the local path the last try went to.
struct WholeShareFile {
    int error = 0;
    bool too_large = false;
    std::string bytes;
    std::string local;
};
WholeShareFile ReadShareFileWhole(std::string_view share_path, size_t limit, const char* source);
// Why a file of the share that OpenShareFile or ReadShareFileWhole took for missing is there
// but no ordinary file, for its message (platform::NotOrdinaryReason: "Is a directory", "not a
// regular file"); empty when it is truly missing. local is the local path the last try went to.
std::string NotOrdinaryShareFile(std::string_view share_path, const std::string& local);
// True for the errors of an open that mean "no such ordinary file" rather than "it is there
// but can't be opened": the caller's not-found path.
bool IsMissingFile(int error);
// What is wrong where share_path names no ordinary file (or, with folder, no folder), for the
// text of the error it causes, each path in the share's form: "PATH does not exist", "the folder
// FOLDER does not exist" for the first folder on its way that is missing, "PATH is there but
// can't be read (REASON)" (NotOrdinaryShareFile's words, or a link out of its share), "FOLDER is
// not a folder", "PATH can't be read (REASON)" for a look-up that failed otherwise. Empty when
// what it names is there now, or it names no share. local: the local path the open tried (the
// share path's own when empty). Asks the file system for each folder on the way (an error's
// cost: no reader calls it on a sound share).
std::string MissingShareFileText(std::string_view share_path, std::string local = {},
                                 bool folder = false);
// Error `number` from source with the platform's text for it, followed by ": " and what is
// wrong at share_path (MissingShareFileText): the dealer engine's error for a file it found
// none of, naming the file or folder that is missing.
BasicError MissingFileError(int32_t number, std::string source, std::string_view share_path,
                            const std::string& local = {});

}  // namespace dv
