#pragma once
// Watches a root canvas and raises OnChanged when its rectangle's size, its local scale or position
// moves by at least 1 on some axis, the screen's orientation changes, or the screen's safe area moves
// an edge by at least a pixel (cut-out insets can change on their own, with the same screen size); the
// first frame always counts.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/platform/Screen.h"

namespace Engine {
class Canvas;
class InterfaceRect;
}  // namespace Engine

namespace Kitwork::SafeArea {

class CanvasChangeDetector : public Engine::Behaviour {
public:
    /// Raised on a change, before the new values are stored.
    Engine::Event<> OnChanged;

    /// The canvas object's detector, added when it has none.
    static CanvasChangeDetector* GetDetector(Engine::Canvas& canvas);

    /// Remembers the canvas's rectangle.
    void Awake() override;
    /// Polls the six values and raises OnChanged on a change.
    void Update() override;

private:
    Engine::InterfaceRect* m_rectTransform = nullptr;
    glm::vec2 m_previousCanvasSize{0.0f};
    glm::vec3 m_previousCanvasScale{0.0f};
    glm::vec3 m_previousCanvasPosition{0.0f};
    std::optional<Engine::ScreenOrientation> m_previousScreenOrientation;
    Engine::PixelRect m_previousSafeArea;
};

}  // namespace Kitwork::SafeArea
