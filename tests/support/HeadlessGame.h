#pragma once
// The game started headless as the program starts it (content from the source tree, the game's
// templates, interface and scenes registered, the start-up objects and services made), once per
// process, for tests and benchmarks that run whole scenes of the game. Preferences stay in memory.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Graphics.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/GameContent.h"
#include "game/Gameplay/UI/GameInterface.h"
#include "game/Samples/ActorsSandbox.h"
#include "game/Samples/StressScene.h"

namespace TestSupport {

/// Starts the game on a headless device of `width` x `height` (the first call decides; later calls do
/// nothing). Throws std::runtime_error when the device cannot open.
inline void StartHeadlessGame(int width = 540, int height = 960) {
    static bool started = false;
    if (started) return;
    Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
    Orbelle::Dustwain::RegisterGameContent();
    Orbelle::Dustwain::Gameplay::UI::RegisterGameInterface();
    Orbelle::Dustwain::Samples::RegisterActorsSandbox();
    Orbelle::Dustwain::Samples::RegisterStressScene();
    std::string error;
    if (!Engine::Graphics::OpenHeadless(width, height, error)) throw std::runtime_error(error);
    Orbelle::Common::Init::Bootstrapper::Initialize();
    started = true;
}

/// Loads the scene `name` now with the random sequence of `seed`; false when no such scene exists.
inline bool LoadGameScene(const std::string& name, std::uint64_t seed = 7) {
    Engine::Random::InitState(seed);
    return Engine::SceneLoader::LoadSceneNow(name);
}

}  // namespace TestSupport
