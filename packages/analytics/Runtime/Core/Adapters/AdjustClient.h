#pragma once
// The attribution service's client as the working attribution adapter uses it: a component on the
// scene object "Adjust", started with a configuration, tracking events and ad revenue, and calling
// back with attributions and deferred deep links.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Kitwork::Analytics {

/// The client's environments.
enum class AdjustEnvironment : std::int32_t { Sandbox = 0, Production = 1 };

/// The client's log levels (numbered one higher than the module's LogLevel).
enum class AdjustLogLevel : std::int32_t { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };

/// An attribution as the client delivers it (strings the service did not send are empty).
struct AdjustAttribution {
    /// Identity and source of the install.
    std::string adid, network, adgroup, campaign, creative, clickLabel, trackerName, trackerToken;
    /// Cost type, when cost data was requested.
    std::string costType;
    /// Cost amount, when the service sent one.
    std::optional<double> costAmount;
    /// Cost currency.
    std::string costCurrency;
};

/// The start configuration.
struct AdjustConfig {
    /// The app token (a secret of sorts: clients must not log it).
    std::string appToken;
    /// Sandbox or production.
    AdjustEnvironment environment = AdjustEnvironment::Sandbox;
    /// The Suppress log level may be used.
    bool allowSuppressLogLevel = false;
    /// How much the client logs.
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
    /// Keep sending while the application is in the background.
    bool sendInBackground = false;
    /// Buffer events and send them in batches.
    bool eventBufferingEnabled = false;
    /// Called on the main thread with the URL of a deferred deep link.
    std::function<void(const std::string&)> deferredDeeplinkDelegate;
    /// The object the deep-link callback is delivered to.
    std::string deferredDeeplinkReceiver;
    /// The data-residency URL strategy.
    std::string urlStrategy;
    /// Attributions carry cost data.
    bool needsCost = false;
    /// Called with every attribution, from any thread (possibly several times).
    std::function<void(const AdjustAttribution&)> attributionChangedDelegate;
    /// The object the attribution callback is delivered to.
    std::string attributionChangedReceiver;
    /// The device's advertising identifier (all zeros when there is none), for a client that cannot
    /// read it from the platform itself.
    std::string advertisingIdentifier;
    /// The device's own identifier, the fallback when there is no advertising identifier.
    std::string deviceId;
};

/// An event: its token and callback parameters (key, text), in order.
struct AdjustEvent {
    /// The event's token (the event name).
    std::string eventToken;
    /// Callback parameters in order.
    std::vector<std::pair<std::string, std::string>> callbackParameters;
    /// When the event was tracked, seconds since the Unix epoch (0: now).
    std::int64_t createdAtUnix = 0;
    /// The tracked event's own id, kept with it through the stored queue (empty: a new one).
    std::string insertId;
    /// Appends a callback parameter.
    void AddCallbackParameter(std::string key, std::string value) { callbackParameters.emplace_back(std::move(key), std::move(value)); }
};

/// An ad revenue record.
struct AdjustAdRevenue {
    /// The mediation source ("ironsource_sdk").
    std::string source;
    /// The amount.
    double revenue = 0;
    /// The amount's currency.
    std::string currency;
    /// Network, ad unit and placement of the ad.
    std::string adRevenueNetwork, adRevenueUnit, adRevenuePlacement;
    /// When the revenue was tracked, seconds since the Unix epoch (0: now).
    std::int64_t createdAtUnix = 0;
    /// The record's own id (empty: a new one).
    std::string insertId;
    /// A record from `source`.
    explicit AdjustAdRevenue(std::string sourceName) : source(std::move(sourceName)) {}
    /// Sets amount and currency.
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }
};

/// The client's component. StartClient, TrackEvent and TrackAdRevenue are called on the main thread.
class AdjustClient : public Engine::Behaviour {
public:
    /// Starts the client.
    virtual void StartClient(const AdjustConfig& config) = 0;
    /// Tracks an event.
    virtual void TrackEvent(const AdjustEvent& event) = 0;
    /// Tracks ad revenue.
    virtual void TrackAdRevenue(const AdjustAdRevenue& adRevenue) = 0;
};

}  // namespace Kitwork::Analytics
