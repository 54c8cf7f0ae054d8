#pragma once
// One raw input event. The platform (SDL) and simulated input (autoplay, tests) both feed these into
// Input's queue; Input turns them into per-frame state at the start of the next frame, so both take
// exactly the same path.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/input/Key.h"

namespace Engine {

/// What happened.
enum class InputEventType : int {
    KeyDown,          ///< key pressed
    KeyUp,            ///< key released
    MouseMove,        ///< mouse moved to `position`
    MouseButtonDown,  ///< mouse `button` pressed at `position`
    MouseButtonUp,    ///< mouse `button` released at `position`
    MouseWheel,       ///< wheel turned by `position` (x, y steps)
    TouchDown,        ///< finger `touchId` touched at `position`
    TouchMove,        ///< finger `touchId` moved to `position`
    TouchUp,          ///< finger `touchId` lifted at `position`
    TouchCancel,      ///< finger `touchId` taken away by the system
    FocusLost,        ///< the application lost focus (pause)
    FocusGained,      ///< the application regained focus (resume)
    Quit,             ///< the window was closed
    GamepadButtonDown,  ///< gamepad `touchId` pressed button `control` (a GamepadButton)
    GamepadButtonUp,    ///< gamepad `touchId` released button `control`
    GamepadAxis,        ///< gamepad `touchId` moved axis `control` (a GamepadAxis) to `position.x` in [-1, 1]
    GamepadAdded,       ///< gamepad `touchId` was plugged in
    GamepadRemoved      ///< gamepad `touchId` was unplugged
};

/// Mouse buttons.
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    Key key = Key::None;
    MouseButton button = MouseButton::Left;
    std::int64_t touchId = 0;   ///< the platform's finger id, or the gamepad's instance id
    glm::vec2 position{0.0f};   ///< pixels from the bottom left of the screen (wheel: steps; axis: x is the value)
    std::int32_t control = 0;   ///< the gamepad button or axis

    /// A key press.
    static InputEvent KeyPressed(Key key) { return {InputEventType::KeyDown, key}; }
    /// A key release.
    static InputEvent KeyReleased(Key key) { return {InputEventType::KeyUp, key}; }
    /// A finger touching, moving, lifting or cancelled.
    static InputEvent Touch(InputEventType type, std::int64_t id, glm::vec2 at) { return {type, Key::None, MouseButton::Left, id, at}; }
    /// A mouse event at a point.
    static InputEvent Mouse(InputEventType type, glm::vec2 at, MouseButton button = MouseButton::Left) {
        return {type, Key::None, button, 0, at};
    }
    /// A gamepad event: a button press or release, an axis value, plugging in or out.
    static InputEvent Gamepad(InputEventType type, std::int64_t pad, std::int32_t control = 0, float value = 0.0f) {
        return {type, Key::None, MouseButton::Left, pad, {value, 0.0f}, control};
    }
    /// A focus or quit event.
    static InputEvent Of(InputEventType type) { return {type}; }
};

}  // namespace Engine
