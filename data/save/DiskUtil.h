#pragma once
#include <exception>

namespace Rook::Utils {

struct DiskUtil {
    // True when the failure is a storage I/O failure whose result code is one of the two
    // full-disk codes (0x80070070, 0x80070027).
    static bool IsDiskFull(const std::exception& exception);
};

}  // namespace Rook::Utils
