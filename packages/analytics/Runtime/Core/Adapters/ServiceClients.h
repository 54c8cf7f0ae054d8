#pragma once
// Which clients the working adapters talk to. A desktop build uses the JSON-lines clients; tests and
// other platforms install their own factories.
#include <functional>
#include <memory>

#include "engine/core/SceneObject.h"
#include "packages/analytics/Runtime/Core/Adapters/AdjustClient.h"
#include "packages/analytics/Runtime/Core/Adapters/AmplitudeClient.h"

namespace Kitwork::Analytics {

struct AnalyticsModuleSettings;

class ServiceClients {
public:
    /// Makes the Amplitude client of the working Amplitude adapter.
    using AmplitudeClientFactory = std::function<std::unique_ptr<IAmplitudeClient>(const AnalyticsModuleSettings&)>;
    /// Adds the attribution client's component to the "Adjust" object and returns it.
    using AdjustClientFactory = std::function<AdjustClient*(Engine::SceneObject& host, const AnalyticsModuleSettings&)>;

    /// Replaces the Amplitude client factory (empty: the desktop client). Main thread only.
    static void SetAmplitudeClientFactory(AmplitudeClientFactory factory);
    /// Replaces the attribution client factory (empty: the desktop client). Main thread only.
    static void SetAdjustClientFactory(AdjustClientFactory factory);
    /// A new Amplitude client.
    static std::unique_ptr<IAmplitudeClient> CreateAmplitudeClient(const AnalyticsModuleSettings& settings);
    /// A new attribution client on `host`.
    static AdjustClient* CreateAdjustClient(Engine::SceneObject& host, const AnalyticsModuleSettings& settings);
};

}  // namespace Kitwork::Analytics
