#pragma once
// The component that sets the frame rate and wires the game's services together at start-up.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Services/Settings/GameSettingsService.h"

namespace Orbelle::Dustwain::Services {

/// When created, sets the target frame rate from the screen's refresh rate, then constructs and
/// registers the eight game services in the service registry, in this order: GameSettingsService
/// (the component given, not constructed), TimeScaleService, AnalyticsService, StatsService,
/// ExperienceService, CurrencyService, PerksService, GameStateService. Each is registered right after
/// it is constructed. It belongs on the persistent "GlobalObjects" root, which exists before any level
/// component looks a service up.
///
/// The services live for the process: they are kept in a process-wide holder, never destroyed, since
/// the registry holds plain pointers to them. Because the registry keeps its first registration, a
/// second Initializer builds services that stay unregistered; the first ones go on serving.
class Initializer : public Engine::Behaviour {
public:
    /// Uses `gameSettingsService`, the component holding the root settings asset.
    explicit Initializer(Settings::GameSettingsService* gameSettingsService) : gameSettingsService(gameSettingsService) {}

    /// Sets the frame rate and registers the services (see the class comment).
    void Awake() override;

    /// The frame rate for a refresh rate of numerator / denominator Hz: the ratio in double precision,
    /// truncated toward zero (59.94 Hz gives 59). A zero denominator is an unknown rate and gives -1
    /// (the engine's "as fast as the display allows"); rates beyond the int range give its maximum.
    static int TargetFrameRateFor(std::uint32_t numerator, std::uint32_t denominator);
    /// The screen's refresh rate in Hz, as the ratio of millihertz over 1000 that
    /// TargetFrameRateFor(numerator, denominator) takes.
    static int TargetFrameRateFor(double refreshRateHz);
    /// Destroys every service set made so far: the engine scope's end, once the world is gone and the
    /// registry emptied, so that nothing points at them any more.
    static void ReleaseServices();

private:
    Engine::Ref<Settings::GameSettingsService> gameSettingsService;
};

}  // namespace Orbelle::Dustwain::Services
