/*
 * Runs the debug menu from creation to teardown: Awake turns the registered menu classes into
 * sections under one root section, and that section's active flag is the open or closed state.
 * SetDebugMenuShown is the single path for opening and closing, so the section, the backdrop and
 * the button's drawing order change together. While the menu is open, LateUpdate lays out the list
 * and limits the scroll offset that Scroll accumulates. A list shared by all controllers serves
 * All and HideAll.
 */
#include "game/Plugins/Tinkerdeck/DebugMenuController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/Plugins/Tinkerdeck/DebugMenuTypes.h"
#include "game/Plugins/Tinkerdeck/DefaultContainer.h"
#include "game/Plugins/Tinkerdeck/DefaultTemplates.h"
#include "game/Plugins/Tinkerdeck/UI/Containers.h"
#include "game/Plugins/Tinkerdeck/UI/StackLayout.h"

namespace Tinkerdeck {
namespace {

// The list is allocated once and never deleted, so a controller destroyed during program exit can
// still remove itself from it.
std::vector<DebugMenuController*>& Controllers() {
    static auto* controllers = new std::vector<DebugMenuController*>();
    return *controllers;
}

}  // namespace

const std::vector<DebugMenuController*>& DebugMenuController::All() { return Controllers(); }

void DebugMenuController::HideAll() {
    // Closing may not add or remove controllers; walk a copy anyway, as handlers run.
    const std::vector<DebugMenuController*> controllers = Controllers();
    for (DebugMenuController* controller : controllers) controller->SetDebugMenuShown(false);
}

void DebugMenuController::Awake() {
    // Joining the list comes before the early returns, so a controller whose build fails is still
    // found by All. Having no root section, it reports itself as closed.
    Controllers().push_back(this);
    for (std::unique_ptr<ADebugMenu>& menu : DebugMenuTypes::CreateAll()) m_menus.push_back(std::move(menu));

    Engine::InterfaceRect* container = m_container.Get();
    if (!container || !m_registry || !m_registry->debugMenuSection) {
        Engine::Log::Error("DebugMenuController: the container or the registry is not set");
        return;
    }
    Engine::SceneObject& root = Engine::Instantiate(*m_registry->debugMenuSection, &container->GetTransform(), false);
    auto* section = root.GetComponent<UI::MenuSection>();
    if (!section || !section->content.Get()) {
        Engine::Log::Error("DebugMenuController: the section template has no MenuSection with content");
        return;
    }
    DefaultContainer rootContainer(*section, m_registry);
    // Sections are added in the order of m_menus, which CreateAll has sorted by name.
    for (const std::shared_ptr<ADebugMenu>& menu : m_menus) rootContainer.Section(menu);

    if (Engine::InterfaceRect* background = m_background.Get()) {
        Engine::SceneObject& backdrop = background->GetSceneObject();
        auto* button = backdrop.GetComponent<Engine::Button>();
        if (!button) button = backdrop.AddComponent<Engine::Button>();
        // The listener holds a Ref instead of a bare pointer, so a click that finds no controller
        // does nothing.
        button->OnClick.Add(Engine::Event<>::Listener([self = Engine::Ref<DebugMenuController>(this)] {
            if (DebugMenuController* controller = self.Get()) controller->SetDebugMenuShown(false);
        }));
    }
    // Set this before the call below, which closes the menu through it; until then
    // SetDebugMenuShown would leave the new section active.
    m_selectionSection = &root;
    SetDebugMenuShown(false);
}

void DebugMenuController::OnDestroy() { std::erase(Controllers(), this); }

bool DebugMenuController::IsDebugMenuShown() const {
    const Engine::SceneObject* section = m_selectionSection.Get();
    return section && section->ActiveSelf();
}

void DebugMenuController::SetDebugMenuShown(bool shown) {
    if (Engine::SceneObject* section = m_selectionSection.Get()) section->SetActive(shown);
    if (Engine::InterfaceRect* background = m_background.Get()) background->GetSceneObject().SetActive(shown);
    RaiseDebugButton(shown);
}

void DebugMenuController::RaiseDebugButton(bool aboveThePanel) {
    const auto rootCanvasOf = [](const Engine::InterfaceRect* rect) -> Engine::Canvas* {
        Engine::Canvas* canvas = rect ? rect->GetComponentInParent<Engine::Canvas>() : nullptr;
        return canvas ? &canvas->RootCanvas() : nullptr;
    };
    Engine::Canvas* buttonCanvas = rootCanvasOf(m_debugButton.Get());
    Engine::Canvas* panelCanvas = rootCanvasOf(m_container.Get());
    // Nothing is reordered when both share one root canvas, since a single sorting order could not
    // separate them.
    if (!buttonCanvas || !panelCanvas || buttonCanvas == panelCanvas) return;
    // Recorded once, on the first call that gets this far. Awake makes its call with false, before
    // the order is raised, so the value kept is the closed one.
    if (!m_buttonSortingOrder) m_buttonSortingOrder = buttonCanvas->SortingOrder();
    // With the panel at order 100 and the button at 5, opening gives the button 101 and closing
    // returns it to 5.
    const int order = aboveThePanel ? panelCanvas->SortingOrder() + 1 : *m_buttonSortingOrder;
    if (buttonCanvas->SortingOrder() != order) buttonCanvas->SetSortingOrder(order);
}

Engine::SceneObject* DebugMenuController::DebugButton() const {
    Engine::InterfaceRect* button = m_debugButton.Get();
    return button ? &button->GetSceneObject() : nullptr;
}

void DebugMenuController::SetDebugButtonVerticalAnchor(float value) {
    Engine::InterfaceRect* button = m_debugButton.Get();
    if (!button) return;
    // Equal minimum and maximum anchors keep the height from stretching with the parent. With the
    // pivot at the same value, 1 lines up the button's top edge with the parent's top and 0 its
    // bottom edge with the bottom, given a zero anchored y.
    button->SetAnchorMin({button->AnchorMin().x, value});
    button->SetAnchorMax({button->AnchorMax().x, value});
    button->SetPivot({button->Pivot().x, value});
}

// The sum may leave the valid range here; LateUpdate clamps it on the next frame in which the menu
// is open.
void DebugMenuController::Scroll(float units) { m_scroll += units; }

void DebugMenuController::LateUpdate() {
    if (!IsDebugMenuShown()) return;
    Engine::InterfaceRect* container = m_container.Get();
    Engine::SceneObject* section = m_selectionSection.Get();
    if (!container || !section) return;
    auto* rect = section->GetComponent<Engine::InterfaceRect>();
    if (!rect) return;
    const float width = container->Width();
    const float height = UI::StackLayout::Arrange(section->GetTransform(), width);
    // The list scrolls within its container: from its top down to where its end meets the bottom.
    const float overflow = std::max(0.0f, height - container->Height());
    // A 900-unit list in a 600-unit container overflows by 300, so an offset of 450 becomes 300. A
    // list that fits has no overflow and returns to 0, also when it shrinks while scrolled.
    m_scroll = std::clamp(m_scroll, 0.0f, overflow);
    const glm::vec2 corner(0.0f, 1.0f), position(0.0f, m_scroll), size(width, height);
    // The rectangle is written only when a compared value differs, so an idle open menu does not
    // set it anew each frame.
    if (rect->AnchoredPosition() != position || rect->SizeDelta() != size || rect->AnchorMin() != corner || rect->AnchorMax() != corner)
        rect->Set(corner, corner, corner, position, size);
}

DebugMenuController* DebugMenuLoading::LoadDefaultDebugMenu() {
    // A template already registered under this name is kept; the built-in one is registered only
    // when none is found.
    if (!Engine::ObjectTemplates::Find(DefaultTemplates::DEFAULT_DEBUG_MENU)) DefaultTemplates::Register();
    Engine::ObjectTemplate* menuTemplate = Engine::Resources::LoadTemplate(DefaultTemplates::DEFAULT_DEBUG_MENU);
    if (!menuTemplate) {
        Engine::Log::Error("DefaultDebugMenu prefab not found");
        return nullptr;
    }
    Engine::SceneObject& menu = Engine::Instantiate(*menuTemplate);
    Engine::SceneLoader::KeepAlive(menu);
    return menu.GetComponent<DebugMenuController>();
}

}  // namespace Tinkerdeck
