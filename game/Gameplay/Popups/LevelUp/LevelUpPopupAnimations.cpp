/*
 * Builds the fade and scale that open and close the level-up popup. Each Play completes its
 * component's previous sequence, then joins both tweens into a new one so they run together. A
 * missing group or content just leaves out its tween.
 */
#include "game/Gameplay/Popups/LevelUp/LevelUpPopupAnimations.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace Orbelle::Dustwain::Gameplay::Popups {
namespace {

Engine::Tween FadeTo(Engine::InterfaceGroup& group, float start, float end, float duration) {
    // The tween holds a Ref, not the raw reference, and looks the group up at each step, so a
    // group that has gone is skipped.
    Engine::Ref<Engine::InterfaceGroup> target(&group);
    return Engine::Tween::Custom(
        target, start, end, duration,
        [target](float alpha) {
            if (auto* g = target.Get()) g->SetAlpha(alpha);
        },
        Engine::Ease::Default);
}

}  // namespace

void LevelUpPopupShowAnimation::Play(std::function<void()> /*completed*/) {
    _sequence.Complete();
    _sequence = Engine::Sequence::Create(1, Engine::CycleMode::Restart, Engine::Ease::Linear, true);
    // Starts from fixed values, because a finished hide leaves the alpha at 0 and the scale at
    // `endScale`.
    if (auto* group = canvasGroup.Get()) _sequence.Join(FadeTo(*group, 0.0f, 1.0f, duration));
    if (auto* content = contentRect.Get())
        _sequence.Join(Engine::Tween::LocalScale(content->GetTransform(), glm::vec3(0.5f), glm::vec3(1.0f), duration, Engine::Ease::OutBack));
}

void LevelUpPopupHideAnimation::Play(std::function<void()> completed) {
    _sequence.Complete();
    // Must come after Complete, whose completion callback may itself have deactivated the popup.
    if (!IsActiveAndEnabled()) {
        if (completed) completed();
        return;
    }
    _sequence = Engine::Sequence::Create(1, Engine::CycleMode::Restart, Engine::Ease::Linear, true);
    // Starts from the present alpha, as the scale does below, so a popup that is not fully shown
    // does not jump first.
    if (auto* group = canvasGroup.Get()) _sequence.Join(FadeTo(*group, group->Alpha(), 0.0f, duration));
    if (auto* content = contentRect.Get()) {
        Engine::Transform& transform = content->GetTransform();
        _sequence.Join(Engine::Tween::LocalScale(transform, transform.LocalScale(), glm::vec3(endScale), duration, Engine::Ease::OutSine));
    }
    if (completed) _sequence.OnComplete(std::move(completed));
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
