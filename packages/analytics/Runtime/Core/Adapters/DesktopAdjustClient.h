#pragma once
// The desktop stand-in for the attribution service's client.
#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "packages/analytics/Runtime/Core/Adapters/AdjustClient.h"
#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"

namespace Kitwork::Analytics {

/// Appends one line per tracked event and per ad revenue to a JSON-lines outbox (each line on disk
/// with the frame's save of the preference store, see OutboxFile), holding the parameters of the attribution service's server-to-server API
/// so that a line can be posted as it stands: "s2s" 1, "app_token", "environment" ("sandbox" or
/// "production"), the device ("gps_adid", or "idfa" on Apple builds, when there is an advertising
/// identifier, else the backup "web_uuid", the device's own id), "created_at_unix" (seconds),
/// "insert_id" (the tracked event's own id, so a line written again after a crash is known as the same
/// line; the uploader keeps it to know what went out and does not post it), and
/// - for an event: "event_token" (from the settings' table of event names to tokens) and
///   "callback_params" (the callback parameters as JSON text); an event without a token in the table
///   cannot be accepted by the service, is not written, and is reported once;
/// - for ad revenue: "source" ("publisher", as the server-to-server endpoint asks), "revenue",
///   "currency", "ad_impressions_count" (1), "ad_revenue_network", "ad_revenue_unit" and
///   "ad_revenue_placement" (the service's ad revenue endpoint takes no event token). On its first start on a device it
/// delivers an organic install attribution from a thread of its own after a set delay, as the real
/// client does from its network thread (with no delay: at once, while starting); a later start delivers nothing (the attribution has not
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
                        std::int64_t maxBytes = JsonLinesFile::kDefaultMaxBytes, std::map<std::string, std::string> eventTokens = {})
        : m_file(std::move(path), maxBytes), m_attributionDelaySeconds(attributionDelaySeconds), m_eventTokens(std::move(eventTokens)) {}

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
    Engine::Json Envelope(std::int64_t createdAtUnix, const std::string& insertId) const;

    OutboxFile m_file;
    float m_attributionDelaySeconds;
    std::map<std::string, std::string> m_eventTokens;
    std::set<std::string> m_reportedWithoutToken;
    AdjustConfig m_config;
    bool m_started = false;
    bool m_deliveryStored = false;
    std::shared_ptr<std::atomic<bool>> m_delivered = std::make_shared<std::atomic<bool>>(false);
    std::jthread m_attributionThread;  // last: joined before the members it could touch go
};

}  // namespace Kitwork::Analytics
