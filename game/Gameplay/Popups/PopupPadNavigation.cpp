/*
 * Each frame Update looks up the topmost shown popup, and when it differs from the remembered one
 * it drops the old highlight before Move picks a button in the new one. Move gathers the buttons
 * afresh each time, so buttons hidden or disabled since the last step are left out. Scale changes
 * go through Highlight alone, which restores the old button before enlarging the next.
 */
#include "game/Gameplay/Popups/PopupPadNavigation.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

using Engine::GamepadButton;
using Engine::Input;

Engine::SceneObject* PopupPadNavigation::TopmostPopup() const {
    const Engine::Transform& root = GetTransform();
    // The test comes before the decrement: with 3 children the body sees 2, 1, 0, and without
    // children it never runs.
    for (int i = root.ChildCount(); i-- > 0;) {
        Engine::SceneObject& child = root.GetChild(i).GetSceneObject();
        if (child.ActiveInHierarchy()) return &child;
    }
    return nullptr;
}

void PopupPadNavigation::Highlight(Engine::Button* button) {
    // Restoring comes before LocalScale is read below. Otherwise highlighting the same button
    // twice would grow it to 1.08 * 1.08 = 1.1664 and lose its real size.
    if (Engine::Button* old = _highlighted.Get()) old->GetTransform().SetLocalScale(_highlightedScale);
    _highlighted = button;
    if (!button) return;
    _highlightedScale = button->GetTransform().LocalScale();
    button->GetTransform().SetLocalScale(_highlightedScale * HighlightScale);
}

void PopupPadNavigation::Move(int step) {
    Engine::SceneObject* popup = _popup.Get();
    if (!popup) return;
    _buttons.clear();
    popup->GetComponentsInChildren<Engine::Button>(_buttons);
    std::erase_if(_buttons, [](Engine::Button* b) { return !b->IsInteractable() || !b->GetSceneObject().ActiveInHierarchy(); });
    if (_buttons.empty()) {
        Highlight(nullptr);
        return;
    }
    const auto at = std::find(_buttons.begin(), _buttons.end(), _highlighted.Get());
    const int count = static_cast<int>(_buttons.size());
    // Adding count keeps the remainder from going negative: with 3 buttons, a step of -1 from
    // index 0 gives (-1 + 3) % 3 = 2. A highlight no longer in the list restarts at 0, whatever
    // the step.
    const int index = at == _buttons.end() ? 0 : ((static_cast<int>(at - _buttons.begin()) + step) % count + count) % count;
    Highlight(_buttons[static_cast<std::size_t>(index)]);
}

void PopupPadNavigation::Update() {
    Engine::SceneObject* top = TopmostPopup();
    if (top != _popup.Get()) {
        Highlight(nullptr);
        _popup = top;
        if (top && Input::GamepadCount() > 0) Move(0);
    }
    if (!top) return;
    if (Engine::Button* h = _highlighted.Get(); h && !h->GetSceneObject().ActiveInHierarchy()) Highlight(nullptr);
    const bool back = Input::GetGamepadButtonDown(GamepadButton::DpadUp) || Input::GetGamepadButtonDown(GamepadButton::DpadLeft);
    const bool on = Input::GetGamepadButtonDown(GamepadButton::DpadDown) || Input::GetGamepadButtonDown(GamepadButton::DpadRight);
    // With no highlight the first press shows the first button instead of skipping to the second.
    // If both directions go down in one frame, forward wins.
    if (back || on) Move(!_highlighted ? 0 : on ? 1 : -1);
    if (Input::GetGamepadButtonDown(GamepadButton::A)) {
        Engine::Button* pressed = _highlighted.Get();
        if (!pressed) {
            Move(0);  // a first A shows where the highlight is instead of pressing blind
        } else if (pressed->IsInteractable()) {
            pressed->Press();
        }
    }
}

void PopupPadNavigation::OnDisable() {
    Highlight(nullptr);
    // Forgetting the popup makes the next Update after enabling see a change and highlight again.
    _popup = nullptr;
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
