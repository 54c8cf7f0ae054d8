/*
 * Connects the analytics module to the attribution client. Initialize creates the client on its
 * own scene object, fills its config and starts two routines: one that times out the install
 * parameters and one that relays attributions to the handler. Attributions may arrive on any
 * thread, so they cross over through a shared slot whose current completion the relay awaits.
 * Events and ad revenue go the other way, stamped with a time and an id; progression events are
 * meant to go out once each, and the names already sent are kept in the preference store.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/Adapters/IAdjustAdapter.h"
#include "packages/analytics/Runtime/Core/Adapters/ServiceClients.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"
#include "packages/analytics/Runtime/Core/AnalyticsModuleSettings.h"
#include "packages/analytics/Runtime/Core/EventTrackers/AnalyticsModuleTracker.h"
#include "packages/analytics/Runtime/Core/JsonListUtility.h"
#include "packages/analytics/Runtime/Core/UserData/InstallParameters.h"

namespace Kitwork::Analytics {
namespace {

constexpr const char* kHostName = "Adjust";

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

/// Seconds of a settings value as whole milliseconds, truncated (negative and NaN as 0).
int Milliseconds(double milliseconds) {
    // Written as a negated comparison because NaN fails every ordered comparison; a plain <= 0
    // would let it through to the cast.
    if (!(milliseconds > 0)) return 0;
    // Capped before the cast, since converting a double too large for int is undefined.
    if (milliseconds >= 2147483647.0) return 2147483647;
    return static_cast<int>(milliseconds);
}

}  // namespace

AdjustAdapterEnabled::AdjustAdapterEnabled(const AnalyticsModuleSettings& settings, AnalyticsModuleTracker& analyticsTracker,
                                           AttributionHandler onAttributionChanged)
    : m_settings(settings), m_analyticsTracker(analyticsTracker), m_onAttributionChanged(std::move(onAttributionChanged)) {
    const std::string stored = Engine::PreferenceStore::Main().GetString(PROGRESSION_EVENTS_TRACKED_KEY, "{}");
    m_progressionEventsTracked = JsonListUtility::FromJson(stored);
}

AdjustAdapterEnabled::~AdjustAdapterEnabled() {
    // The client belongs to this adapter: its object goes with it (joining any client thread first).
    if (AdjustClient* client = m_client.Get()) Engine::Destroy(&client->GetSceneObject());
}

// Accepts a whole number, or names separated by commas, each trimmed and each required to parse.
// "12" and " +7 " pass without being matched to a declared value, "12a" does not, and a list fails
// at the first name that does not parse. Empty or blank text is no progression event.
bool AdjustAdapterEnabled::IsProgressionEvent(std::string_view eventName) {
    const std::string_view text = Trim(eventName);
    if (text.empty()) return false;
    const char first = text.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        std::string_view digits = text;
        // from_chars takes a leading minus but not a plus.
        if (first == '+') digits.remove_prefix(1);
        std::int32_t number = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Both an overflow past 32 bits and leftover characters make it false.
        return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view name = Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        EProgressionEvent parsed;
        if (!Engine::TryParse(name, parsed)) return false;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

AdjustEnvironment AdjustAdapterEnabled::ToClientEnvironment(EnvironmentType environment) {
    switch (environment) {
        case EnvironmentType::Development: return AdjustEnvironment::Sandbox;
        case EnvironmentType::Production: return AdjustEnvironment::Production;
    }
    // Reached only by a number outside the two cases; Initialize then stops before a client
    // exists.
    throw std::invalid_argument("adjustEnvironment " + std::to_string(static_cast<std::int32_t>(environment)) + " is out of range");
}

AdjustLogLevel AdjustAdapterEnabled::ToClientLogLevel(LogLevel level) {
    const std::int32_t number = static_cast<std::int32_t>(level);
    if (number < 0 || number > 6) throw std::invalid_argument("adjustLogLevel " + std::to_string(number) + " is out of range");
    // The client's levels are numbered one higher: 0 to 6 become 1 to 7. The range check above has
    // to change with either enum.
    return static_cast<AdjustLogLevel>(number + 1);
}

// The timeout routine keeps the address of installParameters, so the object has to outlive that
// wait.
void AdjustAdapterEnabled::Initialize(InstallParameters& installParameters) {
    // The mappings are checked first, so that a bad setting leaves no half-made client behind.
    const AdjustEnvironment environment = ToClientEnvironment(m_settings.adjustEnvironment);
    const AdjustLogLevel logLevel = ToClientLogLevel(m_settings.adjustLogLevel);

    Engine::SceneObject* host = Engine::SceneObject::Create(kHostName);
    Engine::SceneLoader::KeepAlive(*host);
    AdjustClient* client = ServiceClients::CreateAdjustClient(*host, m_settings);
    m_client = client;

    AdjustConfig config;
    config.appToken = m_settings.adjustAppToken();
    config.environment = environment;
    config.allowSuppressLogLevel = true;
    config.logLevel = logLevel;
    config.sendInBackground = true;
    config.eventBufferingEnabled = true;
    // The weak pointer expires with the adapter's m_lifetime, and a link that comes later is
    // dropped instead of reaching a dead this.
    config.deferredDeeplinkDelegate = [this, alive = std::weak_ptr<const char>(m_lifetime)](const std::string& url) {
        if (alive.lock()) OnDeferredDeeplink(url);
    };
    config.deferredDeeplinkReceiver = kHostName;
    config.urlStrategy = "india";
    config.needsCost = true;
    // Captures the shared slot and not this: the call may come on a client thread, and the slot
    // stays valid even when the adapter is gone.
    config.attributionChangedDelegate = [slot = m_attributionChangedCompletion](const AdjustAttribution& attribution) {
        OnAttributionFromClient(slot, attribution);
    };
    config.attributionChangedReceiver = host->Name();
    config.advertisingIdentifier = m_analyticsTracker.userData().idfa_gaid;
    config.deviceId = m_analyticsTracker.userData().deviceId;

    // The maximum wait is cut to whole seconds, 2.9 becoming 2000 ms, while the simulated delay
    // below keeps its fraction, 0.5 giving 500 ms.
    const double wholeSeconds = std::trunc(static_cast<double>(m_settings.maxWaitForInstallParameters));
    m_routines.Start(AttributionTimeout(Milliseconds(wholeSeconds * 1000.0), &installParameters));
    // The routines start before the client, because an attribution that finds no completion in the
    // slot is dropped.
    m_routines.Start(AttributionRelay(Milliseconds(static_cast<double>(m_settings.simulateDelayForInstallParameters) * 1000.0)));
    if (client) client->StartClient(config);
}

void AdjustAdapterEnabled::OnAttributionFromClient(const std::shared_ptr<CompletionSlot>& slot, const AdjustAttribution& attribution) {
    // Any thread. A completion already finished (an attribution in its delay or being handled) drops
    // this one.
    const std::shared_ptr<AttributionCompletion> current = slot->current.load();
    if (!current) return;
    current->TrySetCompleted(std::make_shared<AdjustAttributionWrapper>(attribution));
}

void AdjustAdapterEnabled::OnDeferredDeeplink(const std::string& url) {
    if (OnDeferredDeeplinkReceived.HasListeners()) OnDeferredDeeplinkReceived.Invoke(url);
}

Engine::Routine AdjustAdapterEnabled::AttributionTimeout(int milliseconds, InstallParameters* installParameters) {
    co_await Engine::WaitForSecondsRealtime(static_cast<float>(milliseconds) / 1000.0f);
    const std::shared_ptr<AttributionCompletion> current = m_attributionChangedCompletion->current.load();
    if (!current || !current->Task().IsCompleted()) installParameters->Timeout();
}

// A completion can finish only once, so each round puts a fresh one in the slot and waits on it.
// It is stored before the wait, so that the client has something to complete.
Engine::Routine AdjustAdapterEnabled::AttributionRelay(int delayMilliseconds) {
    for (;;) {
        auto completion = std::make_shared<AttributionCompletion>();
        m_attributionChangedCompletion->current.store(completion);
        const std::shared_ptr<const IAttributionData> attribution = co_await completion->Task();
        if (delayMilliseconds > 0) co_await Engine::WaitForSecondsRealtime(static_cast<float>(delayMilliseconds) / 1000.0f);
        if (attribution && m_onAttributionChanged) m_onAttributionChanged(*attribution);
    }
}

// TrackEventAt takes the stamp from its caller instead, so an event can be sent later under its
// original time and id.
void AdjustAdapterEnabled::TrackEvent(const std::string& eventName, const ValueDictionary& parameters) {
    TrackEventAt(eventName, parameters, EventStamp::Now());
}

void AdjustAdapterEnabled::AdRevenueTracked(std::optional<double> revenue, const std::string& adRevenueNetwork,
                                            const std::string& adRevenueUnit, const std::string& adRevenuePlacement) {
    AdRevenueTrackedAt(revenue, adRevenueNetwork, adRevenueUnit, adRevenuePlacement, EventStamp::Now());
}

void AdjustAdapterEnabled::TrackEventAt(const std::string& eventName, const ValueDictionary& parameters, const EventStamp& stamp) {
    // "Sent once" means delivered once: without a started client nothing is sent, so nothing may be
    // recorded as sent either.
    AdjustClient* client = m_client.Get();
    if (!client) {
        AnalyticsLog::Warning("the attribution client has not started; '" + eventName + "' was not sent");
        return;
    }
    const bool progression = IsProgressionEvent(eventName);
    if (progression) {
        const bool sentBefore = std::find(m_progressionEventsTracked.begin(), m_progressionEventsTracked.end(), eventName) !=
                                m_progressionEventsTracked.end();
        // Progression events go out on days 0 to 3 after install, each name once. The name is
        // compared exactly as given, untrimmed, so "5" and " 5" count as two events.
        if (m_analyticsTracker.daysAfterInstall() >= 4 || sentBefore) return;
    }
    m_event.eventToken = eventName;
    m_event.createdAtUnix = stamp.timeMilliseconds / 1000;
    m_event.insertId = stamp.insertId;
    // m_event is reused for every event, so the parameters of the last one must be cleared first.
    m_event.callbackParameters.clear();
    for (const ValueDictionary::Entry& entry : parameters)
        m_event.AddCallbackParameter(entry.key, IsNull(entry.value) ? std::string("null") : ToText(entry.value));
    client->TrackEvent(m_event);
    // Recorded only after the hand-over to the client and written to the store at once, so that a
    // later adapter loads the name in its constructor.
    if (progression) {
        m_progressionEventsTracked.push_back(eventName);
        Engine::PreferenceStore::Main().SetString(PROGRESSION_EVENTS_TRACKED_KEY, JsonListUtility::ToJson(m_progressionEventsTracked));
    }
}

// An absent revenue is sent as 0 USD. Unlike in TrackEventAt, a missing client drops the record
// without a warning.
void AdjustAdapterEnabled::AdRevenueTrackedAt(std::optional<double> revenue, const std::string& adRevenueNetwork,
                                              const std::string& adRevenueUnit, const std::string& adRevenuePlacement,
                                              const EventStamp& stamp) {
    AdjustAdRevenue adRevenue("ironsource_sdk");
    adRevenue.createdAtUnix = stamp.timeMilliseconds / 1000;
    adRevenue.insertId = stamp.insertId;
    adRevenue.SetRevenue(revenue.value_or(0.0), "USD");
    adRevenue.adRevenueNetwork = adRevenueNetwork;
    adRevenue.adRevenueUnit = adRevenueUnit;
    adRevenue.adRevenuePlacement = adRevenuePlacement;
    if (AdjustClient* client = m_client.Get()) client->TrackAdRevenue(adRevenue);
}

// No attribution will come from this adapter, so the wait for install parameters is ended at once.
void AdjustAdapterDisabled::Initialize(InstallParameters& installParameters) { installParameters.Timeout(); }

}  // namespace Kitwork::Analytics
