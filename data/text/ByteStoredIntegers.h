#pragma once
// Integers kept as their bytes: `bytes` in the byte order of the machine that stored them and
// `endianness` true when that machine was little-endian. Reading swaps the bytes when the
// reading machine's order differs, so a value stored on either order reads back the same.
//
// A record whose byte count is not the integer's size reads as 0, with a logged error.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/Describe.h"

namespace Rook {

template <typename T>
struct ByteStoredInteger {
    static_assert(std::is_integral_v<T>);
    static constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

    std::vector<std::uint8_t> bytes;
    bool endianness = kLittleEndianHost;

    ByteStoredInteger() : ByteStoredInteger(T{0}) {}
    ByteStoredInteger(T value) {  // NOLINT: converts like the integer it holds
        std::array<std::uint8_t, sizeof(T)> raw{};
        std::memcpy(raw.data(), &value, sizeof(T));
        bytes.assign(raw.begin(), raw.end());
    }

    T Value() const {
        if (bytes.size() != sizeof(T)) {
            engine::Log::Error("Byte-stored integer: " + std::to_string(bytes.size()) +
                               " bytes where " + std::to_string(sizeof(T)) + " are needed");
            return T{0};
        }
        std::array<std::uint8_t, sizeof(T)> raw{};
        std::copy(bytes.begin(), bytes.end(), raw.begin());
        if (endianness != kLittleEndianHost)
            std::reverse(raw.begin(), raw.end());
        T value{};
        std::memcpy(&value, raw.data(), sizeof(T));
        return value;
    }
    operator T() const { return Value(); }  // NOLINT
};

#define TB_BYTE_STORED_INTEGER(Name, Int)                                             \
    struct Name : ByteStoredInteger<Int> {                                            \
        using ByteStoredInteger<Int>::ByteStoredInteger;                              \
        Name() = default;                                                             \
        TB_RECORD(Name, "Rook") {                                                     \
            type.Field("bytes", &Name::bytes).Field("endianness", &Name::endianness); \
        }                                                                             \
    }

TB_BYTE_STORED_INTEGER(UInt16S, std::uint16_t);
TB_BYTE_STORED_INTEGER(UInt32S, std::uint32_t);
TB_BYTE_STORED_INTEGER(UInt64S, std::uint64_t);
TB_BYTE_STORED_INTEGER(Int16S, std::int16_t);
TB_BYTE_STORED_INTEGER(Int64S, std::int64_t);

#undef TB_BYTE_STORED_INTEGER

}  // namespace Rook
