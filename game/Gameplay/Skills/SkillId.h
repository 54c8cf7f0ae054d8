#pragma once
// Identifiers of the three skills, stored by value in data.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Orbelle::Dustwain::Gameplay::Skills {

/// Which skill. The numbers are stable identifiers; never renumber them.
enum class SkillId : std::int32_t {
    None = 0,
    Frenzy = 674623,      ///< the cowboy rides and shoots faster
    Slowdown = 316835,    ///< the convoy's top speed drops
    Accelerate = 389729,  ///< the convoy's top speed rises
};

/// Where a skill is in its cycle.
enum class SkillState : std::int32_t {
    Idle = 0,        ///< ready
    OnCooldown = 1,  ///< recovering
    Active = 2,      ///< its effect applies
};

}  // namespace Orbelle::Dustwain::Gameplay::Skills

namespace Engine {
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Skills::SkillId> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Skills::SkillId>>({
        {Orbelle::Dustwain::Gameplay::Skills::SkillId::None, "None"},
        {Orbelle::Dustwain::Gameplay::Skills::SkillId::Frenzy, "Frenzy"},
        {Orbelle::Dustwain::Gameplay::Skills::SkillId::Slowdown, "Slowdown"},
        {Orbelle::Dustwain::Gameplay::Skills::SkillId::Accelerate, "Accelerate"},
    });
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Skills::SkillState> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Skills::SkillState>>({
        {Orbelle::Dustwain::Gameplay::Skills::SkillState::Idle, "Idle"},
        {Orbelle::Dustwain::Gameplay::Skills::SkillState::OnCooldown, "OnCooldown"},
        {Orbelle::Dustwain::Gameplay::Skills::SkillState::Active, "Active"},
    });
}  // namespace Engine
