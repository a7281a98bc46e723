/*
 * Turns a failed system call's errno into an IOException with a result code, and builds the
 * message for an item that does not read back. FromErrno sends its number through ResultCodeFor
 * and keeps both values, so a caller can branch on the code and still log the errno.
 */
#include "engine/storage/StorageErrors.h"

#include <cerrno>

namespace engine::storage {

std::uint32_t ResultCodeFor(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return result::kFileNotFound;
        case ENOTDIR:
            return result::kPathNotFound;
        case EMFILE:
        case ENFILE:
            return result::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
            return result::kAccessDenied;
        case EROFS:
            return result::kWriteProtected;
        case EBUSY:
        case ETXTBSY:
            return result::kBusy;
        case EDQUOT:
            return result::kHandleDiskFull;
        case EEXIST:
            return result::kFileExists;
        case EINVAL:
            return result::kInvalidParameter;
        case ENOSPC:
            return result::kDiskFull;
        case ENAMETOOLONG:
            return result::kNameTooLong;
        case EIO:
            return result::kDeviceError;
        // The fallback also takes 0, so FromErrno(0, ...) yields kIOError and not a success value.
        default:
            return result::kIOError;
    }
}

IOException::IOException(std::uint32_t code, int errorNumber, std::string message,
                         std::string trace)
    : StorageException(message),
      code_(code),
      errorNumber_(errorNumber),
      message_(std::move(message)),
      trace_(std::move(trace)) {}

IOException IOException::FromErrno(int errorNumber, std::string message, std::string trace) {
    return IOException(ResultCodeFor(errorNumber), errorNumber, std::move(message),
                       std::move(trace));
}

// The base is built first and reads both strings; the members move them afterwards. Source "Save0"
// with detail "not valid UTF-16" reads: Cannot read item "Save0": not valid UTF-16.
FormatException::FormatException(std::string source, std::string detail)
    : StorageException("Cannot read item \"" + source + "\": " + detail),
      source_(std::move(source)),
      detail_(std::move(detail)) {}

}  // namespace engine::storage
