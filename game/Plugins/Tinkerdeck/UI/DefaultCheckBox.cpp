/*
 * Keeps a stored value and the toggle in step: user changes arrive through OnToggleChanged, while
 * Start and Update push the value back to the toggle without notifying.
 */
#include "game/Plugins/Tinkerdeck/UI/DefaultCheckBox.h"

namespace Tinkerdeck::UI {

ICheckBox& DefaultCheckBox::OnValueChanged(std::function<void(bool)> action) {
    m_onChanged = std::move(action);
    return *this;
}

DefaultCheckBox& DefaultCheckBox::SetTitle(const std::string& title) {
    if (Engine::Text* text = m_title.Get()) text->SetText(title);
    return *this;
}

void DefaultCheckBox::OnToggleChanged(bool value) {
    m_value = value;
    // With a getter, the action must update what the getter reads: if the user switches to true
    // but the getter still returns false, the next Update turns the toggle off again.
    if (m_onChanged) m_onChanged(value);
}

void DefaultCheckBox::Start() {
    if (m_valueGetter) m_value = m_valueGetter();
    if (Engine::Toggle* toggle = m_toggle.Get()) toggle->SetIsOnWithoutNotify(m_value);
}

void DefaultCheckBox::Update() {
    if (m_valueGetter) m_value = m_valueGetter();
    // The toggle shows the value, however the value changed (a getter, or code calling the handler).
    Engine::Toggle* toggle = m_toggle.Get();
    if (toggle && toggle->IsOn() != m_value) toggle->SetIsOnWithoutNotify(m_value);
}

void DefaultCheckBox::OnDisable() { onDisable.Invoke(); }

}  // namespace Tinkerdeck::UI
