#pragma once
// The module's attribution adapter: the working one starts the attribution client, forwards events
// and ad revenue, limits progression events, reports deferred deep links and brings the install
// attribution to the main thread with a time-out; the idle one releases events at once.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AtomicSharedPtr.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TaskCompletionSource.h"
#include "packages/analytics/Runtime/Core/Adapters/AdjustClient.h"
#include "packages/analytics/Runtime/Core/Adapters/IAttributionData.h"
#include "packages/analytics/Runtime/Core/ETrackingEndpoint.h"
#include "packages/analytics/Runtime/Core/EventStamp.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

struct AnalyticsModuleSettings;
class AnalyticsModuleTracker;
class InstallParameters;

class IAdjustAdapter {
public:
    virtual ~IAdjustAdapter() = default;
    /// Starts the service; attribution (or its time-out) goes to `installParameters`' owner.
    virtual void Initialize(InstallParameters& installParameters) = 0;
    /// Sends one event with its parameters.
    virtual void TrackEvent(const std::string& eventName, const ValueDictionary& parameters) = 0;
    /// Reports ad revenue.
    virtual void AdRevenueTracked(std::optional<double> revenue, const std::string& adRevenueNetwork,
                                  const std::string& adRevenueUnit, const std::string& adRevenuePlacement) = 0;
    /// Raised on the main thread with the URL of a deferred deep link.
    virtual Engine::Event<const std::string&>& DeferredDeeplinkReceived() = 0;
    /// TrackEvent with the event's stamp, as the module sends; by default the stamp is not used.
    virtual void TrackEventAt(const std::string& eventName, const ValueDictionary& parameters, const EventStamp& stamp) {
        TrackEvent(eventName, parameters);
    }
    /// AdRevenueTracked with the record's stamp; by default the stamp is not used.
    virtual void AdRevenueTrackedAt(std::optional<double> revenue, const std::string& adRevenueNetwork, const std::string& adRevenueUnit,
                                    const std::string& adRevenuePlacement, const EventStamp& stamp) {
        AdRevenueTracked(revenue, adRevenueNetwork, adRevenueUnit, adRevenuePlacement);
    }
};

/// IAttributionData over the attribution the client delivered.
class AdjustAttributionWrapper final : public IAttributionData {
public:
    /// Wraps a copy of `attribution`.
    explicit AdjustAttributionWrapper(AdjustAttribution attribution) : m_attribution(std::move(attribution)) {}
    /// The client's adid.
    const std::string& Adid() const override { return m_attribution.adid; }
    /// The client's network.
    const std::string& Network() const override { return m_attribution.network; }
    /// The client's ad group.
    const std::string& Adgroup() const override { return m_attribution.adgroup; }
    /// The client's campaign.
    const std::string& Campaign() const override { return m_attribution.campaign; }
    /// The client's creative.
    const std::string& Creative() const override { return m_attribution.creative; }
    /// The client's click label.
    const std::string& ClickLabel() const override { return m_attribution.clickLabel; }
    /// The client's tracker name.
    const std::string& TrackerName() const override { return m_attribution.trackerName; }
    /// The client's tracker token.
    const std::string& TrackerToken() const override { return m_attribution.trackerToken; }
    /// The client's cost type.
    const std::string& CostType() const override { return m_attribution.costType; }
    /// The client's cost amount, when it sent one.
    std::optional<double> CostAmount() const override { return m_attribution.costAmount; }
    /// The client's cost currency.
    const std::string& CostCurrency() const override { return m_attribution.costCurrency; }

private:
    AdjustAttribution m_attribution;
};

/// The working attribution adapter.
///
/// Threads: the client may deliver attributions on any thread. The callback only completes the
/// current attribution completion (a one-shot signal that any thread may finish); the relay routine
/// awaiting it resumes on the main thread and calls the module. The current completion is published
/// to the callback through an atomic shared pointer, since the relay replaces it while the client's
/// thread may be reading it.
class AdjustAdapterEnabled final : public IAdjustAdapter {
public:
    /// The preference key of the progression events already sent.
    static constexpr const char* PROGRESSION_EVENTS_TRACKED_KEY = "PROGRESSION_EVENTS_TRACKED_KEY";
    /// The module's attribution handler, called on the main thread.
    using AttributionHandler = std::function<void(const IAttributionData&)>;
    /// A one-shot completion carrying one attribution.
    using AttributionCompletion = Engine::TaskCompletionSource<std::shared_ptr<const IAttributionData>>;

