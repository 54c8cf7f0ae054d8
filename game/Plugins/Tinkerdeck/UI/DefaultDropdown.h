#pragma once
// A dropdown over values of T. The template's component holds the toolkit dropdown and raises onStart,
// onUpdate and onIndexChanged (the user picked an entry); the typed wrapper DropdownOf<T> keeps the
// options and the value.
//
// Before the first frame the entries are built from the options with the current value's entry
// selected (the first when the value is not among them). Every frame: changed options (count or any
// element) rebuild the entries keeping the selected index (the first when out of range); a getter's
// changed value is selected and reported. Applying an index: out of range is ignored; else the option
// there becomes the value, reported when it differs from the previous one.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/Plugins/Tinkerdeck/UI/Controls.h"
#include "game/Plugins/Tinkerdeck/UI/StandardText.h"

namespace Tinkerdeck::UI {

class DefaultDropdown final : public Engine::Behaviour {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - Dropdown";

    /// The toolkit dropdown (set by the template; its changes are wired to OnDropdownChanged).
    Engine::Ref<Engine::Dropdown> dropdown;
    /// Raised before the first frame.
    Engine::Event<> onStart;
    /// Raised every frame.
    Engine::Event<> onUpdate;
    /// Raised with the index the user picked.
    Engine::Event<int> onIndexChanged;

    /// The user picked an entry.
    void OnDropdownChanged(int index) { onIndexChanged.Invoke(index); }
    void Start() override { onStart.Invoke(); }
    void Update() override { onUpdate.Invoke(); }
};

/// The typed side of a dropdown.
template <class T>
class DropdownOf final : public Engine::Component, public IDropdown<T> {
public:
    /// Drives `control` over `options`, starting at `value` (or following `getter`).
    void Bind(DefaultDropdown& control, T value, std::vector<T> options, std::function<T()> getter) {
        m_control = &control;
        m_value = std::move(value);
        m_options = std::move(options);
        m_getter = std::move(getter);
        control.onStart.Add(Engine::Event<>::Listener(this, &DropdownOf::OnStart));
        control.onUpdate.Add(Engine::Event<>::Listener(this, &DropdownOf::OnUpdate));
        control.onIndexChanged.Add(Engine::Event<int>::Listener(this, &DropdownOf::OnIndexPicked));
    }

    IDropdown<T>& ProvideNewOptions(std::vector<T> options) override {
        m_options = std::move(options);
        if (m_built) Rebuild(SelectedIndex());
        return *this;
    }
    IDropdown<T>& CustomNaming(std::function<std::string(const T&)> naming) override {
        m_naming = std::move(naming);
        if (m_built) Rebuild(SelectedIndex());
        return *this;
    }
    IDropdown<T>& OnValueChanged(std::function<void(const T&)> action) override {
        m_onChanged = std::move(action);
        return *this;
    }

    /// The current value.
    const T& Value() const { return m_value; }
    /// The options the entries were last built from.
    const std::vector<T>& Options() const { return m_options; }

    void OnStart() {
        if (m_getter) m_value = m_getter();
        const auto found = std::find(m_options.begin(), m_options.end(), m_value);
        Rebuild(found == m_options.end() ? 0 : static_cast<int>(found - m_options.begin()));
    }

    void OnUpdate() {
        if (m_options != m_builtOptions) Rebuild(SelectedIndex());
        if (!m_getter) return;
        T value = m_getter();
        if (value == m_value) return;
        m_value = std::move(value);
        const auto found = std::find(m_options.begin(), m_options.end(), m_value);
        if (found != m_options.end())
            if (Engine::Dropdown* dropdown = Dropdown()) {
                dropdown->SetValueWithoutNotify(static_cast<int>(found - m_options.begin()));
                dropdown->RefreshShownValue();
            }
        if (m_onChanged) m_onChanged(m_value);
    }

    void OnIndexPicked(int index) { ApplyIndex(index); }

private:
    Engine::Dropdown* Dropdown() const {
        DefaultDropdown* control = m_control.Get();
        return control ? control->dropdown.Get() : nullptr;
    }
    int SelectedIndex() const {
        const Engine::Dropdown* dropdown = Dropdown();
        return dropdown ? dropdown->Value() : 0;
    }
    void Rebuild(int selected) {
        m_built = true;
        m_builtOptions = m_options;
        if (selected < 0 || selected >= static_cast<int>(m_options.size())) selected = 0;
        if (Engine::Dropdown* dropdown = Dropdown()) {
            std::vector<std::string> texts;
            texts.reserve(m_options.size());
            for (const T& option : m_options) texts.push_back(m_naming ? m_naming(option) : StandardText(option));
            dropdown->ClearOptions();
            dropdown->AddOptions(texts);
            dropdown->SetValueWithoutNotify(selected);
            dropdown->RefreshShownValue();
        }
        ApplyIndex(selected);
    }
    void ApplyIndex(int index) {
        if (index < 0 || index >= static_cast<int>(m_options.size())) return;
        const T previous = m_getter ? m_getter() : m_value;
        m_value = m_options[index];
        if (!(m_value == previous) && m_onChanged) m_onChanged(m_value);
    }

    Engine::Ref<DefaultDropdown> m_control;
    T m_value{};
    std::vector<T> m_options;
    std::vector<T> m_builtOptions;
    std::function<T()> m_getter;
    std::function<std::string(const T&)> m_naming;
    std::function<void(const T&)> m_onChanged;
    bool m_built = false;
};

}  // namespace Tinkerdeck::UI
