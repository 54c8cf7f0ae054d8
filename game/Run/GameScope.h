#pragma once
// The process-wide parts of the modules and the game, for the layers of an EngineScope
// (engine/scope/EngineScope.h), bottom first: the event bus, the object pool and instance locator,
// the polygon mesh cache and styles, the analytics and consent modules (and their connection), then
// the game's services and registry, its debug menus and the built-in player. Going down, the game's
// parts go first and the event bus last, all after the world's objects are gone.
#include <span>

#include "engine/scope/EngineScope.h"

namespace Orbelle::Dustwain::Run {

/// The parts in the order they come up.
std::span<const Engine::ScopePart> GameScopeParts();

}  // namespace Orbelle::Dustwain::Run
