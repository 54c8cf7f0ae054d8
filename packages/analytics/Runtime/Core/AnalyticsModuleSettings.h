#pragma once
// The module's settings asset, loaded from the resource "Analytics/Settings".
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "packages/analytics/Runtime/Core/ETrackingEndpoint.h"

namespace Kitwork::Analytics {

class AScriptableTracker;

/// Settings of the module. Every field may be left out of the asset and then keeps the default below;
/// a field of the wrong type, an unknown member or an unknown tracker type is an error naming the
/// file and field. A desktop build reads the Android flags and token; an Apple build the iOS ones.
struct AnalyticsModuleSettings {
    /// The resource name of the asset.
    static constexpr const char* RESOURCE_NAME = "Analytics/Settings";

    /// "In seconds, the maximum time a game is allowed to be paused before a session is considered complete".
    float maxSessionPauseTime = 300.0f;
    /// Use the working Amplitude adapter on Android (and a desktop).
    bool enableAmplitudeAndroid = true;
    /// Use the working Amplitude adapter on iOS.
    bool enableAmplitudeIos = true;
    /// Amplitude key.
    std::string amplitudeApiKey;
    /// Option for an Amplitude client (logging); nothing reads it.
    bool enableAmplitudeLogs = false;
    /// Options for an Amplitude client, named for the data it would collect; nothing reads them.
    bool trackCarrier = false;
    bool trackAdvertisingId = true;
    bool trackCity = true;
    bool trackIPAddress = true;
    bool trackIDFV = true;
    bool trackIDFA = true;
    bool trackCountry = true;
    /// Use the working Firebase adapter on Android (and a desktop).
    bool enableFirebaseAndroid = false;
    /// Use the working Firebase adapter on iOS.
    bool enableFirebaseIOS = false;
    /// Use the working attribution adapter on Android (and a desktop).
    bool enableAdjustAndroid = true;
    /// Use the working attribution adapter on iOS.
    bool enableAdjustIos = true;
    /// The attribution service's app token on iOS (never logged).
    std::string adjustIosAppToken;
    /// The attribution service's app token on Android and a desktop (never logged).
    std::string adjustAndroidAppToken;
    /// Attribution environment.
    EnvironmentType adjustEnvironment = EnvironmentType::Development;
    /// Attribution client log level.
    LogLevel adjustLogLevel = LogLevel::Verbose;
    /// "Only for iOS"; a resource name, not used at run time.
    std::string adjustSigSdkFile;
    /// Seconds events wait for install attribution before they are sent anyway.
    float maxWaitForInstallParameters = 10.0f;
    /// Seconds between receiving an attribution and handing it to the module.
    float simulateDelayForInstallParameters = 0.0f;
    /// The attribution service's event token of each event name it is sent (the desktop client writes
    /// the token into its outbox; an event without one is not recorded there).
    std::map<std::string, std::string> adjustEventTokens;
    /// The trackers of this game; must contain an AnalyticsModuleTracker (the first one is used).
    std::vector<std::shared_ptr<AScriptableTracker>> trackers;

    /// Desktop attribution client: seconds after its start at which it delivers the install
    /// attribution from its own thread; negative: never.
    float desktopAttributionDelay = 0.0f;
    /// Desktop clients: the size in bytes at which an outbox file is renamed to "<name>.1" (replacing
    /// the older one) and a new one started; at least 1.
    std::int64_t desktopOutboxMaxBytes = 1024 * 1024;
    /// Where a platform that can post by itself (a browser) sends amplitude.jsonl's lines, in batches
    /// of Amplitude's HTTP V2 API; absolute, or relative to the page. Empty (the default): nothing sent.
    std::string browserAmplitudeUrl;
    /// Where such a platform sends adjust.jsonl's lines, one form post each to <url>/event or
    /// <url>/ad_revenue; no auth token is ever sent from a page. Empty (the default): nothing sent.
    std::string browserAdjustUrl;

    /// The Amplitude flag of the platform the program runs on.
    bool isAmplitudeEnabled() const;
    /// The Firebase flag of the platform.
    bool isFirebaseEnabled() const;
    /// The attribution flag of the platform.
    bool isAdjustEnabled() const;
    /// The attribution app token of the platform.
    const std::string& adjustAppToken() const;

    /// Empties `errors`, adds "Invalid Amplitude key" and "Adjust app token cannot be empty" where they
    /// apply, and returns true when none was added.
    bool IsValid(std::vector<std::string>& errors) const;

    /// Reads settings from JSON text (`file` names the source in errors); throws Engine::JsonError.
    static std::unique_ptr<AnalyticsModuleSettings> FromJsonText(const std::string& text, const std::string& file);
    /// Loads the resource "Analytics/Settings"; throws Engine::JsonError, naming the asset's path and
    /// the field, when it is missing, broken or lists no AnalyticsModuleTracker.
    static std::unique_ptr<AnalyticsModuleSettings> Load();
};

}  // namespace Kitwork::Analytics
