/*
 * Builds the title and shop screens in code and runs their menus. RegisterTitleScenes gives the
 * scene loader one builder for each scene; a builder lays out the backdrop and the widgets and
 * stores references to them in the menu component's public fields. The menus attach listeners to
 * those buttons in OnEnable and detach them in OnDisable, so the fields have to be filled before
 * OnEnable runs. Open levels come from Campaign, and the purse, prices and worn items from Shop,
 * read when the texts are written rather than cached. The two scenes lead to each other by name
 * through SceneLoader.
 */
#include "game/Title/TitleScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Level/RoadScenery.h"
#include "game/Gameplay/Popups/SoundControls.h"
#include "game/Gameplay/UI/InterfaceKit.h"
#include "game/Services/Campaign/Campaign.h"
#include "game/Services/Currency/CurrencyFormatter.h"
#include "game/Services/GameState/GameStateService.h"
#include "game/Services/Shop/Shop.h"

namespace Orbelle::Dustwain::Title {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Transform;
using Services::Campaign::Campaign;
using Services::Shop::Shop;
using Services::Shop::ShopItemKind;
namespace Kit = Gameplay::UI::Kit;

#if defined(__EMSCRIPTEN__)
constexpr bool OffersQuit = false;  // a page is closed by its browser
#else
constexpr bool OffersQuit = true;
#endif

std::string PurseLine(std::int64_t coins) { return "PURSE " + Services::Currency::CurrencyFormatter::ToShortenedCurrency(coins); }

/// The dusty backdrop both screens share: the road under a camera, and the canvas over it; returns the
/// canvas's safe area.
Transform& Backdrop(const char* canvasName) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform().SetPosition({0, 6, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(8.0f);
    camera->SetBackgroundColor(Color::FromHex(0xD8B67A));
    Gameplay::Level::RoadScenery::BuildRoad(12.0f, 4.0f, 4.0f);
    // Either scene may be the first to run, so whichever comes first loads the styles. This has to
    // precede the builders' use of the dim and card styles, which are dereferenced without a
    // check.
    if (!Kit::LoadedStyles().panel) Kit::LoadStyles();
    SceneObject* canvasObject = SceneObject::Create(canvasName);
    canvasObject->AddComponent<Engine::InterfaceRect>();
    canvasObject->AddComponent<Engine::Canvas>()->SetMatchWidthOrHeight(0.0f);
    return Kit::SafeArea("Safe Area", canvasObject->GetTransform())->GetTransform();
}

/// The purse in a HUD pill at the top right of `area`.
Engine::Text* PursePill(Transform& area) {
    SceneObject* pill = Kit::Element("Purse", area, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {380, 100});
    Kit::HudPill(*pill);
    return Kit::Label(pill->GetTransform(), "Purse Text", "", {0, 2}, {360, 90}, 50, Kit::HudInk);
}

void BuildTitle() {
    Transform& area = Backdrop("Title Interface");
    SceneObject* menuObject = SceneObject::Create("Title Menu", &area);
    menuObject->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Transform& root = menuObject->GetTransform();
    auto* menu = menuObject->AddComponent<TitleMenu>();
    menu->purseText = PursePill(root);

    Kit::Label(root, "Game Title", "DUSTWAIN", {0, 640}, {1000, 200}, 170, 0x6A2410);
    Kit::Label(root, "Tagline", "Guard the convoy to the end of the road", {0, 500}, {1000, 70}, Kit::LabelText, Kit::Ink);

    SceneObject* panel = Kit::Centered("Menu Panel", root, {0, -130}, {900, 1180});
    Kit::Panel(*panel);
    Transform& inside = panel->GetTransform();
    Kit::Label(inside, "Choose Level", "CHOOSE A LEVEL", {0, 525}, {800, 80}, 56, Kit::TitleInk);
    const auto& levels = Campaign::Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Rows step down by 138 for buttons 120 high, which leaves a gap of 18: the first three
        // sit at 405, 267 and 129. A fourth would land at -9 and overlap PLAY at -36, so a longer
        // campaign needs a new layout here.
        Engine::Button* button = Kit::TextButton(inside, "Level Button " + levels[i], Campaign::DisplayName(levels[i]),
                                                 {0, 405.0f - static_cast<float>(i) * 138.0f}, {640, 120});
        // levelButtons and levelTexts grow together, so index i means the same level in both and
        // in Campaign::Levels(); OnEnable and RefreshLevelTexts rely on that.
        menu->levelButtons.emplace_back(button);
        menu->levelTexts.emplace_back(button->GetSceneObject().GetComponentInChildren<Engine::Text>(true));
    }
    menu->playButton = Kit::TextButton(inside, "Play Button", "PLAY", {0, -36}, {560, 150});
    menu->shopButton = Kit::TextButton(inside, "Shop Button", "SHOP", {0, -189}, {560, 120});
    menu->settingsButton = Kit::TextButton(inside, "Settings Button", "SETTINGS", {0, -327}, {560, 120});
    // Where quitting is not offered, quitButton stays null, and the null checks in OnEnable and
    // OnDisable pass over it.
    if (OffersQuit) menu->quitButton = Kit::TextButton(inside, "Quit Button", "QUIT", {0, -465}, {560, 120});

    // The settings: a panel over the title, with the sound controls the pause panel has.
    SceneObject* settings = Kit::Filling("Settings", root);
    auto* dim = settings->AddComponent<Kitwork::ProceduralPolygons::ProceduralPolygon>();
    Kit::LoadedStyles().dim->ApplyTo(*dim);
    dim->SetStrokeSettings(Kitwork::ProceduralPolygons::StrokeSettings::WithoutStroke());
    // The dim takes pointer hits, so a click beside the panel does not reach the title's buttons
    // beneath while the settings are open.
    dim->SetRaycastTarget(true);
    SceneObject* settingsPanel = Kit::Centered("Settings Panel", settings->GetTransform(), {0, 0}, {900, 1060});
    Kit::Panel(*settingsPanel);
    Transform& s = settingsPanel->GetTransform();
    Kit::Label(s, "Title", "SETTINGS", {0, 420}, {800, 110}, Kit::TitleText, Kit::TitleInk);
    Gameplay::Popups::PauseSoundControls sound;
    sound.soundDown = Kit::TextButton(s, "Sound Down Button", "-", {-320, 250}, {130, 120});
    sound.soundText = Kit::Label(s, "Sound Volume", "", {0, 250}, {480, 100}, Kit::LabelText, Kit::Ink);
    sound.soundUp = Kit::TextButton(s, "Sound Up Button", "+", {320, 250}, {130, 120});
    sound.musicDown = Kit::TextButton(s, "Music Down Button", "-", {-320, 100}, {130, 120});
    sound.musicText = Kit::Label(s, "Music Volume", "", {0, 100}, {480, 100}, Kit::LabelText, Kit::Ink);
    sound.musicUp = Kit::TextButton(s, "Music Up Button", "+", {320, 100}, {130, 120});
    sound.mute = Kit::TextButton(s, "Mute Button", "", {0, -60}, {520, 120});
    sound.muteText = sound.mute->GetSceneObject().GetComponentInChildren<Engine::Text>(true);
    sound.analytics = Kit::TextButton(s, "Analytics Button", "", {0, -210}, {520, 120});
    sound.analyticsText = sound.analytics->GetSceneObject().GetComponentInChildren<Engine::Text>(true);
    settings->AddComponent<Gameplay::Popups::SoundControls>()->SetControls(sound);
    menu->settingsBackButton = Kit::TextButton(s, "Back Button", "BACK", {0, -390}, {520, 120});
    menu->settingsPanel = settings;
    settings->SetActive(false);
}

// A price below 0 from NextPrice means there is nothing left to buy. An upgrade then reads MAX,
// while a horse or outfit reads WORN or WEAR, depending on whether its id equals the one in the
// record; a kind other than Horse is compared with record.outfit. With a price of 0 or more the
// button reads BUY and the shortened amount, even for 0.
std::string ButtonText(const Services::Shop::ShopRecord& record, const Services::Shop::ShopItem& item) {
    const std::int64_t price = Shop::NextPrice(record, item.id);
    if (item.kind == ShopItemKind::Upgrade) return price < 0 ? "MAX" : "BUY " + Services::Currency::CurrencyFormatter::ToShortenedCurrency(price);
    if (price >= 0) return "BUY " + Services::Currency::CurrencyFormatter::ToShortenedCurrency(price);
    const bool worn = (item.kind == ShopItemKind::Horse ? record.horse : record.outfit) == item.id;
    return worn ? "WORN" : "WEAR";
}

// The fraction after an upgrade is ironPlating over the number of prices: 2 with three prices
// gives (2/3). The count comes from record.ironPlating whichever upgrade is passed, so a second
// upgrade item would show the same one.
std::string StateText(const Services::Shop::ShopRecord& record, const Services::Shop::ShopItem& item) {
    if (item.kind == ShopItemKind::Horse) return "Horse: " + item.description;
    if (item.kind == ShopItemKind::Outfit) return "Outfit: " + item.description;
    if (item.kind == ShopItemKind::Upgrade)
        return item.description + "  (" + std::to_string(record.ironPlating) + "/" + std::to_string(item.prices.size()) + ")";
    return item.description;
}

void BuildShop() {
    Transform& area = Backdrop("Shop Interface");
    SceneObject* menuObject = SceneObject::Create("Shop Menu", &area);
    menuObject->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Transform& root = menuObject->GetTransform();
    auto* menu = menuObject->AddComponent<ShopMenu>();
    menu->purseText = PursePill(root);
    Kit::Label(root, "Shop Title", "SHOP", {0, 760}, {800, 150}, 120, 0x6A2410);
    menu->messageText = Kit::Label(root, "Message", "", {0, 650}, {1000, 60}, Kit::BodyText, Kit::TitleInk);
    const auto& catalog = Shop::Catalog();
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const auto& item = catalog[i];
        SceneObject* card = Kit::Centered("Item " + item.id, root, {0, 530.0f - static_cast<float>(i) * 185.0f}, {1000, 170});
        auto* polygon = card->AddComponent<Kitwork::ProceduralPolygons::ProceduralPolygon>();
        Kit::LoadedStyles().card->ApplyTo(*polygon);
        Kit::LoadedStyles().cardRounding->ApplyTo(*polygon);
        Transform& inside = card->GetTransform();
        Kit::Label(inside, "Title", item.title, {-150, 36}, {640, 64}, 50, Kit::TitleInk, Engine::TextAnchor::MiddleLeft);
        ShopMenu::Row row;
        row.itemId = item.id;
        row.stateText = Kit::Label(inside, "Description", "", {-150, -36}, {640, 60}, 34, Kit::Ink, Engine::TextAnchor::MiddleLeft);
        row.button = Kit::TextButton(inside, "Buy Button", "", {330, 0}, {280, 120});
        row.buttonText = row.button->GetSceneObject().GetComponentInChildren<Engine::Text>(true);
        menu->rows.push_back(row);
    }
    // BACK takes the slot after the last card, 20 lower: with four items that is 530 - 740 - 20 =
    // -230, where the last card is at -25. It moves down as the catalog grows.
    menu->backButton = Kit::TextButton(root, "Back Button", "BACK", {0, 530.0f - static_cast<float>(catalog.size()) * 185.0f - 20.0f}, {520, 120});
}

}  // namespace

