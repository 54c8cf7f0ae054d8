// The generic state machine: order of effects, re-entry, replacement, unknown labels, sub-machines.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "game/Common/StateMachine/StateMachine.h"

namespace TestStates {
// Broken is left out of the name table below, so its label can only be shown as a number. Its
// value, 7, also differs from its position in the list.
enum class Door : int32_t { Closed = 0, Open = 1, Locked = 2, Broken = 7 };
// Has no name table at all, the second way in which a label can lack a name.
enum class Light : int32_t { Off = 10, On = 20 };
}  // namespace TestStates

// An explicit specialisation must be declared before the first use that would instantiate the
// template for Door, so it stands ahead of the tests that turn labels into text.
template <>
inline constexpr auto Engine::EnumTable<TestStates::Door> = std::to_array<Engine::EnumEntry<TestStates::Door>>({
    {TestStates::Door::Closed, "Closed"},
    {TestStates::Door::Open, "Open"},
    {TestStates::Door::Locked, "Locked"},
});

namespace {

using Orbelle::Common::StateMachine::StateMachine;
using TestStates::Door;
using TestStates::Light;
using Log = std::vector<std::string>;

/// An owner whose callbacks are its own member functions, as the game's actors do it.
struct DoorOwner {
    Log log;
    // The callbacks stored in here point back to the owner through this, so a copied or moved
    // owner would have a machine still calling the old object.
    StateMachine<Door> machine;

    void ClosedStart() { log.push_back("Closed.start"); }
    void ClosedUpdate() { log.push_back("Closed.update"); }
    // Logs the machine's current state as well, which shows that the exit callback runs while the
    // old state is still current. OpenStart does the same to show that entry runs after the
    // switch.
    void ClosedStop() { log.push_back("Closed.stop(current=" + machine.ToString() + ")"); }
    void OpenStart() { log.push_back("Open.start(current=" + machine.ToString() + ")"); }
    void OpenUpdate() { log.push_back("Open.update"); }
    void OpenStop() { log.push_back("Open.stop"); }
    // Records both the label passed in and the machine's own state, so a log line shows whether
    // the event is raised before or after the switch.
    void OnChanged(Door label) {
        log.push_back("changed(" + std::string(Engine::ToString(label)) + ",current=" + machine.ToString() + ")");
    }

