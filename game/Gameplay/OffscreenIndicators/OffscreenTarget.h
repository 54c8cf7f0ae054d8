#pragma once
// Marks an actor that wants an off-screen indicator (the convoy or an enemy). It sits on the object that
// carries the actor's renderer; while enabled it is registered with the indicator controller found in
// the service registry.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Orbelle::Dustwain::Gameplay::OffscreenIndicators {

class OffscreenIndicatorController;

class OffscreenTarget : public Engine::Behaviour {
public:
    /// True for the convoy, false for an enemy.
    bool IsConvoy() const { return isConvoy; }
    /// Sets whether the target is the convoy.
    void SetIsConvoy(bool value) { isConvoy = value; }
    /// Whether the actor's renderer is seen by a camera (false without a renderer).
    bool IsVisible() const;

    /// Takes the controller from the service registry and the renderer from its object.
    void Awake() override;
    /// Registers with the controller.
    void OnEnable() override;
    /// Unregisters.
    void OnDisable() override;

private:
    bool isConvoy = false;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Ref<OffscreenIndicatorController> _offscreenIndicatorController;
};

}  // namespace Orbelle::Dustwain::Gameplay::OffscreenIndicators
