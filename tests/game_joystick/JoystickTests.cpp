// The on-screen joystick driven by simulated touches through the frame.
#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualControls.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/Plugins/Joystick/JoystickUI.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

using namespace Engine;
using Emberly::Joystick::JoystickUI;

namespace {

class JoystickTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        SceneObject* canvasObject = SceneObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        Transform& root = canvasObject->GetTransform();
        // The touch area: the lower half of the screen.
        area = Rect("Area", root, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // The base at (300, 400) with the knob and the two limit markers inside it.
        control = Rect("Control", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 400}, {200, 200});
        control->GetSceneObject().AddComponent<Image>();
        group = control->GetSceneObject().AddComponent<InterfaceGroup>();
        handle = Rect("Handle", control->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
        handle->GetSceneObject().AddComponent<Image>();
        handleLimit = Rect("HandleLimit", control->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {1, 1});
        areaLimit = Rect("AreaLimit", control->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {1, 1});
        // A button inside the area.
        Rect("Skill", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {900, 200}, {150, 150})->GetSceneObject().AddComponent<Image>();

        SceneObject* joystickObject = SceneObject::Create("Joystick", &root);
        joystick = joystickObject->AddComponent<JoystickUI>();
        joystick->_area = area;
        joystick->_control = control;
        joystick->_controlGroup = group;
        joystick->_handle = handle;
        joystick->_handleLimit = handleLimit;
        joystick->_areaLimit = areaLimit;
        joystick->SetControlPathInternal("<Gamepad>/leftStick");
        joystick->OnStarted += [this](JoystickUI&) { ++started; };
        joystick->OnEnded += [this](JoystickUI&) { ++ended; };
        Step();  // start-up: inactive alpha, original position at the end of the frame
    }
    void TearDown() override { engineScope.End(); }
    static InterfaceRect* Rect(const char* name, Transform& parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        SceneObject* object = SceneObject::Create(name, &parent);
        auto* rect = object->AddComponent<InterfaceRect>();
        rect->Set(aMin, aMax, pivot, pos, size);
        return rect;
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame::Run(1.0f / 60.0f);
    }
    static void Touch(InputEventType type, glm::vec2 at, std::int64_t finger = 1) {
        Input::Enqueue(InputEvent::Touch(type, finger, at));
        Step();
    }
    static glm::vec2 Pos(const InterfaceRect* rect) {
        const glm::vec3 p = rect->GetTransform().Position();
        return {p.x, p.y};
    }

    // The scene owns these objects; the fixture only keeps pointers to them, valid until TearDown
    // shuts the world down.
    InterfaceRect *area, *control, *handle, *handleLimit, *areaLimit;
    InterfaceGroup* group;
    JoystickUI* joystick;
    int started = 0, ended = 0;
};

TEST_F(JoystickTest, StartsInactiveWithTheRestingPositionRecorded) {
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    // Measured from the base's centre to the limit marker, not taken from the base's size of 200.
    EXPECT_FLOAT_EQ(joystick->Radius(), 100.0f);
    EXPECT_EQ(joystick->Value(), glm::vec2(0.0f));
    EXPECT_EQ(glm::vec2(joystick->OriginalPosition()), glm::vec2(300, 400));
}

TEST_F(JoystickTest, AcceptedTouchMovesTheBaseAndTheKnobFollowsWithinTheRim) {
    Touch(InputEventType::TouchDown, {500, 300});
    ASSERT_TRUE(joystick->IsActive());
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.2f);
    EXPECT_EQ(Pos(control), glm::vec2(500, 300));  // stuck to the pointer
    EXPECT_EQ(Pos(handle), glm::vec2(500, 300));    // the first update ran in the same frame
    EXPECT_NEAR(glm::length(joystick->Value()), 0.0f, 1e-6);

    // The offset from the base is (60, 80), and divided by the radius of 100 it gives (0.6, 0.8).
    Touch(InputEventType::TouchMove, {560, 380});  // distance exactly 100: on the rim
    EXPECT_EQ(Pos(handle), glm::vec2(560, 380));
    EXPECT_NEAR(joystick->Value().x, 0.6f, 1e-5);
    EXPECT_NEAR(joystick->Value().y, 0.8f, 1e-5);

    // The offset is now (0, 400); cut to the radius it puts the knob at (500, 400) while the
    // value's length stays 1.
    Touch(InputEventType::TouchMove, {500, 700});  // beyond the rim: the knob stays on it
    EXPECT_NEAR(Pos(handle).x, 500, 1e-3);
    EXPECT_NEAR(Pos(handle).y, 400, 1e-3);
    EXPECT_NEAR(glm::length(joystick->Value()), 1.0f, 1e-5);
    EXPECT_NEAR(VirtualControls::ReadVector2("<Gamepad>/leftStick").y, 1.0f, 1e-5);

    // A release must undo everything in the same frame: visibility, positions, value and the
    // virtual stick, which would otherwise keep reporting full deflection.
    Touch(InputEventType::TouchUp, {500, 700});
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(Pos(control), glm::vec2(300, 400));  // back to the resting position
    EXPECT_EQ(Pos(handle), glm::vec2(300, 400));
    EXPECT_EQ(joystick->Value(), glm::vec2(0.0f));
    EXPECT_EQ(VirtualControls::ReadVector2("<Gamepad>/leftStick"), glm::vec2(0.0f));
}

