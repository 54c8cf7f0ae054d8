#include "game/Services/Analytics/AnalyticsService.h"

#include "engine/core/Log.h"

namespace Orbelle::Dustwain::Services::Analytics {
namespace {
AnalyticsService::ModuleInitializer& Initializer() {
    static auto* initializer = new AnalyticsService::ModuleInitializer();
    return *initializer;
}
}  // namespace

AnalyticsService::AnalyticsService() {
    // A copy, so that an initialisation that installs another hook does not replace itself mid-call.
    if (const ModuleInitializer initialize = Initializer()) {
        initialize(std::nullopt);
        return;
    }
    Engine::Log::Warning("AnalyticsService: no analytics module is linked in; analytics is not started");
}

void AnalyticsService::SetModuleInitializer(ModuleInitializer initializer) { Initializer() = std::move(initializer); }

bool AnalyticsService::HasModuleInitializer() { return static_cast<bool>(Initializer()); }

}  // namespace Orbelle::Dustwain::Services::Analytics
