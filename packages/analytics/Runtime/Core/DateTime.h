#pragma once
// A UTC date and time counted in 100-nanosecond ticks since 0001-01-01 00:00:00, with the calendar
// fields and the stored binary form the module's user data uses.
#include <cstdint>
#include <string>

#include "engine/platform/Clock.h"

namespace Kitwork::Analytics {

class DateTime {
public:
    /// Ticks per second.
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    /// Ticks per day.
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    /// Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    /// The kind bits of the binary form (bits 62 and 63): 01 marks a UTC value.
    static constexpr std::int64_t kUtcKindBit = std::int64_t{1} << 62;
    /// Mask of the tick count in the binary form (bits 0 to 61).
    static constexpr std::int64_t kTicksMask = kUtcKindBit - 1;

    /// 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    /// The moment `ticks` after 0001-01-01 00:00:00 UTC.
    constexpr explicit DateTime(std::int64_t ticks) : m_ticks(ticks) {}
    /// A calendar date and time of day (month 1 to 12, day 1 to 31).
    static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// The same moment as a point of the platform clock.
    static DateTime FromTimePoint(Engine::Clock::TimePoint time);
    /// The platform clock's current UTC time.
    static DateTime UtcNow() { return FromTimePoint(Engine::Clock::UtcNow()); }
    /// Reads the binary form (the kind bits are dropped).
    static constexpr DateTime FromBinary(std::int64_t binary) { return DateTime(binary & kTicksMask); }

    /// Ticks since 0001-01-01.
    constexpr std::int64_t Ticks() const { return m_ticks; }
    /// Milliseconds since the Unix epoch (1970-01-01 00:00:00 UTC), rounded down.
    constexpr std::int64_t ToUnixMilliseconds() const {
        const std::int64_t ticks = m_ticks - kUnixEpochTicks;
        const std::int64_t perMillisecond = kTicksPerSecond / 1000;
        return ticks >= 0 ? ticks / perMillisecond : -((-ticks + perMillisecond - 1) / perMillisecond);
    }
    /// The binary form of a UTC value: the tick count plus 2^62.
    constexpr std::int64_t ToBinary() const { return (m_ticks & kTicksMask) | kUtcKindBit; }

    /// The year, 1 to 9999.
    int Year() const;
    /// The month, 1 to 12.
    int Month() const;
    /// The day of the month, 1 to 31.
    int Day() const;
    /// The day of the year, 1 to 366.
    int DayOfYear() const;
    /// The weekday, Sunday 0 to Saturday 6.
    int DayOfWeek() const;
    /// The week of the year when week 1 is the week containing 1 January and weeks begin on Monday.
    int WeekOfYearFirstDayMonday() const;
    /// "yyyy-MM-dd".
    std::string ToDateString() const;
    /// ISO 8601 in UTC with milliseconds: "yyyy-MM-ddTHH:mm:ss.fffZ".
    std::string ToIso8601() const;

    /// The same moment plus `seconds`.
    DateTime AddSeconds(double seconds) const;
    /// Seconds from `earlier` to this moment (negative when `earlier` is later).
    double SecondsSince(DateTime earlier) const {
        return static_cast<double>(m_ticks - earlier.m_ticks) / static_cast<double>(kTicksPerSecond);
    }

    /// Chronological comparison.
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    std::int64_t m_ticks = 0;
};

/// A source of the current UTC date and time.
class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    /// The current time as this provider sees it.
    virtual DateTime time() const = 0;
};

/// The platform clock.
class UtcNowProvider final : public ITimeProvider {
public:
    /// The shared provider.
    static const UtcNowProvider& instance() {
        static const UtcNowProvider provider;
        return provider;
    }
    /// The platform clock's current UTC time.
    DateTime time() const override { return DateTime::UtcNow(); }
};

/// A provider fixed at a given moment, which can be moved.
class CustomTimeProvider final : public ITimeProvider {
public:
    /// Fixed at `time`.
    explicit CustomTimeProvider(DateTime time) : m_time(time) {}
    /// The fixed moment.
    DateTime time() const override { return m_time; }
    /// Moves the fixed moment.
    void SetTime(DateTime time) { m_time = time; }

private:
    DateTime m_time;
};

}  // namespace Kitwork::Analytics