TEST_F(JoystickTest, TouchesBeginningOutsideTheAreaOrOnAnotherElementNeverStartIt) {
    // Whether a touch counts is decided once, when it begins, so moving into the area later does
    // not help.
    Touch(InputEventType::TouchDown, {500, 1500});  // upper half: outside
    Touch(InputEventType::TouchMove, {500, 300});   // into the area: too late
    EXPECT_FALSE(joystick->IsActive());
    Touch(InputEventType::TouchUp, {500, 300});
    // The button spans 825 to 975 across and 125 to 275 up, so this point is inside the area but
    // belongs to another element.
    Touch(InputEventType::TouchDown, {900, 200});  // on the skill button inside the area
    EXPECT_FALSE(joystick->IsActive());
    Touch(InputEventType::TouchUp, {900, 200});
    // The area's top edge is outside, the bottom edge inside.
    Touch(InputEventType::TouchDown, {500, 960});
    EXPECT_FALSE(joystick->IsActive());
    Touch(InputEventType::TouchUp, {500, 960});
    Touch(InputEventType::TouchDown, {500, 0});
    EXPECT_TRUE(joystick->IsActive());
    // A count of 1 also shows that none of the rejected touches raised a start.
    EXPECT_EQ(started, 1);
}

TEST_F(JoystickTest, ATouchOnTheKnobOrBaseItselfStartsIt) {
    // With this off the base stays at rest, so a touch 10 units to its right gives 10 / 100 = 0.1.
    // The knob's graphic spans 260 to 340, so the touch is on it and must not be taken for one on
    // a foreign element.
    joystick->_stickToPointer = false;
    Touch(InputEventType::TouchDown, {310, 400});  // over the base's and the knob's graphics
    EXPECT_TRUE(joystick->IsActive());
    EXPECT_EQ(Pos(control), glm::vec2(300, 400));
    EXPECT_NEAR(joystick->Value().x, 0.1f, 1e-5);
}

TEST_F(JoystickTest, ASecondFingerIsIgnored) {
    Touch(InputEventType::TouchDown, {500, 300}, 1);
    Touch(InputEventType::TouchDown, {100, 100}, 2);
    Touch(InputEventType::TouchMove, {150, 150}, 2);
    // Neither the second finger's touch nor its move pulls the knob away from the first finger.
    EXPECT_EQ(Pos(handle), glm::vec2(500, 300));
    Touch(InputEventType::TouchUp, {150, 150}, 2);
    // Only the finger that started the drag can end it; the other one lifting changes nothing.
    EXPECT_TRUE(joystick->IsActive());
    Touch(InputEventType::TouchUp, {500, 300}, 1);
    EXPECT_FALSE(joystick->IsActive());
}

TEST_F(JoystickTest, CanceledTouchLeavesItActiveUntilTheNextTouchEnds) {
    Touch(InputEventType::TouchDown, {500, 300});
    Touch(InputEventType::TouchMove, {550, 300});
    Touch(InputEventType::TouchCancel, {550, 300});
    // One more frame without any touch shows that the state lasts after the cancelled finger has
    // gone.
    Step();
    EXPECT_TRUE(joystick->IsActive());
    EXPECT_EQ(Pos(handle), glm::vec2(550, 300));
    // The next touch's Began is ignored (no jump of the base) but it drives the knob.
    Touch(InputEventType::TouchDown, {450, 250});
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Pos(control), glm::vec2(500, 300));
    // The offset from the unmoved base is (-50, -50), about 71 long, so the knob reaches the
    // finger without being cut at the rim.
    EXPECT_EQ(Pos(handle), glm::vec2(450, 250));
    Touch(InputEventType::TouchUp, {450, 250});
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_EQ(ended, 1);
}

