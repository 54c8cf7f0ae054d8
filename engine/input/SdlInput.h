#pragma once
// The platform's events: polls SDL each frame (platform-events phase, before Input applies its queue)
// and turns keyboard, mouse, finger, gamepad and window events into InputEvents (pads are opened as
// they are plugged in and closed as they are pulled out). Window focus becomes pause and
// resume, closing the window becomes quit. Only installed when a window is open.
#include <cstdint>

#include "engine/input/Key.h"

union SDL_Event;

namespace Engine {

struct InputEvent;

class SdlInput {
public:
    /// Adds the SDL event pump to the frame (once).
    static void Install();
    /// Removes it.
    static void Uninstall();
    /// Translates one SDL event; false when it means nothing to the game.
    static bool Translate(const SDL_Event& event, InputEvent& out);
    /// The key of an SDL key code (Key::None when the game has no such key).
    static Key KeyFromSdl(std::int32_t keycode);
};

}  // namespace Engine
