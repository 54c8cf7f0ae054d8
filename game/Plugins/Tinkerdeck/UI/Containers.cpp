/*
 * Polls a group's condition each frame to show or hide its content, and passes a section's enable,
 * update and disable on to its debug menu, in mirrored order when hiding.
 */
#include "game/Plugins/Tinkerdeck/UI/Containers.h"

#include "engine/core/SceneObject.h"
#include "game/Plugins/Tinkerdeck/ADebugMenu.h"

namespace Tinkerdeck::UI {

void EmptyContainerIf::Apply(bool active) {
    m_isActive = active;
    if (Engine::Transform* target = content.Get()) target->GetSceneObject().SetActive(active);
    if (Engine::LayoutElement* element = layoutElement.Get()) element->SetIgnoreLayout(!active);
}

// Takes the starting state from the content itself, so the first Update calls Apply only if the
// condition disagrees with it.
void EmptyContainerIf::Start() {
    Engine::Transform* target = content.Get();
    m_isActive = target ? target->GetSceneObject().ActiveSelf() : true;
    if (Engine::LayoutElement* element = layoutElement.Get()) element->SetIgnoreLayout(!m_isActive);
}

void EmptyContainerIf::Update() {
    // Without a condition the group stays as Start found it.
    if (!condition) return;
    const bool wanted = condition();
    if (wanted != m_isActive) Apply(wanted);
}

void MenuSectionContentCallbacks::OnEnable() {
    if (!debugMenu) return;
    m_shown = true;
    debugMenu->OnShow();
    debugMenu->OnEnabledChanged(true);
}

void MenuSectionContentCallbacks::Update() {
    if (debugMenu && m_shown) debugMenu->Update();
}

void MenuSectionContentCallbacks::OnDisable() {
    if (!debugMenu || !m_shown) return;
    // Cleared before the menu is called, so a second disable without a new enable reports nothing.
    m_shown = false;
    debugMenu->OnEnabledChanged(false);
    debugMenu->OnHide();
}

}  // namespace Tinkerdeck::UI