// What a released drag looks like: inactive, knob on the resting base, zero value written out.
void ExpectReleased(const JoystickUI& joystick, const InterfaceRect& control, const InterfaceRect& handle) {
    // Assumes that the base returns to its original position, which is how the fixture leaves the
    // joystick.
    EXPECT_FALSE(joystick.IsActive());
    EXPECT_EQ(joystick.Value(), glm::vec2(0.0f));
    EXPECT_EQ(VirtualControls::ReadVector2("<Gamepad>/leftStick"), glm::vec2(0.0f));
    EXPECT_EQ(glm::vec2(control.GetTransform().Position()), glm::vec2(300, 400));
    EXPECT_EQ(glm::vec2(handle.GetTransform().Position()), glm::vec2(300, 400));
}

TEST_F(JoystickTest, FocusLossEndsTheDragAndTheNextTouchStartsAfresh) {
    Touch(InputEventType::TouchDown, {500, 300});
    Touch(InputEventType::TouchMove, {580, 300});
    // Makes sure the stick is deflected, 80 / 100, so that the zero checked later is a real
    // change.
    ASSERT_NEAR(VirtualControls::ReadVector2("<Gamepad>/leftStick").x, 0.8f, 1e-5);
    // Unlike a single cancelled touch, losing focus has to end the drag, since a stick left
    // deflected would go on steering.
    Input::Enqueue(InputEvent::Of(InputEventType::FocusLost));
    Step(2);  // the cancelled finger is reported and then gone
    ExpectReleased(*joystick, *control, *handle);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);

    // Both events are handled in the one frame that Touch runs, with the focus change queued
    // first.
    Input::Enqueue(InputEvent::Of(InputEventType::FocusGained));
    Touch(InputEventType::TouchDown, {450, 250});
    EXPECT_TRUE(joystick->IsActive());
    EXPECT_EQ(started, 2);
    EXPECT_EQ(Pos(control), glm::vec2(450, 250));
}

TEST_F(JoystickTest, DisableWithAFingerDownEndsTheDrag) {
    Touch(InputEventType::TouchDown, {500, 300});
    Touch(InputEventType::TouchMove, {500, 360});
    ASSERT_TRUE(joystick->IsActive());
    joystick->Disable();
    // Checked without stepping a frame: Disable itself has to release the drag and clear the
    // virtual stick.
    ExpectReleased(*joystick, *control, *handle);
    EXPECT_EQ(ended, 1);
    // Enabled again with the same finger still down: only a new touch can start it.
    joystick->Enable();
    // A move of a finger that was already down is not a beginning, so it cannot start a drag.
    Touch(InputEventType::TouchMove, {520, 380});
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_EQ(joystick->Value(), glm::vec2(0.0f));
    Touch(InputEventType::TouchUp, {520, 380});
    // The lifted finger no longer belongs to a drag, so no second end is raised.
    EXPECT_EQ(ended, 1);
}

TEST_F(JoystickTest, DisableWhileIdleRaisesNoEnd) {
    joystick->Disable();
    joystick->Enable();
    // There was no drag to finish, so listeners must not hear of an end without a start.
    EXPECT_EQ(ended, 0);
}

TEST_F(JoystickTest, DeadZoneSwallowsJitterButNotMovement) {
    struct Case {
        glm::vec2 offset;  // finger from the base, pixels (radius 100)
        glm::vec2 value;
    };
    // The dead zone is 5 % of the radius, 5 pixels here, and is measured on the length of the
    // offset. Past it the value is not rescaled: 6 pixels give 0.06, where stretching the
    // remaining range would give about 0.01.
    const Case cases[] = {
        {{1, 0}, {0, 0}},           // a 1-pixel jitter
        {{-1, 1}, {0, 0}},
        {{0, -4.9f}, {0, 0}},       // just inside the default 5 % dead zone
        {{0, -6}, {0, -0.06f}},     // past it: the plain offset over the radius
        {{30, 40}, {0.3f, 0.4f}},
        {{200, 0}, {1, 0}},         // past the rim
    };
    // One drag serves all cases. The base stays at (500, 300) even after the finger has gone past
    // the rim, so each offset is measured from the same point.
    Touch(InputEventType::TouchDown, {500, 300});
    for (const Case& c : cases) {
        Touch(InputEventType::TouchMove, glm::vec2(500, 300) + c.offset);
        EXPECT_NEAR(joystick->Value().x, c.value.x, 1e-5) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(joystick->Value().y, c.value.y, 1e-5) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(VirtualControls::ReadVector2("<Gamepad>/leftStick"), joystick->Value());
    }
    // Takes effect in the middle of the drag: one pixel now gives 1 / 100 = 0.01.
    joystick->_deadZone = 0.0f;  // none: every pixel counts
    Touch(InputEventType::TouchMove, {501, 300});
    EXPECT_NEAR(joystick->Value().x, 0.01f, 1e-5);
}

