/*
 * Lays a rectangle out at the inverse of the scale and then scales it by that factor, adding the
 * rectangle on first use if the object has none.
 */
#include "packages/ui-goodies/Runtime/RectScaler.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/InterfaceRect.h"

namespace Kitwork::UIGoodies {

Engine::InterfaceRect& RectScaler::Rect() {
    if (!m_rect) {
        m_rect = GetComponent<Engine::InterfaceRect>();
        if (!m_rect) m_rect = GetSceneObject().AddComponent<Engine::InterfaceRect>();
    }
    return *m_rect;
}

void RectScaler::SetScale(float value) {
    value = std::max(value, kMinimumScale);
    if (value == m_scale) return;
    m_scale = value;
    ApplyChanges();
}

void RectScaler::ApplyChanges() {
    // Half the anchor span: scale 2 gives k = 0.25 and anchors 0.25 to 0.75, half the parent's
    // size drawn at double scale.
    const float k = 0.5f / m_scale;
    Engine::InterfaceRect& rect = Rect();
    rect.Set({0.5f - k, 0.5f - k}, {0.5f + k, 0.5f + k}, rect.Pivot(), rect.AnchoredPosition(), {0.0f, 0.0f});
    GetTransform().SetLocalScale({m_scale, m_scale, 1.0f});
}

void RectScaler::Awake() { ApplyChanges(); }

}  // namespace Kitwork::UIGoodies
