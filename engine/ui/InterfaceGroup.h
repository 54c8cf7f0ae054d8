#pragma once
// Group settings for an element and everything below it: alpha multiplies the drawing of every graphic
// inside; `interactable` off makes every selectable inside non-interactive; `blocksRaycasts` off makes
// every graphic inside invisible to pointer raycasts. Nested groups combine (alpha multiplies, the two
// flags must hold in every group up the chain) until a group that ignores its parents.
#include "engine/core/Behaviour.h"

namespace Engine {

class SceneObject;

class InterfaceGroup : public Behaviour {
public:
    /// The group alpha (0..1; 1 for a new group).
    float Alpha() const { return m_alpha; }
    /// Sets the group alpha (clamped to 0..1).
    void SetAlpha(float alpha);
    /// Whether elements inside react to input.
    bool Interactable() const { return m_interactable; }
    /// Sets whether elements inside react to input.
    void SetInteractable(bool value) { m_interactable = value; }
    /// Whether graphics inside take pointer raycasts.
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    /// Sets whether graphics inside take pointer raycasts.
    void SetBlocksRaycasts(bool value) { m_blocksRaycasts = value; }
    /// Whether groups above this one are ignored.
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    /// Sets whether groups above this one are ignored.
    void SetIgnoreParentGroups(bool value) { m_ignoreParentGroups = value; }

    /// Asks the canvases to collect their groups again.
    void OnEnable() override;
    /// Asks the canvases to collect their groups again.
    void OnDisable() override;

    /// Product of the alphas of the enabled groups on the object and above it.
    static float CombinedAlpha(const SceneObject& object);
    /// False when an enabled group on the object or above it is not interactable.
    static bool AllowsInteraction(const SceneObject& object);
    /// False when an enabled group on the object or above it does not block raycasts.
    static bool AllowsRaycasts(const SceneObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace Engine
