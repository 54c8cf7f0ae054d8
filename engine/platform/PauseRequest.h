#pragma once
// A platform's pause key (Escape or a gamepad's Start on a desktop) asks for a pause. The game takes
// these requests through a handler it sets here (its pause panel opens or closes while a level runs).
// Until a handler is set, or when the handler declines, a pause request quits.
#include <functional>

namespace Engine {

/// Takes a pause request; returns true when it handled it (a pause panel opened or closed), false to let
/// the request quit the program.
using PauseRequestHandler = std::function<bool()>;

/// Sets the handler of pause requests; an empty handler brings back quitting.
void SetPauseRequestHandler(PauseRequestHandler handler);

/// Asks for a pause: the handler when one is set and takes it, else Application::Quit().
void RequestPause();

}  // namespace Engine
