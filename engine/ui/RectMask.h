#pragma once
// A rectangular mask: the graphics on its element and below it are clipped to its rectangle. Nested masks
// intersect. What a mask cuts away is neither drawn nor hit by pointer raycasts, and a graphic wholly
// outside its masks is not drawn at all. The clip follows the mask's rectangle as laid out, as an
// axis-aligned rectangle on the screen (a rotated mask clips to the box around it).
//
// A canvas finds its masks when it collects its graphics; enabling or disabling a mask makes it collect
// again.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class InterfaceRect;

class RectMask : public Behaviour {
public:
    /// The rectangle of this mask's element (added when missing).
    InterfaceRect& GetInterfaceRect() const;
    /// True when the world point lies inside this mask's rectangle and inside every enabled mask around it.
    bool Contains(glm::vec2 worldPoint) const;
    /// The enabled mask around this one, as found when the canvas last collected its tree; null when none.
    RectMask* ParentMask() const { return m_parent.Get(); }

    /// Creates the rectangle when missing.
    void Awake() override;
    /// Asks the canvases to collect their graphics again.
    void OnEnable() override;
    /// Asks the canvases to collect their graphics again.
    void OnDisable() override;

private:
    friend class Canvas;
    Ref<RectMask> m_parent;
};

}  // namespace Engine
