// The event bus: exact-type delivery, duplicates, identity-based removal, snapshots, nesting, failures.
// The bus is process-wide; every test uses event types of its own so tests cannot see each other.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace {

using Engine::MakeDelegate;
using Relaywork::EventManager;
using Relaywork::GameEvent;

// Subscribes listeners to the process-wide event bus, raises events and compares the calls with
// the order expected. A delegate is filed under one event type, and Raise() calls the delegates
// filed under the run-time type of its argument, in the order of subscription. Subscriber<E> wraps
// this for one object and one method. The bus outlives each test, so a test takes out every
// listener it adds: one left behind would point at a destroyed local variable and change later
// counts.
EventManager& Bus() { return EventManager::Instance(); }

/// A listening component: logs "<name>:<value>" for each event it receives.
template <typename E>
struct Subscriber {
    std::vector<std::string>* log;
    std::string name;
    void On(const E& e) { log->push_back(name + ":" + std::to_string(e.value)); }
    // Makes a new delegate on each call, which works because the bus compares the object and the
    // method. The delegate holds this object's address, so a subscriber must not be moved or
    // destroyed while it is subscribed.
    void Subscribe() { Bus().AddListener<E>(MakeDelegate(this, &Subscriber::On)); }
    void Unsubscribe() { Bus().RemoveListener<E>(MakeDelegate(this, &Subscriber::On)); }
};

TEST(EventBus, InstanceIsOneObject) { EXPECT_EQ(&EventManager::Instance(), &EventManager::Instance()); }

struct QuietEvent : GameEvent {
    int value = 0;
};

TEST(EventBus, RaiseWithoutListenersDoesNothing) {
    // Compared with a count taken beforehand and not with 0, because other tests share the bus.
    // Raising must not create an entry for a type that has no listener.
    const std::size_t types = Bus().SubscribedTypeCount();
    Bus().Raise(QuietEvent{});
    EXPECT_EQ(Bus().ListenerCount<QuietEvent>(), 0u);
    EXPECT_EQ(Bus().SubscribedTypeCount(), types);
}

struct OrderEvent : GameEvent {
    explicit OrderEvent(int v) : value(v) {}
    const int value;
};

TEST(EventBus, ListenersAreCalledInSubscriptionOrderWithTheEvent) {
    std::vector<std::string> log;
    Subscriber<OrderEvent> a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    // Subscribed as b, c, a, so the expected order differs from the order of declaration.
    b.Subscribe();
    c.Subscribe();
    a.Subscribe();
    Bus().Raise(OrderEvent(4));
    EXPECT_EQ(log, (std::vector<std::string>{"b:4", "c:4", "a:4"}));
    a.Unsubscribe();
    b.Unsubscribe();
    c.Unsubscribe();
}

struct DuplicateEvent : GameEvent {
    int value = 1;
};

TEST(EventBus, DuplicateSubscriptionIsIgnoredAndOneRemoveRemovesIt) {
    std::vector<std::string> log;
    Subscriber<DuplicateEvent> a{&log, "a"};
    a.Subscribe();
    a.Subscribe();  // a fresh delegate of the same object and method
    EXPECT_EQ(Bus().ListenerCount<DuplicateEvent>(), 1u);
    Bus().Raise(DuplicateEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));

    a.Unsubscribe();
    Bus().Raise(DuplicateEvent{});
    EXPECT_EQ(log.size(), 1u) << "a single remove unsubscribed it completely";
    EXPECT_EQ(Bus().ListenerCount<DuplicateEvent>(), 0u);
    a.Unsubscribe();  // removing again is harmless
}

struct TwoObjectsEvent : GameEvent {
    int value = 2;
};

TEST(EventBus, TwoObjectsWithTheSameMethodAreTwoListeners) {
    std::vector<std::string> log;
    Subscriber<TwoObjectsEvent> a{&log, "a"}, b{&log, "b"};
    a.Subscribe();
    b.Subscribe();
    EXPECT_EQ(Bus().ListenerCount<TwoObjectsEvent>(), 2u);
    // The delegate of b has the same method but another object, so removing a must leave it in
    // place.
    a.Unsubscribe();
    Bus().Raise(TwoObjectsEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"b:2"}));
    b.Unsubscribe();
}

