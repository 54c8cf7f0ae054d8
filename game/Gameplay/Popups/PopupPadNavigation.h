#pragma once
// Choosing a popup's buttons with a gamepad. The popups are the children of this component's object,
// later ones drawn on top; the topmost one shown is the one the pad works in. When it appears (and a
// pad is plugged in) its first button is highlighted; the d-pad moves the highlight among its buttons
// in their order (up or left: back, down or right: on, wrapping), and A presses the highlighted one.
// The highlight enlarges the button a little, and it goes back to its size when the highlight leaves
// it. Reads real input, so it works while the game is paused.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <glm/glm.hpp>
#include <vector>

namespace Orbelle::Dustwain::Gameplay::Popups {

class PopupPadNavigation : public Engine::Behaviour {
public:
    /// How much the highlighted button grows.
    static constexpr float HighlightScale = 1.08f;

    /// Follows the topmost popup and the pad's d-pad and A.
    void Update() override;
    /// Drops the highlight.
    void OnDisable() override;
    /// The highlighted button, or null.
    Engine::Button* Highlighted() const { return _highlighted.Get(); }

private:
    Engine::SceneObject* TopmostPopup() const;
    void Highlight(Engine::Button* button);
    void Move(int step);

    Engine::Ref<Engine::SceneObject> _popup;  // the popup the highlight belongs to
    Engine::Ref<Engine::Button> _highlighted;
    glm::vec3 _highlightedScale{1.0f};
    std::vector<Engine::Button*> _buttons;  // reused when the highlight moves
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