// Has to run before either scene is loaded, since OnShop and OnBack reach the scenes only through
// these names. The builders create the whole content at load and do not use the Scene argument.
void RegisterTitleScenes() {
    Engine::SceneLoader::Register(TitleSceneName, [](Engine::Scene&) { BuildTitle(); });
    Engine::SceneLoader::Register(ShopSceneName, [](Engine::Scene&) { BuildShop(); });
}

// --- Title -------------------------------------------------------------------------------------------

bool TitleMenu::ChooseLevel(const std::string& level) {
    if (!Campaign::IsUnlocked(level)) return false;
    _chosenLevel = level;
    RefreshLevelTexts();
    return true;
}

void TitleMenu::Play() {
    auto* gameState = Common::ServiceLocator::Get<Services::GameState::GameStateService>();
    if (!gameState) {
        Engine::Log::Error("Title: GameStateService is not registered; no run can start");
        return;
    }
    // A run started from the title starts afresh, whatever an earlier run left behind.
    if (!gameState->ResetAndLoad(_chosenLevel)) Engine::Log::Error("Title: no scene named '" + _chosenLevel + "'");
}

void TitleMenu::ShowSettings(bool shown) {
    if (settingsPanel) settingsPanel->SetActive(shown);
}

bool TitleMenu::SettingsShown() const { return settingsPanel && settingsPanel->ActiveSelf(); }

