/*
 * Turns tracked events and ad revenue into JSON lines for an outbox file, and plays the part of an
 * attribution service by delivering one organic install attribution. StartClient comes first,
 * because the configuration it keeps fills the envelope that both kinds of record start from. The
 * attribution goes out either inside StartClient or from a background thread, which reports back
 * through a shared atomic flag. Update polls that flag on later frames and stores the delivery in
 * the preferences, so later starts stay silent.
 */
#include "packages/analytics/Runtime/Core/Adapters/DesktopAdjustClient.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/platform/DeviceInfo.h"
#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"
#include "packages/analytics/Runtime/Core/DateTime.h"
#include "packages/analytics/Runtime/Core/EventStamp.h"

namespace Kitwork::Analytics {

void DesktopAdjustClient::StartClient(const AdjustConfig& config) {
    if (m_started) return;
    m_started = true;
    m_config = config;
    AnalyticsLog::Debug(std::string("desktop attribution client started (") +
                       (config.environment == AdjustEnvironment::Production ? "production" : "sandbox") + ", app token " +
                       (config.appToken.empty() ? "empty" : "set") + ")");

    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    // The stored key is checked last; a negative delay or a missing delegate ends the start before
    // any attribution is built.
    if (m_attributionDelaySeconds < 0.0f || !config.attributionChangedDelegate || store.GetInt(DELIVERED_KEY) == 1) return;

    AdjustAttribution attribution;
    attribution.adid = Engine::DeviceInfo::UniqueIdentifier();
    std::erase(attribution.adid, '-');
    attribution.network = "Organic";
    attribution.trackerName = "Organic";
    attribution.trackerToken = "desktop";

    // No delay: the attribution is there at once, on this thread, so a run gets it whatever the
    // machine's load (a thread started now might first run frames later).
    if (m_attributionDelaySeconds == 0.0f) {
        config.attributionChangedDelegate(attribution);
        m_delivered->store(true, std::memory_order_release);
        return;
    }
    const auto delay = std::chrono::duration<double>(m_attributionDelaySeconds);
    // The thread gets copies and a shared flag instead of `this`, so it touches neither the
    // component nor the preference store.
    m_attributionThread = std::jthread([callback = config.attributionChangedDelegate, attribution, delay,
                                        delivered = m_delivered](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // The predicate is constantly false, so a spurious wake-up cannot end the wait early: only
        // the delay running out or a stop request does.
        wake.wait_for(lock, stop, delay, [] { return false; });
        if (stop.stop_requested()) return;
        callback(attribution);
        // Set after the callback returns; the release pairs with the acquire in Update.
        delivered->store(true, std::memory_order_release);
    });
}

Engine::Json DesktopAdjustClient::Envelope(std::int64_t createdAtUnix, const std::string& insertId) const {
    Engine::Json line = Engine::Json::object();
    line["s2s"] = 1;
    line["app_token"] = m_config.appToken;
    line["environment"] = m_config.environment == AdjustEnvironment::Production ? "production" : "sandbox";
    const std::string& advertisingId = m_config.advertisingIdentifier;
    // An identifier made only of zeros and dashes, such as "00000000-0000", counts as absent and
    // falls through to the device's own id.
    if (!advertisingId.empty() && advertisingId.find_first_not_of("0-") != std::string::npos) {
#if defined(__APPLE__)
        line["idfa"] = advertisingId;
#else
        line["gps_adid"] = advertisingId;
#endif
    } else {
        line["web_uuid"] = m_config.deviceId.empty() ? Engine::DeviceInfo::UniqueIdentifier() : m_config.deviceId;
    }
    // Milliseconds become whole seconds: 1700000000123 gives 1700000000.
    line["created_at_unix"] = createdAtUnix > 0 ? createdAtUnix : DateTime::UtcNow().ToUnixMilliseconds() / 1000;
    line["insert_id"] = insertId.empty() ? NewInsertId() : insertId;
    return line;
}

void DesktopAdjustClient::TrackEvent(const AdjustEvent& event) {
    const auto token = m_eventTokens.find(event.eventToken);
    if (token == m_eventTokens.end() || token->second.empty()) {
        // insert reports true only for a name not yet in the set, so repeats of the same event
        // stay quiet.
        if (m_reportedWithoutToken.insert(event.eventToken).second)
            AnalyticsLog::Warning("no event token for '" + event.eventToken +
                                  "' in the settings' adjustEventTokens; the attribution service cannot take it, it is not recorded");
        return;
    }
    Engine::Json parameters = Engine::Json::object();
    // With a repeated key the last value wins.
    for (const auto& [key, value] : event.callbackParameters) parameters[key] = value;
    Engine::Json line = Envelope(event.createdAtUnix, event.insertId);
    line["event_token"] = token->second;
    line["callback_params"] = Engine::JsonDetail::DumpRecord(parameters, false);
    m_file.Append(line);
}

void DesktopAdjustClient::TrackAdRevenue(const AdjustAdRevenue& adRevenue) {
    Engine::Json line = Envelope(adRevenue.createdAtUnix, adRevenue.insertId);
    // The server-to-server endpoint takes revenue reported by the publisher, one impression per record.
    line["source"] = "publisher";
    line["ad_impressions_count"] = 1;
    line["revenue"] = Engine::JsonDetail::WriteFloat(adRevenue.revenue, false);
    line["currency"] = adRevenue.currency;
    line["ad_revenue_network"] = adRevenue.adRevenueNetwork;
    line["ad_revenue_unit"] = adRevenue.adRevenueUnit;
    line["ad_revenue_placement"] = adRevenue.adRevenuePlacement;
    m_file.Append(line);
}

void DesktopAdjustClient::Update() {
    if (m_deliveryStored || !m_delivered->load(std::memory_order_acquire)) return;
    m_deliveryStored = true;
    // If the application ends before this runs, the next start delivers the attribution again.
    Engine::PreferenceStore::Main().SetInt(DELIVERED_KEY, 1);
}

void DesktopAdjustClient::OnDestroy() {
    if (m_attributionThread.joinable()) {
        // The stop request interrupts the wait, so the join does not sit out the remaining delay;
        // a callback already running is still waited for.
        m_attributionThread.request_stop();
        m_attributionThread.join();
    }
}

}  // namespace Kitwork::Analytics
