#pragma once
// A safe-area layout that stretches its rectangle over the parent and insets each side by the
// computed inset (it drives the anchors and offsets).
#include "packages/ui.safearea/Runtime/ASafeArea.h"

namespace Kitwork::SafeArea {

class SafeAreaContainer : public ASafeArea {
protected:
    /// Anchors (0, 0) to (1, 1).
    void Prepare() override;
    /// Size, anchors, rotation, anchored position and pivot are driven.
    void UpdateLayoutTracker() override;
    /// Lower-left offset (left, bottom), upper-right offset (−right, −top), then a relayout.
    void UpdateAnchors() override;
};

}  // namespace Kitwork::SafeArea
