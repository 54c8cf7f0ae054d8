/*
 * Builds the debug menus' controls and carries out their actions on the running game.
 * RegisterDebugMenus hands the menu types to Tinkerdeck; each menu's Construct then fills a
 * container with controls whose callbacks run later, when a control is used. The convoy and cowboy
 * are fetched anew through the level controller for each action, while the experience and perks
 * services are fetched in Construct and kept in the menu. Where a service, level or actor is
 * absent, the game action is skipped.
 */
#include "game/Debug/DebugMenus.h"

#include <algorithm>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/Common/Extensions/NodeExtensions.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Plugins/Tinkerdeck/DebugMenuTypes.h"
#include "game/Plugins/Tinkerdeck/IContainer.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/Perks/PerksService.h"

namespace Orbelle::Dustwain::Debug {
namespace {

using Common::ServiceLocator;
using Gameplay::Level::LevelController;
using Services::Perks::PerkId;
using Services::Settings::CowboyEquipmentSet;

// Folds two cases into one nullptr, no registered LevelController and a controller that has no
// convoy, so callers need a single check.
Gameplay::Entities::Convoy::ConvoyEntity* Convoy() {
    LevelController* level = ServiceLocator::Get<LevelController>();
    return level ? level->ConvoyEntity() : nullptr;
}

Gameplay::Entities::Cowboy::CowboyEntity* Cowboy() {
    LevelController* level = ServiceLocator::Get<LevelController>();
    return level ? level->CowboyEntity() : nullptr;
}

}  // namespace

// --- General ---------------------------------------------------------------------------------------

void GeneralDebugMenu::Construct(Tinkerdeck::IContainer& container) {
    // Kept for LevelUp, which does nothing while this is null; a service registered later is
    // picked up only when Construct runs again.
    _experienceService = ServiceLocator::Get<Services::Experience::ExperienceService>();
    container.Button("Level Up").OnClick([this] { LevelUp(); }).HideMenuOnClick();
    // The toggle reads the running convoy, so after a restart it shows the new convoy's state.
    container.ToggleButton("Invulnerable", std::function<bool()>(&GeneralDebugMenu::IsConvoyInvulnerable))
        .OnValueChanged([this](bool value) { OnIsInvulnerableChanged(value); });
    // The slider only stores the amount; AddCoins reads it at the click. Moving it to 250 and
    // clicking twice makes two calls of 250 each.
    container.IntSlider(_coins).MinMax(1, 10000).OnValueChanged([this](int value) { OnCoinsChanged(value); });
    container.Button("Add Coins").OnClick([this] { AddCoins(); });
    container.Button("Add Carbine Alt Wagon").OnClick([this] { AddCarbineAltWagon(); });
    container.Button("Teleport to Train").OnClick([this] { TeleportToTrain(); });
}

void GeneralDebugMenu::LevelUp() {
    if (_experienceService) _experienceService->ForceLevelUp();
}

// The flag is stored even without a convoy, so it can differ from what the toggle shows: choosing
// true with no level leaves _isInvulnerable true while IsConvoyInvulnerable returns false.
void GeneralDebugMenu::OnIsInvulnerableChanged(bool value) {
    _isInvulnerable = value;
    if (auto* convoy = Convoy())
        if (Gameplay::HealthSystem::Health* health = convoy->Health()) health->SetIsInvulnerable(value);
}

bool GeneralDebugMenu::IsConvoyInvulnerable() {
    const auto* convoy = Convoy();
    const Gameplay::HealthSystem::Health* health = convoy ? convoy->Health() : nullptr;
    return health && health->IsInvulnerable();
}

// Looks the currency service up at the click, so unlike LevelUp it does not depend on Construct
// having run.
void GeneralDebugMenu::AddCoins() {
    if (auto* currency = ServiceLocator::Get<Services::Currency::CurrencyService>())
        currency->ChangeCurrencyAmount(Services::Currency::Currency::Coins, _coins);
}

void GeneralDebugMenu::AddCarbineAltWagon() {
    // The convoy has one carbine kind; the button adds one of it at the tail, as the perk does.
    auto* convoy = Convoy();
    // The template is dereferenced for the call, so it is tested first, and the convoy before it.
    if (convoy && convoy->carbineWagonTemplate) convoy->AddWagon(*convoy->carbineWagonTemplate);
}

// The two actors are checked separately, so a missing convoy does not keep the cowboy from being
// moved.
void GeneralDebugMenu::TeleportToTrain() {
    if (auto* convoy = Convoy()) Common::Extensions::NodeExtensions::SetPosY(convoy->GetTransform(), kTrainY);
    if (auto* cowboy = Cowboy()) Common::Extensions::NodeExtensions::SetPosY(cowboy->GetTransform(), kTrainY);
}

// --- Horses and outfits ----------------------------------------------------------------------------

void HorsesDebugMenu::Construct(Tinkerdeck::IContainer& container) {
    container.Button("Base Horse")
        .OnClick([] {
            // The horse object is read from the cowboy found at the click, so both belong to the
            // same level.
            if (auto* cowboy = Cowboy()) cowboy->SetHorse(cowboy->baseHorseObject.Get());
        })
        .HideMenuOnClick();
    container.Button("Hell Stallion")
        .OnClick([] {
            if (auto* cowboy = Cowboy()) cowboy->SetHorse(cowboy->hellStallionObject.Get());
        })
        .HideMenuOnClick();
}

void OutfitsDebugMenu::SetCowboyEquipmentSet(CowboyEquipmentSet set) {
    if (auto* cowboy = Cowboy()) cowboy->TrySetEquipmentSet(set);
}

void OutfitsDebugMenu::Construct(Tinkerdeck::IContainer& container) {
    const struct {
        const char* title;
        CowboyEquipmentSet set;
    } outfits[] = {
        {"Base Outfit", CowboyEquipmentSet::Default},
        {"Outfit 3", CowboyEquipmentSet::Three},
        {"Outfit 7", CowboyEquipmentSet::Seven},
        {"Outfit 8", CowboyEquipmentSet::Eight},
    };
    for (const auto& outfit : outfits) {
        // Copied so that the click callback holds its own value; the outfits table is gone once
        // Construct returns.
        const CowboyEquipmentSet set = outfit.set;
        container.Button(outfit.title).OnClick([set] { SetCowboyEquipmentSet(set); }).HideMenuOnClick();
    }
}

// --- Perks -----------------------------------------------------------------------------------------

std::vector<PerkId> PerksDebugMenu::PerkList() {
    std::vector<PerkId> perks;
    for (const auto& entry : Engine::EnumTable<PerkId>)
        if (entry.value != PerkId::None) perks.push_back(entry.value);
    // Sorting by number makes the dropdown's order independent of the order of the enumeration
    // table.
    std::sort(perks.begin(), perks.end(), [](PerkId a, PerkId b) { return static_cast<std::int32_t>(a) < static_cast<std::int32_t>(b); });
    return perks;
}

void PerksDebugMenu::Construct(Tinkerdeck::IContainer& container) {
    _perksService = ServiceLocator::Get<Services::Perks::PerksService>();
    const std::vector<PerkId> perks = PerkList();
    // Each Construct goes back to the lowest-numbered perk, dropping an earlier choice, so the
    // dropdown starts on an entry of its list.
    if (!perks.empty()) _perkId = perks.front();
    container.Dropdown<PerkId>(_perkId, perks).OnValueChanged([this](const PerkId& perk) { _perkId = perk; });
    container.Button("Apply Perk").OnClick([this] { ApplyPerk(); });
}

// Uses the service found by Construct, and does nothing before that; each click applies the chosen
// perk again.
void PerksDebugMenu::ApplyPerk() {
    if (_perksService) _perksService->ApplyPerk(_perkId);
}

// Registration goes by type and creates no menu here, so a new menu class needs its own line.
void RegisterDebugMenus() {
    Tinkerdeck::DebugMenuTypes::Register<GeneralDebugMenu>();
    Tinkerdeck::DebugMenuTypes::Register<HorsesDebugMenu>();
    Tinkerdeck::DebugMenuTypes::Register<OutfitsDebugMenu>();
    Tinkerdeck::DebugMenuTypes::Register<PerksDebugMenu>();
}

}  // namespace Orbelle::Dustwain::Debug
