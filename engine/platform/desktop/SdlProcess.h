#pragma once
// What SDL keeps for the whole process (its D-Bus connection, for one) is released with SDL_Quit, on
// every way out of a desktop program, including the early ones before a window opened.
namespace Engine::Desktop {

/// Releases SDL's process-wide state; call once, as the program's last step.
void ReleaseSdl();

}  // namespace Engine::Desktop
