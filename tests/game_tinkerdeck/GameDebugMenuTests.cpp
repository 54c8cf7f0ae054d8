// The game's debug menus over a running level: their order, and what each control does to the
// services and the level's actors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/Common/ServiceLocator.h"
#include "game/Debug/DebugMenus.h"
#include "game/GameContent.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Plugins/Tinkerdeck/DebugMenuController.h"
#include "game/Plugins/Tinkerdeck/DebugMenuTypes.h"
#include "game/Plugins/Tinkerdeck/DefaultTemplates.h"
#include "game/Plugins/Tinkerdeck/UI/Containers.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultButton.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultCheckBox.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultDropdown.h"
#include "game/Samples/ActorsSandbox.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/Perks/PerkAppliedEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

namespace {

using namespace Orbelle::Dustwain;
using Orbelle::Common::ServiceLocator;
using Services::Perks::PerkId;

class GameDebugMenuTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    void SetUp() override {
        Engine::Resources::SetContentRoot(DUSTWAIN_SOURCE_DIR "/content");
        RegisterGameContent();
        Samples::RegisterActorsSandbox();
        Debug::RegisterDebugMenus();
        Tinkerdeck::DefaultTemplates::Register();
        Orbelle::Common::Init::Bootstrapper::Initialize();
        m_menu = Tinkerdeck::DebugMenuLoading::LoadDefaultDebugMenu();
        Engine::SceneLoader::LoadSceneNow(Samples::ActorsSandboxSceneName);
        Step(2);
        m_menu->SetDebugMenuShown(true);
        Step();
    }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }
    static Gameplay::Level::LevelController& Level() { return *ServiceLocator::Get<Gameplay::Level::LevelController>(); }

    // Opens the menu's section by its toggle's title.
    void Open(const std::string& menu) {
        auto* section = m_menu->m_selectionSection.Get()->GetComponent<Tinkerdeck::UI::MenuSection>();
        Engine::Transform& content = *section->content.Get();
        for (int i = 0; i < content.ChildCount(); ++i) {
            auto* box = content.GetChild(i).GetSceneObject().GetComponent<Tinkerdeck::UI::DefaultCheckBox>();
            if (box && box->m_title.Get()->GetText() == menu) {
                box->OnToggleChanged(true);
                Step();
                return;
            }
        }
        FAIL() << "no menu " << menu;
    }
    // Clicks the button titled `title` anywhere in the menu.
    void Click(const std::string& title) {
        std::vector<Tinkerdeck::UI::DefaultButton*> buttons;
        m_menu->GetSceneObject().GetComponentsInChildren<Tinkerdeck::UI::DefaultButton>(buttons, true);
        for (auto* button : buttons)
            if (button->m_titleText.Get()->GetText() == title) {
                button->OnButtonClicked();
                Step();
                return;
            }
        FAIL() << "no button " << title;
    }
    std::vector<std::string> MenuNames() const {
        std::vector<std::string> names;
        for (const auto& menu : m_menu->m_menus) names.push_back(menu->Name());
        return names;
    }

    Tinkerdeck::DebugMenuController* m_menu = nullptr;
};

}  // namespace

TEST_F(GameDebugMenuTest, TheMenusAreListedByName) {
    EXPECT_EQ(MenuNames(), (std::vector<std::string>{"General", "Horses", "Outfits", "Perks"}));
}

TEST_F(GameDebugMenuTest, AddCoinsWithTheSliderUntouchedAddsOneHundred) {
    auto& currency = *ServiceLocator::Get<Services::Currency::CurrencyService>();
    const std::int64_t before = currency.GetCurrencyAmount(Services::Currency::Currency::Coins);
    Open("General");
    Click("Add Coins");
    EXPECT_EQ(currency.GetCurrencyAmount(Services::Currency::Currency::Coins), before + 100);
    EXPECT_TRUE(m_menu->IsDebugMenuShown());  // it stays open
}

TEST_F(GameDebugMenuTest, LevelUpRaisesTheLevelAndClosesTheMenu) {
    auto& experience = *ServiceLocator::Get<Services::Experience::ExperienceService>();
    const auto before = experience.CurrentLevel();
    Open("General");
    Click("Level Up");
    EXPECT_EQ(experience.CurrentLevel(), before + 1);
    EXPECT_FALSE(m_menu->IsDebugMenuShown());
}

