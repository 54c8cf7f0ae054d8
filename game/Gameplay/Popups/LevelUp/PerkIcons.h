#pragma once
// The perk icons, drawn procedurally: the settings name an icon ("Perks/CowboyDamage"), and this
// table gives each name a shape and colours for the polygon module. An unknown name gets a plain
// badge, so a new perk shows a card before its icon is drawn.
#include <string_view>

#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

/// Styles `icon` as the perk icon named `iconSprite`; false (and a plain badge) for an unknown name.
bool ApplyPerkIcon(Kitwork::ProceduralPolygons::ProceduralPolygon& icon, std::string_view iconSprite);

}  // namespace Orbelle::Dustwain::Gameplay::Popups
