#pragma once
// The module's own tracker: the session rules (start, pause, resume, end, first launch, day and time
// counting) and the standard user data.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "packages/analytics/Runtime/Core/DateTime.h"
#include "packages/analytics/Runtime/Core/EventTrackers/AScriptableTracker.h"
#include "packages/analytics/Runtime/Core/UserData/AnalyticsUserData.h"

namespace Kitwork::Analytics {

/// Counts the game time of one session; created at every session start.
class AnalyticsModuleTrackerLogic {
public:
    /// Starts counting from the user data's current total.
    explicit AnalyticsModuleTrackerLogic(AnalyticsUserData& userData)
        : m_userData(userData), m_timeSpentInGameOnSessionStart(userData.timeSpentInGame) {}
    /// Adds frame time; the total becomes the total at session start plus whole seconds counted.
    void UpdateTimeSpentInGame(float deltaTime) {
        m_internalTimeSpentInGame += deltaTime;
        m_userData.timeSpentInGame = m_timeSpentInGameOnSessionStart + static_cast<std::int32_t>(m_internalTimeSpentInGame);
    }
    /// Takes the user data's total as the session's starting total.
    void SetTimeSpentInGameOnSessionStart(std::int32_t seconds) { m_timeSpentInGameOnSessionStart = seconds; }

private:
    AnalyticsUserData& m_userData;
    float m_internalTimeSpentInGame = 0.0f;
    std::int32_t m_timeSpentInGameOnSessionStart;
};

class AnalyticsModuleTracker final : public AScriptableTrackerOf<AnalyticsUserData> {
public:
    /// The preference key of the user data.
    static constexpr const char* PLAYER_PREFS_KEY = "AnalyticsModule_User_Data";
    /// The pause threshold used when the module has no settings loaded.
    static constexpr float kDefaultMaxSessionPauseTime = 300.0f;

    /// "AnalyticsModule_User_Data".
    std::string playerPrefsKey() const override { return PLAYER_PREFS_KEY; }
    /// The smallest order: this tracker runs first.
    std::int32_t executionOrder() const override { return std::numeric_limits<std::int32_t>::min(); }
    /// Nothing to do.
    void Initialize() override {}

    /// A session is open.
    bool hasOpenSession() { return userData().hasOpenSession; }
    /// Whole days from install to the last session start.
    std::int32_t daysAfterInstall() { return userData().daysAfterInstall; }
    /// Sets the advertising identifier (stored with the next save).
    void SetIDFA_GAID(const std::string& id) { userData().idfa_gaid = id; }

    /// Closes a session an earlier run left open, then opens one and reports it.
    void StartSession();
    /// Records the pause time.
    void PauseSession();
    /// Ends the session if the pause was too long, then starts one if none is open.
    void ResumeSession();
    /// Ends the open session at the last pause time when the pause since then is longer than the
    /// settings' maxSessionPauseTime, or always when `bypassPauseThreshold`.
    void EndPreviousSessionIfAppropriate(bool bypassPauseThreshold);
    /// Reports and closes the session at the provider's time.
    void EndSession(const ITimeProvider& timeProvider);
    /// Ends the open session at the current time.
    void OnApplicationQuit();
    /// Adds scaled frame time to the time spent in game.
    void UpdateTimeSpentInGame(float deltaTime);
    /// Stamps lastSeen and stores the user data.
    void OnBeforeTrackEvent(const std::string& eventName) override;
    /// Stamps the day the install parameters arrived and reports it to Amplitude and the attribution
    /// service.
    void OnInstallParametersReceived();

    /// When the session that is open ended, as far as is known: the last pause of this session, else
    /// the last tracked event. (A pause recorded before this session started belongs to an earlier
    /// session; ending there would give a negative session time.)
    DateTime LastPauseTime();

private:
    /// Stores the user data and saves the store to disk: the session rules after a crash (closing
    /// the session left open, at its last pause or last event) need the latest state on disk.
    void SaveUserData();
    float MaxSessionPauseTime() const;
    std::unique_ptr<AnalyticsModuleTrackerLogic> m_logic;
};

}  // namespace Kitwork::Analytics
