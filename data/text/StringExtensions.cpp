/*
 * Converts between packed 64-bit dates and UTC time points, and provides text helpers that work
 * byte by byte. A packed date keeps a tick count in its low 62 bits and the kind of time (local,
 * UTC or unspecified) in the top two. ToBinaryUniversalDateTime chains ParseInt64 and ToUniversal
 * and falls back to the current time. Case changes touch only ASCII letters, so the bytes of
 * multi-byte UTF-8 characters pass through unchanged.
 */
#include "data/text/StringExtensions.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Application.h"

namespace Rook::Util {

namespace {

constexpr std::int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000;
// 86,400 seconds of 10,000,000 ticks each, so one tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerDay = 864'000'000'000;
constexpr std::uint64_t kLocalBit = 0x8000'0000'0000'0000;
constexpr std::uint64_t kUtcBit = 0x4000'0000'0000'0000;

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
// Letters for word purposes: ASCII letters and every non-ASCII byte.
bool IsLetter(char c) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
    // negative.
    return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
}
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Positive where local time is ahead of UTC: two hours ahead gives 72,000,000,000 ticks.
std::int64_t LocalOffsetTicks() {
    const auto offset = engine::Clock::Now() - engine::Clock::UtcNow();
    return std::chrono::duration_cast<DateTimeTicks>(offset).count();
}

bool InRange(std::int64_t ticks) {
    return ticks >= 0 && ticks <= PackedDateTime::kMaxTicks;
}

UniversalDateTime FromTicks(std::int64_t ticks) {
    // Ticks count from year 1 and the time point from 1970, so the distance between the two is
    // subtracted.
    return UniversalDateTime{DateTimeTicks{ticks - PackedDateTime::kUnixEpochTicks}};
}

std::optional<std::int64_t> ParseInt64(std::string_view str) {
    while (!str.empty() && IsWhite(str.front()))
        str.remove_prefix(1);
    while (!str.empty() && IsWhite(str.back()))
        str.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so the plus is removed here. The digit check
    // then refuses "+" alone and "+-5".
    if (!str.empty() && str.front() == '+') {
        str.remove_prefix(1);
        if (str.empty() || !IsDigit(str.front()))
            return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = str.data() + str.size();
    const auto [ptr, ec] = std::from_chars(str.data(), end, value);
    // Comparing ptr with the end refuses trailing text such as "12x"; ec covers numbers too large
    // for 64 bits.
    if (ec != std::errc() || ptr != end || str.empty())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<UniversalDateTime> PackedDateTime::ToUniversal(std::int64_t packed) {
    // The local flag is the sign bit, so the flags are tested on an unsigned copy.
    const auto bits = static_cast<std::uint64_t>(packed);
    std::int64_t ticks = packed & kTicksMask;
    if ((bits & kLocalBit) != 0) {
        // Stored as UTC ticks; values just below the ceiling stand for instants just before
        // 0001-01-01 UTC that are in range in a zone ahead of UTC.
        if (ticks > kTicksCeiling - kTicksPerDay)
            ticks -= kTicksCeiling;
        // The range test applies to local time, the result to UTC. A stored value one hour below
        // the ceiling becomes -1 hour; in a zone two hours ahead, local time is +1 hour and
        // passes, and the UTC result is clamped to tick 0.
        const std::int64_t local = ticks + LocalOffsetTicks();
        if (!InRange(local))
            return std::nullopt;
        return FromTicks(std::clamp(ticks, std::int64_t{0}, kMaxTicks));
    }
    if (!InRange(ticks))
        return std::nullopt;
    if ((bits & kUtcBit) != 0)
        return FromTicks(ticks);
    // Unspecified: read as local time.
    return FromTicks(std::clamp(ticks - LocalOffsetTicks(), std::int64_t{0}, kMaxTicks));
}

std::optional<std::int64_t> PackedDateTime::Pack(UniversalDateTime utc) {
    const std::int64_t since = utc.time_since_epoch().count();
    // Tested before the epoch is added, so the sum below cannot overflow.
    if (since < -kUnixEpochTicks || since > kMaxTicks - kUnixEpochTicks)
        return std::nullopt;
    // With the UTC flag set, ToUniversal returns the same instant without applying a zone offset.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(since + kUnixEpochTicks) | kUtcBit);
}

std::string StringExtensions::ToLowerInvariant(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

std::string StringExtensions::ToUpperInvariant(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Upper);
    return out;
}

std::string StringExtensions::ToTitleCase(std::string_view title) {
    std::string out(title);
    bool inWord = false;
    // "don't" becomes "Don't" because the apostrophe leaves inWord set, while "3d" becomes "3D"
    // because the digit did not start a word.
    for (char& c : out) {
        if (IsLetter(c)) {
            c = inWord ? Lower(c) : Upper(c);
            inWord = true;
        } else if (IsDigit(c) || c == '\'') {
            // Part of a word already begun; does not begin one.
        } else {
            inWord = false;
        }
    }
    return out;
}

std::string StringExtensions::RemoveBetween(std::string_view sourceString,
                                            std::string_view startTag, std::string_view endTag) {
    std::string out(sourceString);
    // An empty tag would match at every position, so the text is returned unchanged.
    if (startTag.empty() || endTag.empty())
        return out;
    // Everything left of `limit` is still to be scanned.
    std::size_t limit = out.size();
    // Works from right to left, so an erase never shifts text still to be scanned. The tags
    // themselves stay: with "(" and ")" as tags, "a(b)c(d)" first becomes "a(b)c()" and then
    // "a()c()".
    while (limit >= endTag.size() + startTag.size()) {
        const std::size_t end = out.rfind(endTag, limit - endTag.size());
        // The second test keeps the unsigned subtraction below from wrapping when no start tag
        // fits before the end tag.
        if (end == std::string::npos || end < startTag.size())
            break;
        const std::size_t start = out.rfind(startTag, end - startTag.size());
        if (start == std::string::npos)
            break;
        const std::size_t inner = start + startTag.size();
        out.erase(inner, end - inner);
        // The next end tag must lie wholly left of this start tag, so each round shrinks the range
        // and the loop ends.
        limit = start;
    }
    return out;
}

UniversalDateTime StringExtensions::ToBinaryUniversalDateTime(std::string_view str) {
    // Unreadable text and numbers outside the date range both fall through to the current UTC
    // time, so the caller cannot tell a fallback from a stored date.
    if (const auto packed = ParseInt64(str)) {
        if (const auto when = PackedDateTime::ToUniversal(*packed))
            return *when;
    }
    return std::chrono::floor<DateTimeTicks>(engine::Clock::UtcNow());
}

}  // namespace Rook::Util
