#pragma once
// Escape on a desktop asks for a pause. The level's pause panel (resume, restart, quit) takes these
// requests once it exists: the program sets a handler here that opens or closes the panel when the
// level is the active scene (game code cannot see app/, so the program joins the two, as it does for
// the analytics module). Until a handler is set, or when the handler declines, a pause request quits.
#include <functional>

namespace Dustwain::App {

/// Takes a pause request; returns true when it handled it (the panel opened or closed), false to let
/// the request quit the program.
using PauseRequestHandler = std::function<bool()>;

/// Sets the handler of pause requests; an empty handler brings back quitting.
void SetPauseRequestHandler(PauseRequestHandler handler);

/// Asks for a pause: the handler when one is set and takes it, else Engine::Application::Quit().
void RequestPause();

}  // namespace Dustwain::App
