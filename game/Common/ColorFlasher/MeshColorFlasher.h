#pragma once
// Flashes the colour of a list of mesh renderers through their property override blocks, so the
// shared materials never change. The driven property is `colorPropertyName` ("_Color" by default, a
// multiplied colour), read once when the component is created.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

namespace Orbelle::Common::ColorFlasher {

class MeshColorFlasher : public Engine::Behaviour {
public:
    /// The renderers flashed (set on the object).
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers;
    /// The material colour property driven (set before the component is created).
    std::string colorPropertyName = "_Color";

    /// Completes a running flash, then tints from `startColor` to `endColor` and back over `duration`.
    void Flash(Engine::Color startColor, Engine::Color endColor, float duration);
    /// Sets the property on every renderer's override block.
    void SetColor(Engine::Color color);
    /// True while a flash runs.
    bool IsFlashing() const { return _tween.IsAlive(); }

    void Awake() override;
    void OnDisable() override;

private:
    Engine::MaterialPropertyBlock _materialPropertyBlock;
    int _colorPropertyId = 0;
    Engine::Tween _tween;
};

}  // namespace Orbelle::Common::ColorFlasher
