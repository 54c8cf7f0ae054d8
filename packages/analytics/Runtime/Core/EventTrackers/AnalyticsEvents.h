#pragma once
// The session events the module's own tracker raises, and the progression events.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Kitwork::Analytics {

/// Names of the module's own events.
struct AnalyticsEvents {
    /// The first session on a device.
    static constexpr const char* LAUNCH_FIRST_TIME = "LAUNCH_FIRST_TIME";
    /// A session started.
    static constexpr const char* LAUNCH_SESSION_STARTED = "LAUNCH_SESSION_STARTED";
    /// A session ended.
    static constexpr const char* LAUNCH_SESSION_COMPLETED = "LAUNCH_SESSION_COMPLETED";
    /// An install attribution arrived.
    static constexpr const char* INSTALL_PARAMETERS_RECEIVED = "INSTALL_PARAMETERS_RECEIVED";
};

/// Progression events: sent to the attribution service at most once each, in the first four days.
enum class EProgressionEvent : std::int32_t { D3PROGRESSION_TOP_5 = 3005, D3PROGRESSION_TOP_20 = 3020, D3PROGRESSION_TOP_50 = 3050 };

}  // namespace Kitwork::Analytics

template <>
inline constexpr auto Engine::EnumTable<Kitwork::Analytics::EProgressionEvent> =
    std::to_array<Engine::EnumEntry<Kitwork::Analytics::EProgressionEvent>>({
        {Kitwork::Analytics::EProgressionEvent::D3PROGRESSION_TOP_5, "D3PROGRESSION_TOP_5"},
        {Kitwork::Analytics::EProgressionEvent::D3PROGRESSION_TOP_20, "D3PROGRESSION_TOP_20"},
        {Kitwork::Analytics::EProgressionEvent::D3PROGRESSION_TOP_50, "D3PROGRESSION_TOP_50"},
    });
