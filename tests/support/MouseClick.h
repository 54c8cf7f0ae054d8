#pragma once
// A click as a player makes it: the simulated mouse moves to the middle of an interface rectangle,
// presses for one frame and lets go the next, so the event system's raycast decides what is hit.
#include <glm/glm.hpp>

#include "engine/core/Frame.h"
#include "engine/input/Input.h"
#include "engine/ui/InterfaceRect.h"

namespace TestSupport {

/// The middle of `rect` in screen pixels (an overlay canvas's world space).
inline glm::vec2 ScreenCentre(const Engine::InterfaceRect& rect) {
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

/// Clicks `point` (screen pixels, y up): down in one frame, up in the next.
inline void ClickWithTheMouse(glm::vec2 point, float frameSeconds = 1.0f / 60.0f) {
    Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseMove, point));
    Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseButtonDown, point));
    Engine::Frame::Run(frameSeconds);
    Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseButtonUp, point));
    Engine::Frame::Run(frameSeconds);
}

/// Clicks the middle of `rect`.
inline void ClickWithTheMouse(const Engine::InterfaceRect& rect, float frameSeconds = 1.0f / 60.0f) {
    ClickWithTheMouse(ScreenCentre(rect), frameSeconds);
}

}  // namespace TestSupport
