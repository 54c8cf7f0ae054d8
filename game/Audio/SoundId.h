#pragma once
// Every sound the game makes. Each is synthesised at start-up from a recipe in GameSounds.cpp.
#include <cstdint>

namespace Orbelle::Dustwain::Audio {

/// A game sound.
enum class SoundId : std::int32_t {
    Shot = 0,      ///< a gun fires (cowboy or armed wagon)
    Hit,           ///< a bullet lands (a damage number rises)
    Death,         ///< a rider, wagon or the cowboy goes down
    Pickup,        ///< a pickup is collected
    Delivery,      ///< a pickup is delivered to the convoy
    Coin,          ///< the coin balance grows
    LevelUp,       ///< a level is gained
    Perk,          ///< a perk card is chosen
    SkillOn,       ///< a skill becomes active
    SkillOff,      ///< a skill runs out
    TrainHorn,     ///< a train is coming
    Impact,        ///< a heavy blow (a camera shake)
    Win,           ///< the convoy reached the finish
    Lose,          ///< the convoy is lost
    RoadLoop,      ///< the quiet road under the whole run (music volume)
    Count
};

}  // namespace Orbelle::Dustwain::Audio
