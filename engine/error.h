// The program's one error type: a numbered error with the procedure that raised it and a
// description, as the dealer engine reports them. Every layer raises and catches this type;
// the views copy number and description into their log lines.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace dv {
namespace platform {
struct CutShort;
}  // namespace platform

class BasicError : public std::runtime_error {
  public:
    BasicError(int32_t number, std::string source, std::string description);

    int32_t number() const noexcept { return number_; }
    const std::string& source() const noexcept { return source_; }
    const std::string& description() const noexcept { return description_; }

  private:
    int32_t number_;
    std::string source_;
    std::string description_;
};

// Every error number of the program, one line each: what it means. The first block are the
// run-time platform's numbers, which the engine's procedures raise as the dealer engine does;
// then the program's own numbers for damaged or oversized files, outside the platform's range,
// each raised with a text that names the file (docs/FORMATS.md has the texts; the size limits
// are engine/limits.h).
// clang-format off
namespace err {
// The run-time platform's.
inline constexpr int32_t kFile = -10;             // the engine's own: "File not Found: "
inline constexpr int32_t kInvalidArgument = 5;    // "Invalid procedure call or argument"
inline constexpr int32_t kOverflow = 6;           // "Overflow"
inline constexpr int32_t kSubscript = 9;          // "Subscript out of range"
inline constexpr int32_t kDivisionByZero = 11;    // "Division by zero"
inline constexpr int32_t kTypeMismatch = 13;      // "Type mismatch"
inline constexpr int32_t kBadRecordLength = 36;   // record length mismatch on write
inline constexpr int32_t kBadFileNumber = 52;     // "Bad file name or number": a closed file
inline constexpr int32_t kFileNotFound = 53;      // "File not found"
inline constexpr int32_t kDeviceIO = 57;          // "Device I/O error"
inline constexpr int32_t kLock = 57;              // record-zero lock refused
inline constexpr int32_t kBadRecordNumber = 63;   // "Bad record number": a negative position
inline constexpr int32_t kTooManyFiles = 67;      // "Too many files"
inline constexpr int32_t kPermissionDenied = 70;  // "Permission denied"
inline constexpr int32_t kPathFileAccess = 75;    // "Path/File access error"; writes refused
inline constexpr int32_t kPathNotFound = 76;      // "Path not found"
inline constexpr int32_t kRecordNumber = 81;      // illegal record number
inline constexpr int32_t kNoObject = 91;          // "Object variable or With block ... not set"
inline constexpr int32_t kOpCode = 100;           // unknown field code
inline constexpr int32_t kDuplicateKey = 457;     // key already in a collection
// The program's own.
inline constexpr int32_t kIndexCycle = 1001;             // a leaf chain or path that comes back
inline constexpr int32_t kIndexNode = 1002;              // a node number outside the index
inline constexpr int32_t kIndexDepth = 1003;             // deeper than the cursor can hold
inline constexpr int32_t kIndexEntries = 1004;           // an entry count past its node
inline constexpr int32_t kIndexParent = 1005;            // KPrev's parent search found nothing
inline constexpr int32_t kIndexHeader = 1006;            // an entry size no node can hold
inline constexpr int32_t kIndexOrder = 1007;             // an inner node with no key at or above
inline constexpr int32_t kIndexCursor = 1008;            // a cursor KFind or KLast did not set
inline constexpr int32_t kIndexPointer = 1009;           // a leaf's record pointer below -1
inline constexpr int32_t kIndexKeyOrder = 1010;          // keys of a node or walk that go back
inline constexpr int32_t kIndexEmptyLeaf = 1011;         // an empty leaf that is not the last
inline constexpr int32_t kIndexRecordZero = 1012;        // record 0 or -1 on a key, not the end
inline constexpr int32_t kIndexNoEnd = 1013;             // a last leaf without the end marker
inline constexpr int32_t kChainCycle = 1020;             // a record chain meets a record twice
inline constexpr int32_t kChainPointer = 1021;           // a record chain points past its file
inline constexpr int32_t kPageChain = 1030;              // a document's page chain damaged
inline constexpr int32_t kJobNumber = 1040;              // a job number past the open-job table
inline constexpr int32_t kClaimKey = 1041;               // a claim's shop reference not in WARRI
inline constexpr int32_t kCatalogTooLarge = 1050;        // tMRCatalog.ini past its size limit
inline constexpr int32_t kShareTextTooLarge = 1051;      // ttymap or DARR.KRLI past its limit
inline constexpr int32_t kLinksTooLarge = 1052;          // LINKSFILE past its size limit
inline constexpr int32_t kDirectoryTooLarge = 1053;      // a directory file past its size limit
inline constexpr int32_t kDocumentTooLarge = 1054;       // an order document past its size limit
inline constexpr int32_t kShortFile = 1060;              // a file short of its claim, or cut short
inline constexpr int32_t kDirectoryEntry = 1061;         // a directory entry's field out of domain
inline constexpr int32_t kRecordNotLive = 1062;          // an INVOL page named, deleted or unused
inline constexpr int32_t kRecordNumberDiffers = 1063;    // a record of another number than its key
inline constexpr int32_t kDocumentNumberMissing = 1064;  // an order header of no number
inline constexpr int32_t kReceivablesShort = 1071;       // an A/R summary without its total line
}  // namespace err
// clang-format on

// The platform's texts for the errors above that the engine raises without a text of its own.
std::string PlatformErrorText(int32_t number);

// Raises one of the platform's errors with its standard description.
[[noreturn]] void RaisePlatform(int32_t number, std::string source);

// The platform error number for an errno value of a failed open, read or write.
int32_t ErrorNumberOfErrno(int errno_value);

// A file that exists but could not be opened or read: the number matching errno_value, and
// "Could not open file: " (or "Could not read file: ") with the path and the system's reason
// in parentheses: for the file at local_path (path itself when empty), over SMB what the
// connection knows of it (platform::FailureReason), so that a folder or share refused to the
// login the server accepted is named as such. A file of the share is named in the share's form
// (\\SERVER\SHARE\..., platform::ShareFormOf) whether it was read from a local folder or over
// SMB, so that one failure reads the same from an open and from a read.
BasicError OpenFailure(int errno_value, std::string source, const std::string& path,
                       const std::string& local_path = {});
BasicError ReadFailure(int errno_value, std::string source, const std::string& path,
                       const std::string& local_path = {});
// Error 1060 for a read of the file at path that ended before the end the file had, the file
// being shorter now: "File PATH was cut short while it was read: it held N bytes when opened
// and holds M now" (with the greater length measured since, when there was one; and, when the
// file was no shorter but each read ended early, where the last one ended).
BasicError CutShortFailure(const platform::CutShort& cut, std::string source,
                           const std::string& path);
// The same with a number and a reason of the caller's.
BasicError OpenFailureBecause(int32_t number, std::string source, const std::string& path,
                              const std::string& reason);

// A number as the engine writes it into a message: a leading blank when it is 0 or positive.
std::string NumText(int64_t value);

}  // namespace dv
