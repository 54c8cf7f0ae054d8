// Sessions: first launch, day and year counting, pause thresholds, crashes with a session open,
// game time.
#include <cmath>

#include "tests/packages_analytics/AnalyticsTestSupport.h"

namespace AnalyticsTests {
namespace {

using Names = std::vector<std::string>;

// std::get throws std::bad_variant_access when the value holds another type, so these reads also
// check that a count was sent as a 32-bit integer and not as a double or as text.
int IntOf(const AnalyticsValue& value) { return std::get<std::int32_t>(value); }
double DoubleOf(const AnalyticsValue& value) { return std::get<double>(value); }

class SessionTest : public AnalyticsTest {};

TEST_F(SessionTest, FirstStartOnANewDeviceReportsTheFirstLaunchAndSessionOne) {
    StartAndSettle();
    ASSERT_TRUE(AnalyticsModule::isInitialized());
    const Journal& journal = Recorded();
    ASSERT_EQ(journal.AmplitudeNames(), (Names{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED"}));
    // The exact list of names was asserted just above, so index 1 exists and is the session start.
    const AmplitudeRecord& started = journal.amplitude[1];
    EXPECT_EQ(IntOf(started.Event("session_during_day")), 1);
    EXPECT_EQ(IntOf(started.User("session")), 1);
    EXPECT_EQ(IntOf(started.User("days_after_install")), 0);
    EXPECT_EQ(IntOf(started.User("active_days_after_install")), 0);
    EXPECT_EQ(std::get<std::string>(started.User("cohort_day")), "2024-03-10");
    EXPECT_EQ(IntOf(started.User("cohort_weekday")), 7);  // a Sunday
    EXPECT_TRUE(Module().analyticsTracker()->hasOpenSession());
}

// Two start times and what the second start must report. The two day counts follow different
// rules, so a case can raise one and leave the other at 0.
struct RestartCase {
    const char* name;
    DateTime first;
    DateTime second;
    // Starts again at 1 when the calendar date has changed since the first start, and goes on to 2
    // when it has not.
    int sessionDuringDay;
    // Counts dates with a start after the first one, not days gone by: coming back three days
    // later still gives 1.
    int activeDays;
    // Counts whole 24-hour spans, not dates: from 23:00 to 01:00 is 2 hours and gives 0, and 3
    // days and 6 hours give 3.
    int daysAfterInstall;
};

class SessionRestartTest : public SessionTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(SessionRestartTest, ASecondStartCountsDaysAndSessions) {
    const RestartCase& c = GetParam();
    SetClock(c.first);
    StartAndSettle();
    // The first run has to close its session here. With the session left open, the next start
    // would send LAUNCH_SESSION_COMPLETED before its own start event, as the crash tests below
    // show.
    QuitRun();
    Recorded() = Journal{};

    SetClock(c.second);
    StartAndSettle();
    const Journal& journal = Recorded();
    ASSERT_EQ(journal.AmplitudeNames(), (Names{"LAUNCH_SESSION_STARTED"}));
    const AmplitudeRecord& started = journal.amplitude[0];
    EXPECT_EQ(IntOf(started.Event("session_during_day")), c.sessionDuringDay);
    // The total runs on across dates, so it is 2 in every case, even where session_during_day went
    // back to 1.
    EXPECT_EQ(IntOf(started.User("session")), 2);
    EXPECT_EQ(IntOf(started.User("active_days_after_install")), c.activeDays);
    EXPECT_EQ(IntOf(started.User("days_after_install")), c.daysAfterInstall);
}

INSTANTIATE_TEST_SUITE_P(
    Days, SessionRestartTest,
    ::testing::Values(
        RestartCase{"SameDay", DateTime::FromDate(2024, 3, 10, 8), DateTime::FromDate(2024, 3, 10, 23, 59, 59), 2, 0, 0},
        RestartCase{"NextDayWithinADay", DateTime::FromDate(2024, 3, 10, 23), DateTime::FromDate(2024, 3, 11, 1), 1, 1, 0},
        RestartCase{"ThreeDaysLater", DateTime::FromDate(2024, 3, 10, 12), DateTime::FromDate(2024, 3, 13, 18), 1, 1, 3},
        RestartCase{"NewYear", DateTime::FromDate(2023, 12, 31, 22), DateTime::FromDate(2024, 1, 1, 2), 1, 1, 0},
        // 2023-02-10 and 2024-02-10 are both day 41 of their years: a new day all the same.
        RestartCase{"SameDayOfYearOneYearLater", DateTime::FromDate(2023, 2, 10, 9), DateTime::FromDate(2024, 2, 10, 9), 1, 1, 365}),
    [](const auto& info) { return std::string(info.param.name); });

struct PauseCase {
    const char* name;
    double pauseSeconds;
    bool newSession;
};

class SessionPauseTest : public SessionTest, public ::testing::WithParamInterface<PauseCase> {};

// The same steps run for each pause length. Whether a new session begins is decided at the resume,
// from the time spent paused and not from the 40 s played before it.
TEST_P(SessionPauseTest, AResumeAfterMoreThanTheMaximumPauseStartsANewSession) {
    StartAndSettle();
    Recorded() = Journal{};
    AdvanceClock(40);  // the session ran 40 s before the pause
    Engine::Application::SetPaused(true);
    // The upload belongs to the pause itself, so it is expected in every case, before the length
    // of the pause is known.
    EXPECT_EQ(Recorded().uploads, 1);
    AdvanceClock(GetParam().pauseSeconds);
    Engine::Application::SetPaused(false);
    Step(3);

    const Journal& journal = Recorded();
    // A short pause sends nothing at all, neither a completion nor a start: the open session
    // simply goes on.
    if (!GetParam().newSession) {
        EXPECT_TRUE(journal.amplitude.empty());
        return;
    }
    // The old session is completed before the new one starts, so the completion still carries
    // number 1 of the day and the start carries number 2.
    ASSERT_EQ(journal.AmplitudeNames(), (Names{"LAUNCH_SESSION_COMPLETED", "LAUNCH_SESSION_STARTED"}));
    EXPECT_DOUBLE_EQ(DoubleOf(journal.amplitude[0].Event("session_time")), 40.0);  // ends at the pause
    EXPECT_EQ(IntOf(journal.amplitude[0].Event("session_during_day")), 1);
    EXPECT_EQ(IntOf(journal.amplitude[1].Event("session_during_day")), 2);
    EXPECT_EQ(IntOf(journal.amplitude[1].User("session")), 2);
}

// The limit itself still belongs to the old session: 300 s keeps it and 301 s ends it, so the
// comparison has to stay a strict "more than".
INSTANTIATE_TEST_SUITE_P(Thresholds, SessionPauseTest,
                         ::testing::Values(PauseCase{"Pause299", 299, false}, PauseCase{"Pause300", 300, false},
                                           PauseCase{"Pause301", 301, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, ARepeatedPauseStateDoesNothing) {
    StartAndSettle();
    Engine::Application::SetPaused(true);
    // Goes straight to the module with the state it is already in. The upload count stays at 1, so
    // the repeat does no pause work a second time.
    Module().OnApplicationPause(true);  // the same state again
    EXPECT_EQ(Recorded().uploads, 1);
}

TEST_F(SessionTest, WithAnInterruptionTokenPauseAndResumeLeaveTheSessionButTrackersHearThem) {
    Engine::Json settings = DefaultSettings();
    settings["trackers"].push_back({{"type", "TestTracker"}, {"tag", "t"}});
    WriteSettings(settings);
    StartAndSettle();
    Recorded() = Journal{};
    // The token is set before the pause and still active at the resume. The 1000 s between them
    // are far over the 300 s limit and would otherwise end the session.
    TestTracker::Find("t")->interruptionToken.isActive = true;
    Engine::Application::SetPaused(true);
    AdvanceClock(1000);
    Engine::Application::SetPaused(false);
    Step(2);
    EXPECT_TRUE(Recorded().amplitude.empty());
    EXPECT_EQ(Recorded().uploads, 0);
    EXPECT_EQ(Recorded().calls, (Names{"t.Pause", "t.Resume"}));
    // No pause time is stored either, so this interruption cannot later serve as the end of the
    // session.
    EXPECT_FALSE(Module().analyticsTracker()->userData().hasPausedTime);
}

// Worked through: pause at 25 s, resume at 35 s, crash at 135 s, next start an hour later. The
// session is reported as 25 s long, because the short resume leaves the stored pause time in place
// and neither the later play nor the hour is counted.
TEST_F(SessionTest, ACrashWithASessionOpenCompletesItAtTheLastPauseOnTheNextStart) {
    StartAndSettle();
    AdvanceClock(25);
    Engine::Application::SetPaused(true);
    AdvanceClock(10);
    Engine::Application::SetPaused(false);  // a short pause: same session
    AdvanceClock(100);
    CrashRun();
    Recorded() = Journal{};

    AdvanceClock(3600);
    StartAndSettle();
    const Journal& journal = Recorded();
    ASSERT_EQ(journal.AmplitudeNames(), (Names{"LAUNCH_SESSION_COMPLETED", "LAUNCH_SESSION_STARTED"}));
    EXPECT_DOUBLE_EQ(DoubleOf(journal.amplitude[0].Event("session_time")), 25.0);
    EXPECT_EQ(IntOf(journal.amplitude[1].User("session")), 2);
}

// With no pause to go by, the time of the last tracked event ends the session: the event at 70 s
// counts, and the 500 s up to the crash do not.
TEST_F(SessionTest, ACrashBeforeAnyPauseCompletesTheSessionAtTheLastTrackedEvent) {
    Engine::Json settings = DefaultSettings();
    settings["trackers"].push_back({{"type", "TestTracker"}, {"tag", "t"}});
    WriteSettings(settings);
    StartAndSettle();
    AdvanceClock(70);
    TestTracker::Find("t")->Raise("LEVEL_DONE");
    AdvanceClock(500);
    CrashRun();
    Recorded() = Journal{};

    StartAndSettle();
    ASSERT_EQ(Recorded().AmplitudeNames(), (Names{"LAUNCH_SESSION_COMPLETED", "LAUNCH_SESSION_STARTED"}));
    EXPECT_DOUBLE_EQ(DoubleOf(Recorded().amplitude[0].Event("session_time")), 70.0);
}

// The stored pause time outlives its session. Here it lies more than 3600 s before the second
// session began, so using it would give a negative length. It has to be passed over for the last
// event, 45 s into the second session.
TEST_F(SessionTest, APauseFromAnEarlierSessionDoesNotEndACrashedSessionBeforeItBegan) {
    Engine::Json settings = DefaultSettings();
    settings["trackers"].push_back({{"type", "TestTracker"}, {"tag", "t"}});
    WriteSettings(settings);
    StartAndSettle();
    Engine::Application::SetPaused(true);  // paused in the first session
    AdvanceClock(10);
    Engine::Application::SetPaused(false);
    QuitRun();

    AdvanceClock(3600);
    StartAndSettle();  // second session, never paused
    AdvanceClock(45);
    TestTracker::Find("t")->Raise("LEVEL_DONE");
    CrashRun();
    Recorded() = Journal{};

    StartAndSettle();
    ASSERT_EQ(Recorded().AmplitudeNames(), (Names{"LAUNCH_SESSION_COMPLETED", "LAUNCH_SESSION_STARTED"}));
    EXPECT_DOUBLE_EQ(DoubleOf(Recorded().amplitude[0].Event("session_time")), 45.0);
}

TEST_F(SessionTest, QuitCompletesTheSessionOnceAndUploads) {
    StartAndSettle();
    Recorded() = Journal{};
    AdvanceClock(12.5);
    Engine::Application::Quitting().Invoke();
    // The second quit finds no open session, so it sends no second completion, but it still
    // uploads: one event and two uploads in all.
    Engine::Application::Quitting().Invoke();
    ASSERT_EQ(Recorded().AmplitudeNames(), (Names{"LAUNCH_SESSION_COMPLETED"}));
    EXPECT_DOUBLE_EQ(DoubleOf(Recorded().amplitude[0].Event("session_time")), 12.5);
    EXPECT_FALSE(Module().analyticsTracker()->hasOpenSession());
    EXPECT_EQ(Recorded().uploads, 2);
}

// The frames are 1/60 s long. 120 frames give 2 s, the 600 at time scale 0 add nothing, and 61
// more bring the sum to 181/60, about 3.02 s, which is stored as 3.
TEST_F(SessionTest, GameTimeCountsScaledSecondsOnlyAndCarriesOverSessions) {
    StartAndSettle(0);
    Step(120);  // 2 s
    Engine::Time::SetTimeScale(0.0f);
    Step(600);  // 10 s standing still
    Engine::Time::SetTimeScale(1.0f);
    Step(61);
    EXPECT_EQ(Module().analyticsTracker()->userData().timeSpentInGame, 3);
    QuitRun();

    StartAndSettle(0);
    Step(61);
    // The stored 3 s are the base for the second run, and its 61 frames add just over one second,
    // which makes 4.
    EXPECT_EQ(Module().analyticsTracker()->userData().timeSpentInGame, 4);
}

TEST_F(SessionTest, AStoredRecordThatIsNotValidMakesTheDeviceNewAgain) {
    // Must be stored before the start, which reads it. The record has a blank appName and claims
    // nine sessions.
    Engine::PreferenceStore::Main().SetString(AnalyticsModuleTracker::PLAYER_PREFS_KEY,
                                              R"({"playerPrefsKey":"AnalyticsModule_User_Data","appName":" ","sessionCount":9})");
    StartAndSettle();
    EXPECT_EQ(Recorded().AmplitudeNames(), (Names{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED"}));
    // The count is 1 and not 10: a refused record is dropped whole, and none of its fields is
    // carried over.
    EXPECT_EQ(IntOf(Recorded().amplitude[1].User("session")), 1);
}

}  // namespace
}  // namespace AnalyticsTests
