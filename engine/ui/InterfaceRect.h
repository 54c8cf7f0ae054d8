#pragma once
// The layout rectangle of an interface element, relative to the parent's rectangle (the nearest parent
// transform with an InterfaceRect; none: a zero-size rectangle at the parent's origin).
//   anchors:            points of the parent's rectangle, 0..1 per axis (min and max)
//   size:               (anchorMax - anchorMin) × parent size + sizeDelta
//   pivot:              the point of this rectangle (0..1) that sits at the transform's local position
//   anchored position:  the pivot's offset from the anchor reference point (the anchors' rectangle at
//                       the pivot's fraction)
//   offsets:            the rectangle's lower-left corner relative to anchorMin's point (offsetMin) and
//                       its upper-right corner relative to anchorMax's point (offsetMax)
// Layout writes the transform's local position (x, y; z kept). Moving the transform directly (SetPosition,
// a tween) moves the anchored position with it, so the next layout keeps the element where it was put. Every setter relays out this rectangle and
// its descendants at once; the canvas relays out everything after a screen change, and each frame a
// canvas also relays out when a rectangle asked for it (MarkLayoutDirty, e.g. after re-parenting).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectF.h"

namespace Engine {

class Canvas;

class InterfaceRect : public Component {
public:
    /// Lower anchor (0..1 of the parent's size per axis).
    glm::vec2 AnchorMin() const { return m_anchorMin; }
    /// Sets the lower anchor.
    void SetAnchorMin(glm::vec2 value);
    /// Upper anchor.
    glm::vec2 AnchorMax() const { return m_anchorMax; }
    /// Sets the upper anchor.
    void SetAnchorMax(glm::vec2 value);
    /// The pivot (0..1 of this rectangle).
    glm::vec2 Pivot() const { return m_pivot; }
    /// Sets the pivot (the anchored position is kept, so the rectangle moves around it).
    void SetPivot(glm::vec2 value);
    /// The pivot's offset from the anchor reference point.
    glm::vec2 AnchoredPosition() const {
        SyncFromTransform();
        return m_anchoredPosition;
    }
    /// Sets the anchored position.
    void SetAnchoredPosition(glm::vec2 value);
    /// Size beyond the anchors' rectangle.
    glm::vec2 SizeDelta() const { return m_sizeDelta; }
    /// Sets the size delta.
    void SetSizeDelta(glm::vec2 value);
    /// Lower-left corner relative to anchorMin's point.
    glm::vec2 OffsetMin() const { return AnchoredPosition() - m_sizeDelta * m_pivot; }
    /// Moves the lower-left corner, keeping the upper-right one.
    void SetOffsetMin(glm::vec2 value);
    /// Upper-right corner relative to anchorMax's point.
    glm::vec2 OffsetMax() const { return AnchoredPosition() + m_sizeDelta * (glm::vec2(1.0f) - m_pivot); }
    /// Moves the upper-right corner, keeping the lower-left one.
    void SetOffsetMax(glm::vec2 value);
    /// Sets anchors, pivot, anchored position and size delta with one relayout.
    void Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta);
    /// Sets the size along one axis (0 x, 1 y) keeping the anchors: the size delta absorbs the difference.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rectangle in local space (relative to the pivot) from the last layout.
    const RectF& Rect() const { return m_rect; }
    /// Width of the rectangle.
    float Width() const { return m_rect.width; }
    /// Height of the rectangle.
    float Height() const { return m_rect.height; }
    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 (&corners)[4]) const;
    /// The four corners in local space, same order.
    void GetLocalCorners(glm::vec3 (&corners)[4]) const;

    /// The rectangle of the parent element, or null.
    InterfaceRect* ParentRect() const;
    /// Lays out this rectangle and every descendant now.
    void Relayout();
    /// Asks the canvas to relay out this rectangle's tree before the next draw.
    void MarkLayoutDirty();

    /// Lays out once the object is created.
    void Awake() override;

private:
    friend class Canvas;
    void LayoutSelf();
    void SyncFromTransform() const;
    void LayoutTree();
    static void LayoutChildren(class Transform& transform);

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    mutable glm::vec2 m_anchoredPosition{0.0f};
    mutable glm::vec2 m_written{0.0f};  // the local position the last layout wrote
    bool m_hasWritten = false;
    glm::vec2 m_sizeDelta{100.0f, 100.0f};
    RectF m_rect{-50.0f, -50.0f, 100.0f, 100.0f};
};

}  // namespace Engine
