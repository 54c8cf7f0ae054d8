#pragma once
// The desktop stand-in for the attribution service's client.
#include <atomic>
#include <filesystem>
#include <thread>

#include "packages/analytics/Runtime/Core/Adapters/AdjustClient.h"
#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"

namespace Kitwork::Analytics {

/// Appends {"event", "callback_parameters", "time"} per tracked event and {"ad_revenue": {...}, "time"}
/// per ad revenue to a JSON-lines outbox (each line on disk before the call returns). On its first start on a device it
/// delivers an organic install attribution from a thread of its own after a set delay, as the real
/// client does from its network thread; a later start delivers nothing (the attribution has not
/// changed). The app token is never written or logged.
class DesktopAdjustClient final : public AdjustClient {
public:
    /// The file name inside <data folder>/analytics.
    static constexpr const char* FILE_NAME = "adjust.jsonl";
    /// The preference key that remembers that the attribution was delivered on this device.
    static constexpr const char* DELIVERED_KEY = "DesktopAdjustClient_AttributionDelivered";

    /// Records into `path` (rotated at `maxBytes`); delivers the attribution `attributionDelaySeconds`
    /// after StartClient (negative: never).
    DesktopAdjustClient(std::filesystem::path path, float attributionDelaySeconds,
                        std::int64_t maxBytes = JsonLinesFile::kDefaultMaxBytes)
        : m_file(std::move(path), maxBytes), m_attributionDelaySeconds(attributionDelaySeconds) {}

    /// Remembers the configuration and starts the attribution thread when it is due.
    void StartClient(const AdjustConfig& config) override;
    /// Appends the event's line.
    void TrackEvent(const AdjustEvent& event) override;
    /// Appends the ad revenue's line.
    void TrackAdRevenue(const AdjustAdRevenue& adRevenue) override;
    /// Stores that the attribution went out, once the thread reports it.
    void Update() override;
    /// Stops and joins the attribution thread.
    void OnDestroy() override;

private:
    JsonLinesFile m_file;
    float m_attributionDelaySeconds;
    bool m_started = false;
    bool m_deliveryStored = false;
    std::shared_ptr<std::atomic<bool>> m_delivered = std::make_shared<std::atomic<bool>>(false);
    std::jthread m_attributionThread;  // last: joined before the members it could touch go
};

}  // namespace Kitwork::Analytics
