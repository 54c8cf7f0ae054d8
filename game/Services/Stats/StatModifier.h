#pragma once
// One additive bonus to one stat, as a perk grants it.
#include "game/Services/Stats/StatId.h"

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Stats {

/// A value record: the stat it raises and by how much. Copied freely; read-only once made.
class StatModifier {
public:
    /// A modifier of 0 to `CowboyDamage` (what a newly created record holds).
    StatModifier() = default;
    /// A modifier adding `value` to the stat `id`.
    StatModifier(Stats::StatId id, float value) : statId(id), statValue(value) {}

    /// The stat this modifier raises.
    Stats::StatId StatId() const { return statId; }
    /// The amount added to the stat's total.
    float Value() const { return statValue; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("statId", statId);
        v("statValue", statValue);
    }
    /// A perk's amount is summed into stat totals that become damage, counts and radii.
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        reader.CheckRange("statValue", statValue, -1'000'000.0f, 1'000'000.0f);
    }
    Stats::StatId statId = Stats::StatId::CowboyDamage;
    float statValue = 0.0f;
};

}  // namespace Orbelle::Dustwain::Services::Stats
