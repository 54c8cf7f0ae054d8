#pragma once
// Gamepads through SDL's game-controller API: buttons and axes named by their place on a standard
// pad (the numbers are SDL's, so translating needs no table). Any number of pads may be plugged in or
// out while the program runs; Input merges them: a button is held while any pad holds it, an axis
// reads the pad that pushes it furthest.
//
// The game's use of a pad:
//   left stick            moves the cowboy (ChooseMove: a held key wins, then the stick, then the
//                         on-screen joystick)
//   X, Y, B               the three skills, in slot order (GamepadSkillButton)
//   Start                 pause
//   d-pad, A              move the highlight among the buttons of the topmost popup, press it
#include <cstdint>

#include <glm/glm.hpp>

namespace Engine {

/// A gamepad button (SDL_GameControllerButton's numbers).
enum class GamepadButton : std::int32_t {
    A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

/// A gamepad axis (SDL_GameControllerAxis's numbers); sticks read y up, triggers 0..1.
enum class GamepadAxis : std::int32_t { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

/// Stick travel below this reads as zero (pads rest slightly off centre).
inline constexpr float GamepadDeadZone = 0.2f;

/// The button of skill slot 0, 1 or 2 (X, Y, B); Count for other slots.
constexpr GamepadButton GamepadSkillButton(int slot) {
    switch (slot) {
        case 0: return GamepadButton::X;
        case 1: return GamepadButton::Y;
        case 2: return GamepadButton::B;
        default: return GamepadButton::Count;
    }
}

/// A stick's raw axes as a move vector: zero inside the dead zone, rescaled beyond it, at most length 1.
glm::vec2 ApplyStickDeadZone(glm::vec2 raw);

/// The move the player asks for: the keyboard's while it is not zero (a held key wins), else the
/// gamepad's stick, else the on-screen joystick's.
inline glm::vec2 ChooseMove(glm::vec2 keyboard, glm::vec2 gamepadStick, glm::vec2 joystick) {
    if (keyboard != glm::vec2(0.0f)) return keyboard;
    if (gamepadStick != glm::vec2(0.0f)) return gamepadStick;
    return joystick;
}

}  // namespace Engine
