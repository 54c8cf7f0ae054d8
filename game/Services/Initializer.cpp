/*
 * Sets the frame rate at start-up, then builds the services in dependency order and registers each
 * one. Awake drives this: it makes a new set, and each service goes into its slot there and into
 * the registry as a plain pointer. The sets stay in a process-wide list until ReleaseServices
 * empties it, which must come after the last use of those pointers.
 */
#include "game/Services/Initializer.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "game/Common/ServiceLocator.h"
#include "game/Services/Analytics/AnalyticsService.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/GameState/GameStateService.h"
#include "game/Services/Perks/PerksService.h"
#include "game/Services/Stats/StatsService.h"
#include "game/Services/TimeScale/TimeScaleService.h"

namespace Orbelle::Dustwain::Services {
namespace {

/// The services one Initializer made.
struct ServiceSet {
    // Members are destroyed in reverse order of declaration, so gameStateService and perksService
    // go before the services they were given.
    std::unique_ptr<TimeScale::TimeScaleService> timeScaleService;
    std::unique_ptr<Analytics::AnalyticsService> analyticsService;
    std::unique_ptr<Stats::StatsService> statsService;
    std::unique_ptr<Experience::ExperienceService> experienceService;
    std::unique_ptr<Currency::CurrencyService> currencyService;
    std::unique_ptr<Perks::PerksService> perksService;
    std::unique_ptr<GameState::GameStateService> gameStateService;
};

/// Every set ever made, kept for the process: the registry and other services point into them.
std::vector<std::unique_ptr<ServiceSet>>& ServiceSets() {
    // Allocated with new and never deleted, so process exit runs no destructors over the sets;
    // ReleaseServices does that.
    static auto* sets = new std::vector<std::unique_ptr<ServiceSet>>();
    return *sets;
}

/// Constructs a service into `slot`, registers it under its own class and returns it.
template <typename T, typename... Args>
T& MakeAndRegister(std::unique_ptr<T>& slot, Args&&... args) {
    slot = std::make_unique<T>(std::forward<Args>(args)...);
    Common::ServiceLocator::Add<T>(slot.get());
    return *slot;
}

}  // namespace

void Initializer::ReleaseServices() {
    // Newest first: a later set may refer to an earlier one's settings.
    auto& sets = ServiceSets();
    while (!sets.empty()) sets.pop_back();
}

int Initializer::TargetFrameRateFor(std::uint32_t numerator, std::uint32_t denominator) {
    if (denominator == 0) return -1;
    const double rate = std::trunc(static_cast<double>(numerator) / static_cast<double>(denominator));
    // Clamped before the cast, since converting a double beyond the int range is undefined:
    // 4294967295 / 1 gives 2147483647.
    if (rate >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rate);
}

int Initializer::TargetFrameRateFor(double refreshRateHz) {
    // The negated test also catches NaN, which takes the unknown-rate path with zero and negative
    // rates and gives -1.
    if (!(refreshRateHz > 0.0)) return TargetFrameRateFor(0u, 0u);
    // Rounding to millihertz keeps a rate just under a whole number from losing a frame: 59.9996
    // becomes 60000 / 1000 and gives 60, not 59.
    const double millihertz = std::round(refreshRateHz * 1000.0);
    const double largest = static_cast<double>(std::numeric_limits<std::uint32_t>::max());
    return TargetFrameRateFor(static_cast<std::uint32_t>(std::min(millihertz, largest)), 1000u);
}

void Initializer::Awake() {
    Engine::Time::SetTargetFrameRate(TargetFrameRateFor(Engine::Screen::RefreshRate()));

    Settings::GameSettingsService* settings = gameSettingsService.Get();
    if (settings == nullptr) {
        Engine::Log::Error("Initializer: no GameSettingsService is set; the game services are not registered");
        return;
    }

    // Each set is its own heap object, so references into it stay valid when the vector grows.
    auto& set = *ServiceSets().emplace_back(std::make_unique<ServiceSet>());
    Common::ServiceLocator::Add<Settings::GameSettingsService>(settings);
    MakeAndRegister(set.timeScaleService);
    MakeAndRegister(set.analyticsService);
    Stats::StatsService& stats = MakeAndRegister(set.statsService);
    Experience::ExperienceService& experience = MakeAndRegister(set.experienceService, *settings);
    Currency::CurrencyService& currency = MakeAndRegister(set.currencyService, *settings);
    MakeAndRegister(set.perksService, stats, *settings);
    MakeAndRegister(set.gameStateService, stats, experience, currency);
}

}  // namespace Orbelle::Dustwain::Services
