/*
 * Connects an armed wagon's shots to its skeleton. A shot starts the shoot animation of its side,
 * and the skeleton's completion event for that animation leads to OnShootCompleted, where the
 * derived class picks the idle. Shoot and idle animations share one track, so each new one takes
 * the place of the one before.
 */
#include "game/Gameplay/Entities/Convoy/CarbineWagonVisuals.h"

#include "engine/core/Delegate.h"
#include "engine/render/AnimationState.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/Gameplay/Entities/Convoy/CarbineWagonAttackController.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

void ArmedWagonVisuals::Awake() {
    if (auto* attack = carbineWagonAttackController.Get()) attack->Shot.Add(Engine::MakeDelegate(this, &ArmedWagonVisuals::OnShot));
    if (auto* skeleton = skeletonAnimation.Get())
        skeleton->GetAnimationState().Complete.Add(Engine::MakeDelegate(this, &ArmedWagonVisuals::OnComplete));
}

// Removes the same delegates that Awake added; either object may be gone by now, hence the checks.
void ArmedWagonVisuals::OnDestroy() {
    if (auto* attack = carbineWagonAttackController.Get()) attack->Shot.Remove(Engine::MakeDelegate(this, &ArmedWagonVisuals::OnShot));
    if (auto* skeleton = skeletonAnimation.Get())
        skeleton->GetAnimationState().Complete.Remove(Engine::MakeDelegate(this, &ArmedWagonVisuals::OnComplete));
}

void ArmedWagonVisuals::Play(const std::shared_ptr<Engine::SkeletalAnimation>& animation, bool loop) {
    auto* skeleton = skeletonAnimation.Get();
    if (skeleton && animation) skeleton->GetAnimationState().SetAnimation(0, animation, loop);
}

void ArmedWagonVisuals::OnShot(bool isShootingRight) { Play(isShootingRight ? shootRightAnimation : shootLeftAnimation, false); }

void ArmedWagonVisuals::OnComplete(Engine::TrackEntry* entry) {
    // Without this test, an entry with no animation would equal a shoot animation that was left
    // unset.
    if (!entry || !entry->Animation()) return;
    // Completions of other animations, such as the idles, match neither side and are ignored, so a
    // finished idle does not start another.
    if (entry->Animation() == shootRightAnimation) OnShootCompleted(true);
    else if (entry->Animation() == shootLeftAnimation) OnShootCompleted(false);
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
