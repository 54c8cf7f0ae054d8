/*
 * Turns the settings asset into a checked settings object and answers which service flags and app
 * token apply to the platform the code is built for. Load fetches the resource's text, hands it to
 * FromJsonText for parsing and range checks, then insists on a session tracker. Broken content is
 * reported by throwing, with the file and field named. Missing keys for enabled services are a
 * separate matter: neither loading function calls IsValid, so a loaded object can still fail it.
 */
#include "packages/analytics/Runtime/Core/AnalyticsModuleSettings.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/json/Json.h"
#include "packages/analytics/Runtime/Core/EventTrackers/AScriptableTracker.h"
#include "packages/analytics/Runtime/Core/EventTrackers/AnalyticsModuleTracker.h"
#include "packages/analytics/Runtime/Core/TrackerRegistry.h"
#include "packages/analytics/Runtime/Core/UserData/AUserData.h"

namespace Kitwork::Analytics {
namespace {
#if defined(__APPLE__)
// Chosen at compile time for any Apple target, macOS included, so a desktop build there reads the
// iOS flags and token.
constexpr bool kIos = true;
#else
constexpr bool kIos = false;
#endif
}  // namespace

bool AnalyticsModuleSettings::isAmplitudeEnabled() const { return kIos ? enableAmplitudeIos : enableAmplitudeAndroid; }
bool AnalyticsModuleSettings::isFirebaseEnabled() const { return kIos ? enableFirebaseIOS : enableFirebaseAndroid; }
bool AnalyticsModuleSettings::isAdjustEnabled() const { return kIos ? enableAdjustIos : enableAdjustAndroid; }
const std::string& AnalyticsModuleSettings::adjustAppToken() const { return kIos ? adjustIosAppToken : adjustAndroidAppToken; }

// Only services enabled on this platform are checked. With the defaults, Amplitude and Adjust are
// both on and their keys empty, so both messages are added and the result is false; with Adjust
// switched off, its empty token no longer counts.
bool AnalyticsModuleSettings::IsValid(std::vector<std::string>& errors) const {
    errors.clear();
    if (isAmplitudeEnabled() && IsNullOrWhiteSpace(amplitudeApiKey)) errors.emplace_back("Invalid Amplitude key");
    if (isAdjustEnabled() && IsNullOrWhiteSpace(adjustAppToken())) errors.emplace_back("Adjust app token cannot be empty");
    return errors.empty();
}

// The object starts with the struct's defaults and each member found overwrites one, so an absent
// member keeps its default. A new setting needs its own read here, ahead of the closing check for
// unknown members.
std::unique_ptr<AnalyticsModuleSettings> AnalyticsModuleSettings::FromJsonText(const std::string& text, const std::string& file) {
    const Engine::Json document = Engine::ParseJsonText(text, file);
    Engine::JsonReader reader(document, file);
    auto settings = std::make_unique<AnalyticsModuleSettings>();
    AnalyticsModuleSettings& s = *settings;
    reader.Optional("maxSessionPauseTime", s.maxSessionPauseTime);
    reader.Optional("enableAmplitudeAndroid", s.enableAmplitudeAndroid);
    reader.Optional("enableAmplitudeIos", s.enableAmplitudeIos);
    reader.Optional("amplitudeApiKey", s.amplitudeApiKey);
    reader.Optional("enableAmplitudeLogs", s.enableAmplitudeLogs);
    reader.Optional("trackCarrier", s.trackCarrier);
    reader.Optional("trackAdvertisingId", s.trackAdvertisingId);
    reader.Optional("trackCity", s.trackCity);
    reader.Optional("trackIPAddress", s.trackIPAddress);
    reader.Optional("trackIDFV", s.trackIDFV);
    reader.Optional("trackIDFA", s.trackIDFA);
    reader.Optional("trackCountry", s.trackCountry);
    reader.Optional("enableFirebaseAndroid", s.enableFirebaseAndroid);
    reader.Optional("enableFirebaseIOS", s.enableFirebaseIOS);
    reader.Optional("enableAdjustAndroid", s.enableAdjustAndroid);
    reader.Optional("enableAdjustIos", s.enableAdjustIos);
    reader.Optional("adjustIosAppToken", s.adjustIosAppToken);
    reader.Optional("adjustAndroidAppToken", s.adjustAndroidAppToken);
    reader.OptionalEnum("adjustEnvironment", s.adjustEnvironment);
    reader.OptionalEnum("adjustLogLevel", s.adjustLogLevel);
    reader.Optional("adjustSigSdkFile", s.adjustSigSdkFile);
    reader.Optional("maxWaitForInstallParameters", s.maxWaitForInstallParameters);
    reader.Optional("simulateDelayForInstallParameters", s.simulateDelayForInstallParameters);
    // The check runs on the final value, whether it was read or left at its default; 0 is allowed
    // and means no wait.
    reader.CheckRange("maxWaitForInstallParameters", s.maxWaitForInstallParameters, 0.0f, 1'000'000.0f);
    reader.CheckRange("simulateDelayForInstallParameters", s.simulateDelayForInstallParameters, 0.0f, 1'000'000.0f);
    if (reader.Has("adjustEventTokens")) {
        Engine::JsonReader tokens = reader.Child("adjustEventTokens");
        // Each member is read where the walk stands: asking the object for it by name would search the
        // whole (ordered, unindexed) object again for every token.
        for (const auto& [name, value] : tokens.Node().items()) {
            std::string token;
            Engine::JsonReader entry(value, tokens.File(), Engine::JsonDetail::MemberPath(tokens.Path(), name));
            entry.Value(token);
            // Checked before the token is moved into the map, so a blank one fails under its own
            // event name and is never stored.
            if (IsNullOrWhiteSpace(token)) tokens.Fail(name.c_str(), "an event token cannot be empty");
            s.adjustEventTokens[name] = std::move(token);
        }
    }
    reader.Optional("desktopAttributionDelay", s.desktopAttributionDelay);
    // Seconds, turned into clock durations: eleven days is far more than any wait means, and far from
    // what a duration of nanoseconds can hold (a negative delay means never).
    if (s.desktopAttributionDelay > 1'000'000.0f)
        reader.Fail("desktopAttributionDelay", "must be at most 1000000 seconds (a negative delay never attributes), not " +
                                                   std::to_string(s.desktopAttributionDelay));
    reader.Optional("desktopOutboxMaxBytes", s.desktopOutboxMaxBytes);
    if (s.desktopOutboxMaxBytes < 1) reader.Fail("desktopOutboxMaxBytes", "must be at least 1 byte");
    // The type is read first because it picks the class to create. The registry gets the same
    // reader, so a tracker can take its own fields before leftover members are rejected. Trackers
    // keep the order of the asset.
    reader.OptionalArray("trackers", [&](Engine::JsonReader& entry, std::size_t) {
        std::string type;
        entry.Required("type", type);
        s.trackers.push_back(TrackerRegistry::Create(type, entry));
        entry.RejectUnknownMembers();
    });
    reader.RejectUnknownMembers();
    return settings;
}

std::unique_ptr<AnalyticsModuleSettings> AnalyticsModuleSettings::Load() {
    const std::optional<std::filesystem::path> path = Engine::Resources::AssetPath(RESOURCE_NAME);
    // Used only to name the source in errors; without a path it becomes "Analytics/Settings.json".
    const std::string file = path ? path->string() : std::string(RESOURCE_NAME) + ".json";
    const std::optional<std::string> text = Engine::Resources::LoadText(RESOURCE_NAME);
    if (!text) {
        // The error code overload keeps a failed file lookup from throwing its own exception; such
        // a failure counts as missing.
        std::error_code ec;
        const bool exists = path && std::filesystem::exists(*path, ec);
        throw Engine::JsonError(file, "", exists ? "the file cannot be read" : "the file is missing");
    }
    auto settings = FromJsonText(*text, file);
    // The module cannot run without its session tracker: a list without one is broken content.
    const bool hasSessionTracker = std::any_of(settings->trackers.begin(), settings->trackers.end(), [](const auto& tracker) {
        // The cast also accepts classes derived from the session tracker, and yields null for a
        // null entry.
        return dynamic_cast<const AnalyticsModuleTracker*>(tracker.get()) != nullptr;
    });
    // Checked here and not in FromJsonText, so settings parsed straight from text may lack a
    // session tracker.
    if (!hasSessionTracker) throw Engine::JsonError(file, "trackers", "must list an AnalyticsModuleTracker ({\"type\": \"AnalyticsModuleTracker\"})");
    return settings;
}

}  // namespace Kitwork::Analytics
