// Delegate identity and Event ordering, removal and snapshot semantics.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

namespace {

using Engine::Delegate;
using Engine::Event;
using Engine::MakeDelegate;

// Listener that appends its name and the called method to a log it does not own. Several recorders
// share one log, so the order of calls across objects can be compared as one list.
struct Recorder {
    // Must be set before OnA, OnB or OnValue is called, as they use it unchecked; Twice works
    // without it.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnA() { log->push_back(name + ".A"); }
    void OnB() { log->push_back(name + ".B"); }
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    int Twice(int v) const { return 2 * v; }
};

// Has one virtual and one plain method of the same signature, so delegates to either have the same
// type and differ just in the method they hold.
struct Base {
    virtual ~Base() = default;
    int value = 1;
    virtual int Get() { return value; }
    int Plain() { return value * 10; }
};

struct Derived : Base {
    int Get() override { return value + 100; }
};

// Serves as the second base of Multi, which places it at an offset inside that object, so
// converting the pointer changes its address.
struct Other {
    virtual ~Other() = default;
    int otherValue = 7;
    int OtherGet() { return otherValue; }
};

struct Multi : Base, Other {};

// Free functions have no object to record in, so they count here. FreeOne adds 1 and FreeTwo adds
// 2, which lets the sum tell which of them ran. A test that uses it resets it first.
int g_freeCalls = 0;
void FreeOne() { ++g_freeCalls; }
void FreeTwo() { g_freeCalls += 2; }

// Two delegates built separately from the same object and method must be equal and hash alike,
// because listeners are later removed with a freshly made delegate rather than a stored one.
TEST(Delegate, MemberFormEqualsAFreshDelegateOfTheSameObjectAndMethod) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    const Delegate<void()> first(&a, &Recorder::OnA);
    const Delegate<void()> fresh = MakeDelegate(&a, &Recorder::OnA);
    EXPECT_TRUE(first == fresh);
    EXPECT_EQ(first.Hash(), fresh.Hash());
    EXPECT_EQ(std::hash<Delegate<void()>>{}(first), std::hash<Delegate<void()>>{}(fresh));

    EXPECT_FALSE(first == MakeDelegate(&b, &Recorder::OnA)) << "other object";
    EXPECT_FALSE(first == MakeDelegate(&a, &Recorder::OnB)) << "other method";
    first();
    fresh();
    EXPECT_EQ(log, (std::vector<std::string>{"a.A", "a.A"}));
}

// A const object can be bound through a const method, and the result comes back through the
// delegate: 21 gives 42.
TEST(Delegate, ConstMemberAndReturnValue) {
    const Recorder r;
    const Delegate<int(int)> twice = MakeDelegate(&r, &Recorder::Twice);
    EXPECT_EQ(twice(21), 42);
    EXPECT_TRUE(twice == Delegate<int(int)>(&r, &Recorder::Twice));
}

TEST(Delegate, ObjectPointerIsSeenAsTheDeclaringClass) {
    Multi m;
    m.otherValue = 9;
    Other* asOther = &m;
    // The Other subobject sits at a different address than the Multi object.
    ASSERT_NE(static_cast<void*>(asOther), static_cast<void*>(&m));
    // The Multi pointer has to be converted to Other before it is stored. Keeping the raw address
    // would make this delegate differ from `viaBase` and would call OtherGet on the wrong part of
    // the object.
    const Delegate<int()> viaDerived(&m, &Other::OtherGet);
    const Delegate<int()> viaBase(asOther, &Other::OtherGet);
    EXPECT_TRUE(viaDerived == viaBase);
    EXPECT_EQ(viaDerived.Hash(), viaBase.Hash());
    EXPECT_EQ(viaDerived(), 9);
}

TEST(Delegate, MemberFunctionPointersAreComparedAsGiven) {
    Derived d;
    const Delegate<int()> baseVirtual(&d, &Base::Get);
    const Delegate<int()> derivedVirtual(&d, &Derived::Get);
    // The object is a Derived, so the call gives 1 + 100 even though the stored pointer names
    // Base::Get.
    EXPECT_EQ(baseVirtual(), 101) << "virtual dispatch through the base pointer";
    EXPECT_EQ(derivedVirtual(), 101);
    EXPECT_FALSE(baseVirtual == derivedVirtual) << "&Base::Get and &Derived::Get are different methods";
    // Starting from a Base pointer to the same object changes nothing, since the object pointer is
    // kept as the method's class sees it.
    EXPECT_TRUE(baseVirtual == Delegate<int()>(static_cast<Base*>(&d), &Base::Get));
    EXPECT_FALSE(Delegate<int()>(&d, &Base::Get) == Delegate<int()>(&d, &Base::Plain));
}

