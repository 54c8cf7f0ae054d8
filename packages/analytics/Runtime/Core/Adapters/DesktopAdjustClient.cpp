#include "packages/analytics/Runtime/Core/Adapters/DesktopAdjustClient.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/platform/DeviceInfo.h"
#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"
#include "packages/analytics/Runtime/Core/DateTime.h"

namespace Kitwork::Analytics {

void DesktopAdjustClient::StartClient(const AdjustConfig& config) {
    if (m_started) return;
    m_started = true;
    AnalyticsLog::Info(std::string("desktop attribution client started (") +
                       (config.environment == AdjustEnvironment::Production ? "production" : "sandbox") + ", app token " +
                       (config.appToken.empty() ? "empty" : "set") + ")");

    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    if (m_attributionDelaySeconds < 0.0f || !config.attributionChangedDelegate || store.GetInt(DELIVERED_KEY) == 1) return;

    AdjustAttribution attribution;
    attribution.adid = Engine::DeviceInfo::UniqueIdentifier();
    std::erase(attribution.adid, '-');
    attribution.network = "Organic";
    attribution.trackerName = "Organic";
    attribution.trackerToken = "desktop";

    const auto delay = std::chrono::duration<double>(m_attributionDelaySeconds);
    m_attributionThread = std::jthread([callback = config.attributionChangedDelegate, attribution, delay,
                                        delivered = m_delivered](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, stop, delay, [] { return false; });
        if (stop.stop_requested()) return;
        callback(attribution);
        delivered->store(true, std::memory_order_release);
    });
}

void DesktopAdjustClient::TrackEvent(const AdjustEvent& event) {
    Engine::Json parameters = Engine::Json::object();
    for (const auto& [key, value] : event.callbackParameters) parameters[key] = value;
    Engine::Json line = Engine::Json::object();
    line["event"] = event.eventToken;
    line["callback_parameters"] = std::move(parameters);
    line["time"] = DateTime::UtcNow().ToIso8601();
    m_file.Append(line);
}

void DesktopAdjustClient::TrackAdRevenue(const AdjustAdRevenue& adRevenue) {
    Engine::Json record = Engine::Json::object();
    record["source"] = adRevenue.source;
    record["revenue"] = Engine::JsonDetail::WriteFloat(adRevenue.revenue, false);
    record["currency"] = adRevenue.currency;
    record["network"] = adRevenue.adRevenueNetwork;
    record["unit"] = adRevenue.adRevenueUnit;
    record["placement"] = adRevenue.adRevenuePlacement;
    Engine::Json line = Engine::Json::object();
    line["ad_revenue"] = std::move(record);
    line["time"] = DateTime::UtcNow().ToIso8601();
    m_file.Append(line);
}

void DesktopAdjustClient::Update() {
    if (m_deliveryStored || !m_delivered->load(std::memory_order_acquire)) return;
    m_deliveryStored = true;
    Engine::PreferenceStore::Main().SetInt(DELIVERED_KEY, 1);
}

void DesktopAdjustClient::OnDestroy() {
    if (m_attributionThread.joinable()) {
        m_attributionThread.request_stop();
        m_attributionThread.join();
    }
}

}  // namespace Kitwork::Analytics
