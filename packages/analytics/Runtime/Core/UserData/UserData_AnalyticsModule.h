/*
 * Gives the user-data entry keys compile-time names, so a misspelt constant fails to compile where
 * a misspelt literal would just find nothing; it holds no state and needs no instance.
 */
#pragma once
// The keys of the module's standard user data.
namespace Kitwork::Analytics {

/// One constant per entry of AnalyticsUserData::Populate, named for the entry.
struct UserData_AnalyticsModule {
    static constexpr const char* APP_NAME = "app";
    // The text is not the constant's name in lower case: ValueDictionary::Find matches exact text,
    // so "device_id" would not find an entry stored under "uuid".
    static constexpr const char* DEVICE_ID = "uuid";
    static constexpr const char* IDFA_GAID = "idfa_gaid";
    static constexpr const char* COHORT_DAY = "cohort_day";
    static constexpr const char* COHORT_DAY_NUMBER = "cohort_day_number";
    static constexpr const char* COHORT_YEAR_NUMBER = "cohort_year_number";
    static constexpr const char* COHORT_WEEKDAY = "cohort_weekday";
    static constexpr const char* COHORT_WEEK_NUMBER = "cohort_week_number";
    static constexpr const char* START_VERSION = "start_version";
    static constexpr const char* DEVICE_TYPE = "device_type";
    static constexpr const char* APP_VERSION = "app_version";
    // Here too the text is shorter than the name: "session", not "session_count".
    static constexpr const char* SESSION_COUNT = "session";
    static constexpr const char* DAYS_AFTER_INSTALL = "days_after_install";
    // Contains the whole text of DAYS_AFTER_INSTALL, but ValueDictionary compares entire keys, so
    // the two never collide.
    static constexpr const char* ACTIVE_DAYS_AFTER_INSTALL = "active_days_after_install";
    static constexpr const char* TIME_SPENT_IN_GAME = "time_spent_in_game";
    static constexpr const char* INSTALL_PARAMETERS_UPDATED = "install_parameters_updated";
    static constexpr const char* ANALYTICS_MODULE_VERSION = "analytics_module_version";
};

}  // namespace Kitwork::Analytics
