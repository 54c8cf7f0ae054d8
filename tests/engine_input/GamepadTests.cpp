// Gamepads: buttons and axes merged over every pad, unplugging releases what a pad held, the stick's
// dead zone, the order in which the keyboard, the pad and the on-screen joystick steer, and SDL's
// controller events as the game reads them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace {

using Engine::GamepadAxis;
using Engine::GamepadButton;
using Engine::Input;
using Engine::InputEvent;
using Engine::InputEventType;

// Feeds pad events into Input's queue by hand and checks what the queries report afterwards. A
// queued event takes effect at the next ProcessFrame, and down and up edges last a single frame,
// so each stage of a test runs its own ProcessFrame before reading. Input is shared static state,
// which is why the tests that use it begin with Reset. The dead zone, the choice of mover and the
// skill buttons are plain functions called without the queue, and the last test starts one stage
// earlier, turning SDL events into the InputEvent form that the queue takes.
void Pad(InputEventType type, std::int64_t pad, int control = 0, float value = 0.0f) {
    Input::Enqueue(InputEvent::Gamepad(type, pad, control, value));
}

TEST(Gamepad, AButtonIsHeldWhileAnyPadHoldsIt) {
    Input::Reset();
    Pad(InputEventType::GamepadAdded, 1);
    Pad(InputEventType::GamepadAdded, 2);
    Pad(InputEventType::GamepadButtonDown, 1, static_cast<int>(GamepadButton::Start));
    Input::ProcessFrame();
    EXPECT_EQ(Input::GamepadCount(), 2);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::Start));
    // The down edge belongs to the merged button, not to a pad: the second press adds a holder but
    // Start was already held, so no new press is reported.
    Pad(InputEventType::GamepadButtonDown, 2, static_cast<int>(GamepadButton::Start));
    Input::ProcessFrame();
    EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::Start)) << "already held by the first pad";
    // Pad 1 lets go while pad 2 still holds, so Start stays held without an up edge. The edge
    // comes when the last holder lets go.
    Pad(InputEventType::GamepadButtonUp, 1, static_cast<int>(GamepadButton::Start));
    Input::ProcessFrame();
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::Start));
    EXPECT_FALSE(Input::GetGamepadButtonUp(GamepadButton::Start));
    Pad(InputEventType::GamepadButtonUp, 2, static_cast<int>(GamepadButton::Start));
    Input::ProcessFrame();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::Start));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::Start));
}

TEST(Gamepad, UnpluggingReleasesItsButtonsAndCentresItsStick) {
    Input::Reset();
    Pad(InputEventType::GamepadButtonDown, 7, static_cast<int>(GamepadButton::X));  // a pad first seen by its input
    Pad(InputEventType::GamepadAxis, 7, static_cast<int>(GamepadAxis::LeftX), 1.0f);
    Input::ProcessFrame();
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::X));
    EXPECT_GT(Input::GamepadLeftStick().x, 0.99f);
    // No button-up or centring axis event is queued here. The removal alone has to end the hold,
    // report the up edge so that code waiting for a release hears it, and bring the stick back to
    // zero.
    Pad(InputEventType::GamepadRemoved, 7);
    Input::ProcessFrame();
    EXPECT_EQ(Input::GamepadCount(), 0);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::X));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::X));
    EXPECT_EQ(Input::GamepadLeftStick(), glm::vec2(0.0f));
    // Plugged in again: a fresh pad.
    Pad(InputEventType::GamepadAdded, 7);
    // The same id 7 comes back, and X must not be held again from before the unplugging.
    Input::ProcessFrame();
    EXPECT_EQ(Input::GamepadCount(), 1);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::X));
}

TEST(Gamepad, FocusLossReleasesThePads) {
    Input::Reset();
    Pad(InputEventType::GamepadButtonDown, 1, static_cast<int>(GamepadButton::A));
    Input::ProcessFrame();
    // The pad sends no button-up of its own here, so the focus loss must end the hold and give the
    // up edge.
    Input::Enqueue(InputEvent::Of(InputEventType::FocusLost));
    Input::ProcessFrame();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    Input::Enqueue(InputEvent::Of(InputEventType::FocusGained));
    Input::ProcessFrame();
}