    /// Uses the settings, the session tracker (for the days after install) and the module's handler;
    /// loads the progression events already sent.
    AdjustAdapterEnabled(const AnalyticsModuleSettings& settings, AnalyticsModuleTracker& analyticsTracker,
                         AttributionHandler onAttributionChanged);
    /// Destroys the client's "Adjust" object with the adapter.
    ~AdjustAdapterEnabled() override;

    /// Creates the "Adjust" object with the client, builds the configuration, starts the time-out and
    /// the relay, then the client. std::invalid_argument for an environment or log level out of range.
    void Initialize(InstallParameters& installParameters) override;
    /// Sends the event unless it is a progression event sent before or past day 3 after install. Before
    /// Initialize started the client nothing is sent and nothing is recorded as sent.
    void TrackEvent(const std::string& eventName, const ValueDictionary& parameters) override;
    /// Reports ad revenue from "ironsource_sdk" in "USD" (0 when the amount is absent).
    void AdRevenueTracked(std::optional<double> revenue, const std::string& adRevenueNetwork,
                          const std::string& adRevenueUnit, const std::string& adRevenuePlacement) override;
    /// TrackEvent; the client's event carries the stamp's time.
    void TrackEventAt(const std::string& eventName, const ValueDictionary& parameters, const EventStamp& stamp) override;
    /// AdRevenueTracked; the record carries the stamp's time.
    void AdRevenueTrackedAt(std::optional<double> revenue, const std::string& adRevenueNetwork, const std::string& adRevenueUnit,
                            const std::string& adRevenuePlacement, const EventStamp& stamp) override;
    /// Raised with the URL of a deferred deep link.
    Engine::Event<const std::string&>& DeferredDeeplinkReceived() override { return OnDeferredDeeplinkReceived; }

    /// True when `eventName` parses as an EProgressionEvent the way the standard enumeration parse
    /// does: a member name in exact case (several separated by commas), or a decimal number, with
    /// surrounding white space allowed.
    static bool IsProgressionEvent(std::string_view eventName);
    /// The client's environment for `environment`; std::invalid_argument when out of range.
    static AdjustEnvironment ToClientEnvironment(EnvironmentType environment);
    /// The client's log level for `level` (one higher); std::invalid_argument when out of range.
    static AdjustLogLevel ToClientLogLevel(LogLevel level);
    /// The progression events already sent on this device.
    const std::vector<std::string>& progressionEventsTracked() const { return m_progressionEventsTracked; }
    /// The attribution client, or null before Initialize or once its object is gone.
    AdjustClient* Client() const { return m_client.Get(); }

    /// The event behind DeferredDeeplinkReceived.
    Engine::Event<const std::string&> OnDeferredDeeplinkReceived;

private:
    struct CompletionSlot {
        Engine::AtomicSharedPtr<AttributionCompletion> current;
    };
    static void OnAttributionFromClient(const std::shared_ptr<CompletionSlot>& slot, const AdjustAttribution& attribution);
    void OnDeferredDeeplink(const std::string& url);
    Engine::Routine AttributionTimeout(int milliseconds, InstallParameters* installParameters);
    Engine::Routine AttributionRelay(int delayMilliseconds);

    const AnalyticsModuleSettings& m_settings;
    AnalyticsModuleTracker& m_analyticsTracker;
    AttributionHandler m_onAttributionChanged;
    std::vector<std::string> m_progressionEventsTracked;
    std::shared_ptr<CompletionSlot> m_attributionChangedCompletion = std::make_shared<CompletionSlot>();
    Engine::Ref<AdjustClient> m_client;
    AdjustEvent m_event;                                                // reused for every tracked event
    std::shared_ptr<const char> m_lifetime = std::make_shared<char>();  // lets the client's callbacks see this is gone
    Engine::RoutineSet m_routines;  // last: stopped before the members the routines use go
};

/// The idle attribution adapter: events are never held.
class AdjustAdapterDisabled final : public IAdjustAdapter {
public:
    /// Declares the install parameters timed out at once.
    void Initialize(InstallParameters& installParameters) override;
    /// Nothing.
    void TrackEvent(const std::string&, const ValueDictionary&) override {}
    /// Nothing.
    void AdRevenueTracked(std::optional<double>, const std::string&, const std::string&, const std::string&) override {}
    /// Can be listened to; never raised.
    Engine::Event<const std::string&>& DeferredDeeplinkReceived() override { return m_deferredDeeplinkReceived; }

private:
    Engine::Event<const std::string&> m_deferredDeeplinkReceived;
};

}  // namespace Kitwork::Analytics
