/*
 * Polls a canvas in each Update and raises OnChanged when its size or placement, or the screen's
 * orientation or safe area, differs enough from the values last reported. Callers that pass the
 * same canvas to GetDetector share one detector, so they all subscribe to a single poll.
 */
#include "packages/ui.safearea/Runtime/CanvasChangeDetector.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"

namespace Kitwork::SafeArea {

CanvasChangeDetector* CanvasChangeDetector::GetDetector(Engine::Canvas& canvas) {
    if (auto* detector = canvas.GetComponent<CanvasChangeDetector>()) return detector;
    return canvas.GetSceneObject().AddComponent<CanvasChangeDetector>();
}

void CanvasChangeDetector::Awake() {
    m_rectTransform = GetComponent<Engine::InterfaceRect>();
    // Update uses this pointer without a null check, so it has to be set here first.
    if (!m_rectTransform) m_rectTransform = GetSceneObject().AddComponent<Engine::InterfaceRect>();
}

void CanvasChangeDetector::Update() {
    const Engine::ScreenOrientation orientation = Engine::Screen::Orientation();
    const glm::vec2 size = m_rectTransform->Rect().Size();
    const glm::vec3 scale = GetTransform().LocalScale();
    const glm::vec3 position = GetTransform().LocalPosition();
    const Engine::PixelRect& safeArea = Engine::Screen::SafeArea();
    auto moved2 = [](glm::vec2 a, glm::vec2 b) { return std::fabs(a.x - b.x) >= 1.0f || std::fabs(a.y - b.y) >= 1.0f; };
    auto moved3 = [](glm::vec3 a, glm::vec3 b) {
        return std::fabs(a.x - b.x) >= 1.0f || std::fabs(a.y - b.y) >= 1.0f || std::fabs(a.z - b.z) >= 1.0f;
    };
    const auto safeMoved = [](const Engine::PixelRect& a, const Engine::PixelRect& b) {
        return std::fabs(a.x - b.x) >= 1.0f || std::fabs(a.y - b.y) >= 1.0f || std::fabs(a.width - b.width) >= 1.0f ||
               std::fabs(a.height - b.height) >= 1.0f;
    };
    // The stored orientation starts empty, and an empty optional differs from any value, so the
    // first Update reports a change even if everything else is zero.
    const bool changed = moved2(size, m_previousCanvasSize) || moved3(scale, m_previousCanvasScale) ||
                         moved3(position, m_previousCanvasPosition) || m_previousScreenOrientation != orientation ||
                         safeMoved(safeArea, m_previousSafeArea);
    // Smaller moves are not stored, so they add up: a width growing by 0.4 each frame is reported
    // on the third, at 1.2.
    if (!changed) return;
    OnChanged();
    m_previousCanvasSize = size;
    m_previousCanvasScale = scale;
    m_previousCanvasPosition = position;
    m_previousScreenOrientation = orientation;
    m_previousSafeArea = safeArea;
}

}  // namespace Kitwork::SafeArea
