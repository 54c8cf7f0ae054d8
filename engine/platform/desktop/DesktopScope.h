#pragma once
// The desktop's own process-wide parts, for the bottom of an EngineScope (engine/scope/EngineScope.h):
// SDL (released last, with SDL_Quit), the display's video system, the fullscreen toggle's state.
#include <span>

#include "engine/scope/EngineScope.h"

namespace Engine::Desktop {

/// The parts in the order they come up.
std::span<const ScopePart> DesktopScopeParts();

}  // namespace Engine::Desktop
