/*
 * Starts the analytics component and routes what trackers raise to the Amplitude, Firebase and
 * Adjust adapters. An event is held in memory until the adapters have started and a session is
 * open; TrackEvent then adds the trackers' data and a stamp. It goes out at once, or into the
 * stored queue while the install parameters are not ready or older events wait, and LateUpdate
 * drains that queue. SendEvent reads its data from shared member dictionaries and the stamp, so
 * its callers must fill them just before. The static facade and the component meet in one
 * ModuleState.
 */
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Application.h"
#include "packages/analytics/Runtime/Core/Adapters/ServiceClients.h"
#include "packages/analytics/Runtime/Core/AnalyticsDataLock.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"
#include "packages/analytics/Runtime/Core/IAdvertisingIdentifierProvider.h"
#include "packages/analytics/Runtime/Core/UserData/UserDataLoader.h"

namespace Kitwork::Analytics {
namespace {

/// The facade's static state; never destroyed, so late destructors may still reach it.
struct ModuleState {
    // Becomes true within StartUp, before the start-up task ends, which still waits for the
    // install parameters.
    bool isInitialized = false;
    // Reset and a new start-up leave this as it was set.
    bool recording = true;
    std::unique_ptr<AnalyticsModuleSettings> settings;
    Engine::Event<const std::string&> deferredDeeplinkReceived;
    // Set before StartUp runs and kept after a failure, so a non-null instance need not be a
    // started one.
    Engine::Ref<AnalyticsModule> instance;
    // Refilled by each GetAllUserData call, which hands out a reference to it.
    ValueDictionary allUserData{32};
    std::string textBuilder;
    // Kept so that Initialize calls made during a running start-up share one task.
    Engine::Task<void> startUp;
};

// Made on first use, so it does not depend on the order in which other static objects are
// constructed.
ModuleState& State() {
    static auto* state = new ModuleState();
    return *state;
}

}  // namespace

// --- The facade -----------------------------------------------------------------------------------

void AnalyticsModule::Reset() {
    // The component itself is not destroyed, only forgotten. Its later OnDestroy finds that it is
    // no longer the current instance and leaves the state alone.
    ModuleState& state = State();
    state.isInitialized = false;
    state.settings.reset();
    state.deferredDeeplinkReceived.Clear();
    state.instance = nullptr;
    state.allUserData.Clear();
    state.textBuilder.clear();
    state.startUp = Engine::Task<void>();
    AScriptableTracker::onEventTracked().Clear();
    AScriptableTracker::onRevenueTracked().Clear();
    AScriptableTracker::onAdRevenueTracked().Clear();
}

Engine::Task<void> AnalyticsModule::Initialize(std::optional<std::string> customUserId) {
    ModuleState& state = State();
    // Once initialized, a further call changes nothing and its `customUserId` is ignored.
    if (state.isInitialized) return Engine::Task<void>::CompletedTask();
    if (state.startUp.IsValid() && !state.startUp.IsCompleted()) return state.startUp;
    // An instance still here after its start-up ended belongs to a failed attempt. It goes before
    // a new host is made; its OnDestroy may run later, which is why that method compares
    // instances.
    if (AnalyticsModule* failed = state.instance.Get()) Engine::Destroy(&failed->GetSceneObject());
    state.startUp = RunStartUp(std::move(customUserId));
    return state.startUp;
}

// Exceptions end here, so the task completes normally after a failure as well; callers learn the
// outcome from isInitialized().
Engine::Task<void> AnalyticsModule::RunStartUp(std::optional<std::string> customUserId) {
    Engine::SceneObject* host = Engine::SceneObject::Create(HOST_NAME);
    AnalyticsModule* instance = host->AddComponent<AnalyticsModule>();
    // Stored before the routine starts, because the failure path below finds the component through
    // it.
    State().instance = instance;
    const Engine::Task<void> startUp = instance->Routines().StartAsTask(instance->StartUp(std::move(customUserId)));
    std::string failure;
    try {
        co_await startUp;
    } catch (const std::exception& error) {
        failure = error.what();
        if (failure.empty()) failure = "unknown error";
    } catch (...) {
        failure = "unknown error";
    }
    if (!failure.empty()) {
        AnalyticsLog::Error("start-up failed: " + failure);
        // Looked up again, since the component may have been destroyed while the start-up was
        // waiting.
        if (AnalyticsModule* live = State().instance.Get()) live->OnStartUpFailed();
    }
}

bool AnalyticsModule::isInitialized() { return State().isInitialized; }

// Null until a start-up has loaded the settings and again after Reset. A later start-up replaces
// the object, so the pointer must not be kept across one.
const AnalyticsModuleSettings* AnalyticsModule::settings() { return State().settings.get(); }

Engine::Event<const std::string&>& AnalyticsModule::DeferredDeeplinkReceived() { return State().deferredDeeplinkReceived; }

void AnalyticsModule::SetRecording(bool recording) {
    if (State().recording == recording) return;
    State().recording = recording;
    AnalyticsLog::Info(recording ? "recording is on" : "recording is off: new events are dropped, queued ones wait");
}

bool AnalyticsModule::IsRecording() { return State().recording; }

AnalyticsModule* AnalyticsModule::Instance() { return State().instance.Get(); }

// Trackers fill the map in execution order, then the install parameters. The reference is to
// shared storage: the next call, one through GetUserData included, clears and refills it. Before
// initialization the map is empty and an error is logged.
const ValueDictionary& AnalyticsModule::GetAllUserData() {
    ModuleState& state = State();
    ValueDictionary& map = state.allUserData;
    map.Clear();
    AnalyticsModule* instance = state.instance.Get();
    if (!state.isInitialized || !instance) {
        AnalyticsLog::Error("Analytics Module needs to be initialized!");
        return map;
    }
    for (const auto& tracker : instance->m_trackers) tracker->GetUserData().Populate(map);
    instance->m_installParameters->Populate(map);
    return map;
}

// Returns a copy, as the map is refilled by the next call. An unknown key gives a default
// AnalyticsValue.
AnalyticsValue AnalyticsModule::GetUserData(std::string_view key) {
    const ValueDictionary& map = GetAllUserData();
    const AnalyticsValue* value = map.Find(key);
    return value ? *value : AnalyticsValue{};
}

// Builds the text only and logs nothing: one "key: value" line per entry, the last with its
// newline too. The caller gets a copy; the buffer keeps its storage for the next call.
std::string AnalyticsModule::LogDictionary(const ValueDictionary& map) {
    std::string& text = State().textBuilder;
    text.clear();
    for (const ValueDictionary::Entry& entry : map) {
        text += entry.key;
        text += ": ";
        AppendText(text, entry.value);
        text += '\n';
    }
    return text;
}

// --- Start-up -------------------------------------------------------------------------------------

Engine::Routine AnalyticsModule::StartUp(std::optional<std::string> customUserId) {
    Engine::SceneLoader::KeepAlive(GetSceneObject());

    State().settings = AnalyticsModuleSettings::Load();
    const AnalyticsModuleSettings& config = *State().settings;

    // One module per data folder: a second process on it runs without analytics (see
    // AnalyticsDataLock for why).
    if (const std::filesystem::path folder = Engine::DataDirectory::Get(); !folder.empty()) {
        // Two outcomes fill `problem`: a refusal ends the start-up, while a lock file that could
        // not be made only causes a warning. Without a data folder no lock is taken.
        std::string problem;
        if (!AnalyticsDataLock::Acquire(folder, problem)) {
            AnalyticsLog::Warning(problem + "; analytics is off in this process, its events are not recorded");
            // Cleans up and returns instead of throwing, so RunStartUp does not log a refused lock
            // as a failed start-up.
            OnStartUpFailed();
            co_return;
        }
        if (!problem.empty()) AnalyticsLog::Warning(problem);
    }

    // Loaded before Subscribe, so the queue and the install parameters are in place when the first
    // event arrives.
    m_eventsToTrack = TrackEventCacheDataQueue::Load();
    m_installParameters = UserDataLoader::Load<InstallParameters>(InstallParameters::PLAYER_PREFS_KEY);

    // A copy of the list, so the sort below leaves the settings' own order alone.
    m_trackers = config.trackers;
    // Takes the first match in the settings' order, before sorting. The pointer does not own the
    // tracker; OnStartUpFailed clears it together with the list.
    for (const auto& tracker : m_trackers) {
        if (auto* sessionTracker = dynamic_cast<AnalyticsModuleTracker*>(tracker.get())) {
            m_analyticsTracker = sessionTracker;
            break;
        }
    }
    if (!m_analyticsTracker) throw std::runtime_error("the settings' trackers contain no AnalyticsModuleTracker");
    // The stable sort keeps the settings' order among equals: orders 10, 0, 10 become 0 and then
    // the two 10s as they were listed.
    std::stable_sort(m_trackers.begin(), m_trackers.end(),
                     [](const auto& a, const auto& b) { return a->executionOrder() < b->executionOrder(); });

    // Done before the adapters exist, so events raised during the wait below are held and not
    // missed.
    Subscribe();

    // Each service gets an adapter either way; the disabled one spares later calls a check for
    // null.
    if (config.isAmplitudeEnabled())
        m_amplitude = std::make_unique<AmplitudeAdapterEnabled>(config, customUserId, ServiceClients::CreateAmplitudeClient(config));
    else
        m_amplitude = std::make_unique<AmplitudeAdapterDisabled>();
    if (config.isFirebaseEnabled())
        m_firebase = std::make_unique<FirebaseAdapterEnabled>();
    else
        m_firebase = std::make_unique<FirebaseAdapterDisabled>();
    if (config.isAdjustEnabled())
        m_adjust = std::make_unique<AdjustAdapterEnabled>(config, *m_analyticsTracker,
                                                          [this](const IAttributionData& attribution) { OnAttributionChanged(attribution); });
    else
        m_adjust = std::make_unique<AdjustAdapterDisabled>();
    m_adjust->DeferredDeeplinkReceived().Add(Engine::Delegate<void(const std::string&)>(this, &AnalyticsModule::OnDeferredDeeplink));

    // Frames may pass during this wait. Update, LateUpdate and tracker events can run meanwhile
    // and must cope with adapters that have not started.
    const std::string advertisingIdentifier = co_await GetAdvertisingIdentifierProvider().GetAdvertisingIdentifierAsync();
    m_analyticsTracker->SetIDFA_GAID(advertisingIdentifier);

    m_amplitude->Initialize();
    m_firebase->Initialize();
    m_adjust->Initialize(*m_installParameters);
    // Only now may events reach the adapters: before this, the route holds them and the queue waits.
    m_adaptersStarted = true;

    // Comes after the flag above, so an event raised once the session is open can pass straight
    // through the route.
    m_analyticsTracker->StartSession();
    // Set before the trackers' Initialize, so a tracker that asks the facade for user data there
    // gets an answer.
    State().isInitialized = true;
    for (const auto& tracker : m_trackers) tracker->Initialize();

    // The module already works at this point; only the task returned by Initialize stays open.
    // Events go to the stored queue until the install parameters can be sent.
    co_await m_installParameters->waitUntilCanBeSent();
}

// Works from any stage of start-up, since resetting an empty pointer does nothing. Listeners go
// first so that no event meets a half-cleared module, and the adapters go before the trackers
// because the Adjust adapter was given a reference to one.
void AnalyticsModule::OnStartUpFailed() {
    Unsubscribe();
    State().isInitialized = false;
    m_adaptersStarted = false;
    m_adjust.reset();
    m_firebase.reset();
    m_amplitude.reset();
    m_analyticsTracker = nullptr;
    m_trackers.clear();
}

// The flag keeps the listeners single: a second registration would track each event twice.
void AnalyticsModule::Subscribe() {
    if (m_trackerEventsSubscribed) return;
    m_trackerEventsSubscribed = true;
    AScriptableTracker::onEventTracked().Add(AScriptableTracker::EventTrackedEvent::Listener(this, &AnalyticsModule::OnEventTracked));
    AScriptableTracker::onRevenueTracked().Add(AScriptableTracker::RevenueTrackedEvent::Listener(this, &AnalyticsModule::OnRevenueTracked));
    AScriptableTracker::onAdRevenueTracked().Add(
        AScriptableTracker::AdRevenueTrackedEvent::Listener(this, &AnalyticsModule::OnAdRevenueTracked));
}

// Reached from both OnStartUpFailed and OnDestroy, so the second call must do nothing. Removal
// works with newly built listeners that name the same object and method as those added.
void AnalyticsModule::Unsubscribe() {
    if (!m_trackerEventsSubscribed) return;
    m_trackerEventsSubscribed = false;
    AScriptableTracker::onEventTracked().Remove(AScriptableTracker::EventTrackedEvent::Listener(this, &AnalyticsModule::OnEventTracked));
    AScriptableTracker::onRevenueTracked().Remove(
        AScriptableTracker::RevenueTrackedEvent::Listener(this, &AnalyticsModule::OnRevenueTracked));
    AScriptableTracker::onAdRevenueTracked().Remove(
        AScriptableTracker::AdRevenueTrackedEvent::Listener(this, &AnalyticsModule::OnAdRevenueTracked));
}

// --- Lifecycle ------------------------------------------------------------------------------------

void AnalyticsModule::Awake() {
    // Registered before start-up has succeeded, hence the IsStartedInstance check in both
    // handlers.
    Engine::Application::FocusPaused().Add(Engine::Delegate<void(bool)>(this, &AnalyticsModule::OnApplicationPause));
    Engine::Application::Quitting().Add(Engine::Delegate<void()>(this, &AnalyticsModule::OnApplicationQuit));
}

void AnalyticsModule::OnDestroy() {
    Engine::Application::FocusPaused().Remove(Engine::Delegate<void(bool)>(this, &AnalyticsModule::OnApplicationPause));
    Engine::Application::Quitting().Remove(Engine::Delegate<void()>(this, &AnalyticsModule::OnApplicationQuit));
    Unsubscribe();
    ModuleState& state = State();
    // A failed instance may be destroyed after its replacement was stored; without this check it
    // would wipe the new one's state.
    if (state.instance.Get() == this) {
        state.isInitialized = false;
        state.instance.Reset();
        state.startUp = Engine::Task<void>();
    }
}

void AnalyticsModule::Update() {
    // The flag is shared by all instances, so a failed one awaiting destruction can see it true;
    // its null tracker pointer stops it here.
    if (State().isInitialized && m_analyticsTracker) m_analyticsTracker->UpdateTimeSpentInGame(Engine::Time::DeltaTime());
}

void AnalyticsModule::LateUpdate() {
    // Adapters not started (start-up still waiting, or failed): nothing can carry an event, so nothing
    // leaves the stored queue.
    // Recording off: what waits in the queue stays there, unsent, until it is on again.
    if (!m_adaptersStarted || !State().recording || m_eventsToTrack.Count() == 0 || !m_installParameters->canBeSent()) return;
    // One record a frame, oldest first: three waiting records take three frames, and events
    // tracked meanwhile join behind them.
    const TrackEventCacheData& record = m_eventsToTrack.Dequeue();
    if (record.GetEventData(m_eventDataDict) && record.GetUserData(m_userDataDict)) {
        // The stamp stored when the event was queued, so a delayed event keeps its own time and
        // session.
        m_stamp = record.GetStamp();
        try {
            SendEvent(record.eventName, record.endPoint);
        } catch (const std::exception& error) {
            // Sending it again would fail again: the record is dropped with the save below.
            AnalyticsLog::Error("dropped queued event '" + record.eventName + "': " + error.what());
        }
    } else {
        AnalyticsLog::Warning("dropped queued event '" + record.eventName + "': its stored data is inconsistent");
    }
    // Saved after the attempt, for sent and dropped records alike, so a record leaves the stored
    // queue only once it has been tried.
    m_eventsToTrack.Save();
}

bool AnalyticsModule::IsStartedInstance() const { return State().isInitialized && State().instance.Get() == this; }

void AnalyticsModule::OnApplicationPause(bool paused) {
    // Only the instance that started handles it: a failed one waiting for its deferred destroy has
    // no tracker (the module's flag is the later, started instance's).
    if (!IsStartedInstance() || paused == m_isApplicationPaused) return;
    // Set before the handling, so a failure is not repeated when the same state is reported again.
    m_isApplicationPaused = paused;
    try {
        HandlePause(paused);
    } catch (const std::exception& error) {
        AnalyticsLog::Error(std::string("pause handling failed: ") + error.what());
    }
}

// The session resumes before the trackers hear of it and pauses after them, so their handlers run
// on the open side of both changes. While any tracker's interruption token is active the session
// is left alone, though the trackers are still told.
void AnalyticsModule::HandlePause(bool paused) {
    const bool interrupted = std::any_of(m_trackers.begin(), m_trackers.end(),
                                         [](const auto& tracker) { return tracker->interruptionToken.isActive; });
    if (!paused && !interrupted) m_analyticsTracker->ResumeSession();
    for (const auto& tracker : m_trackers) tracker->OnApplicationPause(paused);
    if (paused && !interrupted) {
        m_analyticsTracker->PauseSession();
        // Comes after PauseSession, so events that pausing the session raised can be part of the
        // upload.
        m_amplitude->UploadEvents();
    }
}

void AnalyticsModule::OnApplicationQuit() {
    if (!IsStartedInstance()) return;
    // Nothing may stop the program's quit (and its final save of the store).
    try {
        m_analyticsTracker->OnApplicationQuit();
        m_amplitude->UploadEvents();
    } catch (const std::exception& error) {
        AnalyticsLog::Error(std::string("quit handling failed: ") + error.what());
    }
}

// --- The event route ------------------------------------------------------------------------------

void AnalyticsModule::OnEventTracked(const std::string& eventName, const ValueDictionary* eventData, ETrackingEndpoint endPoint) {
    // Checked before holding, so events raised while recording is off do not turn up later.
    if (!State().recording) return;
    // Held until the adapters have started: the stored "session open" flag alone is no proof, since a
    // crashed run leaves it set while this run's start-up is still waiting.
    if (!m_adaptersStarted || !m_analyticsTracker || !m_analyticsTracker->hasOpenSession()) {
        // The raiser's dictionary is passed by pointer and may be gone later, so its content is
        // copied; nullopt keeps "no data" apart from an empty dictionary.
        EventCache held{eventName, std::nullopt, endPoint};
        if (eventData) held.eventData.emplace().CopyFrom(*eventData);
        m_eventsBeforeSession.push_back(std::move(held));
        return;
    }
    // The event that finds the session open goes ahead of the held ones: with A and B held, S
    // arriving gives S, A, B. Held events are stamped now, when released, and not when they were
    // raised.
    TrackEventSafely(eventName, eventData, endPoint);
    if (m_eventsBeforeSession.empty()) return;
    std::vector<EventCache> held;
    // Emptied before the loop, because a tracker may raise another event during it; that call must
    // neither send the held events again nor change the list being walked.
    held.swap(m_eventsBeforeSession);
    for (const EventCache& event : held) TrackEventSafely(event.eventName, event.eventData ? &*event.eventData : nullptr, event.endPoint);
}

void AnalyticsModule::TrackEventSafely(const std::string& eventName, const ValueDictionary* eventData, ETrackingEndpoint endPoint) {
    // A tracker or service that fails drops this one event; the module and the tracker that raised it
    // carry on.
    try {
        TrackEvent(eventName, eventData, endPoint);
    } catch (const std::exception& error) {
        AnalyticsLog::Error("dropped event '" + eventName + "': " + error.what());
    }
}

void AnalyticsModule::TrackEvent(const std::string& eventName, const ValueDictionary* eventData, ETrackingEndpoint endPoint) {
    // Works on a copy, so what the trackers add does not reach the raiser's dictionary.
    if (eventData)
        m_eventDataDict.CopyFrom(*eventData);
    else
        m_eventDataDict.Clear();
    m_userDataDict.Clear();
    // Trackers run in execution order and share one dictionary, so a later one sees the extra data
    // an earlier one added.
    for (const auto& tracker : m_trackers) {
        tracker->OnBeforeTrackEvent(eventName);
        tracker->PopulateExtraEventData(eventName, m_eventDataDict);
        tracker->GetUserData().Populate(m_userDataDict);
    }
    m_stamp = EventStamp::Now(CurrentSessionId());
    // A waiting queue takes new events even when they could be sent now; otherwise they would
    // overtake older ones.
    if (!m_installParameters->canBeSent() || m_eventsToTrack.Count() > 0) {
        // The stored user data lacks the install parameters, which may still be unknown; SendEvent
        // adds them when the event leaves.
        m_eventsToTrack.Enqueue(eventName, &m_eventDataDict, &m_userDataDict, endPoint, &m_stamp);
        m_eventsToTrack.Save();
        return;
    }
    SendEvent(eventName, endPoint);
}

// Only Amplitude receives user data, and Firebase gets no stamp.
void AnalyticsModule::SendEvent(const std::string& eventName, ETrackingEndpoint endPoint) {
    switch (endPoint) {
        case ETrackingEndpoint::ADJUST: m_adjust->TrackEventAt(eventName, m_eventDataDict, m_stamp); return;
        case ETrackingEndpoint::FIREBASE: m_firebase->TrackEvent(eventName, m_eventDataDict); return;
        case ETrackingEndpoint::AMPLITUDE:
            m_installParameters->Populate(m_userDataDict);
            m_amplitude->TrackEventAt(eventName, m_eventDataDict, m_userDataDict, m_stamp);
            return;
    }
    // Any other stored number names no service.
}

// -1 stands for no open session. Otherwise the id is the tracker's stored session time in Unix
// milliseconds: one second after the epoch gives 1000.
std::int64_t AnalyticsModule::CurrentSessionId() {
    if (!m_analyticsTracker || !m_analyticsTracker->hasOpenSession()) return -1;
    return DateTime::FromBinary(m_analyticsTracker->userData().lastSessionDateTime).ToUnixMilliseconds();
}

// Revenue takes neither the holding list nor the stored queue. It goes straight to the adapter,
// and is dropped while no adapter exists.
void AnalyticsModule::OnRevenueTracked(const std::string& itemId, std::int32_t quantity, float priceInUsd) {
    if (!State().recording) return;
    if (m_amplitude) m_amplitude->TrackRevenueAt(itemId, quantity, priceInUsd, EventStamp::Now(CurrentSessionId()));
}

void AnalyticsModule::OnAdRevenueTracked(std::optional<double> revenue, const std::string& adRevenueNetwork,
                                         const std::string& adRevenueUnit, const std::string& adRevenuePlacement,
                                         ETrackingEndpoint endPoint) {
    if (!State().recording) return;
    // Ad revenue meant for any other endpoint is ignored here.
    if (endPoint == ETrackingEndpoint::ADJUST && m_adjust)
        m_adjust->AdRevenueTrackedAt(revenue, adRevenueNetwork, adRevenueUnit, adRevenuePlacement, EventStamp::Now(CurrentSessionId()));
}

void AnalyticsModule::OnAttributionChanged(const IAttributionData& attribution) {
    try {
        // The tracker is told first; if it throws, the install parameters stay as they were and
        // the exception does not reach the adapter that made the call.
        m_analyticsTracker->OnInstallParametersReceived();
        m_installParameters->UpdateWithAttribution(attribution);
    } catch (const std::exception& error) {
        AnalyticsLog::Error(std::string("attribution handling failed: ") + error.what());
    }
}

void AnalyticsModule::OnDeferredDeeplink(const std::string& url) {
    Engine::Event<const std::string&>& listeners = State().deferredDeeplinkReceived;
    // A link that arrives while nobody listens is not kept for later listeners.
    if (listeners.HasListeners()) listeners.Invoke(url);
}

}  // namespace Kitwork::Analytics