void TitleMenu::Awake() {
    Common::ServiceLocator::Add<TitleMenu>(this);
    // The levels open in order, so the furthest open one is at count - 1: with 2 unlocked, index
    // 1. UnlockedCount must be at least 1 and no more than the number of levels; a 0 would wrap to
    // a huge index in the cast.
    _chosenLevel = Campaign::Levels()[static_cast<std::size_t>(Campaign::UnlockedCount() - 1)];
}

// Each Add here needs its matching Remove in OnDisable; otherwise disabling and enabling again
// would make one click act twice. The references are checked one by one because the scene may
// leave some unset, as it does with QUIT in the browser.
void TitleMenu::OnEnable() {
    if (playButton) playButton->OnClick.Add(Engine::MakeDelegate(this, &TitleMenu::OnPlay));
    if (shopButton) shopButton->OnClick.Add(Engine::MakeDelegate(this, &TitleMenu::OnShop));
    if (settingsButton) settingsButton->OnClick.Add(Engine::MakeDelegate(this, &TitleMenu::OnSettings));
    if (settingsBackButton) settingsBackButton->OnClick.Add(Engine::MakeDelegate(this, &TitleMenu::OnSettingsBack));
    if (quitButton) quitButton->OnClick.Add(Engine::MakeDelegate(this, &TitleMenu::OnQuit));
    _levelListeners.clear();
    const auto& levels = Campaign::Levels();
    for (std::size_t i = 0; i < levelButtons.size() && i < levels.size(); ++i) {
        // The listener holds the level by value and the menu through a Ref, so a click after the
        // menu is gone does nothing. Unlike the delegates above, a lambda cannot be built again
        // for the removal, so the delegate itself is kept in _levelListeners.
        Engine::Delegate<void()> listener([menu = Engine::Ref<TitleMenu>(this), level = levels[i]] {
            if (TitleMenu* m = menu.Get()) m->ChooseLevel(level);
        });
        if (Engine::Button* button = levelButtons[i].Get()) button->OnClick.Add(listener);
        // Stored even when the button is gone, so that index i in _levelListeners still belongs to
        // levelButtons[i] in OnDisable.
        _levelListeners.push_back(listener);
    }
    if (purseText) purseText->SetText(PurseLine(Shop::Purse()));
    RefreshLevelTexts();
}

