/*
 * Loads a template by its resource name and instantiates it, checking for null first because the
 * pointer is dereferenced; the created object is not kept here.
 */
#include "game/Common/Init/Bootstrapper.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"

namespace Orbelle::Common::Init {

void Bootstrapper::Initialize() { InstantiateGlobalObjects(); }

void Bootstrapper::InstantiateGlobalObjects() {
    Engine::ObjectTemplate* globalObjects = Engine::Resources::LoadTemplate("GlobalObjects");
    if (!globalObjects) {
        Engine::Log::Error("GlobalObjects prefab not found");
        return;
    }
    Engine::Instantiate(*globalObjects);
}

}  // namespace Orbelle::Common::Init
