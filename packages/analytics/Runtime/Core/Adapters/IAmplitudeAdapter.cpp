/*
 * Passes events, revenues and upload requests straight to the Amplitude client the adapter owns.
 * The calls without a stamp make one and go through their stamped counterparts, so each kind of
 * record reaches the client in one place. Without a client every call does nothing.
 */
#include "packages/analytics/Runtime/Core/Adapters/IAmplitudeAdapter.h"

#include "packages/analytics/Runtime/Core/AnalyticsModuleSettings.h"

namespace Kitwork::Analytics {

// Takes ownership of the client but keeps only a reference to the settings, which must outlive the
// adapter.
AmplitudeAdapterEnabled::AmplitudeAdapterEnabled(const AnalyticsModuleSettings& settings, std::optional<std::string> customUserId,
                                                 std::unique_ptr<IAmplitudeClient> client)
    : m_settings(settings), m_customUserId(std::move(customUserId)), m_client(std::move(client)) {}

void AmplitudeAdapterEnabled::Initialize() {
    // The key is read here, not at construction, so a change to the settings before this call
    // counts.
    if (m_client) m_client->Init(m_settings.amplitudeApiKey, m_customUserId);
}

void AmplitudeAdapterEnabled::TrackEvent(const std::string& eventName, const ValueDictionary& eventData,
                                         const ValueDictionary& userData) {
    TrackEventAt(eventName, eventData, userData, EventStamp::Now());
}

void AmplitudeAdapterEnabled::TrackEventAt(const std::string& eventName, const ValueDictionary& eventData, const ValueDictionary& userData,
                                           const EventStamp& stamp) {
    if (m_client) m_client->LogEvent(eventName, eventData, userData, stamp);
}

void AmplitudeAdapterEnabled::UploadEvents() {
    if (m_client) m_client->UploadEvents();
}

void AmplitudeAdapterEnabled::TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUSD) {
    TrackRevenueAt(itemId, quantity, priceInUSD, EventStamp::Now());
}

void AmplitudeAdapterEnabled::TrackRevenueAt(const std::string& itemId, std::int32_t quantity, float priceInUSD, const EventStamp& stamp) {
    // Widening keeps the float's exact value: 0.99f arrives as about 0.9900000095.
    if (m_client) m_client->LogRevenue(itemId, quantity, static_cast<double>(priceInUSD), stamp);
}

}  // namespace Kitwork::Analytics
