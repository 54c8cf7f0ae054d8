/*
 * Decides which Amplitude and attribution clients are built: an installed factory makes them if
 * there is one, otherwise the desktop client is created on a file in the data folder. The setters
 * and the create calls share one process-wide pair of factories, so a factory must be installed
 * before the client is asked for; clients already made are not replaced.
 */
#include "packages/analytics/Runtime/Core/Adapters/ServiceClients.h"

#include "packages/analytics/Runtime/Core/Adapters/DesktopAdjustClient.h"
#include "packages/analytics/Runtime/Core/AnalyticsModuleSettings.h"

namespace Kitwork::Analytics {
namespace {
struct Factories {
    ServiceClients::AmplitudeClientFactory amplitude;
    ServiceClients::AdjustClientFactory adjust;
};
// Allocated once and never freed, so the factories can still be reached while other statics are
// destroyed at exit.
Factories& Installed() {
    static auto* factories = new Factories();
    return *factories;
}
}  // namespace

void ServiceClients::SetAmplitudeClientFactory(AmplitudeClientFactory factory) { Installed().amplitude = std::move(factory); }

void ServiceClients::SetAdjustClientFactory(AdjustClientFactory factory) { Installed().adjust = std::move(factory); }

std::unique_ptr<IAmplitudeClient> ServiceClients::CreateAmplitudeClient(const AnalyticsModuleSettings& settings) {
    if (Installed().amplitude) return Installed().amplitude(settings);
    return std::make_unique<JsonLinesAmplitudeClient>(AnalyticsDataFile(JsonLinesAmplitudeClient::FILE_NAME), settings.desktopOutboxMaxBytes);
}

// The Amplitude client is handed over to the caller, but this one becomes a component of `host`
// and is returned as a plain pointer.
AdjustClient* ServiceClients::CreateAdjustClient(Engine::SceneObject& host, const AnalyticsModuleSettings& settings) {
    if (Installed().adjust) return Installed().adjust(host, settings);
    return host.AddComponent<DesktopAdjustClient>(AnalyticsDataFile(DesktopAdjustClient::FILE_NAME), settings.desktopAttributionDelay,
                                                  settings.desktopOutboxMaxBytes, settings.adjustEventTokens);
}

}  // namespace Kitwork::Analytics
