#pragma once
// Trackers: the module's plug-ins. Each raises events, adds entries to every event, owns a block of
// user data kept in the preference store, and hears about pauses.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "packages/analytics/Runtime/Core/ETrackingEndpoint.h"
#include "packages/analytics/Runtime/Core/EventTrackers/AnalyticsEvents.h"
#include "packages/analytics/Runtime/Core/UserData/AUserData.h"
#include "packages/analytics/Runtime/Core/UserData/UserDataLoader.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

/// While any tracker's token is active, pause and resume neither pause, end nor start sessions.
/// Trackers set and clear it themselves.
struct SessionInterruptionToken {
    /// The token holds sessions as they are.
    bool isActive = false;
};

/// The base of every tracker. The module subscribes to the three static events at start-up and
/// calls the virtual operations; trackers never call the module directly.
class AScriptableTracker {
public:
    /// onEventTracked(eventName, eventData or null, endPoint).
    using EventTrackedEvent = Engine::Event<const std::string&, const ValueDictionary*, ETrackingEndpoint>;
    /// onRevenueTracked(itemId, quantity, priceInUsd).
    using RevenueTrackedEvent = Engine::Event<const std::string&, std::int32_t, float>;
    /// onAdRevenueTracked(revenue, adRevenueNetwork, adRevenueUnit, adRevenuePlacement, endPoint).
    using AdRevenueTrackedEvent =
        Engine::Event<std::optional<double>, const std::string&, const std::string&, const std::string&, ETrackingEndpoint>;

    virtual ~AScriptableTracker() = default;

    /// Raised for every event a tracker tracks.
    static EventTrackedEvent& onEventTracked();
    /// Raised for every revenue a tracker reports.
    static RevenueTrackedEvent& onRevenueTracked();
    /// Raised for every ad revenue a tracker reports.
    static AdRevenueTrackedEvent& onAdRevenueTracked();

    /// The tracker's interruption token.
    SessionInterruptionToken interruptionToken;

    /// The module calls trackers in ascending order (default 0).
    virtual std::int32_t executionOrder() const { return 0; }
    /// The tracker's user data.
    virtual AUserData& GetUserData() = 0;
    /// Called once the module has started.
    virtual void Initialize() = 0;
    /// Called before every tracked event.
    virtual void OnBeforeTrackEvent(const std::string& eventName) {}
    /// May add entries to every tracked event.
    virtual void PopulateExtraEventData(const std::string& eventName, ValueDictionary& eventData) {}
    /// Called when the application pauses (true) or resumes (false).
    virtual void OnApplicationPause(bool paused) {}

    /// Raises onEventTracked if anyone listens.
    static void TrackEvent(const std::string& eventName, const ValueDictionary* eventData, ETrackingEndpoint endPoint);
    /// Raises onRevenueTracked if anyone listens.
    static void TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUsd);
    /// Raises onAdRevenueTracked if anyone listens.
    static void TrackAdRevenue(std::optional<double> revenue, const std::string& network, const std::string& unit,
                               const std::string& placement, ETrackingEndpoint endPoint);
    /// Raises onEventTracked with the progression event's name and the ADJUST endpoint.
    static void TrackProgressionEvent(EProgressionEvent progressionEvent, const ValueDictionary* callbackParameters);

protected:
    AScriptableTracker() = default;
};

/// A tracker whose user data is a T, loaded from the store on first use. (The generic form of the
/// tracker base; C++ cannot give it the same name as the non-generic one.)
template <class T>
class AScriptableTrackerOf : public AScriptableTracker {
public:
    /// The user data, loaded under playerPrefsKey() on first read.
    T& userData() {
        if (!m_userData) m_userData = UserDataLoader::Load<T>(playerPrefsKey());
        return *m_userData;
    }
    /// The user data.
    AUserData& GetUserData() override { return userData(); }
    /// The preference key of the user data.
    virtual std::string playerPrefsKey() const = 0;

protected:
    /// The map the tracker reuses for the events it raises.
    ValueDictionary eventData{4};

private:
    std::unique_ptr<T> m_userData;
};

/// The base of trackers without user data.
class NoUserDataScriptableTracker : public AScriptableTrackerOf<EmptyUserData> {
public:
    /// "NO_USER_DATA".
    std::string playerPrefsKey() const override { return "NO_USER_DATA"; }
    /// Nothing to do.
    void Initialize() override {}
};

}  // namespace Kitwork::Analytics