struct LastRemovalEvent : GameEvent {
    int value = 3;
};

TEST(EventBus, TypeEntryIsGoneAfterTheLastRemovalAndCanComeBack) {
    std::vector<std::string> log;
    Subscriber<LastRemovalEvent> a{&log, "a"}, b{&log, "b"};
    const std::size_t types = Bus().SubscribedTypeCount();
    a.Subscribe();
    b.Subscribe();
    EXPECT_EQ(Bus().SubscribedTypeCount(), types + 1);
    b.Unsubscribe();
    // The entry belongs to the event type and not to a single listener, so it stays while a is
    // subscribed and goes when a leaves.
    EXPECT_EQ(Bus().SubscribedTypeCount(), types + 1);
    a.Unsubscribe();
    EXPECT_EQ(Bus().SubscribedTypeCount(), types);
    Bus().Raise(LastRemovalEvent{});
    EXPECT_TRUE(log.empty());

    // A type whose entry was dropped starts again with an empty list, so only b is called.
    b.Subscribe();
    Bus().Raise(LastRemovalEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"b:3"}));
    b.Unsubscribe();
}

struct FamilyBase : GameEvent {
    int value = 10;
};
struct FamilyChild : FamilyBase {
    // Changes the inherited value, so that 11 in the log tells a child event from a base event
    // with its 10.
    FamilyChild() { value = 11; }
};

TEST(EventBus, DeliveryIsByExactRunTimeTypeOnly) {
    std::vector<std::string> log;
    Subscriber<FamilyBase> base{&log, "base"};
    Subscriber<FamilyChild> child{&log, "child"};
    base.Subscribe();
    child.Subscribe();
    bool rootCalled = false;
    // Filed under GameEvent itself. It would be called if Raise() also looked up the base classes
    // of an event.
    const EventManager::EventDelegate<GameEvent> root([&](const GameEvent&) { rootCalled = true; });
    Bus().AddListener<GameEvent>(root);

    const FamilyChild childEvent;
    // Seen through this reference, the static type is GameEvent: a lookup by static type would
    // call root and not child.
    const GameEvent& asRoot = childEvent;
    Bus().Raise(asRoot);  // the static type of the argument does not matter
    EXPECT_EQ(log, (std::vector<std::string>{"child:11"}));
    // The base event reaches base alone. Delivery does not pass between the two types in either
    // direction, although one derives from the other.
    Bus().Raise(FamilyBase{});
    EXPECT_EQ(log, (std::vector<std::string>{"child:11", "base:10"}));
    EXPECT_FALSE(rootCalled) << "a listener of the base of all events hears none of its subclasses";

    base.Unsubscribe();
    child.Unsubscribe();
    Bus().RemoveListener<GameEvent>(root);
}

struct LambdaEvent : GameEvent {
    int value = 5;
};

TEST(EventBus, LambdaListenersAreDistinctAndRemovedByTheirOwnDelegate) {
    int calls = 0;
    auto body = [&calls](const LambdaEvent&) { ++calls; };
    // Each delegate built from body is a listener of its own, while a copy of a delegate stays
    // equal to it. So first and second count as two, and the repeated first and the null listener
    // below add nothing.
    const EventManager::EventDelegate<LambdaEvent> first(body);
    const EventManager::EventDelegate<LambdaEvent> second(body);
    Bus().AddListener<LambdaEvent>(first);
    Bus().AddListener<LambdaEvent>(second);
    Bus().AddListener<LambdaEvent>(first);  // a copy of the same delegate is a duplicate
    Bus().AddListener<LambdaEvent>(nullptr);
    EXPECT_EQ(Bus().ListenerCount<LambdaEvent>(), 2u);
    Bus().Raise(LambdaEvent{});
    EXPECT_EQ(calls, 2);

    Bus().RemoveListener<LambdaEvent>(EventManager::EventDelegate<LambdaEvent>(body));  // a third, never added
    EXPECT_EQ(Bus().ListenerCount<LambdaEvent>(), 2u);
    // Only the delegates that were added, or copies of them, can be removed, which is why the test
    // keeps them in variables.
    Bus().RemoveListener<LambdaEvent>(first);
    Bus().RemoveListener<LambdaEvent>(second);
    EXPECT_EQ(Bus().ListenerCount<LambdaEvent>(), 0u);
}

