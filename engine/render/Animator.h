#pragma once
// Plays an animation controller on its object: keeps the parameter values, the current state and its
// time, takes transitions, samples the state's clip onto the objects below and raises the clip's
// events. Steps once per frame after every Update (scaled time unless set to unscaled), so parameters
// set in LateUpdate act in the next frame. Parameters and states are addressed by the hash of their
// name (StringToHash), taken once by callers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimatorController.h"

namespace Engine {

class Transform;
class SpriteRenderer;

/// Which frame time an animator runs on.
enum class AnimatorUpdateMode : int { Normal = 0, UnscaledTime = 2 };

/// Where an animator is in its current state.
struct AnimatorStateInfo {
    int nameHash = 0;            ///< hash of the state's name
    float normalizedTime = 0.0f; ///< plays of the clip so far (1.5 = once and a half)
    float length = 0.0f;         ///< the clip's length in seconds
    /// True when the state has this name.
    bool IsName(std::string_view name) const;
};

class Animator : public Behaviour {
public:
    Animator() = default;
    /// An animator playing `controller`.
    explicit Animator(std::shared_ptr<AnimatorController> controller) : m_controller(std::move(controller)) { Reset(); }
    ~Animator() override;

    /// The id of a parameter or state name (the same hash everywhere).
    static int StringToHash(std::string_view name);

    /// The controller played (may be null).
    const std::shared_ptr<AnimatorController>& Controller() const { return m_controller; }
    /// Plays another controller from its default state with default parameters.
    void SetController(std::shared_ptr<AnimatorController> controller);

    /// Sets a boolean parameter.
    void SetBool(int id, bool value);
    /// Sets a boolean parameter by name.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    /// A boolean parameter (false when unknown).
    bool GetBool(int id) const;
    /// Sets a float parameter.
    void SetFloat(int id, float value);
    /// A float parameter (0 when unknown).
    float GetFloat(int id) const;
    /// Sets an integer parameter.
    void SetInteger(int id, int value);
    /// An integer parameter (0 when unknown).
    int GetInteger(int id) const;
    /// Sets a trigger: it stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(int id);
    /// Sets a trigger by name.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    /// Clears a trigger.
    void ResetTrigger(int id);
    /// True while a trigger is set.
    bool IsTriggerSet(int id) const { return GetBool(id); }

    /// Jumps to a state at a share of its clip; an unknown state logs a warning and changes nothing.
    void Play(int stateHash, float normalizedTime = 0.0f);
    /// Jumps to a state by name.
    void Play(std::string_view stateName, float normalizedTime = 0.0f) { Play(StringToHash(stateName), normalizedTime); }
    /// True when the controller has that state.
    bool HasState(int stateHash) const;
    /// The current state.
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

    /// Playback speed multiplier (default 1).
    float Speed() const { return m_speed; }
    /// Sets the playback speed.
    void SetSpeed(float speed) { m_speed = speed; }
    /// Scaled or unscaled time.
    AnimatorUpdateMode UpdateMode() const { return m_updateMode; }
    /// Sets the time the animator runs on.
    void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }

    /// Raised with an event's name when the clip playing passes it. A listener may change the state or
    /// the controller: the old clip's remaining events of that step are then not raised.
    Event<const std::string&> AnimationEventRaised;

    /// Finds the animated objects again (after the hierarchy below changed).
    void Rebind();
    /// Advances the animator (the pipeline calls it each frame).
    void Step(float scaledDeltaTime, float unscaledDeltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        Ref<Transform> transform;
        Ref<SpriteRenderer> sprite;
    };
    void Reset();
    void EnterState(int state, float time);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void Consume(const AnimatorTransition& transition);
    void Sample();
    void RaiseEvents(float from, float to, bool includeFrom);
    int ParameterIndex(int id, const char* what) const;
    float StateLength() const;

    std::shared_ptr<AnimatorController> m_controller;
    std::vector<float> m_values;                 // per controller parameter
    std::vector<std::vector<Binding>> m_bindings; // per state, per curve of its clip
    int m_state = -1;
    // Counts state entries and controller swaps, so event delivery can tell that a listener moved on.
    unsigned m_playSerial = 0;
    float m_stateTime = 0.0f;
    bool m_justEntered = true;
    bool m_bound = false;
    float m_speed = 1.0f;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
};

}  // namespace Engine
