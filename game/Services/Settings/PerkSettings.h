#pragma once
// The perk catalogue: what each perk grants and how often it is offered.
#include <cstdint>
#include <string>
#include <vector>

#include "game/Services/Perks/PerkId.h"
#include "game/Services/Stats/StatModifier.h"

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// One perk of the catalogue; read-only once loaded.
class PerkSettingsData {
public:
    /// Which perk.
    Perks::PerkId PerkId() const { return perkId; }
    /// Relative chance of being offered on a level-up; 0 or less means never offered.
    std::int32_t Weight() const { return weight; }
    /// The name of the sprite shown on the perk's card.
    const std::string& IconSprite() const { return iconSprite; }
    /// The card's title.
    const std::string& Title() const { return title; }
    /// The card's text.
    const std::string& Description() const { return description; }
    /// The stat bonuses granted each time the perk is applied, in order.
    const std::vector<Stats::StatModifier>& StatModifiers() const { return statModifiers; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("perkId", perkId);
        v("weight", weight);
        v("iconSprite", iconSprite);
        v("title", title);
        v("description", description);
        v("statModifiers", statModifiers);
    }
    Perks::PerkId perkId = Perks::PerkId::None;
    std::int32_t weight = 1;
    std::string iconSprite;
    std::string title;
    std::string description;
    std::vector<Stats::StatModifier> statModifiers;
};

/// The catalogue, in designer order; read-only once loaded.
class PerkSettings {
public:
    /// Every perk record, in catalogue order.
    const std::vector<PerkSettingsData>& PerkSettingsDataCollection() const { return perkSettingsDataCollection; }
    /// True and the first record whose perk id equals `perkId`; false and null when none does.
    bool TryGetPerkSettingsData(Perks::PerkId perkId, const PerkSettingsData*& perkSettingsData) const;

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("perkSettingsDataCollection", perkSettingsDataCollection);
    }
    std::vector<PerkSettingsData> perkSettingsDataCollection;
};

}  // namespace Orbelle::Dustwain::Services::Settings
