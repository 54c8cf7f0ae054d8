// The title and the shop as a player uses them: the level choice (locked levels cannot be chosen),
// PLAY starting a fresh run of the chosen level, the settings panel, SHOP and BACK, and a purchase
// clicked in the shop, paid or refused with a message.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/InterfaceRect.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/Common/ServiceLocator.h"
#include "game/GameContent.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/UI/GameInterface.h"
#include "game/Services/Analytics/AnalyticsService.h"
#include "game/Services/Campaign/Campaign.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/GameState/GameStateService.h"
#include "game/Services/Perks/PerksService.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "game/Services/Shop/Shop.h"
#include "game/Services/Stats/StatsService.h"
#include "game/Services/TimeScale/TimeScaleService.h"
#include "game/Title/TitleScene.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

namespace {

using Orbelle::Common::ServiceLocator;
namespace Dw = Orbelle::Dustwain;
namespace Title = Orbelle::Dustwain::Title;
using Dw::Services::Campaign::Campaign;
using Dw::Services::Shop::Shop;

// Drives the title and shop scenes with queued mouse events and fixed frames of 1/60 s, then reads
// the outcome from the menus' texts, the services and the active scene's name. The fixture brings
// the game up to the title before each test and ends the engine scope after it. The menus are
// found through the ServiceLocator and leave with their scene, so a test has to fetch the menu
// again after every scene change. The purse and the campaign's progress outlast those changes,
// which lets a test prepare them before loading a screen.
constexpr float kFrame = 1.0f / 60.0f;

// The engine scope is a member, so it is open before SetUp runs, and TearDown ends it even when
// SetUp fails.
class TitleScreen : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    // The order matters: the content root is set before the content is read, and content,
    // interface and services are in place before the title scene is loaded. A failed ASSERT here
    // makes GoogleTest skip the test body.
    void SetUp() override {
        Engine::Random::InitState(5);
        Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
        Dw::RegisterGameContent();
        Dw::Gameplay::UI::RegisterGameInterface();
        Orbelle::Common::Init::Bootstrapper::Initialize();
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow(Title::TitleSceneName));
        Step(2);
    }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(kFrame);
    }
    /// Clicks the button as the mouse would, then lets a scene load asked for by it happen.
    static void Click(Engine::Button* button) {
        // Leaves only this helper: the test that called it carries on, with no click made.
        ASSERT_NE(button, nullptr);
        glm::vec3 corners[4];
        button->GetComponent<Engine::InterfaceRect>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 200) and
        // (300, 260) give (200, 230).
        const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseMove, centre));
        Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseButtonDown, centre));
        // Puts the press and the release in separate frames, as a real click would have them.
        Step();
        Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseButtonUp, centre));
        // One frame to handle the release, and one more for a scene load the button has asked for.
        Step(2);
    }
    static std::string Scene() { return Engine::World::Instance().ActiveScene().Name(); }
    // Null while no title menu is registered, as after PLAY has left the title.
    static Title::TitleMenu* Menu() { return ServiceLocator::Get<Title::TitleMenu>(); }
};