struct SnapshotEvent : GameEvent {
    int value = 6;
};

/// Unsubscribes itself and `victim` and subscribes `newcomer` while handling the event.
struct Meddler {
    std::vector<std::string>* log;
    Subscriber<SnapshotEvent>* victim;
    Subscriber<SnapshotEvent>* newcomer;
    // Makes its three changes in the middle of a delivery, so its place between the other
    // listeners decides what can be seen of them.
    void On(const SnapshotEvent&) {
        log->push_back("meddler");
        // Removes the very listener that is being called, so the bus must not depend on this entry
        // once the call returns.
        Bus().RemoveListener<SnapshotEvent>(MakeDelegate(this, &Meddler::On));
        victim->Unsubscribe();
        newcomer->Subscribe();
    }
};

TEST(EventBus, AdditionsDuringADeliveryWaitRemovalsCountAtOnce) {
    std::vector<std::string> log;
    Subscriber<SnapshotEvent> before{&log, "before"}, victim{&log, "victim"}, newcomer{&log, "newcomer"},
        after{&log, "after"};
    Meddler meddler{&log, &victim, &newcomer};
    before.Subscribe();
    Bus().AddListener<SnapshotEvent>(MakeDelegate(&meddler, &Meddler::On));
    victim.Subscribe();
    after.Subscribe();

    // The delivery covers before, meddler, victim and after, as subscribed at the start, but an
    // entry removed meanwhile is passed over. A plain copy of the list would still call victim,
    // and walking the live list could reach newcomer or miss after.
    Bus().Raise(SnapshotEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"before:6", "meddler", "after:6"}))
        << "the victim was removed before its turn; the newcomer waits for the next raise";

    log.clear();
    Bus().Raise(SnapshotEvent{});
    // newcomer was added behind the others and so comes last. The meddler is gone and changes
    // nothing more.
    EXPECT_EQ(log, (std::vector<std::string>{"before:6", "after:6", "newcomer:6"}));
    before.Unsubscribe();
    after.Unsubscribe();
    newcomer.Unsubscribe();
    // The next test uses SnapshotEvent too, so nothing may stay subscribed to it.
    EXPECT_EQ(Bus().ListenerCount<SnapshotEvent>(), 0u);
}

/// Unsubscribes and frees another subscriber, the way a component destroyed by a listener goes.
struct Destroyer {
    // Points at the test's unique_ptr and not at the subscriber, so this listener can free the
    // object and the test can then see that the pointer is null.
    std::unique_ptr<Subscriber<SnapshotEvent>>* victim;
    void On(const SnapshotEvent&) {
        // Lets a further event pass once the victim has been freed.
        if (!*victim) return;
        (*victim)->Unsubscribe();
        // Comes after Unsubscribe(), because until then the bus holds a delegate that points at
        // this object.
        victim->reset();
    }
};

TEST(EventBus, ListenerFreedByAnEarlierOneIsNotCalled) {
    std::vector<std::string> log;
    auto victim = std::make_unique<Subscriber<SnapshotEvent>>(Subscriber<SnapshotEvent>{&log, "victim"});
    Destroyer destroyer{&victim};
    // Subscribed ahead of the victim, so the victim is freed within the same delivery and before
    // its own turn.
    Bus().AddListener<SnapshotEvent>(MakeDelegate(&destroyer, &Destroyer::On));
    victim->Subscribe();
    Bus().Raise(SnapshotEvent{});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(Bus().ListenerCount<SnapshotEvent>(), 1u);
    Bus().RemoveListener<SnapshotEvent>(MakeDelegate(&destroyer, &Destroyer::On));
    EXPECT_EQ(Bus().ListenerCount<SnapshotEvent>(), 0u);
}

