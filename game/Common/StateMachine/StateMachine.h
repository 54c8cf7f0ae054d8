#pragma once
// A small finite-state machine keyed by an enumeration; the owner's callbacks decide the transitions.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"

namespace Orbelle::Common::StateMachine {

/// States keyed by `TLabel`, each with optional entry, update and exit callbacks. The machine knows no
/// time, transitions or guards: callbacks set CurrentState. A change asked for while a change runs (by
/// an exit or entry callback or a StateChanged listener) is queued and made once the running change
/// has completed, in the order asked, so every state entered is exited exactly once. Changing state and
/// updating never allocate (the queue keeps its room once it first held a change). Main thread only.
template <typename TLabel>
class StateMachine {
    static_assert(std::is_enum_v<TLabel>, "state labels are enumerations");

public:
    /// A callback of a state: usually the owner's member function (`{this, &Owner::IdleStart}`), a
    /// lambda works too; nullptr where a phase is not needed.
    using Callback = Engine::Delegate<void()>;

    /// One state: its label and its three callbacks (each may be empty).
    class State {
    public:
        /// Arguments in the order entry, update, exit.
        State(TLabel label, Callback onStart, Callback onUpdate, Callback onStop)
            : Label(label), OnStart(std::move(onStart)), OnStop(std::move(onStop)), OnUpdate(std::move(onUpdate)) {}

        /// The key of this state.
        TLabel Label;
        /// Run on entering the state.
        Callback OnStart;
        /// Run on leaving the state.
        Callback OnStop;
        /// Run by Update while the state is current.
        Callback OnUpdate;
    };

    /// Raised with the label just entered, after the switch and before the entry callback.
    Engine::Event<TLabel> StateChanged;

    /// An empty machine with no current state.
    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    /// Stores a state under `label`, replacing any earlier one; the current state is not touched (a
    /// replaced current state stays current, with its old callbacks, until the next change).
    void AddState(TLabel label, Callback onStart = nullptr, Callback onUpdate = nullptr, Callback onStop = nullptr) {
        _stateDictionary.insert_or_assign(
            label, std::make_shared<const State>(label, std::move(onStart), std::move(onUpdate), std::move(onStop)));
    }

    /// A state that drives `subMachine` (of any label type): entering it changes the sub-machine to
    /// `subMachineStartState`, updating it updates the sub-machine; it has no exit callback, so leaving
    /// it leaves the sub-machine where it was. `subMachine` must outlive this machine.
    template <typename TSubLabel>
    void AddState(TLabel label, StateMachine<TSubLabel>& subMachine, TSubLabel subMachineStartState) {
        StateMachine<TSubLabel>* sub = &subMachine;
        AddState(label, Callback([sub, subMachineStartState] { sub->SetCurrentState(subMachineStartState); }),
                 Callback(sub, &StateMachine<TSubLabel>::Update), nullptr);
    }

    /// True once a state has been entered.
    bool HasCurrentState() const noexcept { return _currentState != nullptr; }

    /// The label of the current state; throws std::logic_error before the first state is entered.
    TLabel CurrentState() const {
        if (_currentState == nullptr) throw std::logic_error("StateMachine: no state has been entered");
        return _currentState->Label;
    }

    /// Leaves the current state and enters `label`, also when it is the current one. Asked for from a
    /// callback of a running change, it is queued and made after that change. Throws
    /// std::out_of_range for a label never added, after the old state's exit callback has run; the
    /// current state then stays what it was, and changes still queued are dropped.
    void SetCurrentState(TLabel label) {
        if (_changing) {
            _queuedChanges.push_back(label);
            return;
        }
        struct Changing {
            StateMachine& machine;
            explicit Changing(StateMachine& m) : machine(m) { machine._changing = true; }
            ~Changing() {
                machine._changing = false;
                machine._queuedChanges.clear();  // non-empty only when a change threw
            }
        } changing(*this);
        ChangeState(label);
        for (std::size_t next = 0; next < _queuedChanges.size(); ++next) ChangeState(_queuedChanges[next]);
    }

    /// Runs the current state's update callback, if there is a current state and it has one.
    void Update() {
        if (_currentState == nullptr || !_currentState->OnUpdate) return;
        const std::shared_ptr<const State> current = _currentState;  // alive even if the callback changes state
        current->OnUpdate();
    }

    /// The name of the current state's label (its number when the enumeration has no name for it);
    /// throws std::logic_error before the first state is entered.
    std::string ToString() const { return LabelName(CurrentState()); }

private:
    /// Old exit, switch, StateChanged, new entry; see SetCurrentState.
    void ChangeState(TLabel newState) {
        if (_currentState != nullptr && _currentState->OnStop) {
            const std::shared_ptr<const State> leaving = _currentState;
            leaving->OnStop();
        }
        auto found = _stateDictionary.find(newState);
        if (found == _stateDictionary.end())
            throw std::out_of_range("StateMachine: no state added for label " + LabelName(newState));
        const std::shared_ptr<const State> entered = found->second;
        _currentState = entered;
        if (StateChanged.HasListeners()) StateChanged.Invoke(newState);
        if (entered->OnStart) entered->OnStart();
    }

    static std::string LabelName(TLabel label) {
        const char* name = Engine::ToString(label);
        if (name != nullptr && *name != '\0') return name;
        return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<TLabel>>(label)));
    }

    /// Label -> state; states are shared so that a replaced current state lives on until it is left.
    std::unordered_map<TLabel, std::shared_ptr<const State>> _stateDictionary;
    /// The current state; null until the first state is entered.
    std::shared_ptr<const State> _currentState;
    /// True while a change runs.
    bool _changing = false;
    /// Changes asked for while one ran, in order.
    std::vector<TLabel> _queuedChanges;
};

}  // namespace Orbelle::Common::StateMachine