TEST_F(TitleScreen, LockedLevelsCannotBeChosenAndPlayStartsAFreshRunOfTheChosenOne) {
    Title::TitleMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->LevelButtons().size(), 3u);
    EXPECT_EQ(menu->ChosenLevel(), "Level1");
    Click(menu->LevelButtons()[1].Get());
    EXPECT_EQ(menu->ChosenLevel(), "Level1") << "Level2 is locked";
    EXPECT_NE(menu->levelTexts[1]->GetText().find("LOCKED"), std::string::npos);

    // A win of Level1 opens Level2; the title then offers it first.
    Campaign::RecordWin("Level1");
    // This only requests the load; it takes place during the frames that follow. The old menu
    // pointer is not to be used after them.
    Engine::SceneLoader::LoadScene(Title::TitleSceneName);
    Step(2);
    menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->ChosenLevel(), "Level2") << "the furthest level open is chosen at first";
    Click(menu->LevelButtons()[0].Get());
    EXPECT_EQ(menu->ChosenLevel(), "Level1");
    Click(menu->LevelButtons()[1].Get());
    ASSERT_EQ(menu->ChosenLevel(), "Level2");

    // Something of an earlier run is left in the services; PLAY starts afresh all the same.
    auto* currency = ServiceLocator::Get<Dw::Services::Currency::CurrencyService>();
    // The coins, the forced level and the carried wagon are three separate leftovers, and each is
    // checked after PLAY.
    currency->ChangeCurrencyAmount(Dw::Services::Currency::Currency::Coins, 99);
    ServiceLocator::Get<Dw::Services::Experience::ExperienceService>()->ForceLevelUp();
    Dw::Services::Campaign::CampaignRun::Carry({Dw::Gameplay::Entities::Convoy::WagonType::Carbine});
    Click(menu->PlayButton());
    EXPECT_EQ(Scene(), "Level2");
    ASSERT_NE(ServiceLocator::Get<Dw::Gameplay::Level::LevelRunRecord>(), nullptr);
    // Compared with the starting coins from the settings, not with 0, so the check holds whatever
    // a run is given to start with. The service is no part of the scene, so the pointer taken
    // before PLAY still serves.
    EXPECT_EQ(currency->GetCurrencyAmount(Dw::Services::Currency::Currency::Coins), Dw::LoadedGameSettings()->StartingCoins());
    EXPECT_EQ(ServiceLocator::Get<Dw::Services::Experience::ExperienceService>()->CurrentLevel(), 0);
    EXPECT_TRUE(Dw::Services::Campaign::CampaignRun::CarriedWagons().empty());
    EXPECT_EQ(ServiceLocator::Get<Title::TitleMenu>(), nullptr) << "the title's menu left with its scene";
}

TEST_F(TitleScreen, SettingsOpenOverTheTitleAndShopAndBackGoBetweenTheScreens) {
    Title::TitleMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->SettingsShown());
    Click(menu->SettingsButton());
    EXPECT_TRUE(menu->SettingsShown());
    Click(menu->settingsBackButton.Get());
    EXPECT_FALSE(menu->SettingsShown());
    EXPECT_NE(menu->QuitButton(), nullptr) << "the desktop offers QUIT";

    // Enough for the horse at 400 but not for the outfit at 350 afterwards: 420 - 400 leaves 20,
    // and 350 - 20 is the 330 the message names.
    Shop::AddToPurse(420);
    Click(menu->ShopButton());
    ASSERT_EQ(Scene(), Title::ShopSceneName);
    auto* shop = ServiceLocator::Get<Title::ShopMenu>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->purseText->GetText(), "PURSE 420");
    // Looks the row up by id, so the order of the rows does not matter. For an unknown id it
    // records a failure and returns the first row, since a reference has to refer to something;
    // this needs at least one row.
    auto row = [&](const std::string& id) -> Title::ShopMenu::Row& {
        for (auto& r : shop->rows)
            if (r.itemId == id) return r;
        ADD_FAILURE() << "no row " << id;
        return shop->rows.front();
    };
    EXPECT_EQ(row("HellStallion").buttonText->GetText(), "BUY 400");
    EXPECT_EQ(row("BaseHorse").buttonText->GetText(), "WORN");
    // A purchase also puts the item on: the labels below change to WORN for this horse and to WEAR
    // for the one before.
    Click(row("HellStallion").button.Get());
    EXPECT_EQ(Shop::Purse(), 20);
    Click(row("OutfitEight").button.Get());
    EXPECT_NE(shop->messageText->GetText().find("Not enough coins: 330 more needed"), std::string::npos) << shop->messageText->GetText();
    EXPECT_EQ(Shop::Purse(), 20);
    EXPECT_EQ(row("OutfitEight").buttonText->GetText(), "BUY 350");
    EXPECT_EQ(row("HellStallion").buttonText->GetText(), "WORN");
    EXPECT_EQ(row("BaseHorse").buttonText->GetText(), "WEAR");
    EXPECT_EQ(shop->purseText->GetText(), "PURSE 20");
    // Already owned, so this click only changes what is worn; the title still shows 20 at the end.
    Click(row("BaseHorse").button.Get());
    EXPECT_EQ(Shop::Load().horse, "BaseHorse");
    Click(shop->backButton.Get());
    EXPECT_EQ(Scene(), Title::TitleSceneName);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->purseText->GetText(), "PURSE 20");
}

}  // namespace
