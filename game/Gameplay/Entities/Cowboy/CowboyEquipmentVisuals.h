#pragma once
// One horse's rider art dressed in an outfit: puts the outfit's hat, jacket and boots sprites on the
// renderers. Sprites are found by their names in the game's art library.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
}  // namespace Engine
namespace Orbelle::Dustwain::Services::Settings {
class CowboyEquipmentSetData;
}

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

class CowboyEquipmentVisuals : public Engine::Behaviour {
public:
    /// Finds a sprite by name; null when there is none.
    using SpriteLibrary = std::function<std::shared_ptr<Engine::Sprite>(const std::string& name)>;

    /// The hat.
    Engine::Ref<Engine::SpriteRenderer> hatSpriteRenderer;
    /// The jacket's body.
    Engine::Ref<Engine::SpriteRenderer> jacketBodySpriteRenderer;
    /// The jacket's arms.
    std::vector<Engine::Ref<Engine::SpriteRenderer>> jacketArmSpriteRenderers;
    /// The boots.
    Engine::Ref<Engine::SpriteRenderer> bootsSpriteRenderer;
    /// Where sprites are looked up by name (set on the template).
    SpriteLibrary spriteLibrary;

    /// Puts the record's sprites on the renderers; a name the library lacks is reported and that
    /// renderer keeps its sprite.
    void SetEquipmentSet(const Services::Settings::CowboyEquipmentSetData& cowboyEquipmentSetData);
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
