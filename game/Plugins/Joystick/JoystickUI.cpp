/*
 * Turns a pointer into a direction by moving scene objects and measuring between them. Update
 * reads the touch and passes it to the started, update and ended steps, which share _isActive: a
 * start has to be accepted before the other two do anything. The value is not stored but derived
 * from the positions of knob, base and rim marker, and WriteControl copies it to the virtual
 * control after each move and at release.
 */
#include "game/Plugins/Joystick/JoystickUI.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualControls.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "game/Extensions/InterfaceRectExtensions.h"

namespace Emberly::Joystick {

namespace {
glm::vec3 Flat(glm::vec2 p) { return {p.x, p.y, 0.0f}; }
}  // namespace

glm::vec3 JoystickUI::ControlPosition() const { return _control->GetTransform().Position(); }

glm::vec2 JoystickUI::Value() const {
    if (!_isActive) return glm::vec2(0.0f);
    const glm::vec3 d = _handle->GetTransform().Position() - ControlPosition();
    const float radius = Radius();
    if (!(radius > 0.0f)) return glm::vec2(0.0f);  // a collapsed rim gives no direction (and no NaN)
    const glm::vec2 value{d.x / radius, d.y / radius};
    // With a radius of 50 and a dead zone of 0.05, a knob 2 units off gives 0.04 and reads as
    // zero, while 3 units give 0.06 and pass unscaled.
    if (glm::length(value) < std::max(_deadZone, 0.0f)) return glm::vec2(0.0f);
    return value;
}

// Measured anew on each call, so _handleLimit has to move with the base; otherwise a jump or slide
// of the base would change the radius.
float JoystickUI::Radius() const { return glm::length(_handleLimit->GetTransform().Position() - ControlPosition()); }

void JoystickUI::Enable() {
    SetEnabled(true);
    if (Engine::InterfaceRect* control = _control.Get()) control->GetSceneObject().SetActive(true);
}

void JoystickUI::Disable() {
    SetEnabled(false);
    if (Engine::InterfaceRect* control = _control.Get()) control->GetSceneObject().SetActive(false);
}

void JoystickUI::SetControlPathInternal(std::string path) {
    _controlPath = std::move(path);
    // An empty path leaves the slot null, and WriteControl then writes nothing; Value still works.
    _controlSlot = _controlPath.empty() ? nullptr : &Engine::VirtualControls::Vector2(_controlPath);
}

void JoystickUI::Start() {
    _controlGroup->SetAlpha(_inactiveAlpha);
    if (!_controlPath.empty() && !_controlSlot) _controlSlot = &Engine::VirtualControls::Vector2(_controlPath);
    StartRoutine(RecordOriginalPosition());
}

Engine::Routine JoystickUI::RecordOriginalPosition() {
    co_await Engine::EndOfFrame();
    _originalPosition = ControlPosition();
}

void JoystickUI::Update() { GetMobileInput(); }

void JoystickUI::OnEnable() { Engine::Application::FocusPaused().Add(Engine::Delegate<void(bool)>(this, &JoystickUI::OnFocusPaused)); }

void JoystickUI::OnDisable() {
    Engine::Application::FocusPaused().Remove(Engine::Delegate<void(bool)>(this, &JoystickUI::OnFocusPaused));
    OnPointerEnded();  // a finger still down can no longer end the drag: the component stops reading
}

void JoystickUI::OnFocusPaused(bool paused) {
    // Focus loss cancels every touch; a cancelled touch never ends the drag by itself, so end it here.
    if (paused) OnPointerEnded();
}

void JoystickUI::GetMobileInput() {
    const std::vector<Engine::Touch>& touches = Engine::Input::Touches();
    if (touches.empty()) return;
    const Engine::Touch& touch = touches.front();  // the primary touch: the oldest finger down
    const Engine::TouchPhase phase = touch.phase;
    const bool inProgress = phase == Engine::TouchPhase::Began || phase == Engine::TouchPhase::Moved || phase == Engine::TouchPhase::Stationary;
    if (phase == Engine::TouchPhase::Began && !_isActive) OnPointerStarted(touch.position);
    // Tests _isActive again after the start step, so an accepted touch places the knob and writes
    // the value in the frame it begins.
    if (inProgress && _isActive) OnPointerUpdate(touch.position);
    if (phase == Engine::TouchPhase::Ended && _isActive) OnPointerEnded();
}

void JoystickUI::GetDesktopInput() {
    const glm::vec2 mouse = Engine::Input::MousePosition();
    if (Engine::Input::GetMouseButtonDown(Engine::MouseButton::Left)) OnPointerStarted(mouse);
    if (Engine::Input::GetMouseButton(Engine::MouseButton::Left)) OnPointerUpdate(mouse);
    if (Engine::Input::GetMouseButtonUp(Engine::MouseButton::Left)) OnPointerEnded();
}

void JoystickUI::OnPointerStarted(glm::vec2 pointerPosition) {
    if (!IsInsideArea(pointerPosition) || HitAnotherObject(pointerPosition)) return;
    // Set before OnStarted is raised, so listeners already see the joystick as active.
    _isActive = true;
    _controlGroup->SetAlpha(_activeAlpha);
    if (_stickToPointer) _control->GetTransform().SetPosition(Flat(pointerPosition));
    OnStarted(*this);
}

void JoystickUI::OnPointerUpdate(glm::vec2 pointerPosition) {
    if (!_isActive) return;
    const glm::vec3 c3 = ControlPosition();
    const glm::vec2 c{c3.x, c3.y};
    const glm::vec2 d = pointerPosition - c;
    const float length = glm::length(d);
    // A pointer practically on the centre has no direction; dividing by its length could give NaN
    // positions.
    const glm::vec2 direction = length > 0.00001f ? d / length : glm::vec2(0.0f);
    const float radius = Radius();
    // Clamps the knob to the rim: with the base at (100, 100), radius 50 and the pointer at (180,
    // 100), the direction is (1, 0) and the knob lands on (150, 100).
    if (length > radius) _handle->GetTransform().SetPosition(Flat(c + direction * radius));
    else _handle->GetTransform().SetPosition(Flat(pointerPosition));
    // Has to follow the knob's move, because FollowPointer takes its offset from the knob's new
    // position; the value is written after both.
    if (_followPointer) FollowPointer(pointerPosition);
    WriteControl();
}

void JoystickUI::FollowPointer(glm::vec2 pointerPosition) {
    const glm::vec3 control = ControlPosition();
    const glm::vec3 offset = _handle->GetTransform().Position() - control;
    // The target is where the base would have to stand for the knob, at its present offset, to lie
    // under the pointer. Inside the rim that is the base's own position, so nothing slides; with
    // radius 50 and the pointer 80 to the right, it is 30 to the right.
    const glm::vec2 target = pointerPosition - glm::vec2(offset.x, offset.y);
    const glm::vec2 from{control.x, control.y};
    const glm::vec2 toTarget = target - from;
    const float distance = glm::length(toTarget);
    const float step = _followSpeed * Engine::Time::DeltaTime();
    // Landing on the target within one step prevents overshoot and also covers a distance of zero,
    // which must not reach the division. At speed 200 and a frame of 0.02 s the step is 4 units.
    const glm::vec2 next = distance <= step ? target : from + toTarget / distance * step;
    _control->GetTransform().SetPosition(Flat(next));
}

void JoystickUI::OnPointerEnded() {
    if (!_isActive) return;
    // Cleared first, so that Value returns zero for the write below and a second call for the same
    // drag returns early without raising OnEnded again.
    _isActive = false;
    // Checked: this also runs from OnDisable while the scene is torn down, when the parts may be gone.
    Engine::InterfaceRect* control = _control.Get();
    if (Engine::InterfaceRect* handle = _handle.Get(); handle && control)
        handle->GetTransform().SetPosition(ControlPosition());
    if (Engine::InterfaceGroup* group = _controlGroup.Get()) group->SetAlpha(_inactiveAlpha);
    // Comes after the knob was centred on the base's position at release.
    if (_returnToOriginalPosition && control) control->GetTransform().SetPosition(_originalPosition);
    WriteControl();
    OnEnded(*this);
}

bool JoystickUI::IsInsideArea(glm::vec2 point) const {
    if (!_isRadialArea) return Emberly::Extensions::InterfaceRectExtensions::Contains(*_area, point);
    const glm::vec3 c = ControlPosition();
    const float areaRadius = glm::length(_areaLimit->GetTransform().Position() - c);
    // The circle is centred on the base's current position, so it moves with the base; a point
    // exactly on its edge is outside.
    return glm::length(point - glm::vec2(c.x, c.y)) < areaRadius;
}

bool JoystickUI::HitAnotherObject(glm::vec2 pointerPosition) const {
    // One buffer reused by all joysticks, so this must not run on several threads at once.
    static std::vector<Engine::RaycastResult> hits;
    Engine::EventSystem::RaycastAll(pointerPosition, hits);
    const Engine::SceneObject* handle = &_handle->GetSceneObject();
    const Engine::SceneObject* control = &_control->GetSceneObject();
    return std::any_of(hits.begin(), hits.end(), [&](const Engine::RaycastResult& hit) {
        // Anything else the raycast reports rejects the touch, including the area's own object or
        // children of the base if they are hit.
        return hit.gameObject != handle && hit.gameObject != control;
    });
}

void JoystickUI::WriteControl() {
    if (_controlSlot) *_controlSlot = Value();
}

}  // namespace Emberly::Joystick
