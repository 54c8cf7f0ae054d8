/*
 * Insets an element by the safe-area margins of its root canvas. A change report only sets the
 * dirty flag; Update then computes the offsets and has the subclass apply them in UpdateAnchors.
 * Enabling does nothing without a canvas, so Update repeats the search and runs the enable step
 * itself once one is found.
 */
#include "packages/ui.safearea/Runtime/ASafeArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"
#include "packages/ui.safearea/Runtime/Utils.h"

namespace Kitwork::SafeArea {

void ASafeArea::FindRootCanvas() {
    Engine::Canvas* nearest = GetComponentInParent<Engine::Canvas>();
    m_rootCanvas = nearest ? &nearest->RootCanvas() : nullptr;
    if (Engine::Canvas* root = m_rootCanvas.Get()) {
        changeDetector = CanvasChangeDetector::GetDetector(*root);
        SetDirty();
    }
}

void ASafeArea::Awake() {
    m_rectTransform = GetComponent<Engine::InterfaceRect>();
    if (!m_rectTransform) m_rectTransform = GetSceneObject().AddComponent<Engine::InterfaceRect>();
    FindRootCanvas();
}

void ASafeArea::OnEnable() { HandleEnable(); }

void ASafeArea::OnDisable() { HandleDisable(); }

void ASafeArea::HandleEnable() {
    if (!m_rootCanvas.Get()) return;
    if (CanvasChangeDetector* detector = changeDetector.Get()) detector->OnChanged += Engine::MakeDelegate(this, &ASafeArea::SetDirty);
    // Prepare comes first, since UpdateLayout applies the offsets to the rectangle form it sets
    // up.
    Prepare();
    UpdateLayoutTracker();
    UpdateLayout();
}

void ASafeArea::HandleDisable() {
    if (!m_rootCanvas.Get()) return;
    if (CanvasChangeDetector* detector = changeDetector.Get()) detector->OnChanged -= Engine::MakeDelegate(this, &ASafeArea::SetDirty);
    m_tracker.Clear();
}

void ASafeArea::Update() {
    if (m_isDirty) {
        UpdateLayout();
        m_isDirty = false;
    }
    if (!m_rootCanvas.Get()) {
        FindRootCanvas();
        if (m_rootCanvas.Get()) HandleEnable();
    }
}

void ASafeArea::CalculateOffsets() {
    const Engine::Canvas* root = m_rootCanvas.Get();
    if (!root) return;
    const SafeAreaOffsets margins = Utils::GetScaledSafeAreaOffsets(*root, GetTransform());
    // For margin 30, minimum 44 and extra 8 the inset is 52; a side that is off gets 0 whatever
    // its other settings. The margin must stay the first argument of std::max, which returns a NaN
    // given there, so that the validity check below can see it.
    auto inset = [](bool has, float margin, float min, float add) { return has ? add + std::max(margin, min) : 0.0f; };
    const SafeAreaOffsets offsets{inset(m_hasLeftSafeArea, margins.left, m_minLeftMargin, m_addLeftMargin),
                                  inset(m_hasRightSafeArea, margins.right, m_minRightMargin, m_addRightMargin),
                                  inset(m_hasBottomSafeArea, margins.bottom, m_minBottomMargin, m_addBottomMargin),
                                  inset(m_hasTopSafeArea, margins.top, m_minTopMargin, m_addTopMargin)};
    // One invalid side discards all four, and the layout goes on with the previous offsets.
    if (!offsets.IsValid()) return;
    m_offset = offsets;
}

void ASafeArea::UpdateLayout() {
    if (!IsActiveAndEnabled()) return;
    CalculateOffsets();
    UpdateAnchors();
}

}  // namespace Kitwork::SafeArea
