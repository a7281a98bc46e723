#pragma once
// Text helpers and the packed date-time form.
//
// Culture: every case mapping and number parse here uses the invariant (C) culture, which is also
// the game's current culture. Case mapping covers the ASCII letters; any other character (each
// byte of a multi-byte UTF-8 sequence) is kept as it is and counts as a letter of a word.
//
// Date-times are `UniversalDateTime`: a UTC time point counted in ticks of 100 ns
// (std::chrono::sys_time over `DateTimeTicks`), which spans the years 0001 to 9999. The packed
// 64-bit form of a date-time holds the ticks since 0001-01-01T00:00:00 in its low 62 bits and the
// kind in its top 2 bits (0 unspecified, 1 UTC, 2 local, 3 local during a repeated daylight-saving
// hour). A local value's ticks are stored already converted to UTC; an unspecified value is read
// as local time. Local time is the engine clock's (engine::Clock::Now() - UtcNow() is the
// offset).
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace Rook::Util {

using DateTimeTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using UniversalDateTime = std::chrono::sys_time<DateTimeTicks>;

struct PackedDateTime {
    // Ticks of 9999-12-31T23:59:59.9999999, the last representable instant.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01T00:00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // The instant a packed value stands for, in UTC; none when its ticks (for a local value,
    // also its local time) fall outside 0001-01-01 to 9999-12-31. An unspecified value that is
    // in range but lands outside the range once converted is held at the nearest end.
    static std::optional<UniversalDateTime> ToUniversal(std::int64_t packed);
    // The packed form of a UTC instant, of kind UTC; none outside the representable range.
    static std::optional<std::int64_t> Pack(UniversalDateTime utc);
};

struct StringExtensions {
    // True when the text exists and is not empty (a null pointer does not exist).
    static bool IsNotNullOrEmpty(std::string_view str) { return !str.empty(); }
    static bool IsNotNullOrEmpty(const char* str) { return str != nullptr && *str != '\0'; }
    static bool IsNotEmpty(std::string_view str) { return !str.empty(); }
    static bool IsNotEmpty(const char* str) { return IsNotNullOrEmpty(str); }

    // Lower case, then the first letter of every word in upper case. A word is a run of letters,
    // digits and apostrophes; a digit or apostrophe does not start one ("3rd" gives "3Rd",
    // "don't" gives "Don't").
    static std::string ToTitleCase(std::string_view title);
    static std::string ToLowerInvariant(std::string_view text);
    static std::string ToUpperInvariant(std::string_view text);

    // Scanning from the right, removes the text between each end tag and the nearest start tag
    // before it, keeping both tags. An empty tag leaves the text as it is.
    static std::string RemoveBetween(std::string_view sourceString, std::string_view startTag,
                                     std::string_view endTag);

    // The date-time whose packed form the text holds as a decimal 64-bit integer (surrounding
    // white space and a sign allowed), in UTC. The current UTC time when the text is empty, not
    // such an integer, or a packed value outside the representable range.
    static UniversalDateTime ToBinaryUniversalDateTime(std::string_view str);
};

}  // namespace Rook::Util
