#pragma once
// The level-up popup's show and hide animations: a fade of the popup's group alpha together with a
// scale of its content, one sequence on unscaled time so they play while the game is paused.
//   show: alpha 0 -> 1 (out-quad) and scale 0.5 -> 1 (out-back) over `duration`;
//   hide: alpha -> 0 (out-quad) and scale -> `endScale` (out-sine) over `duration`, then `completed`.
// A new animation finishes the running one of the same component first.
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/InterfaceRect.h"
#include "game/Gameplay/Popups/PopupAnimation.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

class LevelUpPopupShowAnimation : public PopupAnimation {
public:
    /// Sets what it animates.
    void SetTargets(Engine::InterfaceGroup* group, Engine::InterfaceRect* content) { canvasGroup = group, contentRect = content; }
    /// Seconds of the animation (0.2 for a new component).
    float Duration() const { return duration; }
    /// Sets the seconds of the animation.
    void SetDuration(float seconds) { duration = seconds; }
    /// Plays it; `completed` is not used (the popup passes none).
    void Play(std::function<void()> completed) override;
    /// Stops a running animation when the popup is hidden.
    void OnDisable() override { _sequence.Stop(); }

private:
    Engine::Ref<Engine::InterfaceGroup> canvasGroup;
    Engine::Ref<Engine::InterfaceRect> contentRect;
    float duration = 0.2f;
    Engine::Sequence _sequence;
};

class LevelUpPopupHideAnimation : public PopupAnimation {
public:
    /// Sets what it animates.
    void SetTargets(Engine::InterfaceGroup* group, Engine::InterfaceRect* content) { canvasGroup = group, contentRect = content; }
    /// Seconds of the animation (0.2 for a new component).
    float Duration() const { return duration; }
    /// Sets the seconds of the animation.
    void SetDuration(float seconds) { duration = seconds; }
    /// The content's scale at the end (1.5 for a new component).
    float EndScale() const { return endScale; }
    /// Plays it, then runs `completed`. A running hide is finished first (running its completion); on a
    /// popup already hidden, `completed` runs at once, so a late hide never closes a popup shown again.
    void Play(std::function<void()> completed) override;
    /// Stops a running animation when the popup is hidden.
    void OnDisable() override { _sequence.Stop(); }

private:
    Engine::Ref<Engine::InterfaceGroup> canvasGroup;
    Engine::Ref<Engine::InterfaceRect> contentRect;
    float duration = 0.2f;
    float endScale = 1.5f;
    Engine::Sequence _sequence;
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