TEST(Delegate, FreeFunctionIdentityIsTheFunction) {
    g_freeCalls = 0;
    const Delegate<void()> one(&FreeOne);
    EXPECT_TRUE(one == MakeDelegate(&FreeOne));
    EXPECT_TRUE(one == Delegate<void()>(FreeOne));
    EXPECT_FALSE(one == Delegate<void()>(&FreeTwo));
    one();
    const Delegate<void()> two(&FreeTwo);
    two();
    EXPECT_EQ(g_freeCalls, 3);
}

// A callable has no address or method to compare, so identity comes from the construction of the
// delegate. Whoever wants to remove such a listener later must keep the delegate or a copy of it.
TEST(Delegate, CallableIdentityIsTheDelegateAndItsCopies) {
    int calls = 0;
    auto lambda = [&calls] { ++calls; };
    const Delegate<void()> first(lambda);
    const Delegate<void()> second(lambda);
    EXPECT_FALSE(first == second) << "two delegates of the same lambda are two listeners";

    const Delegate<void()> copy = first;
    EXPECT_TRUE(copy == first);
    EXPECT_EQ(copy.Hash(), first.Hash());
    Delegate<void()> moveSource = first;
    const Delegate<void()> moved = std::move(moveSource);
    EXPECT_TRUE(moved == first);
    // Moving hands the callable and its identity over and leaves the source empty.
    EXPECT_FALSE(static_cast<bool>(moveSource));

    // A large capture lives on the heap; copies still share one identity.
    std::string big(100, 'x');
    const Delegate<void()> heap([big, &calls] { calls += static_cast<int>(big.size()); });
    const Delegate<void()> heapCopy = heap;
    EXPECT_TRUE(heap == heapCopy);
    heapCopy();
    first();
    // The heap copy adds the length of its string, 100, and `first` adds 1.
    EXPECT_EQ(calls, 101);
}

TEST(Delegate, EmptyForms) {
    Recorder* noObject = nullptr;
    void (*noFunction)() = nullptr;
    void (Recorder::*noMethod)() = nullptr;
    Recorder r;
    // Each way to build a delegate with nothing to call: no argument, null, a missing object, a
    // missing method, a null function and an empty std::function. The last must be recognised as
    // empty instead of being wrapped as a callable.
    const std::vector<Delegate<void()>> empties = {
        Delegate<void()>(),
        Delegate<void()>(nullptr),
        Delegate<void()>(noObject, &Recorder::OnA),
        Delegate<void()>(&r, noMethod),
        Delegate<void()>(noFunction),
        Delegate<void()>(std::function<void()>()),
    };
    for (std::size_t i = 0; i < empties.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(static_cast<bool>(empties[i]));
        EXPECT_TRUE(empties[i] == nullptr);
        EXPECT_TRUE(empties[i] == empties[0]);
        // Calling an empty delegate throws the same exception as an empty std::function.
        EXPECT_THROW(empties[i](), std::bad_function_call);
    }
    EXPECT_TRUE(static_cast<bool>(Delegate<void()>(std::function<void()>([] {}))));
}

