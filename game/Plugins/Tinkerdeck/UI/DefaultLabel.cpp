/*
 * Shows a stored text or a getter's, writing to the graphic only from Start onwards and only when
 * the text differs.
 */
#include "game/Plugins/Tinkerdeck/UI/DefaultLabel.h"

namespace Tinkerdeck::UI {

DefaultLabel& DefaultLabel::SetText(std::string text) {
    m_initialText = std::move(text);
    // While a getter is set, the new text is only kept as its fallback.
    if (m_started && !m_textGetter) Show(m_initialText);
    return *this;
}

DefaultLabel& DefaultLabel::SetText(TextGetter getter) {
    // An empty getter brings the stored text back.
    m_textGetter = std::move(getter);
    if (m_started) Show(GetText());
    return *this;
}

std::string DefaultLabel::GetText() const {
    if (m_textGetter)
        if (std::optional<std::string> text = m_textGetter()) return *text;
    return m_initialText;
}

void DefaultLabel::Show(const std::string& text) {
    if (Engine::Text* graphic = m_text.Get(); graphic && graphic->GetText() != text) graphic->SetText(text);
}

void DefaultLabel::Start() {
    m_started = true;
    Show(GetText());
}

void DefaultLabel::Update() {
    if (m_textGetter) Show(GetText());
}

}  // namespace Tinkerdeck::UI
