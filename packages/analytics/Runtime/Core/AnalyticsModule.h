#pragma once
// The analytics module's entry point: a static facade over one component on the persistent scene
// object "__AnalyticsModule__". It starts sessions, routes the trackers' events to the service
// adapters with user data, holds events while no session is open, queues them (persisted) while the
// install attribution is pending, and handles pause and quit.
//
// Frame hooks: per-frame step (game time of the session), after-frame step (one queued event sent per
// frame), the application's FocusPaused event (pause and resume) and its Quitting event (the session
// ends). Everything runs on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "packages/analytics/Runtime/Core/Adapters/IAdjustAdapter.h"
#include "packages/analytics/Runtime/Core/Adapters/IAmplitudeAdapter.h"
#include "packages/analytics/Runtime/Core/Adapters/IFirebaseAdapter.h"
#include "packages/analytics/Runtime/Core/AnalyticsModuleSettings.h"
#include "packages/analytics/Runtime/Core/ETrackingEndpoint.h"
#include "packages/analytics/Runtime/Core/EventTrackers/AScriptableTracker.h"
#include "packages/analytics/Runtime/Core/EventTrackers/AnalyticsModuleTracker.h"
#include "packages/analytics/Runtime/Core/TrackEventCacheDataQueue.h"
#include "packages/analytics/Runtime/Core/UserData/InstallParameters.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

class AnalyticsModule final : public Engine::Behaviour {
public:
    /// The name of the module's persistent scene object.
    static constexpr const char* HOST_NAME = "__AnalyticsModule__";

    /// An event raised while no session was open; not persisted.
    struct EventCache {
        /// The event name.
        std::string eventName;
        /// A copy of the event data, or none.
        std::optional<ValueDictionary> eventData;
        /// Where the event goes.
        ETrackingEndpoint endPoint = ETrackingEndpoint::AMPLITUDE;
    };

    /// Starts the module once; the task finishes when start-up has ended, whether it succeeded or
    /// failed (a failure is logged and swallowed). A call while a start-up is running shares it; a
    /// call after a failed start-up tries again; a call once initialized finishes at once.
    static Engine::Task<void> Initialize(std::optional<std::string> customUserId = std::nullopt);
    /// True from the moment the first session was started.
    static bool isInitialized();
    /// The loaded settings, or null before start-up loaded them.
    static const AnalyticsModuleSettings* settings();
    /// Raised with the URL when the attribution service reports a deferred deep link.
    static Engine::Event<const std::string&>& DeferredDeeplinkReceived();
    /// Turns recording on or off for the process (on unless turned off; the player's choice, which the
    /// game keeps). Off: events, revenue and ad revenue raised from now on are dropped, and what is
    /// already queued stays queued and unsent until recording is on again. May be called before
    /// Initialize.
    static void SetRecording(bool recording);
    /// True while events are recorded.
    static bool IsRecording();
    /// Every tracker's user data plus the install parameters, gathered afresh into one shared map
    /// (the same object every call: copy what you keep). Before initialization: logs "Analytics Module
    /// needs to be initialized!" and returns the map empty.
    static const ValueDictionary& GetAllUserData();
    /// One entry of GetAllUserData(); the absent value when missing.
    static AnalyticsValue GetUserData(std::string_view key);
    /// One line per entry: the key, ": ", the value's text, a line break.
    static std::string LogDictionary(const ValueDictionary& map);
    /// The one instance, or null.
    static AnalyticsModule* Instance();
    /// Forgets the facade's state (not started, no settings, no user data, no listeners), as in a
    /// fresh process: the engine scope's end, after the module's host object is gone.
    static void Reset();

    /// Subscribes to the application's pause and quit notices.
    void Awake() override;
    /// Adds the scaled frame time to the session's game time once initialized.
    void Update() override;
    /// Sends the oldest queued event when events may be sent.
    void LateUpdate() override;
    /// Unsubscribes; the module counts as not started afterwards.
    void OnDestroy() override;

    /// The application paused (true) or resumed (false).
    void OnApplicationPause(bool paused);
    /// The application is quitting: the session ends and Amplitude uploads.
    void OnApplicationQuit();

    /// The persisted queue.
    const TrackEventCacheDataQueue& eventsToTrack() const { return m_eventsToTrack; }
    /// Events held while no session is open.
    const std::vector<EventCache>& eventsBeforeSession() const { return m_eventsBeforeSession; }
    /// The install parameters (null before start-up loaded them).
    InstallParameters* installParameters() const { return m_installParameters.get(); }
    /// The session tracker (null before start-up found it).
    AnalyticsModuleTracker* analyticsTracker() const { return m_analyticsTracker; }
    /// The trackers in the order they are called.
    const std::vector<std::shared_ptr<AScriptableTracker>>& trackers() const { return m_trackers; }
    /// The Amplitude adapter (null before start-up made it).
    IAmplitudeAdapter* amplitude() const { return m_amplitude.get(); }
    /// The Firebase adapter.
    IFirebaseAdapter* firebase() const { return m_firebase.get(); }
    /// The attribution adapter.
    IAdjustAdapter* adjust() const { return m_adjust.get(); }

private:
    static Engine::Task<void> RunStartUp(std::optional<std::string> customUserId);
    Engine::Routine StartUp(std::optional<std::string> customUserId);
    void OnStartUpFailed();
    /// True for the instance whose start-up succeeded (not a failed one still waiting to go).
    bool IsStartedInstance() const;
    void Subscribe();
    void Unsubscribe();

    void OnEventTracked(const std::string& eventName, const ValueDictionary* eventData, ETrackingEndpoint endPoint);
    void OnRevenueTracked(const std::string& itemId, std::int32_t quantity, float priceInUsd);
    void OnAdRevenueTracked(std::optional<double> revenue, const std::string& adRevenueNetwork, const std::string& adRevenueUnit,
                            const std::string& adRevenuePlacement, ETrackingEndpoint endPoint);
    void OnAttributionChanged(const IAttributionData& attribution);
    void OnDeferredDeeplink(const std::string& url);
    void TrackEvent(const std::string& eventName, const ValueDictionary* eventData, ETrackingEndpoint endPoint);
    void TrackEventSafely(const std::string& eventName, const ValueDictionary* eventData, ETrackingEndpoint endPoint);
    void HandlePause(bool paused);
    std::int64_t CurrentSessionId();
    void SendEvent(const std::string& eventName, ETrackingEndpoint endPoint);

    std::vector<EventCache> m_eventsBeforeSession;
    TrackEventCacheDataQueue m_eventsToTrack;
    ValueDictionary m_eventDataDict{1};
    ValueDictionary m_userDataDict{1};
    std::unique_ptr<InstallParameters> m_installParameters;  // before the adapters, which point at it
    std::vector<std::shared_ptr<AScriptableTracker>> m_trackers;
    AnalyticsModuleTracker* m_analyticsTracker = nullptr;
    std::unique_ptr<IAmplitudeAdapter> m_amplitude;
    std::unique_ptr<IFirebaseAdapter> m_firebase;
    std::unique_ptr<IAdjustAdapter> m_adjust;
    bool m_isApplicationPaused = false;
    EventStamp m_stamp;              // of the event being tracked or sent
    bool m_adaptersStarted = false;  // the adapters' Initialize ran: events may reach them
    bool m_trackerEventsSubscribed = false;
};

}  // namespace Kitwork::Analytics