struct OuterEvent : GameEvent {
    int value = 1;
};
struct InnerEvent : GameEvent {
    explicit InnerEvent(int v) : value(v) {}
    int value;
};

TEST(EventBus, ListenerMayRaiseNestedEvents) {
    std::vector<std::string> log;
    Subscriber<InnerEvent> inner{&log, "inner"};
    Subscriber<OuterEvent> last{&log, "last"};
    inner.Subscribe();
    // The two log entries bracket the inner raise, which shows that Raise() returns only after the
    // inner listeners have run.
    const EventManager::EventDelegate<OuterEvent> relay([&](const OuterEvent&) {
        log.push_back("relay-begin");
        Bus().Raise(InnerEvent(7));
        log.push_back("relay-end");
    });
    Bus().AddListener<OuterEvent>(relay);
    last.Subscribe();

    // A nested raise of the same type, guarded against endless recursion.
    int depth = 0;
    const EventManager::EventDelegate<InnerEvent> again([&](const InnerEvent& e) {
        // The event with 7 finds depth at 0 and raises 8; the event with 8 finds it at 1 and
        // raises nothing.
        if (depth++ == 0) Bus().Raise(InnerEvent(e.value + 1));
    });
    Bus().AddListener<InnerEvent>(again);

    Bus().Raise(OuterEvent{});
    // A nested raise runs to its end before the outer one goes on. inner:8 therefore falls inside
    // the delivery of 7, and last:1 has to wait until relay returns.
    EXPECT_EQ(log, (std::vector<std::string>{"relay-begin", "inner:7", "inner:8", "relay-end", "last:1"}));

    inner.Unsubscribe();
    last.Unsubscribe();
    Bus().RemoveListener<OuterEvent>(relay);
    Bus().RemoveListener<InnerEvent>(again);
}

struct FailingEvent : GameEvent {
    int value = 9;
};

TEST(EventBus, ThrowingListenerEndsTheDeliveryAndReachesTheRaiser) {
    std::vector<std::string> log;
    Subscriber<FailingEvent> first{&log, "first"}, after{&log, "after"};
    bool fail = true;
    first.Subscribe();
    // Reads fail by reference, so the same subscribed listener can throw on the first raise and
    // return normally on the second.
    const EventManager::EventDelegate<FailingEvent> thrower([&](const FailingEvent&) {
        if (fail) throw std::runtime_error("listener failed");
    });
    Bus().AddListener<FailingEvent>(thrower);
    after.Subscribe();

    EXPECT_THROW(Bus().Raise(FailingEvent{}), std::runtime_error);
    // The exception leaves Raise() at the second of three listeners, so first has already been
    // called and after is not reached.
    EXPECT_EQ(log, (std::vector<std::string>{"first:9"}));

    // With the same three listeners and no new subscription, the second raise shows that the throw
    // removed none of them and did not change their order.
    fail = false;
    Bus().Raise(FailingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"first:9", "first:9", "after:9"})) << "the bus is intact";
    first.Unsubscribe();
    after.Unsubscribe();
    Bus().RemoveListener<FailingEvent>(thrower);
}

struct RemovedTwiceEvent : GameEvent {
    int value = 0;
};
struct OtherTypeEvent : GameEvent {
    int value = 0;
};

TEST(EventBus, RemovingFromAnotherTypeOrWhenNeverAddedIsHarmless) {
    std::vector<std::string> log;
    Subscriber<RemovedTwiceEvent> a{&log, "a"};
    Subscriber<OtherTypeEvent> never{&log, "never"};
    // Nothing is ever subscribed to OtherTypeEvent, so this removal and the one below have to cope
    // with a type that has no listeners.
    never.Unsubscribe();
    a.Subscribe();
    // A lambda of another event type can never equal a's listener; removing it leaves a in place.
    Bus().RemoveListener<OtherTypeEvent>([](const OtherTypeEvent&) {});
    Bus().Raise(RemovedTwiceEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"a:0"}));
    a.Unsubscribe();
}

}  // namespace