TEST(Delegate, HeapCallableIsReleasedWithItsLastCopy) {
    auto token = std::make_shared<int>(5);
    std::weak_ptr<int> watch = token;
    {
        // The 64-character pad makes the capture large, and the captured token lets the weak
        // pointer watch when the callable is freed.
        Delegate<int()> d([token, pad = std::string(64, 'p')] { return *token; });
        // From here on the delegate's capture is the sole owner of the value.
        token.reset();
        Delegate<int()> copy = d;
        Delegate<int()> assigned;
        assigned = copy;
        assigned = assigned;  // self-assignment keeps it
        // Drops one of three holders; `copy` and `assigned` still keep the callable alive.
        d = nullptr;
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(assigned(), 5);
        // Now `assigned` is the last holder, and the end of the scope releases it.
        copy = Delegate<int()>();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

// Unlike copies of a std::function, copies of a delegate refer to one callable, so the second call
// goes on from 1 to 2 though it is made through the copy.
TEST(Delegate, CopiesOfAMutableLambdaShareItsState) {
    Delegate<int()> counter([n = 0]() mutable { return ++n; });
    Delegate<int()> copy = counter;
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(copy(), 2);
}

TEST(Delegate, FreshDelegatesCollapseInAHashSet) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    std::unordered_set<Delegate<void()>> set;
    set.insert(MakeDelegate(&a, &Recorder::OnA));
    set.insert(MakeDelegate(&a, &Recorder::OnA));
    set.insert(MakeDelegate(&b, &Recorder::OnA));
    set.insert(MakeDelegate(&a, &Recorder::OnB));
    // Four inserts leave three entries, because the first two are equal; the set relies on equal
    // delegates having equal hashes.
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(set.count(Delegate<void()>(&b, &Recorder::OnA)), 1u);
}

TEST(Delegate, ArgumentsAreForwarded) {
    std::string seen;
    Delegate<void(std::string, const std::string&)> d([&seen](std::string a, const std::string& b) { seen = a + b; });
    const std::string second = "two";
    d("one", second);
    EXPECT_EQ(seen, "onetwo");
}

struct EventTest : ::testing::Test {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
};

// The order b, a, c differs from the order of the names, and += behaves like Add.
TEST_F(EventTest, InvokesInOrderOfAdding) {
    Event<> e;
    e += MakeDelegate(&b, &Recorder::OnA);
    e += MakeDelegate(&a, &Recorder::OnA);
    e.Add(MakeDelegate(&c, &Recorder::OnA));
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"b.A", "a.A", "c.A"}));
    EXPECT_EQ(e.Count(), 3u);
}

// With the list a, b, a, removing the latest a leaves a, b. Taking the earliest one instead would
// call b first.
TEST_F(EventTest, RemoveTakesOutTheMostRecentEqualEntry) {
    Event<int> e;
    e.Add(MakeDelegate(&a, &Recorder::OnValue));
    e.Add(MakeDelegate(&b, &Recorder::OnValue));
    e.Add(MakeDelegate(&a, &Recorder::OnValue));
    EXPECT_TRUE(e.Remove(MakeDelegate(&a, &Recorder::OnValue)));  // a fresh, equal delegate
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"})) << "the later a is gone, the earlier stays first";

    EXPECT_TRUE(e.Remove(MakeDelegate(&a, &Recorder::OnValue)));
    EXPECT_FALSE(e.Remove(MakeDelegate(&a, &Recorder::OnValue))) << "nothing left to remove";
    EXPECT_FALSE(e.Remove(MakeDelegate(&c, &Recorder::OnValue)));
    // An empty delegate is never stored, so removing one finds no match and returns false.
    EXPECT_FALSE(e.Remove(nullptr));
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, SameListenerTwiceIsCalledTwiceAndOneRemoveLeavesOne) {
    Event<> e;
    e += MakeDelegate(&a, &Recorder::OnA);
    e += MakeDelegate(&a, &Recorder::OnA);
    e.Invoke();
    e -= MakeDelegate(&a, &Recorder::OnA);
    e.Invoke();
    // The first Invoke writes two entries and the second one, after a single removal.
    EXPECT_EQ(log, (std::vector<std::string>{"a.A", "a.A", "a.A"}));
}

TEST_F(EventTest, EmptyListenersAreIgnored) {
    Event<> e;
    e.Add(nullptr);
    e += Delegate<void()>();
    EXPECT_EQ(e.Count(), 0u);
    EXPECT_FALSE(e.HasListeners());
    e.Invoke();
}

// The list starts as remover, adder, c, a. The remover takes out c before its turn, the adder
// appends b, and a still runs. Remover, adder, a and b are then left, hence the count of 4.
TEST_F(EventTest, ListenersAddedDuringInvokeWaitRemovedOnesAreNotCalled) {
    Event<> e;
    const Delegate<void()> removeC([&] {
        log.push_back("remover");
        e.Remove(MakeDelegate(&c, &Recorder::OnA));
    });
    const Delegate<void()> adder([&] {
        log.push_back("adder");
        e.Add(MakeDelegate(&b, &Recorder::OnA));
    });
    e += removeC;
    e += adder;
    e += MakeDelegate(&c, &Recorder::OnA);
    e += MakeDelegate(&a, &Recorder::OnA);
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "adder", "a.A"})) << "c was removed before its turn, b waits";
    EXPECT_EQ(e.Count(), 4u);

    log.clear();
    // These two removals work because the named delegates are kept; a new delegate made from the
    // same lambda would not be equal.
    e -= removeC;
    e -= adder;
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a.A", "b.A"}));
}

