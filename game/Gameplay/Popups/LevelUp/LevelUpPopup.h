#pragma once
// The level-up popup: pauses the game (BasePopup), draws as many different perks as it has cards from
// the perk catalogue by weight, and applies the one the player picks before hiding.
//   shown:  base step (pause, show animation), then InitializePerks;
//   picked: PerksService.ApplyPerk, then Hide (hide animation, then hidden: play resumes).
// With fewer eligible perks than cards the spare cards are hidden; with none at all (or no perks
// service) the popup closes itself, since nothing could ever close it and the game would stay paused.
// Whether the convoy has a carbine wagon (which lets the carbine upgrade be offered) is asked through
// a query the level wires to its convoy; without one the upgrade is never offered.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Gameplay/Popups/BasePopup.h"
#include "game/Gameplay/Popups/LevelUp/PerkDisplay.h"

namespace Orbelle::Dustwain::Services::Perks {
class PerksService;
}

namespace Orbelle::Dustwain::Gameplay::Popups {

class LevelUpPopup : public BasePopup {
public:
    /// `LevelUpPopup`.
    Popups::PopupId PopupId() const override { return Popups::PopupId::LevelUpPopup; }
    /// Adds a card; the number of cards is the number of perks offered.
    void AddPerkDisplay(PerkDisplay* perkDisplay) { perkDisplayCollection.emplace_back(perkDisplay); }
    /// The cards, in order.
    const std::vector<Engine::Ref<PerkDisplay>>& PerkDisplayCollection() const { return perkDisplayCollection; }
    /// Sets the question "does the convoy have a carbine wagon?".
    void SetHasCarbineWagon(std::function<bool()> hasCarbineWagon) { _hasCarbineWagon = std::move(hasCarbineWagon); }

    /// Chooses the perks and fills the cards; run each time the popup is shown.
    void InitializePerks();
    /// The cards' callback: applies the perk, then hides.
    void OnPerkSelected(const Services::Settings::PerkSettingsData& perkSettingsData);

    /// Base step, then looks up the perks service.
    void Awake() override;
    /// Base step, then InitializePerks.
    void OnEnable() override;

private:
    void CloseWithoutChoice();
    std::vector<Engine::Ref<PerkDisplay>> perkDisplayCollection;
    Services::Perks::PerksService* _perksService = nullptr;
    std::function<bool()> _hasCarbineWagon;
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
