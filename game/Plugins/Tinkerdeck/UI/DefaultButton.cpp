/*
 * Shows a title that is either stored or polled from a getter every frame, and on a click runs the
 * action before the optional menu close.
 */
#include "game/Plugins/Tinkerdeck/UI/DefaultButton.h"

namespace Tinkerdeck::UI {

IButton& DefaultButton::SetTitle(std::string title) {
    m_title = std::move(title);
    m_titleGetter = {};
    Show();
    return *this;
}

IButton& DefaultButton::SetTitle(TextGetter getter) {
    m_title.clear();
    m_titleGetter = std::move(getter);
    Show();
    return *this;
}

IButton& DefaultButton::OnClick(std::function<void()> action) {
    m_onClick = std::move(action);
    return *this;
}

IButton& DefaultButton::HideMenuOnClick() {
    m_closeDebugMenu = true;
    return *this;
}

void DefaultButton::OnButtonClicked() {
    // The action runs first, so it still finds the menu open.
    if (m_onClick) m_onClick();
    if (m_closeDebugMenu && m_onCloseDebugMenu) m_onCloseDebugMenu();
}

std::string DefaultButton::CurrentTitle() const {
    if (m_titleGetter)
        if (std::optional<std::string> title = m_titleGetter()) return *title;
    return m_title;
}

void DefaultButton::Show() {
    Engine::Text* text = m_titleText.Get();
    if (!text) return;
    const std::string title = CurrentTitle();
    // Comparing first spares the graphic a new text on every frame in which a polled title stays
    // the same.
    if (text->GetText() != title) text->SetText(title);
}

void DefaultButton::Start() { Show(); }

void DefaultButton::Update() {
    // A fixed title needs no polling, since SetTitle and Start already show it.
    if (m_titleGetter) Show();
}

}  // namespace Tinkerdeck::UI
