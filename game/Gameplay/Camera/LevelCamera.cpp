/*
 * Keeps the camera rig on the cowboy and turns shake events from the bus into tweens. Awake finds
 * the level controller and captures the rig's z, which LateUpdate combines with the cowboy's x and
 * y. The event handlers are attached in OnEnable and act on the child container, while the stored
 * tween handle links a constant shake to its later stop request.
 */
#include "game/Gameplay/Camera/LevelCamera.h"

#include "engine/core/Delegate.h"
#include "engine/core/Transform.h"
#include "engine/tween/ShakeSettings.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Camera/CameraShakeEvent.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Level/LevelController.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::Camera {

void LevelCamera::Awake() {
    _levelController = Common::ServiceLocator::Get<Level::LevelController>();
    if (auto* level = _levelController.Get()) level->RegisterLevelCamera(this);
    _zOffset = GetTransform().Position().z;
}

void LevelCamera::OnEnable() {
    auto& bus = Relaywork::EventManager::Instance();
    bus.AddListener<CameraShakeEvent>(Engine::MakeDelegate(this, &LevelCamera::OnCameraShake));
    bus.AddListener<StopCameraShakeEvent>(Engine::MakeDelegate(this, &LevelCamera::OnStopCameraShake));
}

void LevelCamera::OnDisable() {
    auto& bus = Relaywork::EventManager::Instance();
    // Removal has to name the same object and method as OnEnable did.
    bus.RemoveListener<CameraShakeEvent>(Engine::MakeDelegate(this, &LevelCamera::OnCameraShake));
    bus.RemoveListener<StopCameraShakeEvent>(Engine::MakeDelegate(this, &LevelCamera::OnStopCameraShake));
}

void LevelCamera::LateUpdate() {
    auto* level = _levelController.Get();
    // Looked up again on each update, so a replaced cowboy is followed; without one the rig stays
    // where it is.
    auto* cowboy = level ? level->CowboyEntity() : nullptr;
    if (!cowboy) return;
    const glm::vec3 at = cowboy->GetTransform().Position();
    GetTransform().SetPosition(glm::vec3(at.x, at.y, _zOffset));
}

void LevelCamera::OnCameraShake(const CameraShakeEvent& e) {
    const auto& s = e.CameraShakeSettings();
    auto* container = shakeContainerTransform.Get();
    if (!s.IsEnabled() || !container) return;
    Engine::ShakeSettings shake;
    shake.strength = s.Strength();
    shake.duration = s.Duration();
    shake.frequency = s.Frequency();
    shake.enableFalloff = !s.IsConstant();
    shake.asymmetry = 0.0f;
    // -1 marks an endless tween, the value OnStopCameraShake tests for; other shakes run one cycle
    // with falloff.
    shake.cycles = s.IsConstant() ? -1 : 1;
    shake.useUnscaledTime = false;
    Engine::Tween tween = Engine::Tween::ShakeLocalPosition(*container, shake);
    // An earlier endless shake keeps running; only the latest can be stopped.
    if (s.IsConstant()) _constantTween = tween;
}

void LevelCamera::OnStopCameraShake(const StopCameraShakeEvent&) {
    // A finished tween, or one whose total is no longer -1, is left alone.
    if (_constantTween.IsAlive() && _constantTween.CyclesTotal() == -1) _constantTween.SetRemainingCycles(1);
}

}  // namespace Orbelle::Dustwain::Gameplay::Camera
