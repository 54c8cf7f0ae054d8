#pragma once
// Scales an interface element while keeping it exactly over its parent: the element is laid out at
// 1/scale of its parent's size, centred, and then scaled by `scale`, so its content is laid out at a
// different resolution while it still covers the parent.
#include "engine/core/Behaviour.h"

namespace Engine {
class InterfaceRect;
}

namespace Kitwork::UIGoodies {

class RectScaler : public Engine::Behaviour {
public:
    /// The smallest scale accepted (the editor's lower limit; the layout divides by the scale).
    static constexpr float kMinimumScale = 0.1f;

    /// The scale factor.
    float scale() const { return m_scale; }
    /// Stores a different scale (raised to kMinimumScale) and applies it; the same value does nothing.
    void SetScale(float value);
    /// Anchors (0.5 -/+ 0.5/scale), size delta 0, local scale (scale, scale, 1).
    void ApplyChanges();

    /// Applies the stored scale once the element exists.
    void Awake() override;

private:
    Engine::InterfaceRect& Rect();
    float m_scale = 1.0f;
    Engine::InterfaceRect* m_rect = nullptr;  // the rectangle of this same object, which outlives the component
};

}  // namespace Kitwork::UIGoodies
