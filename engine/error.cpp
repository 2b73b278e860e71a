/*
 * Builds the program's numbered errors. Each message joins procedure, number and description;
 * platform numbers get their standard texts and errno values map to platform numbers. Open, read
 * and cut-short failures get descriptions that name the file. Open and read failures show the
 * share form of the path but take the system's reason from the local path when one is given.
 */
#include "engine/error.h"

#include <cerrno>

#include "platform/file.h"
#include "platform/paths.h"

namespace dv {

// The base is built before the members, so source is read for the message before it is moved into
// source_; e.g. (53, "iReadFile", "File not found") gives "iReadFile: 53 File not found".
BasicError::BasicError(int32_t number, std::string source, std::string description)
    : std::runtime_error(std::string(source) + ": " + std::to_string(number) + " " + description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

std::string PlatformErrorText(int32_t number) {
    // Only kDeviceIO's 57 has a case, so kLock raises "Device I/O error"; -10, 36, 81, 100 and the
    // program's own numbers get the default text.
    switch (number) {
        case err::kInvalidArgument:
            return "Invalid procedure call or argument";
        case err::kOverflow:
            return "Overflow";
        case err::kSubscript:
            return "Subscript out of range";
        case err::kDivisionByZero:
            return "Division by zero";
        case err::kTypeMismatch:
            return "Type mismatch";
        case err::kBadFileNumber:
            return "Bad file name or number";
        case err::kFileNotFound:
            return "File not found";
        case err::kDeviceIO:
            return "Device I/O error";
        case err::kBadRecordNumber:
            return "Bad record number";
        case err::kTooManyFiles:
            return "Too many files";
        case err::kPermissionDenied:
            return "Permission denied";
        case err::kPathFileAccess:
            return "Path/File access error";
        case err::kPathNotFound:
            return "Path not found";
        case err::kNoObject:
            return "Object variable or With block variable not set";
        case err::kDuplicateKey:
            return "This key is already associated with an element of this collection";
        default:
            return "Application-defined or object-defined error";
    }
}

void RaisePlatform(int32_t number, std::string source) {
    throw BasicError(number, std::move(source), PlatformErrorText(number));
}

int32_t ErrorNumberOfErrno(int errno_value) {
    // ENOENT becomes 53, ENOTDIR 76, the access and read-only errors 70, the descriptor limits 67
    // and EIO 57; any other value becomes 75.
    switch (errno_value) {
        case ENOENT:
            return err::kFileNotFound;
        case ENOTDIR:
            return err::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return err::kPermissionDenied;
        case EMFILE:
        case ENFILE:
            return err::kTooManyFiles;
        case EIO:
            return err::kDeviceIO;
        default:
            return err::kPathFileAccess;
    }
}

BasicError OpenFailureBecause(int32_t number, std::string source, const std::string& path,
                              const std::string& reason) {
    return BasicError(number, std::move(source),
                      "Could not open file: " + platform::ShareFormOf(path) + " (" + reason + ")");
}

BasicError OpenFailure(int errno_value, std::string source, const std::string& path,
                       const std::string& local_path) {
    // The reason is looked up at local_path when one is given, but the message still names path in
    // share form.
    return OpenFailureBecause(
        ErrorNumberOfErrno(errno_value), std::move(source), path,
        platform::FailureReason(local_path.empty() ? path : local_path, errno_value));
}

BasicError ReadFailure(int errno_value, std::string source, const std::string& path,
                       const std::string& local_path) {
    return BasicError(
        ErrorNumberOfErrno(errno_value), std::move(source),
        "Could not read file: " + platform::ShareFormOf(path) + " (" +
            platform::FailureReason(local_path.empty() ? path : local_path, errno_value) + ")");
}

BasicError CutShortFailure(const platform::CutShort& cut, std::string source,
                           const std::string& path) {
    std::string held = "it held " + std::to_string(cut.opened) + " bytes when opened";
    // The measured length appears only when it differs from the opened one; e.g. opened 1000,
    // expected 1200, now 800 gives "it held 1000 bytes when opened, 1200 measured since, and holds
    // 800 now". The path is written as given, not in share form.
    if (cut.expected != cut.opened)
        held += ", " + std::to_string(cut.expected) + " measured since,";
    std::string description = "File " + path + " was cut short while it was read: " + held +
                              " and holds " + std::to_string(cut.now) + " now";
    if (cut.now >= cut.expected)  // written again each time: the reads kept ending early
        description +=
            ", but its reads kept ending early, the last at byte " + std::to_string(cut.reached);
    return BasicError(err::kShortFile, std::move(source), std::move(description));
}

std::string NumText(int64_t value) {
    // For example, 7 gives " 7", 0 gives " 0" and -7 gives "-7", so values of equal magnitude take
    // the same width.
    return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

}  // namespace dv
