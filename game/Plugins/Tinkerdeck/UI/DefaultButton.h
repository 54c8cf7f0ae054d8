#pragma once
// A button with a fixed or followed title. A click runs its action, then closes the debug menu when it
// was asked to.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/Plugins/Tinkerdeck/UI/Controls.h"

namespace Tinkerdeck::UI {

class DefaultButton final : public Engine::Behaviour, public IButton {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - Button";

    /// The title graphic (set by the template).
    Engine::Ref<Engine::Text> m_titleText;
    /// The stored title.
    std::string m_title;
    /// The getter the title follows, or empty.
    TextGetter m_titleGetter;
    /// The action a click runs.
    std::function<void()> m_onClick;
    /// Closes the debug menu (set by the container).
    std::function<void()> m_onCloseDebugMenu;
    /// Whether a click also closes the menu.
    bool m_closeDebugMenu = false;

    IButton& SetTitle(std::string title) override;
    IButton& SetTitle(TextGetter getter) override;
    IButton& OnClick(std::function<void()> action) override;
    IButton& HideMenuOnClick() override;

    /// The click (wired to the template's button).
    void OnButtonClicked();

    void Start() override;
    void Update() override;

private:
    std::string CurrentTitle() const;
    void Show();
};

}  // namespace Tinkerdeck::UI
