#include "game/Gameplay/Popups/LevelUp/LevelUpPopup.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/Common/ServiceLocator.h"
#include "game/Extensions/WeightedRandomList.h"
#include "game/Services/Perks/PerksService.h"
#include "game/Services/Settings/PerkSettings.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

using Services::Perks::PerkId;
using Services::Settings::PerkSettingsData;

void LevelUpPopup::Awake() {
    BasePopup::Awake();
    _perksService = Orbelle::Common::ServiceLocator::Get<Services::Perks::PerksService>();
}

void LevelUpPopup::OnEnable() {
    BasePopup::OnEnable();
    InitializePerks();
}

void LevelUpPopup::InitializePerks() {
    if (!_perksService) {
        Engine::Log::Error("LevelUpPopup: PerksService is not registered; no perks to offer");
        CloseWithoutChoice();
        return;
    }
    std::vector<const PerkSettingsData*> eligible;
    for (const PerkSettingsData& perk : _perksService->PerkSettingsDataCollection()) eligible.push_back(&perk);
    const bool hasCarbineWagon = _hasCarbineWagon && _hasCarbineWagon();
    if (!hasCarbineWagon)
        std::erase_if(eligible, [](const PerkSettingsData* perk) { return perk->PerkId() == PerkId::UpgradeCarbineWagon; });

    Emberly::Extensions::WeightedRandomList<const PerkSettingsData*> weighted;
    for (const PerkSettingsData* perk : eligible)
        if (perk->Weight() > 0) weighted.Add(perk, perk->Weight());

    // As many different perks as cards, in the order each was first drawn; a later draw of a perk id
    // already chosen replaces its record in place. With fewer eligible perk ids than cards, the spare
    // cards are hidden rather than drawing for ever.
    std::size_t distinctIds = 0;
    {
        std::vector<PerkId> ids;
        for (const PerkSettingsData* perk : eligible)
            if (perk->Weight() > 0 && std::find(ids.begin(), ids.end(), perk->PerkId()) == ids.end()) ids.push_back(perk->PerkId());
        distinctIds = ids.size();
    }
    const std::size_t wanted = std::min(perkDisplayCollection.size(), distinctIds);
    std::vector<PerkId> order;
    std::map<PerkId, const PerkSettingsData*> chosen;
    while (chosen.size() < wanted) {
        const PerkSettingsData* perk = *weighted.Next();
        if (!chosen.contains(perk->PerkId())) order.push_back(perk->PerkId());
        chosen[perk->PerkId()] = perk;
    }

    for (std::size_t i = 0; i < perkDisplayCollection.size(); ++i) {
        PerkDisplay* card = perkDisplayCollection[i].Get();
        if (!card) continue;
        const bool filled = i < order.size();
        card->GetSceneObject().SetActive(filled);
        if (filled)
            card->Initialize(*chosen[order[i]], [this](const PerkSettingsData& perk) { OnPerkSelected(perk); });
    }
    if (order.empty()) {
        Engine::Log::Warning("LevelUpPopup: no perk of the catalogue can be offered; the level-up offers no choice");
        CloseWithoutChoice();
    }
}

void LevelUpPopup::CloseWithoutChoice() {
    // Without a card to pick the popup could never close and the game would stay paused; it closes
    // itself on the next step (not inside its own enable step).
    Engine::Ref<LevelUpPopup> self(this);
    Engine::Tween::Delay(self, 0.0f, [self] {
        if (LevelUpPopup* popup = self.Get()) popup->Hide();
    }).SetUnscaledTime(true);
}

void LevelUpPopup::OnPerkSelected(const PerkSettingsData& perkSettingsData) {
    if (_perksService) _perksService->ApplyPerk(perkSettingsData);
    Hide();
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
