#pragma once
// Keyboard, mouse and touches as per-frame state. At the start of each frame (platform-events phase)
// the events queued since the last frame are applied in order:
// - a key or mouse button is pressed this frame, held while down, released this frame;
// - touches have the phases Began, Moved, Stationary, Ended and Canceled; a touch that ends is
//   reported Ended (or Canceled) for one frame and then removed. A finger whose phase already changed
//   this frame keeps its further events for the next frame, so a quick tap shows Began and Ended.
// - on a desktop the left mouse button is the primary touch (the same touch list, its own finger id);
// - focus lost and regained are the platform's pause and resume (Application::SetPaused); focus loss
//   also releases every key and button and cancels every touch; closing the window is quit;
// - gamepads are merged (see Gamepad.h); unplugging a pad releases what it held.
// Simulated input (autoplay, tests) enqueues the same events; nothing else changes the state.
// A frame tap (replays) sees the events that are new in each frame before they are applied, and may
// replace them: recording copies them, playing back puts the recorded ones in their place.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Gamepad.h"
#include "engine/input/InputEvent.h"

namespace Engine {

/// The phase of a touch in this frame.
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One finger on the screen.
struct Touch {
    int fingerId = 0;                 ///< small id, unique among the current touches
    glm::vec2 position{0.0f};         ///< pixels from the bottom left
    glm::vec2 deltaPosition{0.0f};    ///< movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    bool fromMouse = false;           ///< the left mouse button standing in for a finger
};

class Input {
public:
    /// Adds the input system to the frame (done on first use; explicit calls are harmless).
    static void Install();
    /// Queues an event for the next frame.
    static void Enqueue(const InputEvent& event);
    /// Applies the queued events (the frame does this; tests may call it directly).
    static void ProcessFrame();
    /// Called at the start of each frame's processing with the events queued since the last frame
    /// (those held back from earlier frames are not included); it may change the list.
    using FrameTap = std::function<void(std::vector<InputEvent>& incoming)>;
    /// Sets the frame tap; an empty one removes it.
    static void SetFrameTap(FrameTap tap);
    /// Drops every state and queued event (tests).
    static void Reset();

    /// True while the key is held.
    static bool GetKey(Key key);
    /// True in the frame the key was pressed.
    static bool GetKeyDown(Key key);
    /// True in the frame the key was released.
    static bool GetKeyUp(Key key);
    /// True while any key is held.
    static bool AnyKey();

    /// The mouse position in pixels from the bottom left.
    static glm::vec2 MousePosition();
    /// Mouse movement since the last frame.
    static glm::vec2 MouseDelta();
    /// Wheel steps this frame.
    static glm::vec2 MouseScrollDelta();
    /// True while the button is held.
    static bool GetMouseButton(MouseButton button);
    /// True in the frame the button was pressed.
    static bool GetMouseButtonDown(MouseButton button);
    /// True in the frame the button was released.
    static bool GetMouseButtonUp(MouseButton button);

    /// True while any gamepad holds the button.
    static bool GetGamepadButton(GamepadButton button);
    /// True in the frame a gamepad pressed the button.
    static bool GetGamepadButtonDown(GamepadButton button);
    /// True in the frame the button was released (by the last pad holding it).
    static bool GetGamepadButtonUp(GamepadButton button);
    /// The axis of the pad that pushes it furthest, in [-1, 1] (sticks y up).
    static float GetGamepadAxis(GamepadAxis axis);
    /// The left stick as a move vector, dead zone applied (zero without a pad).
    static glm::vec2 GamepadLeftStick();
    /// Gamepads plugged in.
    static int GamepadCount();

    /// Number of touches this frame.
    static int TouchCount();
    /// The touch at `index` (0 <= index < TouchCount()).
    static const Touch& GetTouch(int index);
    /// Every touch this frame.
    static const std::vector<Touch>& Touches();
    /// Whether the left mouse button acts as the primary touch (default true).
    static void SetMouseAsTouch(bool enabled);
};

}  // namespace Engine
