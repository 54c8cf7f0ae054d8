/*
 * Runs a state machine that animates transforms and sprites. While enabled, an animator is listed
 * with the render pipeline; its Step advances the state's time, raises the clip events passed,
 * takes at most one transition and then samples the clip. Parameter values sit in m_values in the
 * controller's parameter order, and m_bindings follows the controller's states and each clip's
 * curves, so indexes from the controller address both. Entering a state or resetting changes
 * m_playSerial, which is how event delivery notices that a listener intervened.
 */
#include "engine/render/Animator.h"

#include <cmath>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {
namespace {
// An unknown parameter or state is reported once per name, not on every frame that uses it.
void WarnOnce(int hash, const std::string& message) {
    // One set serves all animators, and parameters and states alike, so a hash is reported once
    // per run of the program. It is never deleted and so stays usable during program exit.
    static auto* warned = new std::unordered_set<int>();
    if (warned->insert(hash).second) Log::Warning(message);
}
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == nameHash; }

// Parameter, state and shader property names share one id space.
int Animator::StringToHash(std::string_view name) { return Shader::PropertyToID(name); }

// Also covers an animator destroyed while still listed. After OnDisable this is a second removal,
// so Remove has to accept an animator that is no longer there.
Animator::~Animator() { RenderPipeline::Instance().Animators().Remove(this); }

void Animator::OnEnable() { RenderPipeline::Instance().Animators().Add(this); }

void Animator::OnDisable() { RenderPipeline::Instance().Animators().Remove(this); }

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    m_controller = std::move(controller);
    // The old bindings match the old controller's states and curves; the next Step rebuilds them
    // before sampling.
    m_bound = false;
    Reset();
}

// Gives each parameter of the controller one slot in m_values. The slots are made only here, so a
// controller needs its parameters added before an animator receives it.
void Animator::Reset() {
    m_values.clear();
    m_state = -1;
    // Raised even without a controller, so that RaiseEvents notices when a listener sets a null
    // one.
    ++m_playSerial;
    if (!m_controller) return;
    for (const AnimatorParameter& p : m_controller->Parameters()) m_values.push_back(p.defaultValue);
    EnterState(m_controller->DefaultState(), 0.0f);
}

void Animator::Rebind() {
    m_bindings.clear();
    m_bound = true;
    if (!m_controller) return;
    for (const AnimatorState& state : m_controller->States()) {
        std::vector<Binding> bindings;
        if (state.motion) {
            for (const AnimationCurve& curve : state.motion->Curves()) {
                Transform* target = curve.path.empty() ? &GetTransform() : GetTransform().Find(curve.path);
                Binding binding;
                if (target) {
                    binding.transform = target;
                    binding.sprite = target->GetSceneObject().GetComponent<SpriteRenderer>();
                }
                // Pushed even when no object was found, because Sample pairs bindings with curves
                // by index.
                bindings.push_back(binding);
            }
        }
        m_bindings.push_back(std::move(bindings));
    }
}

// Used by the setters, which warn about an unknown id; the getters and ResetTrigger search
// directly and stay silent. The text in what only words the warning: the parameter's declared type
// is not checked.
int Animator::ParameterIndex(int id, const char* what) const {
    const int index = m_controller ? m_controller->FindParameter(id) : -1;
    if (index < 0 && m_controller)
        WarnOnce(id, std::string("animator '") + Name() + "': controller '" + m_controller->Name() + "' has no " + what + " parameter " +
                         std::to_string(id));
    return index;
}

