#pragma once
// The debug menu's root component. When it is created it makes one instance of every registered menu
// class (sorted by name), builds the root section with one toggle per menu, and starts closed. The
// floating debug button opens and closes it; a click on the backdrop, or a button made with
// HideMenuOnClick, closes it. In the default template the panel draws over everything and the button
// under the game's own interface, so the game's popups cover the button; while the menu is open the
// button's canvas draws just above the panel's, so a click on the button closes the menu again. While open it lays out its sections every frame and lets the list
// scroll when it is taller than its container.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/InterfaceRect.h"
#include "game/Plugins/Tinkerdeck/ADebugMenu.h"
#include "game/Plugins/Tinkerdeck/DefaultContainerRegistry.h"

namespace Engine {
class SceneObject;
}

namespace Tinkerdeck {

class DebugMenuController final : public Engine::Behaviour {
public:
    /// Where the root section is created (set by the template).
    Engine::Ref<Engine::InterfaceRect> m_container;
    /// The control templates (set by the template).
    std::shared_ptr<DefaultContainerRegistry> m_registry;
    /// The floating debug button (set by the template).
    Engine::Ref<Engine::InterfaceRect> m_debugButton;
    /// The backdrop shown with the menu, or null; a click on it closes the menu.
    Engine::Ref<Engine::InterfaceRect> m_background;
    /// The root section; the menu is shown exactly while it is active.
    Engine::Ref<Engine::SceneObject> m_selectionSection;
    /// The menus, sorted by name.
    std::vector<std::shared_ptr<ADebugMenu>> m_menus;

    /// True while the menu is open.
    bool IsDebugMenuShown() const;
    /// Opens or closes the menu (the root section, and the backdrop when there is one).
    void SetDebugMenuShown(bool shown);
    /// The debug button's click: opens a closed menu and closes an open one.
    void OnDebugButtonPressed() { SetDebugMenuShown(!IsDebugMenuShown()); }
    /// The debug button's scene object, or null.
    Engine::SceneObject* DebugButton() const;
    /// Puts the debug button at `value` of the screen's height (anchors and pivot y), keeping x.
    void SetDebugButtonVerticalAnchor(float value);
    /// Scrolls the open list by `pixels` of interface units (positive: further down the list).
    void Scroll(float units);

    /// Closes every debug menu controller in the scene.
    static void HideAll();
    /// The live controllers, in creation order.
    static const std::vector<DebugMenuController*>& All();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// Puts the button's own canvas (when apart from the panel's) just above the panel, or back.
    void RaiseDebugButton(bool aboveThePanel);

    float m_scroll = 0.0f;
    std::optional<int> m_buttonSortingOrder;  // the button canvas's order while the menu is closed
};

/// Loads the "DefaultDebugMenu" template, instantiates it, keeps it alive across scene loads and
/// returns its controller (null, logged, when the template is missing).
class DebugMenuLoading {
public:
    static DebugMenuController* LoadDefaultDebugMenu();
};

}  // namespace Tinkerdeck
