#pragma once
// Flashes a colour added to a list of sprite renderers (the "_AddColor" property of their override
// blocks), the hit flash of the actors.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace Orbelle::Common::ColorFlasher {

class SpriteColorFlasher : public Engine::Behaviour {
public:
    /// The id of "_AddColor", looked up once for the class.
    static int AddColor();

    /// The renderers flashed (set on the object).
    std::vector<Engine::Ref<Engine::SpriteRenderer>> spriteRenderers;

    /// Completes a running flash, then adds a colour going from `startColor` to `endColor` and back over `duration`.
    void Flash(Engine::Color startColor, Engine::Color endColor, float duration);
    /// Sets the added colour on every renderer's override block.
    void SetColor(Engine::Color color);
    /// True while a flash runs.
    bool IsFlashing() const { return _tween.IsAlive(); }

    void OnDisable() override;

private:
    Engine::MaterialPropertyBlock _materialPropertyBlock;
    Engine::Tween _tween;
};

}  // namespace Orbelle::Common::ColorFlasher