TEST(Gamepad, BadControlsAndValuesAreIgnored) {
    Input::Reset();
    // 99 and -1 fall outside the button range on both sides, and 42 outside the axes. They must be
    // dropped before being used as an index.
    Pad(InputEventType::GamepadButtonDown, 1, 99);
    Pad(InputEventType::GamepadButtonDown, 1, -1);
    Pad(InputEventType::GamepadAxis, 1, 42, 1.0f);
    // NaN compares false with everything, so an ordinary clamp would let it through. The event is
    // dropped and LeftX stays at rest, while the 5.0 on LeftY is kept and limited to 1.
    Pad(InputEventType::GamepadAxis, 1, static_cast<int>(GamepadAxis::LeftX), std::nanf(""));
    Pad(InputEventType::GamepadAxis, 1, static_cast<int>(GamepadAxis::LeftY), 5.0f);
    Input::ProcessFrame();
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f) << "clamped";
    // Count is one past the real buttons and reads as not held, so the Count that
    // GamepadSkillButton gives for an unknown skill can be queried without a special case.
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::Count));
}

TEST(Gamepad, TheStickReadsThePadPushingItFurthest) {
    Input::Reset();
    // Merging axis by axis would give (0.5, -0.9). Pad 2 is pushed 0.9 against pad 1's 0.5, so its
    // whole vector is taken and x is 0.
    Pad(InputEventType::GamepadAxis, 1, static_cast<int>(GamepadAxis::LeftX), 0.5f);
    Pad(InputEventType::GamepadAxis, 2, static_cast<int>(GamepadAxis::LeftY), -0.9f);
    Input::ProcessFrame();
    const glm::vec2 stick = Input::GamepadLeftStick();
    EXPECT_EQ(stick.x, 0.0f) << "both axes come from one pad";
    EXPECT_LT(stick.y, -0.8f);
}

// A raw stick position and the length it should have after the dead zone; the direction is checked
// separately.
struct DeadZoneCase {
    const char* name;
    glm::vec2 raw;
    float expectedLength;
};

class StickDeadZone : public ::testing::TestWithParam<DeadZoneCase> {};

TEST_P(StickDeadZone, RescalesBeyondTheDeadZone) {
    const glm::vec2 move = Engine::ApplyStickDeadZone(GetParam().raw);
    EXPECT_NEAR(glm::length(move), GetParam().expectedLength, 1e-4f);
    // Normalizing a zero vector divides by zero, so the direction is compared just where some
    // movement is expected.
    if (GetParam().expectedLength > 0.0f) {
        EXPECT_NEAR(glm::dot(glm::normalize(move), glm::normalize(GetParam().raw)), 1.0f, 1e-4f) << "same direction";
    }
}

