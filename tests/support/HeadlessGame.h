#pragma once
// The game started headless through the game's own start-up (game/Run/GameStart.h), as the program
// starts it, once per process, for tests and benchmarks that run whole scenes of the game: content
// from the source tree, no debug menu, preferences in memory.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Graphics.h"
#include "game/Run/GameStart.h"

namespace TestSupport {

/// Starts the game on a headless device of `width` x `height` (the first call decides; later calls do
/// nothing). Throws std::runtime_error when the device cannot open, Engine::JsonError for broken content.
inline void StartHeadlessGame(int width = 540, int height = 960) {
    static bool started = false;
    if (started) return;
    using Orbelle::Dustwain::Run::GameStart;
    Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
    GameStart::RegisterContent();
    GameStart::ConnectModules();
    std::string error;
    if (!Engine::Graphics::OpenHeadless(width, height, error)) throw std::runtime_error(error);
    GameStart::StartServices(Orbelle::Dustwain::Run::DebugMenuMode::Off);
    started = true;
}

/// Loads the scene `name` now with the random sequence of `seed`; false when no such scene exists.
inline bool LoadGameScene(const std::string& name, std::uint64_t seed = 7) {
    Engine::Random::InitState(seed);
    return Engine::SceneLoader::LoadSceneNow(name);
}

}  // namespace TestSupport
