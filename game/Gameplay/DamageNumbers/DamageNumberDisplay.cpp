/*
 * Shows one floating number: its text, its backing plate and the one-second animation that ends by
 * removing it. Both Initialize overloads go through Show, which resets the state a reused instance
 * may still hold, writes the text and starts the sequence. AddDamage repeats the last two steps on
 * a live number. Text comes before animation because ShowDamage also restores the colours an
 * earlier fade made transparent.
 */
#include "game/Gameplay/DamageNumbers/DamageNumberDisplay.h"

#include <charconv>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/Tween.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"

namespace Orbelle::Dustwain::Gameplay::DamageNumbers {

namespace {
constexpr float kBackingAlpha = 0.72f;
}

void DamageNumberDisplay::Initialize(std::int32_t damage, Engine::Color color) {
    Show(damage, color, Engine::Random::Range(-randomHorizontalOffset, randomHorizontalOffset));
}

void DamageNumberDisplay::Initialize(std::int32_t damage, Engine::Color color, Engine::RandomGenerator& random) {
    Show(damage, color, random.Range(-randomHorizontalOffset, randomHorizontalOffset));
}

void DamageNumberDisplay::Show(std::int32_t damage, Engine::Color color, float drift) {
    _damage = damage;
    _color = color;
    _drift = drift;
    _shownAt = Engine::Time::TimeSinceStart();
    _merged = false;
    ShowDamage();
    Animate();
}

// Keeps the start time, colour and drift but restarts the animation, so a hit merged at 0.3 s
// keeps the number up until about 1.3 s.
void DamageNumberDisplay::AddDamage(std::int32_t damage) {
    _damage += damage;
    _merged = true;
    ShowDamage();
    Animate();
}

// Counts from Show, not from the last merge, so a steady stream of hits cannot hold a merge window
// open.
float DamageNumberDisplay::Age() const { return static_cast<float>(Engine::Time::TimeSinceStart() - _shownAt); }

void DamageNumberDisplay::ShowDamage() {
    auto* label = text.Get();
    if (!label) return;
    char digits[16];
    // to_chars writes no terminator, hence the string built from a range; a 32-bit value needs at
    // most 11 characters, sign included.
    const auto end = std::to_chars(digits, digits + sizeof digits, _damage).ptr;
    label->SetText(std::string(digits, end));
    label->SetColor(_color);
    if (auto* plate = backing.Get()) {
        // The plate is a unit square scaled to the text with a margin; it follows the text's anchor
        // (centred) and fades with it.
        const glm::vec2 size = label->Size();
        plate->SetEnabled(size.x > 0.0f && size.y > 0.0f);
        // Text of 2.0 by 1.0 with padding 0.2 gives a 2.4 by 1.2 plate: full padding left and
        // right, half above and below.
        plate->GetTransform().SetLocalScale({size.x + 2.0f * backingPadding, size.y + backingPadding, 1.0f});
        plate->SetColor(Engine::Color(0.08f, 0.05f, 0.03f, kBackingAlpha));
    }
}

void DamageNumberDisplay::Animate() {
    // Without this stop, the earlier sequence would drive the same transform and reach its Destroy
    // while the merged number is still showing.
    _sequence.Stop();
    auto* visuals = visualsTransform.Get();
    auto* label = text.Get();
    if (!visuals || !label) {
        // Nothing to animate: still live exactly as long as a shown number would.
        _sequence = Engine::Sequence::Create();
        _sequence.Insert(0.0f, Engine::Tween::Delay(this, 1.0f)).OnComplete([this] { Destroy(); });
        return;
    }
    // A merged number pops from a little larger where it stands, so the new total catches the eye
    // without the number jumping back to its start.
    const glm::vec3 from = _merged ? glm::vec3(1.35f, 1.35f, 1.0f) : glm::vec3(0.0f);
    const float startY = _merged ? visuals->LocalPosition().y : 0.0f;
    const float startX = _merged ? visuals->LocalPosition().x : 0.0f;
    Engine::Ref<DamageNumberDisplay> self = this;
    _sequence = Engine::Sequence::Create();
    // The pop runs from 0 to 0.25 s, rise and drift from 0 to 1 s, shrink and fade from 0.75 to 1
    // s.
    _sequence.Insert(0.0f, Engine::Tween::LocalScale(*visuals, from, glm::vec3(1.0f), 0.25f, Engine::Ease::OutBack))
        .Insert(0.0f, Engine::Tween::LocalPositionY(*visuals, startY, verticalOffset, 1.0f, Engine::Ease::OutQuart))
        .Insert(0.0f, Engine::Tween::LocalPositionX(*visuals, startX, _drift, 1.0f, Engine::Ease::OutSine))
        .Insert(0.75f, Engine::Tween::LocalScale(*visuals, glm::vec3(0.0f), 0.25f, Engine::Ease::InOutSine))
        .Insert(0.75f, Engine::Tween::Custom(
                           label, 1.0f, 0.0f, 0.25f,
                           [self](float alpha) {
                               DamageNumberDisplay* display = self.Get();
                               if (!display) return;
                               if (auto* l = display->text.Get()) {
                                   Engine::Color c = l->GetColor();
                                   c.a = alpha;
                                   l->SetColor(c);
                               }
                               if (auto* plate = display->backing.Get()) plate->SetColor(Engine::Color(0.08f, 0.05f, 0.03f, kBackingAlpha * alpha));
                           }))
        .OnComplete([this] { Destroy(); });
}

// A sequence left running could complete later and call Destroy on an instance already pooled or
// showing another number.
void DamageNumberDisplay::OnBeforeRecycle() { _sequence.Stop(); }

void DamageNumberDisplay::Destroy() {
    if (templateId != 0) {
        Kitwork::ObjectManager::ObjectPool::Recycle(this);
        return;
    }
    Engine::Destroy(&GetSceneObject());
}

}  // namespace Orbelle::Dustwain::Gameplay::DamageNumbers
