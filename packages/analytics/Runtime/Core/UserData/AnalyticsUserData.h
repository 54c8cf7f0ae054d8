#pragma once
// The module's standard user data: install cohort, device, versions, session and day counters.
#include <cstdint>
#include <string>

#include "packages/analytics/Runtime/Core/UserData/AUserData.h"

namespace Kitwork::Analytics {

/// Stored under "AnalyticsModule_User_Data". Date-times are in the binary form (DateTime::ToBinary;
/// 0 means never set).
class AnalyticsUserData final : public UserDataRecord<AnalyticsUserData> {
public:
    /// The module version reported with the user data.
    static constexpr const char* ANALYTICS_MODULE_VERSION_TEXT = "2.7.7";

    /// Product name of the application.
    std::string appName;
    /// The device's unique identifier from the platform.
    std::string deviceId;
    /// "tab" or "phone".
    std::string deviceType;
    /// Advertising identifier.
    std::string idfa_gaid;
    /// When the record was created (install).
    std::int64_t cohortDateTime = 0;
    /// Install day, "yyyy-MM-dd".
    std::string cohortDay;
    /// Install day of the year, 1 to 366.
    std::int32_t cohortDayNumber = 0;
    /// Install year.
    std::int32_t cohortYearNumber = 0;
    /// Install weekday, Monday 1 to Sunday 7.
    std::int32_t cohortWeekday = 0;
    /// Install week of the year.
    std::int32_t cohortWeekNumber = 0;
    /// Application version at install.
    std::string startVersion;
    /// Current application version.
    std::string appVersion;
    /// Sessions started.
    std::int32_t sessionCount = 0;
    /// Sessions started on the current UTC day.
    std::int32_t sessionDuringDayCount = 0;
    /// Whole days from install to the last session start.
    std::int32_t daysAfterInstall = 0;
    /// Number of later UTC days with at least one session.
    std::int32_t activeDaysAfterInstall = 0;
    /// Seconds of scaled game time over all sessions.
    std::int32_t timeSpentInGame = 0;
    /// UTC day ("yyyy-MM-dd") when install parameters last arrived; empty before.
    std::string installParamChanged;
    /// True until the first launch has been reported.
    bool isNewUser = false;
    /// Start of the current or last session.
    std::int64_t lastSessionDateTime = 0;
    /// When the application was last paused.
    std::int64_t pauseSessionDateTime = 0;
    /// A session is open.
    bool hasOpenSession = false;
    /// When the last event was tracked.
    std::int64_t lastSeen = 0;
    /// The application has been paused at least once (never reset).
    bool hasPausedTime = false;

    /// A new record at the current UTC time, from the platform's facts.
    void InitializeUserData() override;
    /// Names, versions, device and cohort present; counters in range.
    bool IsValid() const override;
    /// Adds the standard entries in their fixed order.
    void Populate(ValueDictionary& map) const override;

    /// "tab" when the screen's diagonal (pixels over dots per inch) is greater than 7 inches, else
    /// "phone"; 0 dpi gives an infinite diagonal and so "tab".
    static std::string DeviceTypeFor(int widthPixels, int heightPixels, float dpi);

    /// Stored members in order.
    template <class V>
    void VisitMembers(V& v) {
        VisitBaseMembers(v);
        v("appName", appName);
        v("deviceId", deviceId);
        v("deviceType", deviceType);
        v("idfa_gaid", idfa_gaid);
        v("cohortDateTime", cohortDateTime);
        v("cohortDay", cohortDay);
        v("cohortDayNumber", cohortDayNumber);
        v("cohortYearNumber", cohortYearNumber);
        v("cohortWeekday", cohortWeekday);
        v("cohortWeekNumber", cohortWeekNumber);
        v("startVersion", startVersion);
        v("appVersion", appVersion);
        v("sessionCount", sessionCount);
        v("sessionDuringDayCount", sessionDuringDayCount);
        v("daysAfterInstall", daysAfterInstall);
        v("activeDaysAfterInstall", activeDaysAfterInstall);
        v("timeSpentInGame", timeSpentInGame);
        v("installParamChanged", installParamChanged);
        v("isNewUser", isNewUser);
        v("lastSessionDateTime", lastSessionDateTime);
        v("pauseSessionDateTime", pauseSessionDateTime);
        v("hasOpenSession", hasOpenSession);
        v("lastSeen", lastSeen);
        v("hasPausedTime", hasPausedTime);
    }
};

}  // namespace Kitwork::Analytics
