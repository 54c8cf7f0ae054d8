/*
 * Carries a pickup from the ground to its destination. A trigger contact offers the pickup to the
 * first visitable component, and Visit hands it to the cowboy's controller. FlyTo later stores the
 * target and callbacks, Follow starts the motion, and Update moves it each frame until Hide
 * reports completion and plays the closing animation.
 */
#include "game/Gameplay/Pickups/Pickup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Gameplay/Constants/SortingLayers.h"
#include "game/Gameplay/Entities/Cowboy/CowboyPickupController.h"

namespace Orbelle::Dustwain::Gameplay::Pickups {

void Pickup::OnTriggerEnter2D(Engine::Collider2D& other) {
    for (const auto& component : other.GetSceneObject().Components())
        if (auto* visitable = dynamic_cast<Core::IVisitable*>(component.get())) {
            visitable->Accept(*this);
            return;
        }
}

void Pickup::Visit(Core::IVisitable& visitable) {
    auto* controller = dynamic_cast<Entities::Cowboy::CowboyPickupController*>(&visitable);
    if (!controller) return;
    if (auto* sprite = spriteRenderer.Get()) sprite->SetSortingLayerID(Constants::SortingLayers::WorldUIId());
    // With the collider off, a pickup already taken cannot trigger another contact.
    if (auto* collider = pickupCollider2D.Get()) collider->SetEnabled(false);
    controller->AddPickup(*this);
}

void Pickup::FlyTo(Engine::Transform& targetTransform, float delay, float collectionSpeed, std::function<void()> started,
                   std::function<void()> completed) {
    // The flag is never cleared, so a second call is dropped along with its callbacks.
    if (_isScheduled) return;
    _isScheduled = true;
    _targetTransform = &targetTransform;
    _flySpeed = collectionSpeed;
    _started = std::move(started);
    _completed = std::move(completed);
    // Without a delay, started runs before FlyTo returns.
    if (delay > 0.0f) _delay = Engine::Tween::Delay(this, delay, [this] { Follow(); });
    else Follow();
}

void Pickup::Follow() {
    _isFlying = true;
    if (_started) _started();
}

void Pickup::Update() {
    if (!_isFlying) return;
    auto* target = _targetTransform.Get();
    if (!target) {
        // The target wagon is gone: land where it is, still credited once.
        Hide();
        return;
    }
    // Each frame closes a share of the remaining gap: 0.02 s at speed 5 gives 0.1, so 10 units
    // become 9. The clamp stops a long frame from overshooting.
    const float t = std::clamp(Engine::Time::DeltaTime() * _flySpeed, 0.0f, 1.0f);
    glm::vec3 p = GetTransform().Position();
    const glm::vec3 goal = target->Position();
    p += (goal - p) * t;
    p.z = 0.0f;
    GetTransform().SetPosition(p);
    const glm::vec2 d = glm::vec2(goal) - glm::vec2(p);
    // The limit is on the squared distance, so arrival counts within about 0.32 units.
    if (d.x * d.x + d.y * d.y < 0.1f) Hide();
}

void Pickup::Hide() {
    // Clearing this first keeps Update from calling Hide again during the half-second animation.
    _isFlying = false;
    if (_completed) _completed();
    Engine::Ref<Engine::SpriteRenderer> sprite = spriteRenderer;
    const float startAlpha = sprite ? sprite->GetColor().a : 1.0f;
    _hide = Engine::Sequence::Create();
    _hide.Insert(0.0f, Engine::Tween::LocalScale(GetTransform(), GetTransform().LocalScale() * 1.5f, 0.5f, Engine::Ease::OutSine));
    if (sprite)
        _hide.Insert(0.0f, Engine::Tween::Custom(sprite.Get(), startAlpha, 0.0f, 0.5f, [sprite](float alpha) {
            if (auto* s = sprite.Get()) {
                Engine::Color c = s->GetColor();
                c.a = alpha;
                s->SetColor(c);
            }
        }));
    _hide.OnComplete([this] { Destroy(); });
}

void Pickup::Destroy() { Engine::Destroy(&GetSceneObject()); }

}  // namespace Orbelle::Dustwain::Gameplay::Pickups
