#pragma once
// Date and time helpers. A date is a wall-clock reading (`local`, a time point holding the
// local date and time) with its offset from UTC, as engine::Clock::Now() gives one.
#include <chrono>
#include <string>

namespace Rook {

struct DateTimeExtension {
    using TimePoint = std::chrono::system_clock::time_point;

    // "yyyy-MM-dd HH:mm:sszzz": 24-hour clock, then the offset as sign, hours, colon, minutes
    // ("2026-12-29 20:00:05+01:00").
    static std::string ToISO8601(TimePoint local, std::chrono::minutes offsetFromUtc);
    // The reading converted to UTC, then its 64-bit packed form as decimal text: the count of
    // 100-nanosecond ticks since 1 January of year 1 with the two top bits 01 (a UTC time).
    static std::string ToUniversalBinaryString(TimePoint local, std::chrono::minutes offsetFromUtc);
    // Midnight of the latest day on or before `dt` whose weekday is `startOfWeek`.
    static TimePoint StartOfWeek(TimePoint dt, std::chrono::weekday startOfWeek);
    // From the span's absolute value, "1d 2h 5s " (each part only when above 0, each followed by
    // a space); "0 seconds" when nothing is written.
    static std::string ToReadableString(std::chrono::system_clock::duration span);
};

}  // namespace Rook
