#pragma once
// Identifiers of the full-screen popups, as requested on the event bus.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

/// Which popup. The numbers are stable identifiers; never renumber them.
enum class PopupId : std::int32_t {
    None = 0,                ///< no popup
    LosePopup = 430097,      ///< the run is lost
    WinPopup = 992137,       ///< the run is won
    LevelUpPopup = 899187,   ///< a level was gained: choose a perk
};

/// True for the popups that end a run (win and lose).
constexpr bool IsEndOfRun(PopupId popupId) { return popupId == PopupId::WinPopup || popupId == PopupId::LosePopup; }

}  // namespace Orbelle::Dustwain::Gameplay::Popups

namespace Engine {
/// Names of the popups, as written in data and logs.
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Popups::PopupId> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Popups::PopupId>>({
        {Orbelle::Dustwain::Gameplay::Popups::PopupId::None, "None"},
        {Orbelle::Dustwain::Gameplay::Popups::PopupId::LosePopup, "LosePopup"},
        {Orbelle::Dustwain::Gameplay::Popups::PopupId::WinPopup, "WinPopup"},
        {Orbelle::Dustwain::Gameplay::Popups::PopupId::LevelUpPopup, "LevelUpPopup"},
    });
}  // namespace Engine
