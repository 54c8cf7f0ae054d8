/*
 * Tests points against a chain of nested masks, climbing the parent links that Canvas stores, and
 * reports enabling and disabling so that those links are collected again.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"

namespace Engine {

InterfaceRect& RectMask::GetInterfaceRect() const {
    InterfaceRect* rect = GetComponent<InterfaceRect>();
    if (!rect) rect = GetSceneObject().AddComponent<InterfaceRect>();
    return *rect;
}

bool RectMask::Contains(glm::vec2 worldPoint) const {
    for (const RectMask* mask = this; mask; mask = mask->ParentMask()) {
        // A link may still name a mask disabled since the last collection; it is skipped, and the
        // walk goes on to its parent.
        if (!mask->IsActiveAndEnabled()) continue;
        const glm::vec3 local = mask->GetTransform().InverseTransformPoint({worldPoint, 0.0f});
        if (!mask->GetInterfaceRect().Rect().Contains({local.x, local.y})) return false;
    }
    return true;
}

void RectMask::Awake() { GetInterfaceRect(); }

void RectMask::OnEnable() { Canvas::NotifyTreeChanged(*this); }

void RectMask::OnDisable() { Canvas::NotifyTreeChanged(*this); }

}  // namespace Engine
