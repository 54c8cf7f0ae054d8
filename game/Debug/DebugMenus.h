#pragma once
// The game's debug menus: General (level up, invulnerable convoy, coins, a carbine wagon, the jump to
// the middle train), Horses, Outfits and Perks. Each is a Tinkerdeck menu registered once; the
// debug menu lists them by name. Services are looked up while a menu is built or a control is used,
// the level's actors (through the LevelController) at each use, and what a control shows is read from
// the running level, so the menu, kept across scene loads, works on the level of now after a restart.
#include <cstdint>
#include <string>
#include <vector>

#include "game/Plugins/Tinkerdeck/ADebugMenu.h"
#include "game/Services/Perks/PerkId.h"
#include "game/Services/Settings/CowboyEquipmentSetData.h"

namespace Orbelle::Dustwain::Services::Experience {
class ExperienceService;
}
namespace Orbelle::Dustwain::Services::Perks {
class PerksService;
}

namespace Orbelle::Dustwain::Debug {

class GeneralDebugMenu final : public Tinkerdeck::ADebugMenu {
public:
    /// The y the "Teleport to Train" button puts the convoy and the cowboy at.
    static constexpr float kTrainY = 230.0f;

    void Construct(Tinkerdeck::IContainer& container) override;
    /// "General".
    std::string Name() const override { return "General"; }

    /// ExperienceService.ForceLevelUp().
    void LevelUp();
    /// Stores the flag and makes the convoy's health (in)vulnerable.
    void OnIsInvulnerableChanged(bool value);
    /// The coin amount to add.
    void OnCoinsChanged(int value) { _coins = value; }
    /// Adds the chosen coins.
    void AddCoins();
    /// Adds a carbine wagon at the convoy's tail.
    void AddCarbineAltWagon();
    /// Puts the convoy, then the cowboy, at y = 230 (x and z kept).
    void TeleportToTrain();

    /// The coin amount now (100 until the slider moves).
    int Coins() const { return _coins; }
    /// The value last chosen with the toggle (the toggle itself shows the running convoy).
    bool IsInvulnerable() const { return _isInvulnerable; }
    /// Whether the running level's convoy is invulnerable (false without one).
    static bool IsConvoyInvulnerable();

private:
    Services::Experience::ExperienceService* _experienceService = nullptr;
    bool _isInvulnerable = false;
    std::int32_t _coins = 100;
};

class HorsesDebugMenu final : public Tinkerdeck::ADebugMenu {
public:
    void Construct(Tinkerdeck::IContainer& container) override;
    /// "Horses".
    std::string Name() const override { return "Horses"; }
};

class OutfitsDebugMenu final : public Tinkerdeck::ADebugMenu {
public:
    void Construct(Tinkerdeck::IContainer& container) override;
    /// "Outfits".
    std::string Name() const override { return "Outfits"; }
    /// TrySetEquipmentSet(set) on the level's cowboy.
    static void SetCowboyEquipmentSet(Services::Settings::CowboyEquipmentSet set);
};

class PerksDebugMenu final : public Tinkerdeck::ADebugMenu {
public:
    void Construct(Tinkerdeck::IContainer& container) override;
    /// "Perks".
    std::string Name() const override { return "Perks"; }
    /// PerksService.ApplyPerk(the chosen perk); the menu stays open.
    void ApplyPerk();
    /// Every perk but None, in ascending order of their numbers.
    static std::vector<Services::Perks::PerkId> PerkList();
    /// The chosen perk.
    Services::Perks::PerkId ChosenPerk() const { return _perkId; }

private:
    Services::Perks::PerksService* _perksService = nullptr;
    Services::Perks::PerkId _perkId = Services::Perks::PerkId::None;
};

/// Registers the four menus with the debug menu (once; again does nothing).
void RegisterDebugMenus();

}  // namespace Orbelle::Dustwain::Debug
