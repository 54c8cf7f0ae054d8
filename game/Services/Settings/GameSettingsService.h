#pragma once
// The component that holds the game's root settings asset and is registered as a service.
#include "engine/core/Behaviour.h"
#include "game/Services/Settings/GameSettings.h"

namespace Orbelle::Dustwain::Services::Settings {

/// Gives services and actors the root settings asset. The asset is loaded once per process and
/// outlives every component that refers to it.
class GameSettingsService : public Engine::Behaviour {
public:
    /// Holds `gameSettings`, which must live for the process (the loaded asset does).
    explicit GameSettingsService(const Settings::GameSettings& gameSettings) : gameSettings(&gameSettings) {}

    /// The root settings asset.
    const Settings::GameSettings& GameSettings() const { return *gameSettings; }

private:
    const Settings::GameSettings* gameSettings;
};

}  // namespace Orbelle::Dustwain::Services::Settings
