#pragma once
// The level's camera rig: follows the cowboy exactly after every per-frame step and shakes a child
// container on request, so that following and shaking never overwrite each other.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Transform;
}
namespace Orbelle::Dustwain::Gameplay::Level {
class LevelController;
}

namespace Orbelle::Dustwain::Gameplay::Camera {

class CameraShakeEvent;
class StopCameraShakeEvent;

class LevelCamera : public Engine::Behaviour {
public:
    /// The child holding the camera, whose local position shakes (set in the scene).
    Engine::Ref<Engine::Transform> shakeContainerTransform;

    /// The last endless shake started (an expired handle when none runs).
    const Engine::Tween& ConstantTween() const { return _constantTween; }

    /// Registers with the level and remembers its own z.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Puts the rig on the cowboy, keeping its z.
    void LateUpdate() override;

private:
    void OnCameraShake(const CameraShakeEvent& e);
    void OnStopCameraShake(const StopCameraShakeEvent& e);
    Engine::Ref<Level::LevelController> _levelController;
    float _zOffset = 0.0f;
    Engine::Tween _constantTween;
};

}  // namespace Orbelle::Dustwain::Gameplay::Camera
