#pragma once
// A component that holds one style asset and applies it to its target. Assigning a style through
// SetStyle applies it at once and then raises OnStyleChanged; assigning none changes nothing.
#include <concepts>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "packages/stylizer/Runtime/AStyle.h"

namespace Kitwork::Stylizer {

template <class T>
    requires std::derived_from<T, AStyle>
class AStylizer : public Engine::Behaviour {
public:
    /// Raised after a style was applied.
    Engine::Event<> OnStyleChanged;

    /// The style asset to apply; may be none.
    const std::shared_ptr<T>& style() const { return m_style; }
    /// Stores the style, then applies it and raises OnStyleChanged when one is set.
    void SetStyle(std::shared_ptr<T> value) {
        m_style = std::move(value);
        OnStyleChangedMethod();
    }

    /// Applies m_style to the target.
    virtual void ApplyStyle() = 0;

protected:
    /// The style-changed step: apply and notify when a style is set; nothing otherwise.
    void OnStyleChangedMethod() {
        if (!m_style) return;
        ApplyStyle();
        OnStyleChanged.Invoke();
    }

    /// The style asset (serialized).
    std::shared_ptr<T> m_style;
};

}  // namespace Kitwork::Stylizer
