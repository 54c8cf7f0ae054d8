#pragma once
// The on-screen joystick. It comes alive where the primary touch begins inside its area (a rectangle,
// or a circle about the base) and not on another interface element; the knob then follows the finger
// within the rim, the base can jump to the touch and slide after a finger dragged past the rim, and
// release puts the knob back (and optionally the base). It lives on a canvas whose world positions are
// screen pixels. Its value is also written into a virtual input control named by `_controlPath`.
//
// A drag also ends (as a release does: knob centred, value zero, OnEnded raised) when the application
// loses focus and when the component is disabled, so that nothing keeps steering with no finger to end
// it. A knob within `_deadZone` of the centre reads as zero, so that finger jitter is not movement.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/InterfaceRect.h"

namespace Emberly::Joystick {

class JoystickUI;

/// Listener of the joystick's start and end.
using JoystickDelegate = Engine::Delegate<void(JoystickUI&)>;

class JoystickUI : public Engine::Behaviour {
public:
    // Settings
    /// Group alpha while no touch drives the joystick.
    float _inactiveAlpha = 0.0f;
    /// Group alpha while a touch drives it.
    float _activeAlpha = 0.2f;
    /// At release, put the base back where it was at start-up.
    bool _returnToOriginalPosition = true;
    /// The touch area is a circle about the base (radius from `_areaLimit`) instead of `_area`.
    bool _isRadialArea = false;
    /// At touch start, the base jumps to the touch point.
    bool _stickToPointer = true;
    /// While the finger is past the rim, the base slides after it.
    bool _followPointer = false;
    /// Top sliding speed, canvas world units per second of scaled time.
    float _followSpeed = 2.0f;
    /// Knob offsets shorter than this fraction of `Radius` read as zero (finger jitter is no movement);
    /// beyond it the value is the plain offset over the radius. Negative values count as 0.
    float _deadZone = 0.05f;
    // Debug
    /// Editor drawing only; no effect in play.
    bool _debug = true;
    // Bindings
    /// The touch area in rectangular mode.
    Engine::Ref<Engine::InterfaceRect> _area;
    /// The base; its position is the joystick's centre.
    Engine::Ref<Engine::InterfaceRect> _control;
    /// Fades base and knob between the two alphas.
    Engine::Ref<Engine::InterfaceGroup> _controlGroup;
    /// The knob.
    Engine::Ref<Engine::InterfaceRect> _handle;
    /// Its distance from the base is the joystick radius.
    Engine::Ref<Engine::InterfaceRect> _handleLimit;
    /// Its distance from the base is the radial area's radius.
    Engine::Ref<Engine::InterfaceRect> _areaLimit;

    /// Raised when a touch starts driving the joystick.
    Engine::Event<JoystickUI&> OnStarted;
    /// Raised when that touch ends.
    Engine::Event<JoystickUI&> OnEnded;

    /// While active: (handle − control) / Radius in x and y, zero within the dead zone; zero while inactive.
    glm::vec2 Value() const;
    /// Distance between `_handleLimit` and `_control` (all three axes).
    float Radius() const;
    /// True while a touch drives the joystick.
    bool IsActive() const { return _isActive; }
    /// The base's position recorded at start-up.
    const glm::vec3& OriginalPosition() const { return _originalPosition; }

    /// Enables the component and activates the base's object.
    void Enable();
    /// Disables the component and deactivates the base's object.
    void Disable();

    /// The virtual control's path.
    const std::string& controlPathInternal() const { return _controlPath; }
    /// Sets the virtual control's path.
    void SetControlPathInternal(std::string path);

    /// The per-frame touch reading (primary touch).
    void GetMobileInput();
    /// The same three steps from the left mouse button.
    void GetDesktopInput();
    /// A pointer began at `pointerPosition` (screen pixels).
    void OnPointerStarted(glm::vec2 pointerPosition);
    /// The driving pointer is at `pointerPosition`.
    void OnPointerUpdate(glm::vec2 pointerPosition);
    /// The driving pointer ended.
    void OnPointerEnded();
    /// True when `point` lies in the touch area.
    bool IsInsideArea(glm::vec2 point) const;
    /// True when an interface element other than the knob and the base lies under the pointer.
    bool HitAnotherObject(glm::vec2 pointerPosition) const;
    /// Slides the base toward the pointer, keeping the knob's offset.
    void FollowPointer(glm::vec2 pointerPosition);

    /// Sets the inactive alpha and records the base's position at the end of the first frame.
    void Start() override;
    /// Reads the touch screen.
    void Update() override;
    /// Listens for focus loss.
    void OnEnable() override;
    /// Ends a drag in progress and stops listening for focus loss.
    void OnDisable() override;

private:
    Engine::Routine RecordOriginalPosition();
    void WriteControl();
    void OnFocusPaused(bool paused);
    glm::vec3 ControlPosition() const;

    // Input System
    std::string _controlPath;
    glm::vec2* _controlSlot = nullptr;
    // Run time
    bool _isActive = false;
    glm::vec3 _originalPosition{0.0f};
};

}  // namespace Emberly::Joystick
