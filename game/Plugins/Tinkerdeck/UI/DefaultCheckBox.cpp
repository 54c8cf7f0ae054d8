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
    if (m_onChanged) m_onChanged(value);
}

void DefaultCheckBox::Start() {
    if (m_valueGetter) m_value = m_valueGetter();
    if (Engine::Toggle* toggle = m_toggle.Get()) toggle->SetIsOnWithoutNotify(m_value);
}

void DefaultCheckBox::Update() {
    if (!m_valueGetter) return;
    const bool value = m_valueGetter();
    if (value == m_value) return;
    m_value = value;
    if (Engine::Toggle* toggle = m_toggle.Get()) toggle->SetIsOnWithoutNotify(value);
}

void DefaultCheckBox::OnDisable() { onDisable.Invoke(); }

}  // namespace Tinkerdeck::UI
