#pragma once
// The campaign: Level1, Level2 and Level3 in order, each unlocked by a win of the one before. How far
// the player has come is kept in the preference store (JSON of CampaignProgress under PrefsKey) and
// saved at once when a win unlocks a level. A stored record that cannot be read, or one out of range,
// counts as "only Level1" and is set aside under DamagedKey (never thrown away), with a warning.
//
// A win carries the run into the next level: stat modifiers, experience and level, and coins live in
// their services across scene loads; CampaignRun keeps the one thing that lives with a level's actors,
// the wagons the run's perks added, so the next level's convoy starts with them. A fresh start (a lost
// run restarted, a level chosen on the title) clears it with the rest of the run's state.
#include <cstdint>
#include <string>
#include <vector>

#include "game/Gameplay/Entities/Convoy/WagonType.h"

namespace Orbelle::Dustwain::Services::Campaign {

/// What is stored: how many of the campaign's levels are open (1 to the number of levels).
struct CampaignProgress {
    std::int32_t unlockedLevels = 1;

    template <class V>
    void VisitMembers(V& v) {
        v("unlockedLevels", unlockedLevels);
    }
};

class Campaign {
public:
    /// The preference key of CampaignProgress.
    static constexpr const char* PrefsKey = "Dustwain_Campaign";
    /// Where a damaged record is set aside.
    static constexpr const char* DamagedKey = "Dustwain_Campaign_Damaged";

    /// The campaign's levels (scene names), in the order they are played.
    static const std::vector<std::string>& Levels();
    /// The level's place in the campaign (0 for Level1), or -1 for a scene that is not one of them.
    static int IndexOf(const std::string& level);
    /// How many levels are open (at least 1).
    static int UnlockedCount();
    /// True for an open campaign level.
    static bool IsUnlocked(const std::string& level);
    /// The level a win of `level` goes on to: the next one, or the last again after the last; "" for a
    /// scene outside the campaign.
    static std::string NextLevel(const std::string& level);
    /// Records a win of `level`: the level after it is open from now on (saved at once).
    static void RecordWin(const std::string& level);
    /// The name the player reads: "LEVEL 2" for "Level2".
    static std::string DisplayName(const std::string& level);
};

/// The part of a won run that lives with the level's actors: the wagons its perks added.
class CampaignRun {
public:
    /// The wagons (kinds, in the order they joined) the next level's convoy starts with behind its own.
    static const std::vector<Gameplay::Entities::Convoy::WagonType>& CarriedWagons();
    /// Keeps `wagons` for the next level (replacing what was kept).
    static void Carry(std::vector<Gameplay::Entities::Convoy::WagonType> wagons);
    /// Forgets them: the next level starts with its own column only.
    static void Clear();
};

}  // namespace Orbelle::Dustwain::Services::Campaign
