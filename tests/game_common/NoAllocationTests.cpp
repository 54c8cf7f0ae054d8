// The per-frame paths of the foundation never allocate: raising on the bus, invoking events, changing
// and updating a state machine, assigning a bindable property. This binary replaces the global
// allocation functions with counting ones (malloc and free underneath) to check it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "game/Common/BindableProperties/BindableProperty.h"
#include "game/Common/StateMachine/StateMachine.h"
#include "packages/event-bus/Runtime/EventManager.h"

#include "tests/support/CountingAllocator.h"

namespace {

using Orbelle::Common::BindableProperties::BindableProperty;
using Orbelle::Common::StateMachine::StateMachine;
using Relaywork::EventManager;
using Relaywork::GameEvent;

/// Counts the allocations made while it is alive.
struct AllocationScope {
    // Taken when the scope is constructed, so Count() is a difference and anything allocated
    // earlier is ignored. Declare the scope after the setup whose allocations should not count.
    long start = TestSupport::AllocationCount();
    long Count() const { return TestSupport::AllocationCount() - start; }
};

// Control for the other tests: they expect a count of 0, which a counter that did not move would
// also give. One new must show up as exactly 1, and the delete must not change the count.
TEST(NoAllocation, TheCounterSeesAllocations) {
    AllocationScope scope;
    int* volatile p = new int(3);  // volatile: the compiler may not drop the pair
    delete p;
    EXPECT_EQ(scope.Count(), 1);
}

struct Counter {
    int calls = 0;
    void Tick() { ++calls; }
    void TickInt(int) { ++calls; }
    void TickTwo(int, int) { ++calls; }
};

void FreeTick() {}

// After the second assignment copy holds the lambda, not the member delegate. copy() and member()
// therefore tick c once each and free() touches nothing, which gives the 2 calls.
TEST(NoAllocation, MemberAndFreeDelegatesAndTheirCopies) {
    Counter c;
    AllocationScope scope;
    Engine::Delegate<void()> member(&c, &Counter::Tick);
    Engine::Delegate<void()> free(&FreeTick);
    Engine::Delegate<void()> small([&c] { c.Tick(); });
    Engine::Delegate<void()> copy = member;
    // Assigns over a delegate that already has a target, so replacing one is measured as well as
    // copying one.
    copy = small;
    copy();
    member();
    free();
    EXPECT_TRUE(member == Engine::MakeDelegate(&c, &Counter::Tick));
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(c.calls, 2);
}

// Measured in two scopes, with the subscriptions made between them so that growing the listener
// list is not counted. Ten invocations reaching two listeners give 20 calls.
TEST(NoAllocation, EventInvokeWithAndWithoutListeners) {
    Counter c;
    Engine::Event<int> e;
    {
        AllocationScope scope;
        e.Invoke(1);
        EXPECT_EQ(scope.Count(), 0);
    }
    e += Engine::MakeDelegate(&c, &Counter::TickInt);
    e += Engine::Delegate<void(int)>([&c](int) { c.Tick(); });
    AllocationScope scope;
    for (int i = 0; i < 10; ++i) e.Invoke(i);
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(c.calls, 20);
}

struct FrameEvent : GameEvent {
    explicit FrameEvent(int v) : value(v) {}
    int value;
};
// Has no listener in this test, so raising it covers the path where the bus finds nobody to call.
struct SilentEvent : GameEvent {};

struct FrameListener {
    int sum = 0;
    void On(const FrameEvent& e) { sum += e.value; }
};

// Each listener receives the values 1 to 10, whose sum is 55. Only the first two subscriptions
// stand outside the measured part, since storing a new listener may allocate.
TEST(NoAllocation, BusRaise) {
    EventManager& bus = EventManager::Instance();
    FrameListener a, b;
    bus.AddListener<FrameEvent>(Engine::MakeDelegate(&a, &FrameListener::On));
    bus.AddListener<FrameEvent>(Engine::MakeDelegate(&b, &FrameListener::On));
    AllocationScope scope;
    bus.Raise(SilentEvent());
    for (int i = 1; i <= 10; ++i) bus.Raise(FrameEvent(i));
    // Subscribing twice is refused without building anything.
    bus.AddListener<FrameEvent>(Engine::MakeDelegate(&a, &FrameListener::On));
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(a.sum, 55);
    EXPECT_EQ(b.sum, 55);
    // The bus is a process-wide instance while a and b are locals. Without these removals it would
    // keep delegates to dead objects after the test returns.
    bus.RemoveListener<FrameEvent>(Engine::MakeDelegate(&a, &FrameListener::On));
    bus.RemoveListener<FrameEvent>(Engine::MakeDelegate(&b, &FrameListener::On));
}

enum class Step : int32_t { A, B, C };
enum class Inner : int32_t { X, Y };

// The three states cover the different kinds of setup: member callbacks for all three phases, a
// lone entry lambda, and a nested machine. Adding the states and the first entry happen before the
// scope opens, so only changes and updates are counted.
TEST(NoAllocation, StateMachineChangeAndUpdate) {
    Counter c;
    StateMachine<Inner> sub;
    sub.AddState(Inner::X, {&c, &Counter::Tick}, {&c, &Counter::Tick}, {&c, &Counter::Tick});
    sub.AddState(Inner::Y);
    StateMachine<Step> machine;
    machine.AddState(Step::A, {&c, &Counter::Tick}, {&c, &Counter::Tick}, {&c, &Counter::Tick});
    machine.AddState(Step::B, [&c] { c.Tick(); });
    // The machine drives this same sub rather than a copy. Declaring sub first makes it outlive
    // machine, because locals are destroyed in reverse order.
    machine.AddState(Step::C, sub, Inner::X);
    machine.StateChanged += Engine::Delegate<void(Step)>([&c](Step) { c.Tick(); });
    machine.SetCurrentState(Step::A);

    AllocationScope scope;
    for (int i = 0; i < 5; ++i) {
        machine.Update();
        machine.SetCurrentState(Step::B);
        machine.Update();
        machine.SetCurrentState(Step::C);
        machine.Update();
        // Going back to A makes every round start from the same state, so all five rounds make the
        // same three changes, leaving C and its sub-machine included.
        machine.SetCurrentState(Step::A);
    }
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_GT(c.calls, 0);
}

// Callbacks taking zero, one and two arguments are bound to one property. Ten assignments times
// three callbacks give 30, so binding with false makes no call of its own.
TEST(NoAllocation, BindablePropertyAssignment) {
    Counter c;
    BindableProperty<int> p;
    p.Bind(Engine::MakeDelegate(&c, &Counter::Tick), false);
    p.Bind(Engine::MakeDelegate(&c, &Counter::TickInt), false);
    p.Bind(Engine::MakeDelegate(&c, &Counter::TickTwo), false);
    AllocationScope scope;
    // i / 2 yields 0, 0, 1, 1 up to 4, 4, so half of the assignments repeat the value already
    // held. The expected 30 calls include those repeats: an unchanged value still notifies.
    for (int i = 0; i < 10; ++i) p.SetValue(i / 2);
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(c.calls, 30);
}

}  // namespace
