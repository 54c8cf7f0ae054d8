/*
 * Creates tweens and gives access to running ones through handles. A factory acquires a core,
 * fills in target, duration, ease, end values and the way to write the value, then returns only
 * the core's slot and generation. Later calls look the core up again from that pair, so on an
 * expired handle setters do nothing and queries return zero or false. Values of one to four
 * components share a single vec4 form, with `dims` telling how many count. Cycles and delays have
 * to be set before a tween joins a sequence, as they are refused afterwards.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"

namespace Engine {
namespace {

using detail::TransformProperty;
using detail::TweenCore;
using detail::TweenKind;

using detail::Seconds;

// Compares with an empty reference. The result is stored as hasTarget when the tween is made, so a
// tween created without a target can be told apart from one whose target is gone later.
bool IsSet(const Ref<Object>& target) { return !(target == Ref<Object>()); }

// Common start of the value tweens. It leaves the start value, the end value and the means of
// writing to the caller, so a core fresh from here is not yet complete.
TweenCore& NewValue(Ref<Object> target, float duration, Ease ease, int dims) {
    TweenCore& c = detail::Acquire(TweenKind::Value);
    c.hasTarget = IsSet(target);
    c.target = target;
    c.duration = Seconds(duration);
    c.ease = ease;
    c.dims = dims;
    return c;
}

// Puts the value in the leading components and zeros in the rest: a float 3 becomes (3, 0, 0, 0),
// a vec2 (1, 2) becomes (1, 2, 0, 0). Dims must be given the same type, so that the padding is not
// taken for data.
template <typename V>
glm::vec4 Widen(V value) {
    if constexpr (std::is_same_v<V, float>)
        return glm::vec4(value, 0.0f, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<V, glm::vec2>)
        return glm::vec4(value, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<V, glm::vec3>)
        return glm::vec4(value, 0.0f);
    else
        return value;
}

// A float has no length(), hence the separate branch; for the glm vectors length() is the
// component count, so vec3 gives 3.
template <typename V>
constexpr int Dims() {
    if constexpr (std::is_same_v<V, float>)
        return 1;
    else
        return V::length();
}

// Both ends are known here, so captureStart is not set and no getter is needed.
template <typename V>
TweenCore& NewCustom(Ref<Object> target, V start, V end, float duration, std::function<void(V)> setter, Ease ease) {
    TweenCore& c = NewValue(std::move(target), duration, ease, Dims<V>());
    c.from = Widen(start);
    c.to = Widen(end);
    c.setter = std::move(setter);
    return c;
}

template <typename V>
TweenCore& NewTo(Ref<Object> target, std::function<V()> getter, std::function<void(V)> setter, V end, float duration,
                 Ease ease) {
    TweenCore& c = NewValue(std::move(target), duration, ease, Dims<V>());
    // The start is not read now but taken through the getter when the tween begins, so changes to
    // the value made during a delay, or earlier in a sequence, are respected.
    c.captureStart = true;
    c.to = Widen(end);
    c.getter = std::move(getter);
    c.setter = std::move(setter);
    return c;
}

// The "to" form: the property stands in for getter and setter, and the start value is left to be
// captured. The transform itself is the target, which ties the tween to its lifetime.
template <typename V>
TweenCore& NewProperty(Transform& transform, TransformProperty property, V end, float duration, Ease ease) {
    TweenCore& c = NewValue(Ref<Object>(&transform), duration, ease, Dims<V>());
    c.property = property;
    c.captureStart = true;
    c.to = Widen(end);
    return c;
}

template <typename V>
TweenCore& NewProperty(Transform& transform, TransformProperty property, V start, V end, float duration, Ease ease) {
    // Reuses the "to" form, then turns its capture off again; otherwise the given start would be
    // replaced by the transform's current value.
    TweenCore& c = NewProperty(transform, property, end, duration, ease);
    c.captureStart = false;
    c.from = Widen(start);
    return c;
}

TweenCore& NewShake(Ref<Object> target, TransformProperty property, const ShakeSettings& settings, bool punch) {
    TweenCore& c = detail::Acquire(TweenKind::Shake);
    // Has to come before the move on the next line, which may empty `target`.
    c.hasTarget = IsSet(target);
    c.target = std::move(target);
    c.property = property;
    // Fills in duration, cycles, delays, time mode, seed and the number of extreme points from the
    // settings. Anything set on those fields earlier would be overwritten; target and property are
    // not touched.
    detail::SetUpShake(c, settings, punch);
    return c;
}

void Warn(const char* message) { Log::Warning(std::string("Tween: ") + message); }

}  // namespace

// Copies the slot and generation only. The generation lets a lookup tell this tween from another
// one that uses the same slot.
Tween Tween::Handle(const TweenCore& core) { return Tween(core.slot, core.generation); }

#define DUSTWAIN_HANDLE(core) Handle(core)

// The overloads spell out the value type so that a lambda converts to the matching std::function
// here; the NewCustom template could not deduce its type from a bare lambda.
Tween Tween::Custom(Ref<Object> target, float start, float end, float duration, std::function<void(float)> setter,
                    Ease ease) {
    return DUSTWAIN_HANDLE(NewCustom(std::move(target), start, end, duration, std::move(setter), ease));
}
Tween Tween::Custom(Ref<Object> target, glm::vec2 start, glm::vec2 end, float duration,
                    std::function<void(glm::vec2)> setter, Ease ease) {
    return DUSTWAIN_HANDLE(NewCustom(std::move(target), start, end, duration, std::move(setter), ease));
}
Tween Tween::Custom(Ref<Object> target, glm::vec3 start, glm::vec3 end, float duration,
                    std::function<void(glm::vec3)> setter, Ease ease) {
    return DUSTWAIN_HANDLE(NewCustom(std::move(target), start, end, duration, std::move(setter), ease));
}
Tween Tween::Custom(Ref<Object> target, glm::vec4 start, glm::vec4 end, float duration,
                    std::function<void(glm::vec4)> setter, Ease ease) {
    return DUSTWAIN_HANDLE(NewCustom(std::move(target), start, end, duration, std::move(setter), ease));
}

// As with Custom, one overload per value type; the current value comes from `getter` instead of a
// start argument.
Tween Tween::To(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter, float end,
                float duration, Ease ease) {
    return DUSTWAIN_HANDLE(NewTo(std::move(target), std::move(getter), std::move(setter), end, duration, ease));
}
Tween Tween::To(Ref<Object> target, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                glm::vec2 end, float duration, Ease ease) {
    return DUSTWAIN_HANDLE(NewTo(std::move(target), std::move(getter), std::move(setter), end, duration, ease));
}
Tween Tween::To(Ref<Object> target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                glm::vec3 end, float duration, Ease ease) {
    return DUSTWAIN_HANDLE(NewTo(std::move(target), std::move(getter), std::move(setter), end, duration, ease));
}
Tween Tween::To(Ref<Object> target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                glm::vec4 end, float duration, Ease ease) {
    return DUSTWAIN_HANDLE(NewTo(std::move(target), std::move(getter), std::move(setter), end, duration, ease));
}

// The transform shortcuts, each in a "to" and a "from-to" form.
#define DUSTWAIN_TRANSFORM_TWEEN(Name, Property, Value)                                                         \
    Tween Tween::Name(Transform& transform, Value end, float duration, Ease ease) {                            \
        return DUSTWAIN_HANDLE(NewProperty(transform, TransformProperty::Property, end, duration, ease));       \
    }                                                                                                          \
    Tween Tween::Name(Transform& transform, Value start, Value end, float duration, Ease ease) {               \
        return DUSTWAIN_HANDLE(NewProperty(transform, TransformProperty::Property, start, end, duration, ease)); \
    }

// Each line defines two overloads, told apart by the extra start value. The value type also sets
// the component count: a vec3 property runs with dims 3, a single-axis one with dims 1.
DUSTWAIN_TRANSFORM_TWEEN(Position, Position, glm::vec3)
DUSTWAIN_TRANSFORM_TWEEN(PositionX, PositionX, float)
DUSTWAIN_TRANSFORM_TWEEN(PositionY, PositionY, float)
DUSTWAIN_TRANSFORM_TWEEN(PositionZ, PositionZ, float)
DUSTWAIN_TRANSFORM_TWEEN(LocalPosition, LocalPosition, glm::vec3)
DUSTWAIN_TRANSFORM_TWEEN(LocalPositionX, LocalPositionX, float)
DUSTWAIN_TRANSFORM_TWEEN(LocalPositionY, LocalPositionY, float)
DUSTWAIN_TRANSFORM_TWEEN(LocalPositionZ, LocalPositionZ, float)
DUSTWAIN_TRANSFORM_TWEEN(LocalScale, LocalScale, glm::vec3)
DUSTWAIN_TRANSFORM_TWEEN(LocalScaleX, LocalScaleX, float)
DUSTWAIN_TRANSFORM_TWEEN(LocalScaleY, LocalScaleY, float)
DUSTWAIN_TRANSFORM_TWEEN(LocalScaleZ, LocalScaleZ, float)
#undef DUSTWAIN_TRANSFORM_TWEEN

Tween Tween::ShakeLocalPosition(Transform& transform, const ShakeSettings& settings) {
    return DUSTWAIN_HANDLE(NewShake(Ref<Object>(&transform), TransformProperty::LocalPosition, settings, false));
}

Tween Tween::ShakeLocalPosition(Transform& transform, glm::vec3 strength, float duration, float frequency,
                                bool enableFalloff) {
    // Fields not assigned below keep the ShakeSettings defaults, such as one cycle and a
    // randomness of 90 degrees.
    ShakeSettings settings;
    settings.strength = strength;
    settings.duration = duration;
    settings.frequency = frequency;
    settings.enableFalloff = enableFalloff;
    return ShakeLocalPosition(transform, settings);
}

Tween Tween::ShakeLocalScale(Transform& transform, const ShakeSettings& settings) {
    return DUSTWAIN_HANDLE(NewShake(Ref<Object>(&transform), TransformProperty::LocalScale, settings, false));
}

Tween Tween::PunchLocalPosition(Transform& transform, const ShakeSettings& settings) {
    // The final true makes it a punch: the path swings along the strength vector itself and
    // ignores randomness.
    return DUSTWAIN_HANDLE(NewShake(Ref<Object>(&transform), TransformProperty::LocalPosition, settings, true));
}

Tween Tween::PunchScale(Transform& transform, const ShakeSettings& settings) {
    return DUSTWAIN_HANDLE(NewShake(Ref<Object>(&transform), TransformProperty::LocalScale, settings, true));
}

Tween Tween::PunchScale(Transform& transform, glm::vec3 punch, float duration, float frequency, float elasticity) {
    ShakeSettings settings;
    settings.strength = punch;
    settings.duration = duration;
    settings.frequency = frequency;
    // Elasticity is the inverse of asymmetry. An elasticity of 0.25 gives an asymmetry of 0.75, so
    // the swings back reach 1 - 0.75 = 0.25 of the strength they would otherwise have; values
    // outside 0 to 1 are clamped first.
    settings.asymmetry = 1.0f - std::clamp(elasticity, 0.0f, 1.0f);
    return PunchScale(transform, settings);
}

Tween Tween::ShakeCustom(Ref<Object> target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                         const ShakeSettings& settings) {
    // With property None there is no transform value to drive, so the getter and setter below have
    // to carry the value.
    TweenCore& c = NewShake(std::move(target), TransformProperty::None, settings, false);
    c.getter = std::move(getter);
    c.setter = std::move(setter);
    return DUSTWAIN_HANDLE(c);
}

Tween Tween::PunchCustom(Ref<Object> target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                         const ShakeSettings& settings) {
    TweenCore& c = NewShake(std::move(target), TransformProperty::None, settings, true);
    c.getter = std::move(getter);
    c.setter = std::move(setter);
    return DUSTWAIN_HANDLE(c);
}

// An interval has a duration but no value to write. The callback occupies the same field that
// OnComplete sets, so calling OnComplete on the returned handle replaces it.
Tween Tween::Delay(Ref<Object> target, float duration, std::function<void()> onComplete) {
    TweenCore& c = detail::Acquire(TweenKind::Interval);
    c.hasTarget = IsSet(target);
    c.target = std::move(target);
    c.duration = Seconds(duration);
    c.onComplete = std::move(onComplete);
    return DUSTWAIN_HANDLE(c);
}

#undef DUSTWAIN_HANDLE

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = detail::Find(m_slot, m_generation)) {
        c->ease = ease;
        // Removes a curve set through the other overload, so that it does not linger beside the
        // named ease chosen last.
        c->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    // The named ease stays stored; passing an empty function leaves no custom curve.
    if (TweenCore* c = detail::Find(m_slot, m_generation)) c->customEase = std::move(curve);
    return *this;
}

Tween& Tween::SetCycles(int cycles, CycleMode mode) {
    if (TweenCore* c = detail::Find(m_slot, m_generation)) {
        // A sequence places elements by duration as they are added, so a later change of an
        // element's length would not fit the timeline already laid out. The two delay setters
        // refuse for the same reason.
        if (c->inSequence) {
            Warn("set the cycles of a tween before adding it to a sequence");
            return *this;
        }
        // Negative counts become -1 (endless) and 0 becomes 1, the same rule as in
        // Sequence::Create.
        c->cycles = cycles < 0 ? -1 : std::max(cycles, 1);
        c->cycleMode = mode;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = detail::Find(m_slot, m_generation)) {
        if (c->inSequence) {
            Warn("set the delay of a tween before adding it to a sequence");
            return *this;
        }
        c->startDelay = Seconds(seconds);
    }
    return *this;
}

Tween& Tween::SetEndDelay(float seconds) {
    if (TweenCore* c = detail::Find(m_slot, m_generation)) {
        if (c->inSequence) {
            Warn("set the end delay of a tween before adding it to a sequence");
            return *this;
        }
        c->endDelay = Seconds(seconds);
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    // Accepted for an element of a sequence as well, without a warning, because there the
    // sequence's own time mode counts.
    if (TweenCore* c = detail::Find(m_slot, m_generation)) c->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    // Holds one callback: a second call replaces the first, and an empty function removes it.
    // OnComplete works the same way.
    if (TweenCore* c = detail::Find(m_slot, m_generation)) c->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = detail::Find(m_slot, m_generation)) c->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsAlive() const { return detail::Find(m_slot, m_generation) != nullptr; }

void Tween::Stop() {
    // Opened before the lookup and held until the function returns, so it spans Kill and also
    // closes on the early return.
    detail::BusyScope scope;
    if (TweenCore* c = detail::Find(m_slot, m_generation)) {
        // Ending a single element would leave a hole in a timeline that the sequence still drives,
        // so only the sequence's own handle can stop it.
        if (c->inSequence) {
            Warn("an element of a sequence stops with its sequence");
            return;
        }
        detail::Kill(*c);
    }
}

void Tween::Complete() {
    if (TweenCore* c = detail::Find(m_slot, m_generation)) detail::CompleteNow(*c);
}

void Tween::SetRemainingCycles(int remaining) {
    if (TweenCore* c = detail::Find(m_slot, m_generation)) detail::SetRemaining(*c, remaining);
}

int Tween::CyclesTotal() const {
    const TweenCore* c = detail::Find(m_slot, m_generation);
    // 0 means expired and -1 means endless, so callers should not treat the two alike.
    return c ? c->cycles : 0;
}

int Tween::CyclesDone() const {
    const TweenCore* c = detail::Find(m_slot, m_generation);
    if (!c) return 0;
    // By the end delay the cycles have all been played, so the total is the answer whatever
    // cycleIndex holds.
    if (c->phase == detail::TweenPhase::EndDelay) return c->cycles;
    // A cycle that has reached its end counts even if cycleIndex has not moved on yet. With a
    // duration of 2 and cycleIndex 1, a cycleTime of 1.5 gives 1 and a cycleTime of 2 gives 2. The
    // duration check keeps a zero-length tween from counting a cycle merely because 0 >= 0.
    return c->cycleIndex + (c->duration > 0.0f && c->cycleTime >= c->duration ? 1 : 0);
}

float Tween::Duration() const {
    const TweenCore* c = detail::Find(m_slot, m_generation);
    // Seconds of one cycle, without the delays or the cycle count. 0 is ambiguous: the handle may
    // have expired or the tween may have no length, and IsAlive tells which.
    return c ? c->duration : 0.0f;
}

float Tween::CycleTime() const {
    const TweenCore* c = detail::Find(m_slot, m_generation);
    return c ? c->cycleTime : 0.0f;
}

}  // namespace Engine
