#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/core/Frame.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace Engine {
namespace {

// The id Frame gave the pump, with 0 meaning not installed. Install and Uninstall both go by it,
// so an id of 0 from Frame would look like no pump at all.
int& PumpSystem() {
    static int id = 0;
    return id;
}

/// The window's size in drawn pixels: its renderer's output where it has one (a browser's canvas at
/// the device's pixel ratio, which SDL's window pixel size does not report there), else SDL's.
void WindowPixelSize(SDL_Window* window, int& width, int& height) {
    if (SDL_Renderer* renderer = SDL_GetRenderer(window); renderer && SDL_GetRendererOutputSize(renderer, &width, &height) == 0) return;
    SDL_GetWindowSizeInPixels(window, &width, &height);
}

/// Window coordinates (top left, points) to screen pixels (bottom left).
glm::vec2 ToPixels(std::uint32_t windowId, int x, int y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return {static_cast<float>(x), static_cast<float>(y)};
    int w = 1, h = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &w, &h);
    WindowPixelSize(window, pw, ph);
    const float sx = w > 0 ? static_cast<float>(pw) / w : 1.0f;
    const float sy = h > 0 ? static_cast<float>(ph) / h : 1.0f;
    return {x * sx, static_cast<float>(ph) - y * sy};
}

/// Normalized finger coordinates (0..1 from the top left of the finger's own window) to screen pixels,
/// the same pixels as the mouse's. Focus does not say which window a finger is on, so the event's window
/// id does; without such a window (a touch device with no window under it) the screen's size stands in.
glm::vec2 FingerToPixels(std::uint32_t windowId, float x, float y) {
    int pw = Screen::Width(), ph = Screen::Height();
    if (SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr) WindowPixelSize(window, pw, ph);
    return {x * static_cast<float>(pw), (1.0f - y) * static_cast<float>(ph)};
}

// The Left returned for an unknown button is just a filler, so callers must test `known` before
// using the result. Side buttons end up there.
MouseButton ButtonOf(std::uint8_t sdlButton, bool& known) {
    known = true;
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: known = false; return MouseButton::Left;
    }
}

/// Opens a pad plugged in (SDL reports the pads present at start-up the same way) and closes one
/// unplugged, so hot-plugging needs nothing more.
void TrackGamepad(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // SDL sends button and axis events of a controller once it has been opened, so without
        // this call the pad would stay silent.
        SDL_GameControllerOpen(event.cdevice.which);  // which: the device index
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // On removal `which` is an instance id, not a device index as on arrival. The lookup gives
        // null for a pad that was not opened, and then there is nothing to close.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) SDL_GameControllerClose(pad);
    }
}

void Pump() {
    SDL_Event event;
    InputEvent translated;
    while (SDL_PollEvent(&event)) {
        // Runs before Translate so that a new pad is already open when its GamepadAdded event is
        // queued. On removal the pad is closed first, which does no harm because Translate needs
        // just the id from the event.
        TrackGamepad(event);
        if (SdlInput::Translate(event, translated)) Input::Enqueue(translated);
    }
}

/// An axis value of SDL (-32768..32767, sticks y down) as the game reads it (-1..1, sticks y up).
float AxisValue(std::uint8_t axis, std::int16_t value) {
    // The negative side has one step more than the positive one, so each side has its own divisor
    // and both ends land exactly on -1 and 1. A stick pushed fully up reports -32768 in y, which
    // becomes -1 and then 1 after the sign change.
    float v = value < 0 ? value / 32768.0f : value / 32767.0f;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    return v;
}

}  // namespace

void SdlInput::Install() {
    Input::Install();
    // Without a game-controller subsystem the game still runs on keyboard and mouse.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The check keeps a repeated Install from adding a second pump, which would poll the same
    // queue twice a frame.
    if (PumpSystem() == 0) PumpSystem() = Frame::AddSystem(FramePhase::PlatformEvents, Pump, -100);
}

