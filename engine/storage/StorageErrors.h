#pragma once
// The failures of the save-game storage.
//
//   engine::Exception
//   +- StorageException         the base of what the storage could not do
//   |  +- IOException           the disk said no: a 32-bit result code, the system error number,
//   |  |                        a message and a trace of the steps that led there
//   |  +- FormatException       an item's content does not read back (encoding, decryption,
//   |                           JSON, or the JSON does not fit the record)
//   +- ArgumentException        the caller's mistake (engine::ArgumentException): an identifier
//                               that is not a plain name, settings that cannot work
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Exception.h"

namespace engine::storage {

// Result codes of IOException::code(), in the 0x8007xxxx form of the classic system error
// numbers, so that game code written against them keeps working.
namespace result {
inline constexpr std::uint32_t kFileNotFound = 0x80070002;      // ENOENT
inline constexpr std::uint32_t kPathNotFound = 0x80070003;      // ENOTDIR
inline constexpr std::uint32_t kTooManyOpenFiles = 0x80070004;  // EMFILE, ENFILE
inline constexpr std::uint32_t kAccessDenied = 0x80070005;      // EACCES, EPERM
inline constexpr std::uint32_t kWriteProtected = 0x80070013;    // EROFS
inline constexpr std::uint32_t kBusy = 0x80070020;              // EBUSY, ETXTBSY
inline constexpr std::uint32_t kHandleDiskFull = 0x80070027;    // EDQUOT (quota used up)
inline constexpr std::uint32_t kFileExists = 0x80070050;  // EEXIST, and copy/move onto an item
inline constexpr std::uint32_t kInvalidParameter = 0x80070057;  // EINVAL
inline constexpr std::uint32_t kDiskFull = 0x80070070;          // ENOSPC
inline constexpr std::uint32_t kNameTooLong = 0x800700CE;       // ENAMETOOLONG
inline constexpr std::uint32_t kDeviceError = 0x8007045D;       // EIO, and a write cut short
inline constexpr std::uint32_t kIOError = 0x80131620;           // anything else
}  // namespace result

// The result code for a system error number (errno).
std::uint32_t ResultCodeFor(int errorNumber);
// True for the two full-disk codes.
constexpr bool IsDiskFullCode(std::uint32_t code) {
    return code == result::kDiskFull || code == result::kHandleDiskFull;
}

class StorageException : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

class IOException : public StorageException {
  public:
    IOException(std::uint32_t code, int errorNumber, std::string message, std::string trace);
    // Made from a system error number: the code is ResultCodeFor(errorNumber).
    static IOException FromErrno(int errorNumber, std::string message, std::string trace);

    std::uint32_t code() const { return code_; }
    // The system error number behind the failure (errno), or 0 when there was none.
    int errorNumber() const { return errorNumber_; }
    // What failed and why; also what().
    const std::string& message() const { return message_; }
    // One line per step, innermost first: "at write(\"/data/saves/.tmp-41-3\")",
    // "at Storage.Save(\"Save0\")".
    const std::string& trace() const { return trace_; }
    bool diskFull() const { return IsDiskFullCode(code_); }

  private:
    std::uint32_t code_;
    int errorNumber_;
    std::string message_;
    std::string trace_;
};

class FormatException : public StorageException {
  public:
    // `source` is the item's identifier; `detail` says what did not read ("$.levels[2].stars:
    // expected an integer ...", "Save0:1:7: unexpected '}'", "not valid UTF-16").
    FormatException(std::string source, std::string detail);
    const std::string& source() const { return source_; }
    const std::string& detail() const { return detail_; }

  private:
    std::string source_;
    std::string detail_;
};

// The caller's mistake is the engine's one argument error (not a StorageException).
using ArgumentException = engine::ArgumentException;

}  // namespace engine::storage