TEST_F(GameDebugMenuTest, InvulnerableAndTeleportActOnTheRunningLevel) {
    Open("General");
    std::vector<Tinkerdeck::UI::DefaultCheckBox*> boxes;
    m_menu->GetSceneObject().GetComponentsInChildren<Tinkerdeck::UI::DefaultCheckBox>(boxes, true);
    Tinkerdeck::UI::DefaultCheckBox* invulnerable = nullptr;
    for (auto* box : boxes)
        if (box->m_title.Get()->GetText() == "Invulnerable") invulnerable = box;
    ASSERT_NE(invulnerable, nullptr);
    invulnerable->OnToggleChanged(true);
    EXPECT_TRUE(Level().ConvoyEntity()->Health()->IsInvulnerable());
    invulnerable->OnToggleChanged(false);
    EXPECT_FALSE(Level().ConvoyEntity()->Health()->IsInvulnerable());

    const float convoyX = Level().ConvoyEntity()->GetTransform().Position().x;
    Click("Teleport to Train");
    // One frame has run since: the convoy may have rolled on a little.
    EXPECT_NEAR(Level().ConvoyEntity()->GetTransform().Position().y, 230.0f, 0.1f);
    EXPECT_FLOAT_EQ(Level().ConvoyEntity()->GetTransform().Position().x, convoyX);
    EXPECT_NEAR(Level().CowboyEntity()->GetTransform().Position().y, 230.0f, 0.2f);
}

TEST_F(GameDebugMenuTest, AddCarbineAltWagonAddsACarbineWagon) {
    const std::size_t before = Level().ConvoyEntity()->wagons.size();
    Open("General");
    Click("Add Carbine Alt Wagon");
    EXPECT_EQ(Level().ConvoyEntity()->wagons.size(), before + 1);
}

TEST_F(GameDebugMenuTest, HorsesSwapTheCowboysHorse) {
    Open("Horses");
    Click("Hell Stallion");
    EXPECT_EQ(Level().CowboyEntity()->CurrentHorseObject(), Level().CowboyEntity()->hellStallionObject.Get());
    EXPECT_FALSE(m_menu->IsDebugMenuShown());
    m_menu->SetDebugMenuShown(true);
    Step();
    Click("Base Horse");
    EXPECT_EQ(Level().CowboyEntity()->CurrentHorseObject(), Level().CowboyEntity()->baseHorseObject.Get());
}

TEST_F(GameDebugMenuTest, ApplyPerkAppliesTheChosenPerkEachTimeItIsPressed) {
    EXPECT_EQ(Debug::PerksDebugMenu::PerkList().front(), PerkId::CowboyAttackRange);
    EXPECT_EQ(Debug::PerksDebugMenu::PerkList().size(), 7u);
    std::vector<std::string> applied;
    struct Listener {
        std::vector<std::string>* applied;
        void On(const Services::Perks::PerkAppliedEvent& e) { applied->push_back(std::to_string(static_cast<int>(e.PerkSettingsData().PerkId()))); }
    } listener{&applied};
    Relaywork::EventManager::Instance().AddListener<Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::On));
    Open("Perks");
    // Choose the damage perk in the dropdown, then press twice.
    std::vector<Tinkerdeck::UI::DefaultDropdown*> dropdowns;
    m_menu->GetSceneObject().GetComponentsInChildren<Tinkerdeck::UI::DefaultDropdown>(dropdowns, true);
    ASSERT_EQ(dropdowns.size(), 1u);
    const auto perks = Debug::PerksDebugMenu::PerkList();
    const int damage = static_cast<int>(std::find(perks.begin(), perks.end(), PerkId::CowboyDamage) - perks.begin());
    dropdowns[0]->OnDropdownChanged(damage);
    Click("Apply Perk");
    Click("Apply Perk");
    Relaywork::EventManager::Instance().RemoveListener<Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::On));
    const std::string id = std::to_string(static_cast<int>(PerkId::CowboyDamage));
    EXPECT_EQ(applied, (std::vector<std::string>{id, id}));
    EXPECT_TRUE(m_menu->IsDebugMenuShown());
}
