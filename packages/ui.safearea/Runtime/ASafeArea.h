#pragma once
// The base of safe-area layouts: an element whose chosen sides are inset by the screen's unsafe margin
// on that side (converted into the element's units), never less than a per-side minimum, plus a
// per-side extra. It lays itself out when created under a canvas, when the root canvas's change
// detector reports a change, or after SetDirty, at most once per frame in its per-frame step.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "packages/ui.safearea/Runtime/CanvasChangeDetector.h"
#include "packages/ui.safearea/Runtime/DrivenRectTracker.h"
#include "packages/ui.safearea/Runtime/SafeAreaOffsets.h"

namespace Engine {
class InterfaceRect;
}  // namespace Engine

namespace Kitwork::SafeArea {

class ASafeArea : public Engine::Behaviour {
public:
    /// Inset the left side.
    bool m_hasLeftSafeArea = false;
    /// Smallest left inset (≥ 0).
    float m_minLeftMargin = 0.0f;
    /// Added to the left inset (≥ 0).
    float m_addLeftMargin = 0.0f;
    /// Inset the right side.
    bool m_hasRightSafeArea = false;
    /// Smallest right inset.
    float m_minRightMargin = 0.0f;
    /// Added to the right inset.
    float m_addRightMargin = 0.0f;
    /// Inset the bottom side.
    bool m_hasBottomSafeArea = false;
    /// Smallest bottom inset.
    float m_minBottomMargin = 0.0f;
    /// Added to the bottom inset.
    float m_addBottomMargin = 0.0f;
    /// Inset the top side.
    bool m_hasTopSafeArea = false;
    /// Smallest top inset.
    float m_minTopMargin = 0.0f;
    /// Added to the top inset.
    float m_addTopMargin = 0.0f;

    /// Asks for a layout in the next per-frame step.
    void SetDirty() { m_isDirty = true; }
    /// The insets last applied, in element units.
    const SafeAreaOffsets& Offset() const { return m_offset; }
    /// True while a layout is pending.
    bool IsDirty() const { return m_isDirty; }
    /// The root canvas above the element, or null.
    Engine::Canvas* RootCanvas() const { return m_rootCanvas.Get(); }
    /// The record of the rectangle properties this component drives.
    const DrivenRectTracker& Tracker() const { return m_tracker; }

    /// Remembers the rectangle, finds the root canvas and its detector, marks dirty.
    void Awake() override;
    /// Subscribes to the detector, prepares and lays out.
    void OnEnable() override;
    /// Lays out when dirty; keeps looking for a canvas while it has none.
    void Update() override;
    /// Unsubscribes and clears the driven-properties record.
    void OnDisable() override;

    /// Computes the insets from the scaled margins (a NaN inset keeps the previous ones).
    void CalculateOffsets();
    /// When active and enabled: CalculateOffsets, then UpdateAnchors.
    void UpdateLayout();

protected:
    /// Enable handling: subscribe, Prepare, UpdateLayoutTracker, UpdateLayout.
    virtual void HandleEnable();
    /// Disable handling: unsubscribe, clear the record.
    virtual void HandleDisable();
    /// Puts the rectangle in the form the layout drives.
    virtual void Prepare() = 0;
    /// Records which rectangle properties this component drives.
    virtual void UpdateLayoutTracker() = 0;
    /// Applies m_offset to the rectangle.
    virtual void UpdateAnchors() = 0;

    Engine::InterfaceRect* m_rectTransform = nullptr;
    Engine::Ref<Engine::Canvas> m_rootCanvas;
    SafeAreaOffsets m_offset;
    DrivenRectTracker m_tracker;
    Engine::Ref<CanvasChangeDetector> changeDetector;
    bool m_isDirty = false;

private:
    void FindRootCanvas();
};

}  // namespace Kitwork::SafeArea
