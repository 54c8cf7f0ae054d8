#pragma once
// Marks the persistent root object so that it survives scene loads.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"

namespace Orbelle::Common::Init {

class GlobalObjects : public Engine::Behaviour {
public:
    /// Keeps the object alive across scene loads as soon as it is created.
    void Awake() override { Engine::SceneLoader::KeepAlive(GetSceneObject()); }
};

}  // namespace Orbelle::Common::Init
