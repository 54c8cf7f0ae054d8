#pragma once
// The module's Amplitude adapter: the working one hands events to an Amplitude client, the idle one
// does nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "packages/analytics/Runtime/Core/Adapters/AmplitudeClient.h"
#include "packages/analytics/Runtime/Core/EventStamp.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

struct AnalyticsModuleSettings;

class IAmplitudeAdapter {
public:
    virtual ~IAmplitudeAdapter() = default;
    /// Starts the service.
    virtual void Initialize() = 0;
    /// Sends one event with its event data and user data.
    virtual void TrackEvent(const std::string& eventName, const ValueDictionary& eventData, const ValueDictionary& userData) = 0;
    /// Sends what is buffered.
    virtual void UploadEvents() = 0;
    /// Reports a revenue.
    virtual void TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUSD) = 0;
    /// TrackEvent with the event's stamp (time, session, id), as the module sends; by default the
    /// stamp is not used.
    virtual void TrackEventAt(const std::string& eventName, const ValueDictionary& eventData, const ValueDictionary& userData,
                              const EventStamp& stamp) {
        TrackEvent(eventName, eventData, userData);
    }
    /// TrackRevenue with the revenue's stamp; by default the stamp is not used.
    virtual void TrackRevenueAt(const std::string& itemId, std::int32_t quantity, float priceInUSD, const EventStamp& stamp) {
        TrackRevenue(itemId, quantity, priceInUSD);
    }
};

/// The working adapter: everything goes to its client.
class AmplitudeAdapterEnabled final : public IAmplitudeAdapter {
public:
    /// Uses `client` with the settings' key and the custom user id.
    AmplitudeAdapterEnabled(const AnalyticsModuleSettings& settings, std::optional<std::string> customUserId,
                            std::unique_ptr<IAmplitudeClient> client);
    /// Starts the client.
    void Initialize() override;
    /// Hands the event to the client with a stamp made now.
    void TrackEvent(const std::string& eventName, const ValueDictionary& eventData, const ValueDictionary& userData) override;
    /// Asks the client to send what it buffered.
    void UploadEvents() override;
    /// Hands the revenue to the client with a stamp made now.
    void TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUSD) override;
    /// Hands the event and its stamp to the client.
    void TrackEventAt(const std::string& eventName, const ValueDictionary& eventData, const ValueDictionary& userData,
                      const EventStamp& stamp) override;
    /// Hands the revenue and its stamp to the client.
    void TrackRevenueAt(const std::string& itemId, std::int32_t quantity, float priceInUSD, const EventStamp& stamp) override;

private:
    const AnalyticsModuleSettings& m_settings;
    std::optional<std::string> m_customUserId;
    std::unique_ptr<IAmplitudeClient> m_client;
};

/// The idle adapter.
class AmplitudeAdapterDisabled final : public IAmplitudeAdapter {
public:
    /// Nothing.
    void Initialize() override {}
    /// Nothing.
    void TrackEvent(const std::string&, const ValueDictionary&, const ValueDictionary&) override {}
    /// Nothing.
    void UploadEvents() override {}
    /// Nothing.
    void TrackRevenue(const std::string&, std::int32_t, float) override {}
};

}  // namespace Kitwork::Analytics
