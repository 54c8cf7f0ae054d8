/*
 * Applies the session rules to the persistent user data and raises the session events.
 * StartSession first closes any session left open, then updates the counters and reports the new
 * one. A pause just records its time; ResumeSession later decides whether the session goes on or
 * is ended and replaced. Sessions end through EndSession, which takes its end time from a
 * provider, so an end can be dated in the past. The event methods share one eventData map, which
 * must be cleared before each use.
 */
#include "packages/analytics/Runtime/Core/EventTrackers/AnalyticsModuleTracker.h"

#include <cmath>

#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"

namespace Kitwork::Analytics {

void AnalyticsModuleTracker::SaveUserData() {
    userData().Save();
    // Saved with the frame's one save, together with the outbox lines of the events just raised.
    Engine::PreferenceStore::Main().RequestSave();
}

float AnalyticsModuleTracker::MaxSessionPauseTime() const {
    const AnalyticsModuleSettings* loaded = AnalyticsModule::settings();
    return loaded ? loaded->maxSessionPauseTime : kDefaultMaxSessionPauseTime;
}

DateTime AnalyticsModuleTracker::LastPauseTime() {
    AnalyticsUserData& data = userData();
    // The binary forms compare in time order because ToBinary sets the same kind bit on each. With
    // a session begun at 10:00, a pause stored at 09:50 is passed over in favour of lastSeen.
    if (data.hasPausedTime && data.pauseSessionDateTime >= data.lastSessionDateTime) return DateTime::FromBinary(data.pauseSessionDateTime);
    return DateTime::FromBinary(data.lastSeen);
}

void AnalyticsModuleTracker::StartSession() {
    AnalyticsUserData& data = userData();
    // A new counter drops the fraction of a second left from the previous session and carries on
    // from the stored total.
    m_logic = std::make_unique<AnalyticsModuleTrackerLogic>(data);
    // Must run before the fields below change: EndSession reads lastSessionDateTime and
    // sessionDuringDayCount, which still describe the old session here.
    EndPreviousSessionIfAppropriate(true);

    const DateTime now = DateTime::UtcNow();
    data.hasOpenSession = true;
    m_logic->SetTimeSpentInGameOnSessionStart(data.timeSpentInGame);
    data.sessionCount += 1;
    const DateTime lastSession = DateTime::FromBinary(data.lastSessionDateTime);
    // Days are UTC days. The year is compared too, since the same day number recurs every year.
    if (now.DayOfYear() == lastSession.DayOfYear() && now.Year() == lastSession.Year()) {
        data.sessionDuringDayCount += 1;
    } else {
        data.sessionDuringDayCount = 1;
        data.activeDaysAfterInstall += 1;
    }
    if (data.cohortDateTime <= 0) {
        data.daysAfterInstall = 0;
    } else {
        const double days = now.SecondsSince(DateTime::FromBinary(data.cohortDateTime)) / 86400.0;
        // Truncation counts whole 24-hour periods, not calendar days: 47 hours after the cohort
        // time gives 1.
        data.daysAfterInstall = static_cast<std::int32_t>(std::trunc(days));
    }
    // Overwritten only after the same-day test above, which needs the previous session's start.
    data.lastSessionDateTime = now.ToBinary();
    data.appVersion = Engine::Application::Version();

    if (data.isNewUser) {
        eventData.Clear();
        TrackEvent(AnalyticsEvents::LAUNCH_FIRST_TIME, &eventData, ETrackingEndpoint::AMPLITUDE);
        data.isNewUser = false;
    }
    eventData.Clear();
    eventData.Add("session_during_day", data.sessionDuringDayCount);
    TrackEvent(AnalyticsEvents::LAUNCH_SESSION_STARTED, &eventData, ETrackingEndpoint::AMPLITUDE);
    SaveUserData();
}

void AnalyticsModuleTracker::PauseSession() {
    AnalyticsUserData& data = userData();
    // The session stays open and no event is raised; the stored time lets a later resume or start
    // decide how to end it.
    data.pauseSessionDateTime = DateTime::UtcNow().ToBinary();
    data.hasPausedTime = true;
    SaveUserData();
}

void AnalyticsModuleTracker::ResumeSession() {
    // With a threshold of 300 seconds, a pause of 200 keeps the session and nothing is started; a
    // pause of 301 ends it, and the next line opens a new one.
    EndPreviousSessionIfAppropriate(false);
    if (!hasOpenSession()) StartSession();
}

void AnalyticsModuleTracker::EndPreviousSessionIfAppropriate(bool bypassPauseThreshold) {
    if (!hasOpenSession()) return;
    const DateTime lastPause = LastPauseTime();
    const double pauseLength = DateTime::UtcNow().SecondsSince(lastPause);
    // The comparison is strict, so a pause exactly as long as the threshold keeps the session.
    if (!(pauseLength > static_cast<double>(MaxSessionPauseTime())) && !bypassPauseThreshold) return;
    // The end is set back to the last known activity, so time spent away does not count towards
    // session_time.
    const CustomTimeProvider endTime(lastPause);
    EndSession(endTime);
}

void AnalyticsModuleTracker::EndSession(const ITimeProvider& timeProvider) {
    AnalyticsUserData& data = userData();
    // Measured from the start stored by StartSession, as fractional seconds of clock time, pauses
    // within the session included.
    const double sessionTime = timeProvider.time().SecondsSince(DateTime::FromBinary(data.lastSessionDateTime));
    eventData.Clear();
    eventData.Add("session_time", sessionTime);
    eventData.Add("session_during_day", data.sessionDuringDayCount);
    TrackEvent(AnalyticsEvents::LAUNCH_SESSION_COMPLETED, &eventData, ETrackingEndpoint::AMPLITUDE);
    data.hasOpenSession = false;
    SaveUserData();
}

void AnalyticsModuleTracker::OnApplicationQuit() {
    // Only an open session can end; a second quit notice must not report a second completion.
    if (hasOpenSession()) EndSession(UtcNowProvider::instance());
}

void AnalyticsModuleTracker::UpdateTimeSpentInGame(float deltaTime) {
    // Frames before the first StartSession are ignored, as no counter exists yet. The new total
    // stays in memory until the next save.
    if (m_logic) m_logic->UpdateTimeSpentInGame(deltaTime);
}

void AnalyticsModuleTracker::OnBeforeTrackEvent(const std::string&) {
    AnalyticsUserData& data = userData();
    // LastPauseTime falls back on this stamp, so saving it with each event lets a session cut off
    // by a crash be closed near its last event.
    data.lastSeen = DateTime::UtcNow().ToBinary();
    SaveUserData();
}

void AnalyticsModuleTracker::OnInstallParametersReceived() {
    AnalyticsUserData& data = userData();
    data.installParamChanged = DateTime::UtcNow().ToDateString();
    SaveUserData();
    eventData.Clear();
    TrackEvent(AnalyticsEvents::INSTALL_PARAMETERS_RECEIVED, &eventData, ETrackingEndpoint::AMPLITUDE);
    eventData.Clear();
    TrackEvent(AnalyticsEvents::INSTALL_PARAMETERS_RECEIVED, &eventData, ETrackingEndpoint::ADJUST);
}

}  // namespace Kitwork::Analytics
