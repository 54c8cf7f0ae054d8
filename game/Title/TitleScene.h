#pragma once
// The title screen and the shop, two scenes of their own ("Title" and "Shop").
//
// The title: the game's name, the purse, the level choice (the campaign's levels, locked ones shown
// locked; the furthest one open is chosen at first), PLAY (a fresh run of the chosen level), SHOP,
// SETTINGS (the sound controls, over the title) and, on the desktop, QUIT.
// The shop: the purse, every item with what it costs or whether it is worn, BUY or WEAR buttons, and
// BACK to the title. A purchase that the purse cannot pay says so on the screen.
// Both menus register themselves in the service registry while they live, so a built-in player can find
// their buttons.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Orbelle::Dustwain::Title {

/// The scene names.
inline constexpr const char* TitleSceneName = "Title";
inline constexpr const char* ShopSceneName = "Shop";

/// Registers the two scenes.
void RegisterTitleScenes();

/// The title's menu.
class TitleMenu : public Engine::Behaviour {
public:
    /// The level PLAY starts.
    const std::string& ChosenLevel() const { return _chosenLevel; }
    /// Chooses a level; false (nothing changes) for a level that is locked or not in the campaign.
    bool ChooseLevel(const std::string& level);
    /// PLAY: a fresh run of the chosen level.
    void Play();
    /// Opens or closes the settings panel.
    void ShowSettings(bool shown);
    /// True while the settings panel is open.
    bool SettingsShown() const;

    Engine::Button* PlayButton() const { return playButton.Get(); }
    Engine::Button* ShopButton() const { return shopButton.Get(); }
    Engine::Button* SettingsButton() const { return settingsButton.Get(); }
    /// Null where the platform offers no quitting (the browser).
    Engine::Button* QuitButton() const { return quitButton.Get(); }
    /// The level buttons, in campaign order.
    const std::vector<Engine::Ref<Engine::Button>>& LevelButtons() const { return levelButtons; }

    /// Set by the scene.
    Engine::Ref<Engine::Button> playButton, shopButton, settingsButton, quitButton, settingsBackButton;
    std::vector<Engine::Ref<Engine::Button>> levelButtons;
    std::vector<Engine::Ref<Engine::Text>> levelTexts;
    Engine::Ref<Engine::Text> purseText;
    Engine::Ref<Engine::SceneObject> settingsPanel;

    /// Registers itself and chooses the furthest level open.
    void Awake() override;
    /// Listens to its buttons.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Unregisters.
    void OnDestroy() override;

private:
    void OnPlay();
    void OnShop();
    void OnSettings();
    void OnSettingsBack();
    void OnQuit();
    void RefreshLevelTexts();
    std::string _chosenLevel;
    std::vector<Engine::Delegate<void()>> _levelListeners;
};

/// The shop's screen.
class ShopMenu : public Engine::Behaviour {
public:
    /// One row of the list.
    struct Row {
        std::string itemId;
        Engine::Ref<Engine::Button> button;
        Engine::Ref<Engine::Text> buttonText;
        Engine::Ref<Engine::Text> stateText;
    };
    std::vector<Row> rows;
    Engine::Ref<Engine::Text> purseText;
    Engine::Ref<Engine::Text> messageText;
    Engine::Ref<Engine::Button> backButton;

    /// What the row's button does now: buys, wears, or nothing (worn, or the upgrade is complete).
    void Press(const std::string& itemId);
    /// Shows the purse and every row's state from the store.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnBack();
    std::vector<Engine::Delegate<void()>> _rowListeners;
};

}  // namespace Orbelle::Dustwain::Title
