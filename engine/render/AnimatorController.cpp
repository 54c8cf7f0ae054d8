/*
 * Builds the state graph that animators play: parameters, states and the transitions between them.
 * Names are hashed as they are added, and the lookups turn a hash into an index into the matching
 * list, or -1. States must be added before a transition or the default state can name them.
 */
#include "engine/render/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/render/Animator.h"

namespace Engine {

// Appends a condition and returns the transition, so calls can be chained; all appended conditions
// must hold.
AnimatorTransition& AnimatorTransition::When(std::string_view parameter, AnimatorConditionMode mode, float threshold) {
    conditions.push_back(AnimatorCondition{Animator::StringToHash(parameter), mode, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::AfterExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorController& AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue) {
    const int hash = Animator::StringToHash(name);
    // The first definition wins: a repeated name keeps its type and default value.
    if (m_parameterIndex.contains(hash)) return *this;
    m_parameterIndex[hash] = static_cast<int>(m_parameters.size());
    m_parameters.push_back(AnimatorParameter{std::string(name), hash, type, defaultValue});
    return *this;
}

int AnimatorController::AddState(std::string_view name, std::shared_ptr<AnimationClip> motion, float speed) {
    const int hash = Animator::StringToHash(name);
    // A repeated name returns the existing index and ignores the new clip and speed.
    if (auto it = m_stateIndex.find(hash); it != m_stateIndex.end()) return it->second;
    const int index = static_cast<int>(m_states.size());
    m_stateIndex[hash] = index;
    m_states.push_back(AnimatorState{std::string(name), hash, std::move(motion), speed});
    return index;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(Animator::StringToHash(name));
    if (index >= 0) m_defaultState = index;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    const int a = FindState(Animator::StringToHash(from));
    const int b = FindState(Animator::StringToHash(to));
    if (a < 0 || b < 0) {
        Log::Error("animator controller '" + m_name + "': no state '" + std::string(a < 0 ? from : to) + "' for a transition");
        // The caller still gets a transition to chain calls on, but it is not in m_transitions and
        // so is not taken. It is reset each time to drop conditions from an earlier failure.
        m_dummy = AnimatorTransition{};
        return m_dummy;
    }
    AnimatorTransition transition;
    transition.from = a;
    transition.to = b;
    m_transitions.push_back(std::move(transition));
    return m_transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    const int b = FindState(Animator::StringToHash(to));
    if (b < 0) {
        Log::Error("animator controller '" + m_name + "': no state '" + std::string(to) + "' for a transition");
        m_dummy = AnimatorTransition{};
        return m_dummy;
    }
    AnimatorTransition transition;
    // The from index keeps its default; Animator::Step treats a negative one as any state.
    transition.to = b;
    m_transitions.push_back(std::move(transition));
    return m_transitions.back();
}

int AnimatorController::FindParameter(int nameHash) const {
    auto it = m_parameterIndex.find(nameHash);
    return it == m_parameterIndex.end() ? -1 : it->second;
}

int AnimatorController::FindState(int nameHash) const {
    auto it = m_stateIndex.find(nameHash);
    return it == m_stateIndex.end() ? -1 : it->second;
}

}  // namespace Engine
