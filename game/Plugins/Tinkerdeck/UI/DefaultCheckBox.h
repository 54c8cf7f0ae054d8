#pragma once
// A check box (or a toggle button: the same control in another look) whose value is fixed or follows a
// getter. Following the getter never reports a change; a user change does.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Plugins/Tinkerdeck/UI/Controls.h"

namespace Tinkerdeck::UI {

class DefaultCheckBox final : public Engine::Behaviour, public ICheckBox {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - CheckBox";

    /// The title graphic (set by the template).
    Engine::Ref<Engine::Text> m_title;
    /// The toggle (set by the template; its changes are wired to OnToggleChanged).
    Engine::Ref<Engine::Toggle> m_toggle;
    /// The action a user change runs.
    std::function<void(bool)> m_onChanged;
    /// The getter the value follows, or empty.
    std::function<bool()> m_valueGetter;
    /// The value.
    bool m_value = false;
    /// Raised when the control is disabled.
    Engine::Event<> onDisable;

    ICheckBox& OnValueChanged(std::function<void(bool)> action) override;
    /// Sets the title text.
    DefaultCheckBox& SetTitle(const std::string& title);
    /// The user changed the toggle (wired on the template).
    void OnToggleChanged(bool value);

    void Start() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace Tinkerdeck::UI
