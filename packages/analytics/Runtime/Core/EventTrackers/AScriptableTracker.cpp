/*
 * Passes what trackers report to whoever has subscribed, through three process-wide events. The
 * Track calls keep no queue: a report made while nobody listens is dropped. Progression events
 * take the same path as ordinary ones, with the endpoint fixed.
 */
#include "packages/analytics/Runtime/Core/EventTrackers/AScriptableTracker.h"

namespace Kitwork::Analytics {

AScriptableTracker::EventTrackedEvent& AScriptableTracker::onEventTracked() {
    // Allocated once and not deleted, so code that runs during static destruction can still reach
    // the event.
    static auto* event = new EventTrackedEvent();
    return *event;
}

AScriptableTracker::RevenueTrackedEvent& AScriptableTracker::onRevenueTracked() {
    static auto* event = new RevenueTrackedEvent();
    return *event;
}

AScriptableTracker::AdRevenueTrackedEvent& AScriptableTracker::onAdRevenueTracked() {
    static auto* event = new AdRevenueTrackedEvent();
    return *event;
}

void AScriptableTracker::TrackEvent(const std::string& eventName, const ValueDictionary* eventData, ETrackingEndpoint endPoint) {
    // The map stays the caller's and may be cleared and refilled for the next event, so a listener
    // must copy what it wants to keep.
    if (onEventTracked().HasListeners()) onEventTracked().Invoke(eventName, eventData, endPoint);
}

void AScriptableTracker::TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUsd) {
    if (onRevenueTracked().HasListeners()) onRevenueTracked().Invoke(itemId, quantity, priceInUsd);
}

void AScriptableTracker::TrackAdRevenue(std::optional<double> revenue, const std::string& network, const std::string& unit,
                                        const std::string& placement, ETrackingEndpoint endPoint) {
    if (onAdRevenueTracked().HasListeners()) onAdRevenueTracked().Invoke(revenue, network, unit, placement, endPoint);
}

void AScriptableTracker::TrackProgressionEvent(EProgressionEvent progressionEvent, const ValueDictionary* callbackParameters) {
    // The name travels, not the number: D3PROGRESSION_TOP_5 goes out as text, not as 3005.
    TrackEvent(Engine::ToString(progressionEvent), callbackParameters, ETrackingEndpoint::ADJUST);
}

}  // namespace Kitwork::Analytics
