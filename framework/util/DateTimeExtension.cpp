#include "framework/util/DateTimeExtension.h"

#include <cstdint>

#include <fmt/format.h>

namespace Rook {

namespace {
using namespace std::chrono;

// Days from 1 January of year 1 to 1 January 1970 in the proleptic Gregorian calendar.
constexpr std::int64_t kDaysFromYearOne = 719162;
constexpr std::int64_t kTicksPerDay = 864'000'000'000;
}  // namespace

std::string DateTimeExtension::ToISO8601(TimePoint local, minutes offsetFromUtc) {
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(local - day)};
    const auto offset = offsetFromUtc.count();
    const auto magnitude = offset < 0 ? -offset : offset;
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}{}{:02}:{:02}", int(date.year()),
                       unsigned(date.month()), unsigned(date.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count(), offset < 0 ? '-' : '+',
                       magnitude / 60, magnitude % 60);
}

std::string DateTimeExtension::ToUniversalBinaryString(TimePoint local, minutes offsetFromUtc) {
    const TimePoint utc = local - offsetFromUtc;
    const auto sinceEpoch = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        utc.time_since_epoch());
    const std::int64_t ticks = sinceEpoch.count() + kDaysFromYearOne * kTicksPerDay;
    const std::uint64_t packed =
        (static_cast<std::uint64_t>(ticks) & 0x3FFF'FFFF'FFFF'FFFFull) | 0x4000'0000'0000'0000ull;
    return std::to_string(static_cast<std::int64_t>(packed));
}

DateTimeExtension::TimePoint DateTimeExtension::StartOfWeek(TimePoint dt, weekday startOfWeek) {
    const sys_days day = floor<days>(dt);
    const unsigned back = (weekday{day} - startOfWeek).count();  // 0..6, already mod 7
    return day - days{back};
}

std::string DateTimeExtension::ToReadableString(system_clock::duration span) {
    if (span < system_clock::duration::zero())
        span = -span;
    const auto d = duration_cast<days>(span);
    const auto h = duration_cast<hours>(span - d);
    const auto m = duration_cast<minutes>(span - d - h);
    const auto s = duration_cast<seconds>(span - d - h - m);
    std::string text;
    if (d.count() > 0)
        text += fmt::format("{}d ", d.count());
    if (h.count() > 0)
        text += fmt::format("{}h ", h.count());
    if (m.count() > 0)
        text += fmt::format("{}m ", m.count());
    if (s.count() > 0)
        text += fmt::format("{}s ", s.count());
    return text.empty() ? "0 seconds" : text;
}

}  // namespace Rook
