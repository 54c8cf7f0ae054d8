#include "game/GameContent.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "game/Common/Init/GlobalObjects.h"

namespace Orbelle::Dustwain {

void RegisterGameContent() {
    Engine::ObjectTemplates::Register("GlobalObjects", [](Engine::SceneObject& root) {
        root.AddComponent<Orbelle::Common::Init::GlobalObjects>();
    });
}

}  // namespace Orbelle::Dustwain