    DoorOwner() {
        machine.AddState(Door::Closed, {this, &DoorOwner::ClosedStart}, {this, &DoorOwner::ClosedUpdate},
                         {this, &DoorOwner::ClosedStop});
        machine.AddState(Door::Open, {this, &DoorOwner::OpenStart}, {this, &DoorOwner::OpenUpdate},
                         {this, &DoorOwner::OpenStop});
        // Subscribed during construction, so the very first entry is logged as a change too.
        machine.StateChanged += Engine::MakeDelegate(this, &DoorOwner::OnChanged);
    }
};

TEST(StateMachine, OneChangeRunsOldExitSwitchEventNewEntryInThatOrder) {
    DoorOwner owner;
    owner.machine.SetCurrentState(Door::Closed);
    // Drops the lines written by entering Closed, leaving only the effects of the change under
    // test.
    owner.log.clear();
    owner.machine.SetCurrentState(Door::Open);
    EXPECT_EQ(owner.log, (Log{"Closed.stop(current=Closed)", "changed(Open,current=Open)", "Open.start(current=Open)"}));
    EXPECT_EQ(owner.machine.CurrentState(), Door::Open);
}

// The first entry still raises StateChanged before the entry callback; only the exit step is left
// out, as there is no state to leave.
TEST(StateMachine, FirstEntryHasNoExitAndUpdateRunsOnlyTheCurrentState) {
    DoorOwner owner;
    owner.machine.Update();  // before any state: nothing
    EXPECT_TRUE(owner.log.empty());
    EXPECT_FALSE(owner.machine.HasCurrentState());

    owner.machine.SetCurrentState(Door::Closed);
    owner.machine.Update();
    owner.machine.Update();
    EXPECT_EQ(owner.log, (Log{"changed(Closed,current=Closed)", "Closed.start", "Closed.update", "Closed.update"}));
    EXPECT_TRUE(owner.machine.HasCurrentState());
}

// There is no shortcut for an equal label: asking for the current state is a full change, event
// included. Callers who want no restart have to compare the labels themselves.
TEST(StateMachine, ChangingToTheCurrentStateRunsItsExitThenItsEntry) {
    DoorOwner owner;
    owner.machine.SetCurrentState(Door::Closed);
    owner.log.clear();
    owner.machine.SetCurrentState(Door::Closed);
    EXPECT_EQ(owner.log, (Log{"Closed.stop(current=Closed)", "changed(Closed,current=Closed)", "Closed.start"}));
}

// Each callback may be absent, either left off at the end or passed as nullptr to reach a later
// one. The phases without a callback do nothing, so only two lines are logged across three entries
// and three updates.
TEST(StateMachine, StateWithoutCallbacksCanBeEnteredUpdatedAndLeft) {
    StateMachine<Door> machine;
    Log log;
    machine.AddState(Door::Locked);
    machine.AddState(Door::Open, [&] { log.push_back("Open.start"); });
    machine.AddState(Door::Closed, nullptr, [&] { log.push_back("Closed.update"); });
    machine.SetCurrentState(Door::Locked);
    machine.Update();
    machine.SetCurrentState(Door::Open);
    machine.Update();  // Open has no update callback
    machine.SetCurrentState(Door::Closed);
    machine.Update();
    EXPECT_EQ(log, (Log{"Open.start", "Closed.update"}));
}

// Adding a state does not enter it. Until the first SetCurrentState there is no label to return,
// and both calls throw; HasCurrentState is the query that does not.
TEST(StateMachine, CurrentStateAndToStringNeedAnEnteredState) {
    StateMachine<Door> machine;
    machine.AddState(Door::Closed);
    EXPECT_THROW(machine.CurrentState(), std::logic_error);
    EXPECT_THROW(machine.ToString(), std::logic_error);
}

// The old exit callback runs before the missing label is reported, so a failed change is not free
// of effects. Open has been told to stop, yet it stays current and keeps receiving updates,
// without its entry being run again.
TEST(StateMachine, UnknownLabelFailsAfterTheOldExitAndKeepsTheCurrentState) {
    DoorOwner owner;
    owner.machine.SetCurrentState(Door::Open);
    owner.log.clear();
    try {
        owner.machine.SetCurrentState(Door::Locked);
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        // The message must contain the label's name, so that the failing change can be identified
        // from the exception alone.
        EXPECT_NE(std::string(error.what()).find("Locked"), std::string::npos) << error.what();
    }
    EXPECT_EQ(owner.log, (Log{"Open.stop"})) << "exit ran, no event, no entry";
    EXPECT_EQ(owner.machine.CurrentState(), Door::Open);
    owner.machine.Update();
    EXPECT_EQ(owner.log.back(), "Open.update");

    // With no state entered there is no exit to run, and the failed change leaves the machine
    // without a current state.
    StateMachine<Door> empty;
    EXPECT_THROW(empty.SetCurrentState(Door::Broken), std::out_of_range);
    EXPECT_FALSE(empty.HasCurrentState());
}

// Adding a label again affects only later entries. The state already entered keeps its old
// callbacks for update and exit, so one stay in a state is not split between two definitions.
TEST(StateMachine, ReplacedStateStaysCurrentUntilTheNextChange) {
    StateMachine<Door> machine;
    Log log;
    machine.AddState(Door::Closed, [&] { log.push_back("old.start"); }, [&] { log.push_back("old.update"); },
                     [&] { log.push_back("old.stop"); });
    machine.AddState(Door::Open);
    machine.SetCurrentState(Door::Closed);
    machine.AddState(Door::Closed, [&] { log.push_back("new.start"); }, [&] { log.push_back("new.update"); },
                     [&] { log.push_back("new.stop"); });
    machine.Update();
    EXPECT_EQ(machine.CurrentState(), Door::Closed);
    // Leaving runs old.stop, the last use of the replaced callbacks. The next line finds the new
    // definition under the same label.
    machine.SetCurrentState(Door::Open);
    machine.SetCurrentState(Door::Closed);
    machine.Update();
    machine.SetCurrentState(Door::Open);
    EXPECT_EQ(log, (Log{"old.start", "old.update", "old.stop", "new.start", "new.update", "new.stop"}));
}

// A SetCurrentState made inside a callback returns at once, before the change has happened. This
// is why Open.start.end is logged ahead of Open.stop: Open completes its entry and is then left in
// the normal way.
TEST(StateMachine, EntryCallbackMayChangeStateAgain) {
    StateMachine<Door> machine;
    Log log;
    machine.AddState(Door::Closed, [&] { log.push_back("Closed.start"); }, nullptr, [&] { log.push_back("Closed.stop"); });
    machine.AddState(Door::Open, [&] {
        log.push_back("Open.start");
        machine.SetCurrentState(Door::Locked);
        log.push_back("Open.start.end");
    }, nullptr, [&] { log.push_back("Open.stop"); });
    machine.AddState(Door::Locked, [&] { log.push_back("Locked.start"); });
    machine.StateChanged += [&](Door d) { log.push_back(std::string("changed:") + Engine::ToString(d)); };
    machine.SetCurrentState(Door::Closed);
    log.clear();
    machine.SetCurrentState(Door::Open);
    EXPECT_EQ(log, (Log{"Closed.stop", "changed:Open", "Open.start", "Open.start.end", "Open.stop", "changed:Locked",
                        "Locked.start"}))
        << "the change asked for inside the entry runs once that entry is complete";
    EXPECT_EQ(machine.CurrentState(), Door::Locked);
}

// Changes asked for inside a change wait for it to complete: each state entered is exited exactly once
// and the machine ends in the state asked for last.
TEST(StateMachine, ChangesAskedForDuringAChangeAreQueued) {
    // Selects which of the three callbacks makes the nested request. The cases expect identical
    // logs, because the point at which the request arrives during a change makes no difference to
    // the result.
    enum class Asker { Exit, Entry, StateChanged };
    struct Case {
        const char* name;
        Asker asker;
        Log expected;
    };
    const Case cases[] = {
        {"exit callback", Asker::Exit,
         {"Closed.exit", "changed:Open", "Open.enter", "Open.exit", "changed:Locked", "Locked.enter"}},
        {"entry callback", Asker::Entry,
         {"Closed.exit", "changed:Open", "Open.enter", "Open.exit", "changed:Locked", "Locked.enter"}},
        {"state changed listener", Asker::StateChanged,
         {"Closed.exit", "changed:Open", "Open.enter", "Open.exit", "changed:Locked", "Locked.enter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateMachine<Door> machine;
        Log log;
        // The listener also runs for the queued change to Locked. Without this flag it would ask
        // for Locked again on that event, and again on the next, so the queue would not run dry.
        bool asked = false;
        const auto askOnce = [&] {
            if (asked) return;
            asked = true;
            machine.SetCurrentState(Door::Locked);
        };
        machine.AddState(Door::Closed, nullptr, nullptr, [&] {
            log.push_back("Closed.exit");
            // Here the request for Locked comes while the machine is still leaving Closed. The
            // change to Open is completed first all the same, and Locked follows it.
            if (c.asker == Asker::Exit) askOnce();
        });
        machine.AddState(Door::Open, [&] {
            log.push_back("Open.enter");
            if (c.asker == Asker::Entry) askOnce();
        }, nullptr, [&] { log.push_back("Open.exit"); });
        machine.AddState(Door::Locked, [&] { log.push_back("Locked.enter"); }, nullptr, [&] { log.push_back("Locked.exit"); });
        // Done before the listener is subscribed, so this entry neither logs a change nor uses up
        // the single request.
        machine.SetCurrentState(Door::Closed);
        machine.StateChanged += [&](Door d) {
            log.push_back(std::string("changed:") + Engine::ToString(d));
            if (c.asker == Asker::StateChanged) askOnce();
        };
        machine.SetCurrentState(Door::Open);
        // Locked.exit is missing from the expected logs: the machine comes to rest in Locked, so
        // an exit there would show one change too many.
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(machine.CurrentState(), Door::Locked);
    }
}

// Leaving Closed queues Open, then the lookup of Broken throws. The queue is emptied along with
// the failure; otherwise the leftover request for Open would be carried out by some later,
// unrelated change.
TEST(StateMachine, QueuedChangesAreDroppedWhenAChangeFails) {
    StateMachine<Door> machine;
    Log log;
    machine.AddState(Door::Closed, nullptr, nullptr, [&] {
        log.push_back("Closed.exit");
        machine.SetCurrentState(Door::Open);
    });
    // Open does exist, so the queued change could have succeeded. Its absence from the log shows
    // that it was dropped and not that it failed.
    machine.AddState(Door::Open, [&] { log.push_back("Open.enter"); });
    machine.SetCurrentState(Door::Closed);
    EXPECT_THROW(machine.SetCurrentState(Door::Broken), std::out_of_range);
    EXPECT_EQ(machine.CurrentState(), Door::Closed);
    EXPECT_EQ(log, (Log{"Closed.exit"})) << "the change queued by the failed one is not made";
    // Closed's exit runs again here and queues Open once more. Open is therefore entered, left and
    // entered again, and is the current state either way.
    machine.SetCurrentState(Door::Open);  // the machine still works
    EXPECT_EQ(machine.CurrentState(), Door::Open);
}

// Covers a named label, a label missing from its enumeration's table, and an enumeration with no
// table. The last two fall back to the underlying number, 7 and 20.
TEST(StateMachine, ToStringNamesTheLabelOrGivesItsNumber) {
    StateMachine<Door> doors;
    doors.AddState(Door::Locked);
    doors.AddState(Door::Broken);  // a member without a name in the table
    doors.SetCurrentState(Door::Locked);
    EXPECT_EQ(doors.ToString(), "Locked");
    doors.SetCurrentState(Door::Broken);
    EXPECT_EQ(doors.ToString(), "7");

    StateMachine<Light> lights;  // an enumeration without a name table
    lights.AddState(Light::On);
    lights.SetCurrentState(Light::On);
    EXPECT_EQ(lights.ToString(), "20");
    // The error text uses the same fallback: Off has no name, so the message has to contain its
    // number, 10.
    try {
        lights.SetCurrentState(Light::Off);
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("10"), std::string::npos) << error.what();
    }
}

// The parent sends its sub-machine to the start state each time it enters the state that holds it,
// and passes updates on while that state is current. It does not stop the sub-machine on leaving.
TEST(StateMachine, SubMachineRestartsFromItsStartStateOnEachEntry) {
    Log log;
    StateMachine<Light> sub;
    sub.AddState(Light::Off, [&] { log.push_back("Off.start"); }, [&] { log.push_back("Off.update"); },
                 [&] { log.push_back("Off.stop"); });
    sub.AddState(Light::On, [&] { log.push_back("On.start"); }, [&] { log.push_back("On.update"); },
                 [&] { log.push_back("On.stop"); });

    StateMachine<Door> parent;
    // The parent works on this very object. That is why the test can move sub from outside and see
    // the next parent update reach the new sub-state.
    parent.AddState(Door::Open, sub, Light::Off);
    parent.AddState(Door::Closed, [&] { log.push_back("Closed.start"); });

    parent.SetCurrentState(Door::Open);
    parent.Update();
    sub.SetCurrentState(Light::On);
    parent.Update();
    EXPECT_EQ(log, (Log{"Off.start", "Off.update", "Off.stop", "On.start", "On.update"}));

    log.clear();
    // Only the parent changes. The sub-machine stays in On without its exit callback running, so
    // clean-up placed in a sub-state's exit does not happen at this point.
    parent.SetCurrentState(Door::Closed);
    EXPECT_EQ(log, (Log{"Closed.start"})) << "leaving the parent state does not leave the sub-machine";
    EXPECT_EQ(sub.CurrentState(), Light::On);
    parent.Update();  // Closed has no update: the sub-machine is not driven
    EXPECT_EQ(log.size(), 1u);

    log.clear();
    parent.SetCurrentState(Door::Open);
    // The delayed exit shows up on re-entry: sending the sub-machine to Off is an ordinary change
    // for it, so On.stop runs first and Off.start after it.
    EXPECT_EQ(log, (Log{"On.stop", "Off.start"}));
    EXPECT_EQ(sub.CurrentState(), Light::Off);
}

TEST(StateMachine, StateChangedListenerCanBeRemoved) {
    StateMachine<Door> machine;
    machine.AddState(Door::Open);
    std::vector<Door> seen;
    // Kept as a named delegate because the same value is needed twice, once to subscribe and once
    // to find the entry to remove.
    const Engine::Delegate<void(Door)> listener([&](Door d) { seen.push_back(d); });
    machine.StateChanged += listener;
    machine.SetCurrentState(Door::Open);
    machine.StateChanged -= listener;
    // Re-entering the current state would raise the event again, so a listener that was still
    // subscribed would see Open twice.
    machine.SetCurrentState(Door::Open);
    EXPECT_EQ(seen, (std::vector<Door>{Door::Open}));
}

}  // namespace
