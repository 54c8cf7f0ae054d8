#pragma once
// Raised by the perks service after a perk's stat modifiers were added.
#include "game/Services/Settings/PerkSettings.h"
#include "packages/event-bus/Runtime/GameEvent.h"

namespace Orbelle::Dustwain::Services::Perks {

/// A perk was applied; carries the catalogue record itself (not a copy).
class PerkAppliedEvent : public Relaywork::GameEvent {
public:
    /// The event for `perkSettingsData`, which must outlive the delivery (catalogue records do).
    explicit PerkAppliedEvent(const Settings::PerkSettingsData& perkSettingsData) : _perkSettingsData(&perkSettingsData) {}
    /// The perk that was applied.
    const Settings::PerkSettingsData& PerkSettingsData() const { return *_perkSettingsData; }

private:
    const Settings::PerkSettingsData* _perkSettingsData;
};

}  // namespace Orbelle::Dustwain::Services::Perks