void SdlInput::Uninstall() {
    // Takes out the pump alone: Input and the controller subsystem stay as they are. Clearing the
    // id afterwards lets a later Install add the pump again.
    if (PumpSystem() != 0) Frame::RemoveSystem(PumpSystem());
    PumpSystem() = 0;
}

Key SdlInput::KeyFromSdl(std::int32_t keycode) {
    // The three ranges are mapped by offset, so Key must list its letters, digits and function
    // keys without gaps and in SDL's order. SDLK_c is SDLK_a + 2 and becomes Key::A + 2.
    // Reordering Key would silently remap the keyboard.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (keycode - SDLK_0));
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
    switch (keycode) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        // Both Enter keys share one Key, so the game cannot tell them apart.
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

bool SdlInput::Translate(const SDL_Event& e, InputEvent& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes the system repeat SDL_KEYDOWN; dropping the repeats leaves one
            // press for each time the key goes down.
            if (e.key.repeat) return false;
            const Key key = KeyFromSdl(e.key.keysym.sym);
            if (key == Key::None) return false;
            out = e.type == SDL_KEYDOWN ? InputEvent::KeyPressed(key) : InputEvent::KeyReleased(key);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // a finger's echo; the finger itself counts
            out = InputEvent::Mouse(InputEventType::MouseMove, ToPixels(e.motion.windowID, e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            bool known = false;
            const MouseButton button = ButtonOf(e.button.button, known);
            if (!known) return false;
            out = InputEvent::Mouse(e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp,
                                    ToPixels(e.button.windowID, e.button.x, e.button.y), button);
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // A wheel event carries the scroll amount in the place where the other mouse events
            // carry a position, so it must not go through ToPixels.
            out = InputEvent::Mouse(InputEventType::MouseWheel, {e.wheel.preciseX, e.wheel.preciseY});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const InputEventType type = e.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                                        : e.type == SDL_FINGERUP ? InputEventType::TouchUp
                                                                 : InputEventType::TouchMove;
            const glm::vec2 at = FingerToPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
            out = InputEvent::Touch(type, static_cast<std::int64_t>(e.tfinger.fingerId), at);
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: out = InputEvent::Of(InputEventType::FocusLost); return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out = InputEvent::Of(InputEventType::FocusGained); return true;
                case SDL_WINDOWEVENT_CLOSE: out = InputEvent::Of(InputEventType::Quit); return true;
                default: return false;
            }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // SDL's button number is passed on unchanged, so GamepadButton has to follow SDL's
            // numbering. Numbers from Count upwards are dropped, which keeps them out of
            // range-limited lookups. Axes are treated the same way below.
            if (e.cbutton.button >= static_cast<int>(GamepadButton::Count)) return false;
            out = InputEvent::Gamepad(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::GamepadButtonDown : InputEventType::GamepadButtonUp,
                                      e.cbutton.which, e.cbutton.button);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis >= static_cast<int>(GamepadAxis::Count)) return false;
            out = InputEvent::Gamepad(InputEventType::GamepadAxis, e.caxis.which, e.caxis.axis, AxisValue(e.caxis.axis, e.caxis.value));
            return true;
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here; the events that follow carry the instance id.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
            // The id is negative when the device index is no longer valid, for example when the
            // pad was pulled out again before this event was handled.
            if (id < 0) return false;
            out = InputEvent::Gamepad(InputEventType::GamepadAdded, id);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: out = InputEvent::Gamepad(InputEventType::GamepadRemoved, e.cdevice.which); return true;
        case SDL_QUIT: out = InputEvent::Of(InputEventType::Quit); return true;
        // On mobile systems the app moves to the background and back, which is reported to the
        // game as losing and gaining focus.
        case SDL_APP_WILLENTERBACKGROUND: out = InputEvent::Of(InputEventType::FocusLost); return true;
        case SDL_APP_DIDENTERFOREGROUND: out = InputEvent::Of(InputEventType::FocusGained); return true;
        default: return false;
    }
}

}  // namespace Engine