// A listener freed by an earlier one in the same delivery is never called: the table covers each way
// of taking entries out while an Invoke runs, including from a nested Invoke.
TEST_F(EventTest, NoListenerIsCalledAfterItWasRemovedInTheSameDelivery) {
    struct Case {
        const char* name;
        std::function<void(Event<>&, Delegate<void()>&)> takeOut;  // run by the first listener
    };
    const Case cases[] = {
        {"removed", [](Event<>& e, Delegate<void()>& victim) { e.Remove(victim); }},
        {"cleared", [](Event<>& e, Delegate<void()>&) { e.Clear(); }},
        {"removed inside a nested invoke",
         [](Event<>& e, Delegate<void()>& victim) {
             // The removal comes from inside a different event's delivery, yet it must still
             // affect the outer one in progress.
             Event<> inner;
             inner += Delegate<void()>([&] { e.Remove(victim); });
             inner.Invoke();
         }},
        {"removed then added again", [](Event<>& e, Delegate<void()>& victim) {
             // The list holds an equal entry again after this, but it is a new one and has to wait
             // for the next Invoke. Checking merely whether an equal delegate is present would
             // call it too early.
             e.Remove(victim);
             e.Add(victim);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> e;
        auto target = std::make_unique<std::string>("alive");
        std::vector<std::string> seen;
        Delegate<void()> victim([&] { seen.push_back(*target); });
        // The victim is taken out first and its target freed next. If the victim were still
        // called, it would dereference a null pointer.
        e += Delegate<void()>([&] {
            c.takeOut(e, victim);
            target.reset();  // what the removed listener pointed at is gone
        });
        e += victim;
        e.Invoke();
        EXPECT_TRUE(seen.empty());
    }
}

// Clearing ends the delivery in progress but leaves the event usable: a listener added later is
// called as usual.
TEST_F(EventTest, ClearDuringInvokeStopsTheDelivery) {
    Event<> e;
    e += Delegate<void()>([&] { e.Clear(); });
    e += MakeDelegate(&a, &Recorder::OnA);
    e.Invoke();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.Count(), 0u);
    e += MakeDelegate(&b, &Recorder::OnA);
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"b.A"}));
}

TEST_F(EventTest, ListenerMayDestroyTheEvent) {
    auto e = std::make_unique<Event<>>();
    *e += Delegate<void()>([&] { e.reset(); });
    *e += MakeDelegate(&a, &Recorder::OnA);
    // This pointer dangles once Invoke returns, so afterwards just `e` is checked.
    Event<>* raw = e.get();
    raw->Invoke();
    EXPECT_EQ(e, nullptr);
    // Destroying the event does not stop the delivery, in contrast to Clear: the remaining
    // listener is still called, so Invoke must not depend on the event's own memory by then.
    EXPECT_EQ(log, (std::vector<std::string>{"a.A"}));
}

// The exception leaves Invoke at once, so b is not called, but all three entries stay in the list.
TEST_F(EventTest, ThrowingListenerEndsTheInvokeAndPropagates) {
    Event<> e;
    e += MakeDelegate(&a, &Recorder::OnA);
    e += Delegate<void()>([] { throw std::runtime_error("boom"); });
    e += MakeDelegate(&b, &Recorder::OnA);
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a.A"}));
    EXPECT_EQ(e.Count(), 3u) << "the list is unchanged";
    // Still editable in place afterwards: the snapshot was released.
    e -= MakeDelegate(&b, &Recorder::OnA);
    EXPECT_EQ(e.Count(), 2u);
}

// The copy holds a and b, the original ends up empty; neither change shows in the other, even
// though both began with the same entry.
TEST_F(EventTest, CopiesAreIndependentAfterAChange) {
    Event<> original;
    original += MakeDelegate(&a, &Recorder::OnA);
    Event<> copy = original;
    copy += MakeDelegate(&b, &Recorder::OnA);
    original -= MakeDelegate(&a, &Recorder::OnA);
    original.Invoke();
    copy.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a.A", "b.A"}));
    EXPECT_EQ(original.Count(), 0u);
    EXPECT_EQ(copy.Count(), 2u);
}

TEST_F(EventTest, ArgumentsReachEveryListener) {
    Event<const std::string&, int> e;
    std::vector<std::string> seen;
    e += Delegate<void(const std::string&, int)>([&](const std::string& s, int n) { seen.push_back(s + std::to_string(n)); });
    e += Delegate<void(const std::string&, int)>([&](const std::string& s, int n) { seen.push_back(s + std::to_string(n + 1)); });
    e.Invoke("x", 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"x1", "x2"}));
}

}  // namespace