// The numbers fit a linear rescale from a dead zone of 0.2: Halfway gives (0.6 - 0.2) / (1 - 0.2)
// = 0.5. Resting has length 0.18 and falls inside the zone, the corner's 1.41 is capped at 1, and
// a NaN in one axis gives no movement at all.
INSTANTIATE_TEST_SUITE_P(Sticks, StickDeadZone,
                         ::testing::Values(DeadZoneCase{"Centre", {0.0f, 0.0f}, 0.0f}, DeadZoneCase{"Resting", {0.1f, -0.15f}, 0.0f},
                                           DeadZoneCase{"Halfway", {0.6f, 0.0f}, 0.5f}, DeadZoneCase{"Full", {0.0f, -1.0f}, 1.0f},
                                           DeadZoneCase{"CornerBeyondOne", {1.0f, 1.0f}, 1.0f},
                                           DeadZoneCase{"NotANumber", {std::nanf(""), 0.5f}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Gamepad, AHeldKeyWinsThenTheStickThenTheJoystick) {
    // The vectors all differ, so the result shows which source was taken. The first non-zero one
    // wins whole; nothing is added together.
    const glm::vec2 keys(1.0f, 0.0f), stick(0.0f, 0.7f), joystick(-0.3f, -0.3f), none(0.0f);
    EXPECT_EQ(Engine::ChooseMove(keys, stick, joystick), keys);
    EXPECT_EQ(Engine::ChooseMove(none, stick, joystick), stick);
    EXPECT_EQ(Engine::ChooseMove(none, none, joystick), joystick);
    EXPECT_EQ(Engine::ChooseMove(none, none, none), none);
}

TEST(Gamepad, TheSkillsAreXYAndB) {
    EXPECT_EQ(Engine::GamepadSkillButton(0), GamepadButton::X);
    EXPECT_EQ(Engine::GamepadSkillButton(1), GamepadButton::Y);
    EXPECT_EQ(Engine::GamepadSkillButton(2), GamepadButton::B);
    EXPECT_EQ(Engine::GamepadSkillButton(3), GamepadButton::Count);
}

}  // namespace

namespace {

// Buttons by their place, axes scaled to [-1, 1] with the sticks' y turned up, unplugging by
// instance id, and buttons the game has no name for dropped.

TEST(GamepadFromSdl, ControllerEventsBecomeGamepadEvents) {
    Engine::InputEvent out;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 4;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    ASSERT_TRUE(Engine::SdlInput::Translate(e, out));
    EXPECT_EQ(out.type, InputEventType::GamepadButtonDown);
    // The pad's instance id travels in touchId, the field that holds the finger id for touches.
    EXPECT_EQ(out.touchId, 4);
    EXPECT_EQ(out.control, static_cast<int>(GamepadButton::Start));
    e.cbutton.button = SDL_CONTROLLER_BUTTON_MISC1;  // beyond the buttons the game names
    EXPECT_FALSE(Engine::SdlInput::Translate(e, out));

    struct AxisCase {
        Uint8 axis;
        Sint16 value;
        float expected;
    };
    // Sint16 is lopsided: -32768 / 32767 is slightly below -1, which EXPECT_FLOAT_EQ would reject,
    // so the scaling must land on exactly -1. SDL counts stick y downwards, hence -32768 on LEFTY
    // becomes +1, while the trigger keeps its sign.
    for (const AxisCase& c : {AxisCase{SDL_CONTROLLER_AXIS_LEFTX, 32767, 1.0f}, AxisCase{SDL_CONTROLLER_AXIS_LEFTX, -32768, -1.0f},
                              AxisCase{SDL_CONTROLLER_AXIS_LEFTY, -32768, 1.0f}, AxisCase{SDL_CONTROLLER_AXIS_RIGHTY, 32767, -1.0f},
                              AxisCase{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 1.0f}, AxisCase{SDL_CONTROLLER_AXIS_LEFTX, 0, 0.0f}}) {
        SDL_Event a{};
        a.type = SDL_CONTROLLERAXISMOTION;
        a.caxis.which = 2;
        a.caxis.axis = c.axis;
        a.caxis.value = c.value;
        ASSERT_TRUE(Engine::SdlInput::Translate(a, out));
        EXPECT_EQ(out.type, InputEventType::GamepadAxis);
        // The axis number passes through unchanged, so GamepadAxis has to number these axes as SDL
        // does.
        EXPECT_EQ(out.control, c.axis);
        EXPECT_FLOAT_EQ(out.position.x, c.expected) << static_cast<int>(c.axis) << " " << c.value;
    }

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // SDL puts an instance id here for a removal, the same number that button and axis events
    // carry, but a device index in the matching added event.
    removed.cdevice.which = 9;
    ASSERT_TRUE(Engine::SdlInput::Translate(removed, out));
    EXPECT_EQ(out.type, InputEventType::GamepadRemoved);
    EXPECT_EQ(out.touchId, 9);
}

}  // namespace
