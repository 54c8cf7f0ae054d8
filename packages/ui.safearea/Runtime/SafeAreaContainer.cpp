/*
 * Stretches the driven rectangle over its parent, then insets it by m_offset. UpdateAnchors relies
 * on the anchors set by Prepare, since offsets count from the anchors.
 */
#include "packages/ui.safearea/Runtime/SafeAreaContainer.h"

#include "engine/ui/InterfaceRect.h"

namespace Kitwork::SafeArea {

void SafeAreaContainer::Prepare() {
    m_rectTransform->SetAnchorMin({0.0f, 0.0f});
    m_rectTransform->SetAnchorMax({1.0f, 1.0f});
}

void SafeAreaContainer::UpdateLayoutTracker() {
    // Clearing first keeps repeated calls from piling up entries for the same rectangle.
    m_tracker.Clear();
    for (DrivenRectProperties p : {DrivenRectProperties::SizeDelta, DrivenRectProperties::AnchorMin, DrivenRectProperties::AnchorMax,
                                   DrivenRectProperties::Rotation, DrivenRectProperties::AnchoredPosition, DrivenRectProperties::Pivot})
        m_tracker.Add(this, m_rectTransform, p);
}

void SafeAreaContainer::UpdateAnchors() {
    m_rectTransform->SetOffsetMin({m_offset.left, m_offset.bottom});
    // Right and top are negated because offsets grow rightwards and upwards: a right inset of 20
    // puts the edge at -20 from the parent's.
    m_rectTransform->SetOffsetMax({-m_offset.right, -m_offset.top});
    m_rectTransform->Relayout();
}

}  // namespace Kitwork::SafeArea
