/*
 * Supplies the chainable setters of the float and int sliders, which pass values and ranges to the
 * shared base and return the slider itself. Before Start a value or range is only stored;
 * afterwards it goes through Synchronise, which may rewrite the text, run the change action and
 * move the slider.
 */
#include "game/Plugins/Tinkerdeck/UI/DefaultSlider.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/SceneObject.h"

namespace Tinkerdeck::UI {
namespace {

void ShowText(const Engine::Ref<Engine::Text>& text, bool show) {
    if (Engine::Text* graphic = text.Get()) graphic->GetSceneObject().SetActive(show);
}

}  // namespace

IFloatSlider& DefaultFloatSlider::SetValue(float value) {
    SetValueInternal(value);
    return *this;
}

IFloatSlider& DefaultFloatSlider::ShowValue(bool show, int digits) {
    // The limit keeps Format within its 64 bytes: the largest float takes 39 digits, plus sign,
    // point, 9 decimals and terminator, 51 in all.
    m_showValueDigits = std::clamp(digits, 0, 9);
    ShowText(m_valueText, show);
    // Before Start there is nothing to redraw, as Start writes the text itself.
    if (m_initialized) RefreshText(m_previousValue);
    return *this;
}

IFloatSlider& DefaultFloatSlider::OnValueChanged(std::function<void(float)> action) {
    m_onChanged = std::move(action);
    return *this;
}

IFloatSlider& DefaultFloatSlider::MinMax(float minValue, float maxValue) {
    SetRange(minValue, maxValue);
    return *this;
}

std::string DefaultFloatSlider::Format(float value) const {
    // printf rounds the exact binary value, halves to even.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", m_showValueDigits, static_cast<double>(value));
    return buffer;
}

IIntSlider& DefaultIntSlider::SetValue(int value) {
    SetValueInternal(value);
    return *this;
}

IIntSlider& DefaultIntSlider::ShowValue(bool show) {
    ShowText(m_valueText, show);
    return *this;
}

IIntSlider& DefaultIntSlider::OnValueChanged(std::function<void(int)> action) {
    m_onChanged = std::move(action);
    return *this;
}

IIntSlider& DefaultIntSlider::MinMax(int minValue, int maxValue) {
    SetRange(minValue, maxValue);
    return *this;
}

}  // namespace Tinkerdeck::UI
