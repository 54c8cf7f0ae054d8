#pragma once
// Starts the analytics module when the game's services are set up.
#include <functional>
#include <optional>
#include <string>

namespace Orbelle::Dustwain::Services::Analytics {

/// Constructing it starts the analytics module's asynchronous start-up with no custom user id; nobody
/// waits for it.
///
/// The module is reached through a start-up hook rather than a direct call, so that the game builds
/// and runs before the analytics module is linked in: the module installs its initialisation with
/// SetModuleInitializer (AnalyticsModule::Initialize, ignoring the returned awaitable). While no hook
/// is installed, constructing the service starts nothing and logs a warning saying so.
class AnalyticsService {
public:
    /// Starts the analytics module's initialisation; `customUserId` is empty for "no custom user id".
    using ModuleInitializer = std::function<void(const std::optional<std::string>& customUserId)>;

    /// Calls the installed module initialisation once, with no custom user id.
    AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    /// Installs (or with an empty function removes) the analytics module's initialisation.
    static void SetModuleInitializer(ModuleInitializer initializer);
    /// True when a module initialisation is installed.
    static bool HasModuleInitializer();
};

}  // namespace Orbelle::Dustwain::Services::Analytics
