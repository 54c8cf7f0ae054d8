#pragma once
// Sliders of real and whole numbers whose value is set, followed from a getter, or moved by the user.
//
// Synchronising with a new value v (clamped to the range) and a real value (given, else the getter's,
// else the previous value): when v and the real value differ, the value text shows v and the change
// action gets v; when v and the slider's position differ, the text shows v and the slider moves to the
// real value; v becomes the previous value. Every frame synchronises with the getter's value (or the
// slider's position without a getter); a user move synchronises with the new position.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Plugins/Tinkerdeck/UI/Controls.h"

namespace Tinkerdeck::UI {

/// True when a and b differ by less than max(1e-6 of the larger magnitude, 8 times the smallest
/// positive float).
inline bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

/// The shared logic of the two sliders; TValue is float or int.
template <class TValue>
class DefaultSliderBase : public Engine::Behaviour {
public:
    /// The value text (set by the template).
    Engine::Ref<Engine::Text> m_valueText;
    /// The slider (set by the template; its changes are wired to OnSliderChanged).
    Engine::Ref<Engine::Slider> m_slider;
    /// The action a change runs.
    std::function<void(TValue)> m_onChanged;
    /// The lower end.
    TValue m_min = 0;
    /// The upper end.
    TValue m_max;
    /// True once the slider started.
    bool m_initialized = false;
    /// The last synchronised value.
    TValue m_previousValue = 0;
    /// The getter the value follows, or empty.
    std::function<TValue()> m_valueGetter;

    /// The user moved the slider (wired on the template).
    void OnSliderChanged(float position) {
        if (m_suppressChanges || !m_initialized) return;
        Synchronise(static_cast<TValue>(position), std::nullopt);
    }

    void Start() override {
        ApplyRange();
        m_previousValue = Clamp(m_previousValue);
        m_initialized = true;
        const TValue start = m_valueGetter ? m_valueGetter() : m_previousValue;
        MoveSlider(start);
        RefreshText(m_previousValue);
    }

    void Update() override {
        const TValue real = m_valueGetter ? m_valueGetter() : Position();
        Synchronise(real, real);
    }

protected:
    explicit DefaultSliderBase(TValue max) : m_max(max) {}

    /// Stores the range in order; a started slider takes it at once.
    void SetRange(TValue a, TValue b) {
        m_min = std::min(a, b);
        m_max = std::max(a, b);
        if (!m_initialized) return;
        ApplyRange();
        Synchronise(Clamp(m_previousValue), std::nullopt);
    }

    /// Sets the value: before the start, the starting value; after, a synchronisation.
    void SetValueInternal(TValue value) {
        if (!m_initialized) {
            m_previousValue = value;
            return;
        }
        Synchronise(value, std::nullopt);
    }

    void Synchronise(TValue newValue, std::optional<TValue> realValue) {
        const TValue v = Clamp(newValue);
        const TValue real = realValue ? *realValue : m_valueGetter ? m_valueGetter() : m_previousValue;
        if (!Approximately(static_cast<float>(v), static_cast<float>(real))) {
            RefreshText(v);
            if (m_onChanged) m_onChanged(v);
        }
        if (!Approximately(static_cast<float>(v), static_cast<float>(Position()))) {
            RefreshText(v);
            MoveSlider(real);
        }
        m_previousValue = v;
    }

    void RefreshText(TValue value) {
        Engine::Text* text = m_valueText.Get();
        if (!text) return;
        const std::string shown = Format(value);
        if (text->GetText() != shown) text->SetText(shown);
    }

    /// The value text of `value`.
    virtual std::string Format(TValue value) const = 0;

private:
    TValue Clamp(TValue value) const { return value < m_min ? m_min : value > m_max ? m_max : value; }
    TValue Position() const {
        const Engine::Slider* slider = m_slider.Get();
        return slider ? static_cast<TValue>(slider->Value()) : m_previousValue;
    }
    void ApplyRange() {
        Engine::Slider* slider = m_slider.Get();
        if (!slider) return;
        m_suppressChanges = true;
        slider->SetWholeNumbers(std::numeric_limits<TValue>::is_integer);
        slider->SetMinValue(static_cast<float>(m_min));
        slider->SetMaxValue(static_cast<float>(m_max));
        m_suppressChanges = false;
    }
    void MoveSlider(TValue value) {
        if (Engine::Slider* slider = m_slider.Get()) slider->SetValueWithoutNotify(static_cast<float>(value));
    }
    bool m_suppressChanges = false;
};

/// A slider of real numbers, 0 to 1 unless set; its text shows 2 digits after the point unless set.
class DefaultFloatSlider final : public DefaultSliderBase<float>, public IFloatSlider {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - FloatSlider";
    /// Digits after the point in the value text.
    int m_showValueDigits = 2;

    DefaultFloatSlider() : DefaultSliderBase<float>(1.0f) {}
    IFloatSlider& SetValue(float value) override;
    IFloatSlider& ShowValue(bool show, int digits) override;
    IFloatSlider& OnValueChanged(std::function<void(float)> action) override;
    IFloatSlider& MinMax(float minValue, float maxValue) override;

protected:
    std::string Format(float value) const override;
};

/// A slider of whole numbers, 0 to 100 unless set.
class DefaultIntSlider final : public DefaultSliderBase<int>, public IIntSlider {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - IntSlider";

    DefaultIntSlider() : DefaultSliderBase<int>(100) {}
    IIntSlider& SetValue(int value) override;
    IIntSlider& ShowValue(bool show) override;
    IIntSlider& OnValueChanged(std::function<void(int)> action) override;
    IIntSlider& MinMax(int minValue, int maxValue) override;

protected:
    std::string Format(int value) const override { return std::to_string(value); }
};

}  // namespace Tinkerdeck::UI
