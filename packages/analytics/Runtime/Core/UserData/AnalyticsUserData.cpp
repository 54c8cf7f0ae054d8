/*
 * Captures the install-time facts of a new record, checks whether a record is usable and copies
 * its reportable members into the user-data map. The session counters are only checked and
 * reported here, not advanced.
 */
#include "packages/analytics/Runtime/Core/UserData/AnalyticsUserData.h"

#include <cmath>
#include <limits>

#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Screen.h"
#include "packages/analytics/Runtime/Core/DateTime.h"
#include "packages/analytics/Runtime/Core/UserData/UserData_AnalyticsModule.h"

namespace Kitwork::Analytics {

// For example, 1080 by 1920 at 400 dpi is 2.7 by 4.8 inches, a diagonal of about 5.5, so "phone";
// 1600 by 2560 at 320 dpi is 5 by 8, about 9.4, so "tab". Exactly 7 is still "phone".
std::string AnalyticsUserData::DeviceTypeFor(int widthPixels, int heightPixels, float dpi) {
    const double width = static_cast<double>(widthPixels) / dpi;
    const double height = static_cast<double>(heightPixels) / dpi;
    const double diagonal = dpi == 0.0f ? std::numeric_limits<double>::infinity() : std::sqrt(width * width + height * height);
    return diagonal > 7.0 ? "tab" : "phone";
}

void AnalyticsUserData::InitializeUserData() {
    // One clock reading feeds all the cohort members, so they cannot disagree when midnight passes
    // during the call.
    const DateTime now = DateTime::UtcNow();
    lastSessionDateTime = cohortDateTime = now.ToBinary();
    appName = Engine::Application::ProductName();
    startVersion = appVersion = Engine::Application::Version();
    cohortDay = now.ToDateString();
    cohortDayNumber = now.DayOfYear();
    cohortYearNumber = now.Year();
    const int weekday = now.DayOfWeek();  // Sunday 0
    // Moves Sunday from 0 to 7; Monday 1 to Saturday 6 stay as they are.
    cohortWeekday = weekday == 0 ? 7 : weekday;
    cohortWeekNumber = now.WeekOfYearFirstDayMonday();
    deviceId = Engine::DeviceInfo::UniqueIdentifier();
    deviceType = DeviceTypeFor(Engine::Screen::Width(), Engine::Screen::Height(), Engine::Screen::Dpi());
    // sessionCount, daysAfterInstall and idfa_gaid are not reset here, so they keep whatever the
    // object already held.
    activeDaysAfterInstall = 0;
    timeSpentInGame = 0;
    isNewUser = true;
    installParamChanged.clear();
}

// The advertising identifier is not required, so a record with an empty idfa_gaid still passes. A
// default-constructed record fails on its empty appName.
bool AnalyticsUserData::IsValid() const {
    return !IsNullOrWhiteSpace(appName) && !IsNullOrWhiteSpace(deviceId) && !IsNullOrWhiteSpace(cohortDay) &&
           !IsNullOrWhiteSpace(startVersion) && !IsNullOrWhiteSpace(appVersion) && !IsNullOrWhiteSpace(deviceType) &&
           cohortDayNumber > 0 && cohortYearNumber > 0 && sessionCount >= 0 && timeSpentInGame >= 0;
}

// The map must not hold these keys yet, since a repeated key raises DuplicateKeyError.
void AnalyticsUserData::Populate(ValueDictionary& map) const {
    using Keys = UserData_AnalyticsModule;
    map.AddText(Keys::APP_NAME, appName);
    map.AddText(Keys::DEVICE_ID, deviceId);
    map.AddText(Keys::IDFA_GAID, idfa_gaid);
    map.AddText(Keys::COHORT_DAY, cohortDay);
    map.Add(Keys::COHORT_DAY_NUMBER, cohortDayNumber);
    map.Add(Keys::COHORT_YEAR_NUMBER, cohortYearNumber);
    map.Add(Keys::COHORT_WEEKDAY, cohortWeekday);
    map.Add(Keys::COHORT_WEEK_NUMBER, cohortWeekNumber);
    map.AddText(Keys::START_VERSION, startVersion);
    map.AddText(Keys::DEVICE_TYPE, deviceType);
    map.AddText(Keys::APP_VERSION, appVersion);
    map.Add(Keys::SESSION_COUNT, sessionCount);
    map.Add(Keys::DAYS_AFTER_INSTALL, daysAfterInstall);
    map.Add(Keys::ACTIVE_DAYS_AFTER_INSTALL, activeDaysAfterInstall);
    map.Add(Keys::TIME_SPENT_IN_GAME, timeSpentInGame);
    map.AddText(Keys::INSTALL_PARAMETERS_UPDATED, installParamChanged);
    map.AddText(Keys::ANALYTICS_MODULE_VERSION, ANALYTICS_MODULE_VERSION_TEXT);
}

}  // namespace Kitwork::Analytics
