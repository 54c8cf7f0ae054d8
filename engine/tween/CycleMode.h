#pragma once
// How a tween with several cycles plays each cycle after the first.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Engine {

/// Restart: every cycle plays from start to end. Yoyo: cycles alternate forward and back, each back
/// cycle the exact mirror in time of the one before.
enum class CycleMode : std::int32_t { Restart = 0, Yoyo = 1 };

template <>
inline constexpr auto EnumTable<CycleMode> =
    std::to_array<EnumEntry<CycleMode>>({{CycleMode::Restart, "Restart"}, {CycleMode::Yoyo, "Yoyo"}});

}  // namespace Engine
