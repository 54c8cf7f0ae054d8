#pragma once
// The animation of the armed wagons: each shot plays the shoot animation of its side on track 0;
// when it completes, the carbine wagon idles towards that side (looping) and the cannon wagon plays
// its one idle animation once and rests on its last pose.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class SkeletalAnimation;
class SkeletonAnimation;
class TrackEntry;
}  // namespace Engine

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

class CarbineWagonAttackController;

/// What the two visuals share: the subscriptions and the shoot animations.
class ArmedWagonVisuals : public Engine::Behaviour {
public:
    /// The attack whose shots are shown.
    Engine::Ref<Convoy::CarbineWagonAttackController> carbineWagonAttackController;
    /// The wagon's skeletal animation.
    Engine::Ref<Engine::SkeletonAnimation> skeletonAnimation;
    /// Played on a shot to the right.
    std::shared_ptr<Engine::SkeletalAnimation> shootRightAnimation;
    /// Played on every other shot.
    std::shared_ptr<Engine::SkeletalAnimation> shootLeftAnimation;

    /// Listens to the shots and to the skeleton's completions.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;

protected:
    /// A shoot animation of `right`'s side completed.
    virtual void OnShootCompleted(bool right) = 0;
    /// Plays `animation` on track 0.
    void Play(const std::shared_ptr<Engine::SkeletalAnimation>& animation, bool loop);

private:
    void OnShot(bool isShootingRight);
    void OnComplete(Engine::TrackEntry* entry);
};

/// The carbine wagon: idles towards the side it last fired to.
class CarbineWagonVisuals : public ArmedWagonVisuals {
public:
    /// Looping idle after a shot to the right.
    std::shared_ptr<Engine::SkeletalAnimation> idleRightAnimation;
    /// Looping idle after a shot to the left.
    std::shared_ptr<Engine::SkeletalAnimation> idleLeftAnimation;

protected:
    void OnShootCompleted(bool right) override { Play(right ? idleRightAnimation : idleLeftAnimation, true); }
};

/// The cannon wagon: one idle animation, played once.
class CannonWagonVisuals : public ArmedWagonVisuals {
public:
    /// Played once after either shoot animation.
    std::shared_ptr<Engine::SkeletalAnimation> idleAnimation;

protected:
    void OnShootCompleted(bool) override { Play(idleAnimation, false); }
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
