/*
 * Converts between a tick count and calendar fields, and derives weekdays, week numbers and date
 * strings from them. The tick count is the only state; each field is worked out anew through
 * ToCivil, which floors the ticks to a day number and shifts it to the 1970-based count used by
 * the two calendar helpers. Those helpers are inverses of each other.
 */
#include "packages/analytics/Runtime/Core/DateTime.h"

#include <cmath>
#include <cstdio>

namespace Kitwork::Analytics {
namespace {

constexpr std::int64_t kDaysFrom0001To1970 = 719'162;

struct Civil {
    int year, month, day;
};

/// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day comes last. For 2024-02-29, y becomes 2023, doy is 365, and the result is 19782.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

/// The date of a day count since 1970-01-01 (civil_from_days).
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Civil{static_cast<int>(y + (m <= 2)), m, d};
}

// Plain division rounds toward zero, which would put a tick just before midnight of day 0 into day
// 0; flooring gives day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int64_t DayNumber(std::int64_t ticks) { return FloorDiv(ticks, DateTime::kTicksPerDay); }

Civil ToCivil(std::int64_t ticks) { return CivilFromDays(DayNumber(ticks) - kDaysFrom0001To1970); }

}  // namespace

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = DaysFromCivil(year, month, day) + kDaysFrom0001To1970;
    // The time parts are simply added up, so an excess carries over: hour 24 means midnight of the
    // next day.
    return DateTime(days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond);
}

DateTime DateTime::FromTimePoint(Engine::Clock::TimePoint time) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    // Adding kUnixEpochTicks is right only while the platform clock counts from 1970-01-01.
    return DateTime(std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count() + kUnixEpochTicks);
}

int DateTime::Year() const { return ToCivil(m_ticks).year; }
int DateTime::Month() const { return ToCivil(m_ticks).month; }
int DateTime::Day() const { return ToCivil(m_ticks).day; }

int DateTime::DayOfYear() const {
    const Civil date = ToCivil(m_ticks);
    return static_cast<int>(DaysFromCivil(date.year, date.month, date.day) - DaysFromCivil(date.year, 1, 1)) + 1;
}

int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((DayNumber(m_ticks) % 7 + 7 + 1) % 7);
}

int DateTime::WeekOfYearFirstDayMonday() const {
    constexpr int kMonday = 1;
    const int dayOfYear = DayOfYear() - 1;                          // 0-based
    const int jan1Weekday = (DayOfWeek() - dayOfYear % 7 + 14) % 7;  // weekday of 1 January
    // In 2023, 1 January was a Sunday, so the offset is 6: that day alone is week 1, and Monday 2
    // January gives (1 + 6) / 7 + 1 = 2. A leap year starting on a Sunday reaches week 54.
    const int offset = (jan1Weekday - kMonday + 14) % 7;             // days of week 1 before 1 January
    return (dayOfYear + offset) / 7 + 1;
}

std::string DateTime::ToDateString() const {
    const Civil date = ToCivil(m_ticks);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

std::string DateTime::ToIso8601() const {
    const Civil date = ToCivil(m_ticks);
    const std::int64_t inDay = m_ticks - DayNumber(m_ticks) * kTicksPerDay;
    const std::int64_t seconds = inDay / kTicksPerSecond;
    // A millisecond is 10,000 ticks, and the rest is cut off, so .9999 prints as .999 and never
    // spills into the next second.
    const int millis = static_cast<int>((inDay % kTicksPerSecond) / 10'000);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year, date.month, date.day,
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), millis);
    return buffer;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Only the offset passes through double; today's tick counts exceed the 53 bits it holds
    // exactly, so the sum stays in integers. Rounding goes to the nearest tick, also for negative
    // seconds.
    return DateTime(m_ticks + static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond))));
}

}  // namespace Kitwork::Analytics
