#pragma once
// A key and a value side by side. The template's component raises onStart and onUpdate; the typed
// wrapper LabelWithValue<T> (added beside it by the container) writes the key and the value: the key
// starts as "?", the value is the getter's or the fixed one, rewritten only when it changes.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/Plugins/Tinkerdeck/UI/Controls.h"
#include "game/Plugins/Tinkerdeck/UI/StandardText.h"

namespace Tinkerdeck::UI {

class DefaultLabelWithValue final : public Engine::Behaviour {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - Label with Value";

    /// The key graphic (set by the template).
    Engine::Ref<Engine::Text> keyText;
    /// The value graphic (set by the template).
    Engine::Ref<Engine::Text> valueText;
    /// Raised before the first frame.
    Engine::Event<> onStart;
    /// Raised every frame.
    Engine::Event<> onUpdate;

    void Start() override { onStart.Invoke(); }
    void Update() override { onUpdate.Invoke(); }
};

/// The typed side of a key/value label.
template <class T>
class LabelWithValue final : public Engine::Component, public ILabelWithValue<T> {
public:
    /// Drives `label` with the key and a fixed value, or a getter when one is given.
    void Bind(DefaultLabelWithValue& label, std::string key, T value, std::function<T()> getter) {
        m_label = &label;
        m_key = std::move(key);
        m_value = std::move(value);
        m_getter = std::move(getter);
        if (Engine::Text* text = label.keyText.Get()) text->SetText("?");
        label.onStart.Add(Engine::Event<>::Listener(this, &LabelWithValue::OnStart));
        label.onUpdate.Add(Engine::Event<>::Listener(this, &LabelWithValue::OnUpdate));
    }

    ILabelWithValue<T>& CustomNaming(std::function<std::string(const T&)> naming) override {
        m_naming = std::move(naming);
        if (m_started) WriteValue();
        return *this;
    }

    void OnStart() {
        m_started = true;
        if (DefaultLabelWithValue* label = m_label.Get())
            if (Engine::Text* text = label->keyText.Get()) text->SetText(m_key);
        if (m_getter) m_value = m_getter();
        WriteValue();
    }

    void OnUpdate() {
        if (!m_getter) return;
        T value = m_getter();
        if (value == m_value) return;
        m_value = std::move(value);
        WriteValue();
    }

private:
    void WriteValue() {
        DefaultLabelWithValue* label = m_label.Get();
        Engine::Text* text = label ? label->valueText.Get() : nullptr;
        if (text) text->SetText(m_naming ? m_naming(m_value) : StandardText(m_value));
    }

    Engine::Ref<DefaultLabelWithValue> m_label;
    std::string m_key;
    T m_value{};
    std::function<T()> m_getter;
    std::function<std::string(const T&)> m_naming;
    bool m_started = false;
};

}  // namespace Tinkerdeck::UI
