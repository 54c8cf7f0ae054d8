/*
 * Draws the white button glyphs as small meshes and maps a skill id to its glyph or its label.
 * Glyph builds the sprites on its first call and hands out shared pointers to them afterwards,
 * while Name returns views of string literals. Both fall back to an empty result, a null pointer
 * or an empty view, for an id without a case.
 */
#include "game/Gameplay/Skills/UI/SkillIcons.h"

#include <vector>

#include "engine/render/Mesh.h"

namespace Orbelle::Dustwain::Gameplay::Skills::UI {
namespace {

using Engine::Color;
using Engine::Mesh;

std::shared_ptr<Engine::Sprite> Bolt() {
    // Two convex halves of a zig-zag bolt, falling from the top right to the bottom left.
    Mesh bolt;
    bolt.AddConvexPolygon({{0.12f, 0.46f}, {-0.24f, -0.04f}, {0.02f, -0.04f}, {0.26f, 0.46f}}, Color::White());
    // The triangle overlaps the upper half between y -0.04 and 0.06, so no gap opens at the kink.
    bolt.AddConvexPolygon({{-0.04f, 0.06f}, {0.28f, 0.06f}, {-0.16f, -0.46f}}, Color::White());
    return Engine::Sprite::FromMesh(std::move(bolt), "frenzy glyph");
}

std::shared_ptr<Engine::Sprite> Hourglass() {
    Mesh glass;
    glass.AddQuad({0, 0.4f}, {0.56f, 0.08f}, Color::White());
    glass.AddQuad({0, -0.4f}, {0.56f, 0.08f}, Color::White());
    glass.AddConvexPolygon({{-0.22f, 0.36f}, {0.22f, 0.36f}, {0.03f, 0.02f}, {-0.03f, 0.02f}}, Color::White());
    glass.AddConvexPolygon({{-0.03f, -0.02f}, {0.03f, -0.02f}, {0.22f, -0.36f}, {-0.22f, -0.36f}}, Color::White());
    return Engine::Sprite::FromMesh(std::move(glass), "slowdown glyph");
}

std::shared_ptr<Engine::Sprite> Chevrons() {
    Mesh chevrons;
    // Each y places one chevron made of two mirrored bars: -0.22 puts its tip at 0.0 and 0.14 puts
    // it at 0.36, both inside the unit square.
    for (float y : {-0.22f, 0.14f}) {
        chevrons.AddConvexPolygon({{-0.34f, y - 0.12f}, {0.0f, y + 0.22f}, {0.0f, y + 0.06f}, {-0.34f, y - 0.28f}}, Color::White());
        chevrons.AddConvexPolygon({{0.0f, y + 0.22f}, {0.34f, y - 0.12f}, {0.34f, y - 0.28f}, {0.0f, y + 0.06f}}, Color::White());
    }
    return Engine::Sprite::FromMesh(std::move(chevrons), "accelerate glyph");
}

}  // namespace

std::shared_ptr<Engine::Sprite> SkillIcons::Glyph(SkillId id) {
    // The first call builds the three together, whichever id it asks for.
    static const std::shared_ptr<Engine::Sprite> bolt = Bolt(), hourglass = Hourglass(), chevrons = Chevrons();
    switch (id) {
        case SkillId::Frenzy: return bolt;
        case SkillId::Slowdown: return hourglass;
        case SkillId::Accelerate: return chevrons;
        default: return nullptr;
    }
}

std::string_view SkillIcons::Name(SkillId id) {
    switch (id) {
        case SkillId::Frenzy: return "FRENZY";
        case SkillId::Slowdown: return "SLOWDOWN";
        case SkillId::Accelerate: return "ACCELERATE";
        default: return {};
    }
}

}  // namespace Orbelle::Dustwain::Gameplay::Skills::UI
