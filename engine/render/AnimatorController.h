#pragma once
// An animation controller: parameters (float, integer, boolean, trigger), named states that each play
// a clip, and transitions between states guarded by conditions on the parameters. Controllers are
// shared assets built in code; each Animator keeps its own parameter values and current state.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace Engine {

/// The kind of a parameter.
enum class AnimatorParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
/// How a condition tests its parameter.
enum class AnimatorConditionMode : int { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

/// A parameter and its starting value.
struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // numbers; booleans as 0 or 1
};

/// One test of a transition: bool and trigger parameters use If / IfNot, numbers the comparisons.
struct AnimatorCondition {
    int parameterHash = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

/// A named state that plays a clip (none: the state only holds).
struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::shared_ptr<AnimationClip> motion;
    float speed = 1.0f;
};

/// A transition to `to` from `from` (-1: from any state). It is taken when all conditions hold and,
/// with an exit time, once the state has played that share of its clip. Triggers it tests are consumed.
struct AnimatorTransition {
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;  // any-state transitions only

    /// Adds a condition (chainable).
    AnimatorTransition& When(std::string_view parameter, AnimatorConditionMode mode, float threshold = 0.0f);
    /// Requires the state to have played `normalizedTime` of its clip (chainable).
    AnimatorTransition& AfterExitTime(float normalizedTime);
};

class AnimatorController {
public:
    /// An empty controller.
    explicit AnimatorController(std::string name) : m_name(std::move(name)) {}

    /// The controller's name.
    const std::string& Name() const { return m_name; }
    /// Adds a parameter; a second one of the same name is ignored.
    AnimatorController& AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0.0f);
    /// Adds a state and returns its index; the first state added is the default one.
    int AddState(std::string_view name, std::shared_ptr<AnimationClip> motion = nullptr, float speed = 1.0f);
    /// Makes a state the one an animator starts in.
    void SetDefaultState(std::string_view name);
    /// Adds a transition between two named states (an unknown name adds nothing and returns a dummy).
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    /// Adds a transition from any state.
    AnimatorTransition& AddAnyStateTransition(std::string_view to);

    /// The parameters, in order.
    const std::vector<AnimatorParameter>& Parameters() const { return m_parameters; }
    /// The states, in order.
    const std::vector<AnimatorState>& States() const { return m_states; }
    /// The transitions, any-state ones and per-state ones together, in the order added.
    const std::vector<AnimatorTransition>& Transitions() const { return m_transitions; }
    /// The index of the default state (-1 without states).
    int DefaultState() const { return m_states.empty() ? -1 : m_defaultState; }
    /// The index of a parameter by name hash, or -1.
    int FindParameter(int nameHash) const;
    /// The index of a state by name hash, or -1.
    int FindState(int nameHash) const;

private:
    std::string m_name;
    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::unordered_map<int, int> m_parameterIndex;
    std::unordered_map<int, int> m_stateIndex;
    int m_defaultState = 0;
    AnimatorTransition m_dummy;
};

}  // namespace Engine