void TitleMenu::OnDisable() {
    if (playButton) playButton->OnClick.Remove(Engine::MakeDelegate(this, &TitleMenu::OnPlay));
    if (shopButton) shopButton->OnClick.Remove(Engine::MakeDelegate(this, &TitleMenu::OnShop));
    if (settingsButton) settingsButton->OnClick.Remove(Engine::MakeDelegate(this, &TitleMenu::OnSettings));
    if (settingsBackButton) settingsBackButton->OnClick.Remove(Engine::MakeDelegate(this, &TitleMenu::OnSettingsBack));
    if (quitButton) quitButton->OnClick.Remove(Engine::MakeDelegate(this, &TitleMenu::OnQuit));
    for (std::size_t i = 0; i < levelButtons.size() && i < _levelListeners.size(); ++i)
        if (Engine::Button* button = levelButtons[i].Get()) button->OnClick.Remove(_levelListeners[i]);
    _levelListeners.clear();
}

void TitleMenu::OnDestroy() {
    // Only its own entry is removed: if another TitleMenu has registered in the meantime, for
    // example when the scene is loaded again before this one is destroyed, that entry stays.
    if (Common::ServiceLocator::Get<TitleMenu>() == this) Common::ServiceLocator::Remove<TitleMenu>();
}

void TitleMenu::OnPlay() { Play(); }
void TitleMenu::OnShop() { Engine::SceneLoader::LoadScene(ShopSceneName); }
void TitleMenu::OnSettings() { ShowSettings(true); }
void TitleMenu::OnSettingsBack() { ShowSettings(false); }
void TitleMenu::OnQuit() { Engine::Application::Quit(); }

