#pragma once
// A component that holds one style asset and applies it to its target. Assigning a style through
// SetStyle applies it at once and then raises OnStyleChanged, when the target is there. A style
// assigned before its target waits: it is applied (and OnStyleChanged raised) as soon as the target
// is set, whatever the order of the two calls; until then nothing is applied, logged or reported.
// Assigning none changes nothing.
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
    /// Stores the style, then applies it and raises OnStyleChanged when one is set and the target is
    /// there; otherwise the style waits for the target.
    void SetStyle(std::shared_ptr<T> value) {
        m_style = std::move(value);
        OnStyleChangedMethod();
    }
    /// True while a style is set but not yet applied because the target is missing.
    bool IsStylePending() const { return m_pending; }

    /// Applies m_style to the target.
    virtual void ApplyStyle() = 0;
    /// True when the target the style applies to is there (subclasses with a target override it).
    virtual bool HasTarget() const { return true; }

protected:
    /// The style-changed step: apply and notify when a style is set and the target is there; keep the
    /// style waiting when the target is missing; nothing without a style.
    void OnStyleChangedMethod() {
        m_pending = false;
        if (!m_style) return;
        if (!HasTarget()) {
            m_pending = true;
            return;
        }
        ApplyStyle();
        OnStyleChanged.Invoke();
    }
    /// Subclasses call this when their target was set: a waiting style is applied now.
    void OnTargetChanged() {
        if (m_pending) OnStyleChangedMethod();
    }

    /// The style asset (serialized).
    std::shared_ptr<T> m_style;

private:
    bool m_pending = false;
};

}  // namespace Kitwork::Stylizer