void Animator::SetBool(int id, bool value) {
    const int i = ParameterIndex(id, "boolean");
    if (i >= 0) m_values[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(int id) const {
    const int i = m_controller ? m_controller->FindParameter(id) : -1;
    return i >= 0 && m_values[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::SetFloat(int id, float value) {
    const int i = ParameterIndex(id, "float");
    if (i >= 0) m_values[static_cast<std::size_t>(i)] = value;
}

float Animator::GetFloat(int id) const {
    const int i = m_controller ? m_controller->FindParameter(id) : -1;
    return i >= 0 ? m_values[static_cast<std::size_t>(i)] : 0.0f;
}

void Animator::SetInteger(int id, int value) {
    const int i = ParameterIndex(id, "integer");
    // Values are held as floats, so integers are exact only up to 16777216 in magnitude.
    if (i >= 0) m_values[static_cast<std::size_t>(i)] = static_cast<float>(value);
}

int Animator::GetInteger(int id) const { return static_cast<int>(GetFloat(id)); }

void Animator::SetTrigger(int id) {
    const int i = ParameterIndex(id, "trigger");
    if (i >= 0) m_values[static_cast<std::size_t>(i)] = 1.0f;
}

void Animator::ResetTrigger(int id) {
    const int i = m_controller ? m_controller->FindParameter(id) : -1;
    if (i >= 0) m_values[static_cast<std::size_t>(i)] = 0.0f;
}

bool Animator::HasState(int stateHash) const { return m_controller && m_controller->FindState(stateHash) >= 0; }

// Playing the current state again restarts it. A normalizedTime of 0.5 in a 2-second clip starts
// at 1 second; a state without a clip starts at 0.
void Animator::Play(int stateHash, float normalizedTime) {
    const int state = m_controller ? m_controller->FindState(stateHash) : -1;
    if (state < 0) {
        WarnOnce(stateHash, "animator '" + Name() + "': no state with hash " + std::to_string(stateHash));
        return;
    }
    const AnimationClip* clip = m_controller->States()[static_cast<std::size_t>(state)].motion.get();
    EnterState(state, clip ? normalizedTime * clip->Length() : 0.0f);
}

void Animator::EnterState(int state, float time) {
    m_state = state;
    m_stateTime = time;
    // Makes the next Step include events placed exactly at the start time, which its half-open
    // window would otherwise leave out.
    m_justEntered = true;
    ++m_playSerial;
}

float Animator::StateLength() const {
    if (!m_controller || m_state < 0) return 0.0f;
    const AnimationClip* clip = m_controller->States()[static_cast<std::size_t>(m_state)].motion.get();
    return clip ? clip->Length() : 0.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!m_controller || m_state < 0) return info;
    info.nameHash = m_controller->States()[static_cast<std::size_t>(m_state)].nameHash;
    info.length = StateLength();
    info.normalizedTime = info.length > 0.0f ? m_stateTime / info.length : 0.0f;
    return info;
}

// The exit time and all conditions must hold together; a transition with neither is taken as soon
// as it is reached.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    if (t.hasExitTime) {
        const float length = StateLength();
        // State time is not wrapped, so with a 2-second clip an exit time of 0.75 is met from 1.5
        // seconds on, later loops included. A state without a clip counts as played once.
        const float normalized = length > 0.0f ? m_stateTime / length : 1.0f;
        if (normalized < t.exitTime) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        const int i = m_controller->FindParameter(c.parameterHash);
        // A condition on an unknown parameter blocks the transition.
        if (i < 0) return false;
        const float v = m_values[static_cast<std::size_t>(i)];
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: holds = v == 0.0f; break;
            case AnimatorConditionMode::Greater: holds = v > c.threshold; break;
            case AnimatorConditionMode::Less: holds = v < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = v != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears only the triggers named in the transition taken; other triggers stay set for later steps.
void Animator::Consume(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const int i = m_controller->FindParameter(c.parameterHash);
        if (i >= 0 && m_controller->Parameters()[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger)
            m_values[static_cast<std::size_t>(i)] = 0.0f;
    }
}

void Animator::RaiseEvents(float from, float to, bool includeFrom) {
    // A listener may swap the controller or the state; holding the clip keeps it alive until the loop
    // below has seen the swap, and the serial stops the rest of the old clip's events from firing.
    const std::shared_ptr<const AnimationClip> clip = m_controller->States()[static_cast<std::size_t>(m_state)].motion;
    if (!clip || clip->Events().empty()) return;
    const float length = clip->Length();
    const unsigned serial = m_playSerial;
    // Events within (from, to] (and at `from` when the state just began), unrolling the loops of a looping clip.
    auto raiseWindow = [&](float a, float b, bool withA) {
        for (const AnimationEventMarker& e : clip->Events()) {
            if ((e.time > a || (withA && e.time == a)) && e.time <= b) {
                AnimationEventRaised.Invoke(e.name);
                if (m_playSerial != serial) return false;  // a listener changed the state or the controller
            }
        }
        return true;
    };
    if (!clip->IsLooping() || length <= 0.0f) {
        // Cut off at the clip's end: with length 1, a step from 0.9 to 1.2 covers (0.9, 1], and
        // the following steps cover nothing.
        raiseWindow(from, std::min(to, std::max(length, 0.0f)), includeFrom);
        return;
    }
    // With length 1, a step from 0.8 to 2.3 is split into (0.8, 1], [0, 1] and [0, 0.3]. A
    // backward step has a negative remaining time and raises nothing.
    float cycleStart = std::floor(from / length) * length;
    float a = from - cycleStart;
    float remaining = to - from;
    bool withA = includeFrom;
    while (remaining >= 0.0f) {
        const float b = std::min(length, a + remaining);
        if (!raiseWindow(a, b, withA)) return;
        remaining -= (b - a);
        if (remaining <= 0.0f) break;
        a = 0.0f;
        // After a wrap the window starts at 0 itself, so an event at time 0 is raised in the new
        // loop.
        withA = true;
    }
}

void Animator::Step(float scaledDeltaTime, float unscaledDeltaTime) {
    if (!m_controller || m_state < 0) return;
    if (!m_bound) Rebind();
    const float dt = (m_updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : scaledDeltaTime) * m_speed;
    const AnimatorState& state = m_controller->States()[static_cast<std::size_t>(m_state)];
    const float from = m_stateTime;
    m_stateTime += dt * state.speed;
    const bool entered = m_justEntered;
    // Cleared before the events go out: if a listener calls Play, the flag is set again and must
    // last until the next Step.
    m_justEntered = false;
    RaiseEvents(from, m_stateTime, entered);
    if (!m_controller || m_state < 0) return;  // a listener cleared the controller
    if (!m_bound) Rebind();                     // a listener swapped it: bind the new clips before sampling

    // Any-state transitions first, then those of the current state, each list in the order added.
    for (int pass = 0; pass < 2 && m_state >= 0; ++pass) {
        bool taken = false;
        for (const AnimatorTransition& t : m_controller->Transitions()) {
            const bool anyState = t.from < 0;
            if ((pass == 0) != anyState) continue;
            if (!anyState && t.from != m_state) continue;
            if (anyState && t.to == m_state && !t.canTransitionToSelf) continue;
            if (!ConditionsHold(t)) continue;
            Consume(t);
            EnterState(t.to, 0.0f);
            taken = true;
            break;
        }
        if (taken) break;
    }
    // Sampled after the transitions, so a state just entered shows its first pose in the same
    // frame.
    Sample();
}

void Animator::Sample() {
    if (m_state < 0 || static_cast<std::size_t>(m_state) >= m_bindings.size()) return;
    const AnimationClip* clip = m_controller->States()[static_cast<std::size_t>(m_state)].motion.get();
    if (!clip) return;
    const float length = clip->Length();
    float t = m_stateTime;
    // A 2-second clip at 5 seconds is sampled at 1 when looping and at its end, 2, otherwise.
    if (length > 0.0f) t = clip->IsLooping() ? std::fmod(std::max(0.0f, t), length) : std::clamp(t, 0.0f, length);
    const auto& bindings = m_bindings[static_cast<std::size_t>(m_state)];
    const auto& curves = clip->Curves();
    for (std::size_t i = 0; i < curves.size() && i < bindings.size(); ++i) {
        Transform* target = bindings[i].transform.Get();
        if (!target) continue;
        const float v = curves[i].Evaluate(t);
        // Read anew for each curve, so that an X curve and a Y curve on the same object keep each
        // other's result.
        glm::vec3 p = target->LocalPosition();
        glm::vec3 s = target->LocalScale();
        switch (curves[i].property) {
            case AnimatedProperty::PositionX: p.x = v; target->SetLocalPosition(p); break;
            case AnimatedProperty::PositionY: p.y = v; target->SetLocalPosition(p); break;
            case AnimatedProperty::Angle: target->SetLocalAngle(v); break;
            case AnimatedProperty::ScaleX: s.x = v; target->SetLocalScale(s); break;
            case AnimatedProperty::ScaleY: s.y = v; target->SetLocalScale(s); break;
            case AnimatedProperty::Active: target->GetSceneObject().SetActive(v >= 0.5f); break;
            case AnimatedProperty::ColorR:
            case AnimatedProperty::ColorG:
            case AnimatedProperty::ColorB:
            case AnimatedProperty::ColorA:
                // The renderer was looked up in Rebind; one added to the object later is not
                // coloured until Rebind runs again.
                if (SpriteRenderer* sprite = bindings[i].sprite.Get()) {
                    Color c = sprite->GetColor();
                    if (curves[i].property == AnimatedProperty::ColorR) c.r = v;
                    if (curves[i].property == AnimatedProperty::ColorG) c.g = v;
                    if (curves[i].property == AnimatedProperty::ColorB) c.b = v;
                    if (curves[i].property == AnimatedProperty::ColorA) c.a = v;
                    sprite->SetColor(c);
                }
                break;
        }
    }
}

}  // namespace Engine