void TitleMenu::RefreshLevelTexts() {
    const auto& levels = Campaign::Levels();
    const int unlocked = Campaign::UnlockedCount();
    for (std::size_t i = 0; i < levelTexts.size() && i < levels.size(); ++i) {
        Engine::Text* text = levelTexts[i].Get();
        if (!text) continue;
        const std::string name = Campaign::DisplayName(levels[i]);
        // The index is compared with the count of open levels: with 2 unlocked, 0 and 1 are open
        // and 2 is locked. The same test picks the colour and whether the button can be pressed,
        // so the three agree.
        if (static_cast<int>(i) >= unlocked)
            text->SetText(name + " \xC2\xB7 LOCKED");
        else
            text->SetText(levels[i] == _chosenLevel ? "\xE2\x96\xB6 " + name + " \xE2\x97\x80" : name);
        text->SetColor(Color::FromHex(static_cast<int>(i) >= unlocked ? 0x8A7A66 : 0x4A2410));
        if (Engine::Button* button = i < levelButtons.size() ? levelButtons[i].Get() : nullptr) button->SetInteractable(static_cast<int>(i) < unlocked);
    }
}

// --- Shop --------------------------------------------------------------------------------------------

void ShopMenu::Press(const std::string& itemId) {
    // The record is read before buying, because the shortage is worked out from the purse as it
    // stood: a price of 100 with 30 in the purse reports 70 more needed.
    const Services::Shop::ShopRecord record = Shop::Load();
    const std::int64_t price = Shop::NextPrice(record, itemId);
    std::string message;
    if (price >= 0) {
        // Buy makes the decision itself; the price above only selects between buying and wearing.
        // Other results leave the message empty.
        switch (Shop::Buy(itemId)) {
            case Services::Shop::BuyResult::Bought: message = "Bought!"; break;
            case Services::Shop::BuyResult::NotEnoughCoins:
                message = "Not enough coins: " + Services::Currency::CurrencyFormatter::ToShortenedCurrency(price - record.purse) + " more needed";
                break;
            default: break;
        }
    } else if (Shop::Wear(itemId)) {
        message = "Now wearing it";
    }
    // Written even when empty, so a message from an earlier press does not linger after one that
    // did nothing.
    if (messageText) messageText->SetText(message);
    Refresh();
}

void ShopMenu::Refresh() {
    // One record serves the purse and all rows, so they show the same moment of the store.
    const Services::Shop::ShopRecord record = Shop::Load();
    if (purseText) purseText->SetText(PurseLine(record.purse));
    for (Row& row : rows) {
        const Services::Shop::ShopItem* item = Shop::Find(row.itemId);
        if (!item) continue;
        if (row.buttonText) row.buttonText->SetText(ButtonText(record, *item));
        if (row.stateText) row.stateText->SetText(StateText(record, *item));
    }
}

void ShopMenu::Awake() { Common::ServiceLocator::Add<ShopMenu>(this); }

void ShopMenu::OnEnable() {
    if (backButton) backButton->OnClick.Add(Engine::MakeDelegate(this, &ShopMenu::OnBack));
    // As in TitleMenu, one delegate is kept per row, at the row's index. The order of rows must
    // not change while the menu is enabled, or OnDisable would try to take listeners from the
    // wrong buttons.
    _rowListeners.clear();
    for (Row& row : rows) {
        Engine::Delegate<void()> listener([menu = Engine::Ref<ShopMenu>(this), id = row.itemId] {
            if (ShopMenu* m = menu.Get()) m->Press(id);
        });
        if (Engine::Button* button = row.button.Get()) button->OnClick.Add(listener);
        _rowListeners.push_back(listener);
    }
    Refresh();
}

void ShopMenu::OnDisable() {
    if (backButton) backButton->OnClick.Remove(Engine::MakeDelegate(this, &ShopMenu::OnBack));
    for (std::size_t i = 0; i < rows.size() && i < _rowListeners.size(); ++i)
        if (Engine::Button* button = rows[i].button.Get()) button->OnClick.Remove(_rowListeners[i]);
    _rowListeners.clear();
}

void ShopMenu::OnDestroy() {
    if (Common::ServiceLocator::Get<ShopMenu>() == this) Common::ServiceLocator::Remove<ShopMenu>();
}

void ShopMenu::OnBack() { Engine::SceneLoader::LoadScene(TitleSceneName); }

}  // namespace Orbelle::Dustwain::Title