TEST_F(JoystickTest, ACollapsedRimGivesZeroNotNaN) {
    // Puts the limit marker on the base's centre. The touch down then has a zero offset over a
    // zero radius, which plain division would turn into NaN and pass on to the virtual stick.
    handleLimit->GetTransform().SetPosition(control->GetTransform().Position());  // radius 0
    Touch(InputEventType::TouchDown, {500, 300});
    Touch(InputEventType::TouchMove, {540, 330});
    ASSERT_TRUE(joystick->IsActive());
    EXPECT_EQ(joystick->Value(), glm::vec2(0.0f));
    EXPECT_EQ(VirtualControls::ReadVector2("<Gamepad>/leftStick"), glm::vec2(0.0f));
}

TEST_F(JoystickTest, WithoutReturnTheBaseStaysWhereTheLastTouchLeftIt) {
    joystick->_returnToOriginalPosition = false;
    Touch(InputEventType::TouchDown, {500, 300});
    Touch(InputEventType::TouchUp, {500, 300});
    EXPECT_EQ(Pos(control), glm::vec2(500, 300));
    // The second touch starts from where the first left the base and still moves it to the new
    // pointer position.
    Touch(InputEventType::TouchDown, {700, 200});
    Touch(InputEventType::TouchUp, {700, 200});
    EXPECT_EQ(Pos(control), glm::vec2(700, 200));
    EXPECT_EQ(Pos(handle), glm::vec2(700, 200));
}

TEST_F(JoystickTest, FollowPointerSlidesTheBaseAtMostAtItsSpeedOnScaledTime) {
    joystick->_followPointer = true;
    joystick->_followSpeed = 600.0f;  // 10 units per frame
    Touch(InputEventType::TouchDown, {500, 300});
    // The base has to reach x = 600 to bring the finger back onto the rim, and covers 10 of those
    // 100 units in this frame.
    Touch(InputEventType::TouchMove, {700, 300});  // 200 away: the knob at the rim, the target 100 away
    EXPECT_NEAR(Pos(control).x, 510, 1e-3);
    // At time scale 0 a frame lasts no scaled time, so the allowed distance is 0 as well.
    Time::SetTimeScale(0.0f);
    Touch(InputEventType::TouchMove, {700, 300});
    EXPECT_NEAR(Pos(control).x, 510, 1e-3);  // paused: no sliding
    Time::SetTimeScale(1.0f);
    // The remaining 90 units take 9 frames; the spare ones show that the base stops at 600 and
    // does not run on to the finger.
    Step(20);  // stationary finger: updates keep pulling until the finger is on the rim
    EXPECT_NEAR(Pos(control).x, 600, 1e-3);
    EXPECT_NEAR(glm::length(joystick->Value()), 1.0f, 1e-5);
}

TEST_F(JoystickTest, RadialAreaIsACircleAboutTheBase) {
    joystick->_isRadialArea = true;  // radius 300 about (300, 400)
    // This point is still within the lower half of the screen, so it is the circle that rejects
    // it. A distance equal to the radius counts as outside.
    Touch(InputEventType::TouchDown, {300, 700});  // exactly on the circle: outside
    EXPECT_FALSE(joystick->IsActive());
    Touch(InputEventType::TouchUp, {300, 700});
    Touch(InputEventType::TouchDown, {300, 1500});  // far outside, though the rectangle would not matter
    EXPECT_FALSE(joystick->IsActive());
    Touch(InputEventType::TouchUp, {300, 1500});
    // The offset from the resting base is (200, 100), about 224 long and so within 300.
    Touch(InputEventType::TouchDown, {500, 500});
    EXPECT_TRUE(joystick->IsActive());
}

TEST_F(JoystickTest, DisableStopsReadingAndHidesTheBase) {
    joystick->Disable();
    EXPECT_FALSE(control->GetSceneObject().ActiveSelf());
    Touch(InputEventType::TouchDown, {500, 300});
    EXPECT_FALSE(joystick->IsActive());
    // The finger is lifted before enabling again, so that the next touch is a fresh one and can
    // start a drag.
    Touch(InputEventType::TouchUp, {500, 300});
    joystick->Enable();
    EXPECT_TRUE(control->GetSceneObject().ActiveSelf());
    Touch(InputEventType::TouchDown, {500, 300});
    EXPECT_TRUE(joystick->IsActive());
}

}  // namespace
