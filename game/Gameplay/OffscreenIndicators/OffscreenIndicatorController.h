#pragma once
// Creates an indicator for every off-screen target that registers, as a child of its own rectangle,
// from its indicator template. It runs before ordinary components (execution order -1) and registers
// itself in the service registry when created, so targets find it when they are created; it removes
// its registration when destroyed. The placement rectangle is its rectangle grown by `distance`
// (negative: shrunk), half on each side, centred on its origin, and never below zero size. It is
// computed before the first frame and again at the start of every frame (before the indicators move),
// so it follows the rectangle when the screen's size or safe area changes.
//
// The level tells it which transform is the camera rig (the transform the level camera follows the
// cowboy with, not the shaking camera), so that indicators point from there.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/InterfaceRect.h"

namespace Orbelle::Dustwain::Gameplay::OffscreenIndicators {

class OffscreenTarget;

/// A box centred on the origin: its half sizes (z is 0 in the interface).
struct IndicatorBounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
};

class OffscreenIndicatorController : public Engine::Behaviour {
public:
    /// Runs before ordinary components, like the level controller.
    static constexpr int kExecutionOrder = -1;

    /// Sets the area the indicators are placed in (their parent).
    void SetRectTransform(Engine::InterfaceRect* rect) { rectTransform = rect; }
    /// Sets the template of an indicator (it must carry an OffscreenIndicatorDisplay).
    void SetOffscreenIndicatorDisplayTemplate(Engine::ObjectTemplate* objectTemplate) { offscreenIndicatorDisplayTemplate = objectTemplate; }
    /// How much the placement rectangle is grown, half on each side (-100 for a new controller).
    float Distance() const { return distance; }
    /// Sets the growth of the placement rectangle.
    void SetDistance(float value) { distance = value; }
    /// Sets the transform indicators point from.
    void SetCameraRig(Engine::Transform* rig) { _cameraRig = rig; }
    /// The transform indicators point from, or null.
    Engine::Transform* CameraRig() const { return _cameraRig.Get(); }

    /// Appends a target not yet listed and gives it a new indicator; a listed one is ignored.
    void Register(OffscreenTarget& offscreenTarget);
    /// Removes the target from the list; its indicator stays (and hides itself).
    void UnRegister(OffscreenTarget& offscreenTarget);
    /// The placement rectangle (set before the first frame).
    const IndicatorBounds& Bounds() const { return _bounds; }
    /// The registered targets.
    const std::vector<Engine::Ref<OffscreenTarget>>& Targets() const { return _offscreenTargets; }

    /// Registers in the service registry.
    void Awake() override;
    /// Computes the placement rectangle.
    void Start() override;
    /// Computes the placement rectangle again from the rectangle's current size.
    void Update() override;
    /// Removes its registration.
    void OnDestroy() override;

private:
    void RefreshBounds();

    Engine::Ref<Engine::InterfaceRect> rectTransform;
    Engine::Ref<Engine::ObjectTemplate> offscreenIndicatorDisplayTemplate;
    float distance = -100.0f;
    std::vector<Engine::Ref<OffscreenTarget>> _offscreenTargets;
    IndicatorBounds _bounds;
    Engine::Ref<Engine::Transform> _cameraRig;
};

}  // namespace Orbelle::Dustwain::Gameplay::OffscreenIndicators
