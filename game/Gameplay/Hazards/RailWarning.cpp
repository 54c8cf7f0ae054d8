#include "game/Gameplay/Hazards/RailWarning.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Orbelle::Dustwain::Gameplay::Hazards {

bool RailWarning::IsWarning() const {
    const Train* t = train.Get();
    if (!t || !t->GetSceneObject().ActiveInHierarchy()) return false;
    const float x = t->GetTransform().Position().x;
    return t->IsFacingRight() ? x < t->HideWarningX() : x > t->HideWarningX();
}

void RailWarning::Update() {
    const bool warning = IsWarning();
    _time = warning ? _time + Engine::Time::DeltaTime() : 0.0f;
    const bool lit = warning && static_cast<int>(_time / (BlinkSeconds * 0.5f)) % 2 == 0;
    if (lit == _shown) return;
    _shown = lit;
    // The lights stay in the draw list and only turn see-through: nothing is added or removed in play.
    for (const auto& light : lights)
        if (Engine::SpriteRenderer* renderer = light.Get()) renderer->SetColor(Engine::Color(1, 1, 1, lit ? 1.0f : DarkAlpha));
}

}  // namespace Orbelle::Dustwain::Gameplay::Hazards
