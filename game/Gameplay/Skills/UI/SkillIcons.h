#pragma once
// The skills' faces on their buttons, drawn in code in a unit square centred on the origin (an image
// stretches them over its rectangle): frenzy a lightning bolt, slowdown an hourglass, accelerate two
// chevrons pointing up the road. White, so an image's colour tints them. Built once each.
#include <memory>
#include <string_view>

#include "engine/render/Sprite.h"
#include "game/Gameplay/Skills/SkillId.h"

namespace Orbelle::Dustwain::Gameplay::Skills::UI {

class SkillIcons {
public:
    SkillIcons() = delete;
    /// The glyph of `id`; null for None.
    static std::shared_ptr<Engine::Sprite> Glyph(SkillId id);
    /// The name shown under the button ("FRENZY", "SLOWDOWN", "ACCELERATE"); empty for None.
    static std::string_view Name(SkillId id);
};

}  // namespace Orbelle::Dustwain::Gameplay::Skills::UI
