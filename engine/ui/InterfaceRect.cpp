/*
 * Computes an element's rectangle and position from its anchors, pivot, anchored position and size
 * delta. A setter first takes in any move made directly on the transform, then stores its value
 * and lays out the whole subtree, parents before children, because a child reads its parent's
 * finished rectangle. LayoutSelf records the position it wrote, and SyncFromTransform later
 * compares the transform with that record to detect outside moves.
 */
#include "engine/ui/InterfaceRect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void InterfaceRect::SetAnchorMin(glm::vec2 value) {
    SyncFromTransform();
    m_anchorMin = value;
    LayoutTree();
}

void InterfaceRect::SetAnchorMax(glm::vec2 value) {
    SyncFromTransform();
    m_anchorMax = value;
    LayoutTree();
}

void InterfaceRect::SetPivot(glm::vec2 value) {
    SyncFromTransform();
    m_pivot = value;
    LayoutTree();
}

void InterfaceRect::SetAnchoredPosition(glm::vec2 value) {
    // Must come before the assignment: otherwise the sync inside LayoutSelf would add a pending
    // outside move on top of the new value.
    SyncFromTransform();
    m_anchoredPosition = value;
    LayoutTree();
}

void InterfaceRect::SetSizeDelta(glm::vec2 value) {
    SyncFromTransform();
    m_sizeDelta = value;
    LayoutTree();
}

void InterfaceRect::SetOffsetMin(glm::vec2 value) {
    SyncFromTransform();
    // With pivot 0.5 and a size delta of 100, a shift of 10 leaves 90 and moves the anchored
    // position by 5. The upper-right offset was 0 + 50 and is now 5 + 45, so that corner stays
    // put.
    const glm::vec2 shift = value - OffsetMin();
    m_sizeDelta -= shift;
    m_anchoredPosition += shift * (glm::vec2(1.0f) - m_pivot);
    LayoutTree();
}

void InterfaceRect::SetOffsetMax(glm::vec2 value) {
    SyncFromTransform();
    const glm::vec2 shift = value - OffsetMax();
    m_sizeDelta += shift;
    m_anchoredPosition += shift * m_pivot;
    LayoutTree();
}

void InterfaceRect::Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    SyncFromTransform();
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_pivot = pivot;
    m_anchoredPosition = anchoredPosition;
    m_sizeDelta = sizeDelta;
    LayoutTree();
}

void InterfaceRect::SetSizeWithCurrentAnchors(int axis, float size) {
    SyncFromTransform();
    const InterfaceRect* parent = ParentRect();
    const float parentSize = parent ? (axis == 0 ? parent->m_rect.width : parent->m_rect.height) : 0.0f;
    const int a = axis == 0 ? 0 : 1;
    // With a parent 800 wide and anchors at 0 and 1, a size of 600 stores -200. With both anchors
    // at one point the parent's size drops out.
    m_sizeDelta[a] = size - parentSize * (m_anchorMax[a] - m_anchorMin[a]);
    LayoutTree();
}

void InterfaceRect::GetLocalCorners(glm::vec3 (&corners)[4]) const {
    const glm::vec2 lo = m_rect.Min(), hi = m_rect.Max();
    corners[0] = {lo.x, lo.y, 0.0f};
    corners[1] = {lo.x, hi.y, 0.0f};
    corners[2] = {hi.x, hi.y, 0.0f};
    corners[3] = {hi.x, lo.y, 0.0f};
}

void InterfaceRect::GetWorldCorners(glm::vec3 (&corners)[4]) const {
    GetLocalCorners(corners);
    const glm::mat4& m = GetTransform().LocalToWorld();
    for (glm::vec3& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
}

InterfaceRect* InterfaceRect::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    // Only the direct parent is asked; the search does not climb further.
    return parent ? parent->GetSceneObject().GetComponent<InterfaceRect>() : nullptr;
}

void InterfaceRect::Relayout() { LayoutTree(); }

void InterfaceRect::MarkLayoutDirty() {
    // The mark goes to the root canvas, and without a canvas above nothing happens.
    if (Canvas* canvas = GetComponentInParent<Canvas>()) canvas->RootCanvas().MarkLayoutDirty();
}

void InterfaceRect::Awake() { LayoutTree(); }

// Const because the AnchoredPosition getter calls it, which is why the two fields it updates are
// mutable.
void InterfaceRect::SyncFromTransform() const {
    if (!m_hasWritten) return;
    const glm::vec3& local = GetTransform().LocalPosition();
    // Exact comparison is intended: an untouched transform still holds the very floats that layout
    // wrote.
    if (local.x == m_written.x && local.y == m_written.y) return;
    m_anchoredPosition += glm::vec2(local.x, local.y) - m_written;
    // Without this the same move would be added again on the next call.
    m_written = {local.x, local.y};
}

void InterfaceRect::LayoutSelf() {
    SyncFromTransform();
    const InterfaceRect* parent = ParentRect();
    const RectF parentRect = parent ? parent->m_rect : RectF{};
    const glm::vec2 parentSize = parentRect.Size();
    const glm::vec2 anchorMinPoint = parentRect.Min() + m_anchorMin * parentSize;
    const glm::vec2 anchorMaxPoint = parentRect.Min() + m_anchorMax * parentSize;
    const glm::vec2 size = (m_anchorMax - m_anchorMin) * parentSize + m_sizeDelta;
    // The pivot's fraction of the way between the anchor points: anchors at 0 and 400 with pivot
    // 0.25 give 100.
    const glm::vec2 reference = anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * m_pivot;
    const glm::vec2 local = reference + m_anchoredPosition;

    Transform& transform = GetTransform();
    const glm::vec3& current = transform.LocalPosition();
    if (current.x != local.x || current.y != local.y) transform.SetLocalPosition({local.x, local.y, current.z});
    m_written = local;
    m_hasWritten = true;

    // Local space has its origin at the pivot, so a width of 100 with pivot 0.5 starts at -50.
    const RectF rect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    const bool resized = rect.width != m_rect.width || rect.height != m_rect.height;
    // Stored before the graphics are notified, so they see the new size in Rect().
    m_rect = rect;
    if (resized) {
        for (const auto& component : GetSceneObject().Components())
            if (auto* graphic = dynamic_cast<Graphic*>(component.get())) graphic->OnRectTransformDimensionsChange();
    }
}

void InterfaceRect::LayoutChildren(Transform& transform) {
    for (int i = 0; i < transform.ChildCount(); ++i) {
        Transform& child = transform.GetChild(i);
        if (InterfaceRect* rect = child.GetSceneObject().GetComponent<InterfaceRect>()) {
            rect->LayoutSelf();
        }
        // Descends even through a child that has no rectangle, since elements may sit below it.
        LayoutChildren(child);
    }
}

void InterfaceRect::LayoutTree() {
    LayoutSelf();
    LayoutChildren(GetTransform());
}

}  // namespace Engine
