/*
 * Looks up an outfit's sprites by name and swaps them onto the renderers, one piece after another.
 * The pieces are independent: a missing renderer or an unknown name skips that piece, and the
 * others are still dressed.
 */
#include "game/Gameplay/Entities/Cowboy/CowboyEquipmentVisuals.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Services/Settings/CowboyEquipmentSetData.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {
namespace {

void Put(const CowboyEquipmentVisuals::SpriteLibrary& library, Engine::SpriteRenderer* renderer, const std::string& name) {
    if (!renderer) return;
    // An unset library counts as a miss too, because calling an empty std::function would throw.
    std::shared_ptr<Engine::Sprite> sprite = library ? library(name) : nullptr;
    if (!sprite) {
        Engine::Log::Error("CowboyEquipmentVisuals: no sprite named '" + name + "'; the part keeps its look");
        return;
    }
    renderer->SetSprite(std::move(sprite));
}

}  // namespace

void CowboyEquipmentVisuals::SetEquipmentSet(const Services::Settings::CowboyEquipmentSetData& data) {
    Put(spriteLibrary, hatSpriteRenderer.Get(), data.HatSprite());
    Put(spriteLibrary, jacketBodySpriteRenderer.Get(), data.JacketBodySprite());
    // The arms share one sprite name, and an empty list of arms simply dresses none.
    for (const auto& arm : jacketArmSpriteRenderers) Put(spriteLibrary, arm.Get(), data.JacketArmSprite());
    Put(spriteLibrary, bootsSpriteRenderer.Get(), data.BootsSprite());
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
