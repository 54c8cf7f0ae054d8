// The bindable property: notification on every assignment, the old-value rule, identity-based unbinding.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "game/Common/BindableProperties/BindableProperty.h"

namespace TestProps {
// Binds listeners to a BindableProperty, assigns values and compares the calls that were recorded.
// A property knows its value and the one before the last real change, and has three lists of
// listeners: without arguments, with the value, and with the old and new values. An assignment
// notifies the lists in that order, and one made by a listener waits until the running
// notification has ended. The two enums differ in their names: Phase has a table that lacks one
// value, and Bare has no table.
enum class Phase : int32_t { Ready = 0, Active = 1, Cooldown = 2, Unnamed = 9 };
enum class Bare : int32_t { Zero = 0, Five = 5 };
}  // namespace TestProps

// Written at global scope, since a specialization has to stand in a namespace that encloses the
// template, and before the first use of the table for Phase. Unnamed has no entry, so its text
// falls back to its number.
template <>
inline constexpr auto Engine::EnumTable<TestProps::Phase> = std::to_array<Engine::EnumEntry<TestProps::Phase>>({
    {TestProps::Phase::Ready, "Ready"},
    {TestProps::Phase::Active, "Active"},
    {TestProps::Phase::Cooldown, "Cooldown"},
});

namespace {

using Engine::MakeDelegate;
using Orbelle::Common::BindableProperties::BindableProperty;
using Orbelle::Common::BindableProperties::IBindableProperty;
using TestProps::Phase;
using Log = std::vector<std::string>;

/// A display that listens to an int property with all three kinds of listener.
struct Display {
    // Borrowed, so the log must outlive the display. Several displays may write to one log, which
    // then also shows the order of calls between them.
    Log* log;
    std::string name;
    void OnChanged() { log->push_back(name + "()"); }
    void OnValue(int v) { log->push_back(name + "(" + std::to_string(v) + ")"); }
    void OnOldAndNew(int o, int n) { log->push_back(name + "(" + std::to_string(o) + "," + std::to_string(n) + ")"); }
};

TEST(BindableProperty, ConstructionSetsValueAndOldValue) {
    Log log;
    Display d{&log, "d"};
    BindableProperty<int> defaulted;
    EXPECT_EQ(defaulted.Value(), 0);
    // Binding with true calls the listener at once, which brings the old value to light: in a new
    // property it equals the value.
    defaulted.Bind(MakeDelegate(&d, &Display::OnOldAndNew), true);

    BindableProperty<int> seeded(5);
    EXPECT_EQ(seeded.Value(), 5);
    seeded.Bind(MakeDelegate(&d, &Display::OnOldAndNew), true);
    seeded.SetValue(7);
    EXPECT_EQ(log, (Log{"d(0,0)", "d(5,5)", "d(5,7)"}));

    // An enum property without a seed starts at the value 0, which is Ready for Phase.
    BindableProperty<Phase> phase;
    EXPECT_EQ(phase.Value(), Phase::Ready);
    BindableProperty<bool> flag;
    EXPECT_FALSE(flag.Value());
}

TEST(BindableProperty, EveryAssignmentNotifiesAndOldValueIsTheLastRealChange) {
    Log log;
    Display d{&log, "d"};
    BindableProperty<int> p(1);
    p.Bind(MakeDelegate(&d, &Display::OnOldAndNew), false);
    // The old value moves only when the value changes: the second 2 reports (1,2) again and not
    // (2,2), and the first 3 then starts from 2.
    p.SetValue(2);
    p.SetValue(2);
    p.SetValue(3);
    p.SetValue(3);
    EXPECT_EQ(log, (Log{"d(1,2)", "d(1,2)", "d(2,3)", "d(2,3)"}));
}

TEST(BindableProperty, ListsAreNotifiedPlainThenValueThenOldAndNew) {
    Log log;
    Display d{&log, "d"};
    BindableProperty<int> p;
    // Bound in the reverse of the order in which the lists are called, so binding order alone
    // could not produce the expected log.
    p.Bind(MakeDelegate(&d, &Display::OnOldAndNew), false);
    p.Bind(MakeDelegate(&d, &Display::OnValue), false);
    p.Bind(MakeDelegate(&d, &Display::OnChanged), false);
    p.SetValue(4);
    EXPECT_EQ(log, (Log{"d()", "d(4)", "d(0,4)"}));
}

TEST(BindableProperty, CallImmediatelyCallsOnceWithTheCurrentValues) {
    Log log;
    Display d{&log, "d"};
    BindableProperty<int> p(3);
    // Moves the old value to 3, so the immediate call below has to report (3,8) and not (8,8).
    p.SetValue(8);
    log.clear();
    p.Bind(MakeDelegate(&d, &Display::OnChanged), true);
    p.Bind(MakeDelegate(&d, &Display::OnValue), true);
    p.Bind(MakeDelegate(&d, &Display::OnOldAndNew), true);
    EXPECT_EQ(log, (Log{"d()", "d(8)", "d(3,8)"}));
    log.clear();
    // The immediate call came on top of the binding and did not use it up, so each listener is
    // called again here.
    p.SetValue(9);
    EXPECT_EQ(log, (Log{"d()", "d(9)", "d(8,9)"}));
}

TEST(BindableProperty, NullListenerIsNeitherCalledNorCounted) {
    BindableProperty<int> p;
    // With true, Bind() would also make the immediate call, so an empty listener has to be caught
    // before that call as well as before the list.
    p.Bind(IBindableProperty<int>::Listener(), true);
    p.Bind(IBindableProperty<int>::ValueListener(nullptr), true);
    p.Bind(IBindableProperty<int>::OldAndNewListener(), true);
    EXPECT_EQ(p.GetListenerCount(), 0);
    p.SetValue(1);
}

TEST(BindableProperty, BindingTwiceCallsTwiceAndOneUnBindLeavesOne) {
    Log log;
    Display d{&log, "d"};
    BindableProperty<int> p;
    p.Bind(MakeDelegate(&d, &Display::OnValue), false);
    // Duplicates are kept, so a listener bound twice has to be unbound twice.
    p.Bind(MakeDelegate(&d, &Display::OnValue), false);
    p.SetValue(1);
    p.UnBind(MakeDelegate(&d, &Display::OnValue));  // a fresh delegate of the same object and method
    p.SetValue(2);
    EXPECT_EQ(log, (Log{"d(1)", "d(1)", "d(2)"}));
    EXPECT_EQ(p.GetListenerCount(), 1);
}

TEST(BindableProperty, UnBindRemovesTheMostRecentEqualEntryOfItsOwnKind) {
    Log log;
    Display a{&log, "a"}, b{&log, "b"};
    BindableProperty<int> p;
    p.Bind(MakeDelegate(&a, &Display::OnChanged), false);
    p.Bind(MakeDelegate(&b, &Display::OnChanged), false);
    p.Bind(MakeDelegate(&a, &Display::OnChanged), false);
    p.Bind(MakeDelegate(&a, &Display::OnValue), false);
    // The plain list is a, b, a. Taking out the last a leaves a, b; taking out the first would
    // leave b, a and swap the two calls.
    p.UnBind(MakeDelegate(&a, &Display::OnChanged));
    p.UnBind(MakeDelegate(&b, &Display::OnValue));  // never bound: ignored
    p.UnBind(MakeDelegate(&a, &Display::OnOldAndNew));  // never bound: ignored
    p.SetValue(5);
    // a(5) is still there because UnBind() searches only the list of its own kind, even for the
    // same object.
    EXPECT_EQ(log, (Log{"a()", "b()", "a(5)"}));
}

TEST(BindableProperty, GetListenerCountReportsTheFirstNonEmptyList) {
    Log log;
    Display d[5] = {{&log, "0"}, {&log, "1"}, {&log, "2"}, {&log, "3"}, {&log, "4"}};
    BindableProperty<int> p;
    EXPECT_EQ(p.GetListenerCount(), 0);
    // The count is the length of the first list that is not empty, in the order plain, value, old
    // and new. It is 1 for this listener alone, then 3 as the value listeners hide it, then 2 as
    // the plain ones hide both.
    p.Bind(MakeDelegate(&d[0], &Display::OnOldAndNew), false);
    EXPECT_EQ(p.GetListenerCount(), 1);
    for (int i = 0; i < 3; ++i) p.Bind(MakeDelegate(&d[i], &Display::OnValue), false);
    EXPECT_EQ(p.GetListenerCount(), 3);
    for (int i = 0; i < 2; ++i) p.Bind(MakeDelegate(&d[i], &Display::OnChanged), false);
    EXPECT_EQ(p.GetListenerCount(), 2) << "two plain and three value listeners give 2, not 6";
    // With the plain list empty, the value list is counted again. A count of 0 therefore means
    // that all three lists are empty.
    for (int i = 0; i < 2; ++i) p.UnBind(MakeDelegate(&d[i], &Display::OnChanged));
    EXPECT_EQ(p.GetListenerCount(), 3);
}

TEST(BindableProperty, ReadOnlyViewBindsAndReads) {
    BindableProperty<Phase> owner(Phase::Ready);
    IBindableProperty<Phase>& view = owner;  // what a reader is handed
    std::vector<Phase> seen;
    // Kept in a variable because UnBind() needs an equal delegate, and a second one made from the
    // same lambda would not be equal.
    const IBindableProperty<Phase>::ValueListener listener([&](Phase p) { seen.push_back(p); });
    view.Bind(listener, true);
    owner.SetValue(Phase::Active);
    EXPECT_EQ(view.Value(), Phase::Active);
    view.UnBind(listener);
    owner.SetValue(Phase::Cooldown);
    // Ready comes from the immediate call and Active from the assignment; Cooldown was assigned
    // after the unbinding.
    EXPECT_EQ(seen, (std::vector<Phase>{Phase::Ready, Phase::Active}));
}

TEST(BindableProperty, ListenerBindingDuringNotifyIsCalledFromTheNextAssignment) {
    BindableProperty<int> p;
    int lateCalls = 0;
    const IBindableProperty<int>::Listener late([&] { ++lateCalls; });
    // Adds to the plain list while that list is being called. The running notification must
    // neither break nor reach the new entry.
    const IBindableProperty<int>::Listener binder([&] { p.Bind(late, false); });
    p.Bind(binder, false);
    p.SetValue(1);
    EXPECT_EQ(lateCalls, 0);
    // Removed so that the second assignment does not bind late once more.
    p.UnBind(binder);
    p.SetValue(2);
    EXPECT_EQ(lateCalls, 1);
}

// An assignment made by a listener is delivered after the running notification, with its own old and
// new values; every listener sees the values in order and the last one delivered is the value.
TEST(BindableProperty, AssignmentsInsideListenersAreDeliveredInOrder) {
    // Says which kind of listener makes the inner assignment, so the same checks run with the
    // interruption in each of the three lists.
    enum class Setter { Plain, Value, OldAndNew };
    struct Case {
        const char* name;
        Setter setter;
    };
    const Case cases[] = {{"plain listener sets", Setter::Plain}, {"value listener sets", Setter::Value},
                          {"old-and-new listener sets", Setter::OldAndNew}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BindableProperty<int> property(0);
        std::vector<int> plainSeen, valueSeen, readBack;
        std::vector<std::pair<int, int>> pairsSeen;
        bool done = false;
        // Assigns 5 once, from the listener kind under test. Without done, the delivery of 5 would
        // assign 5 again, and as equal values notify too, this would not end. The flag is set
        // before the assignment so that it already holds when the listener is called again.
        const auto maybeSet = [&](Setter who) {
            if (who != c.setter || done) return;
            done = true;
            property.SetValue(5);
        };
        // In each list the setter stands before the recorder. Delivering 5 inside the setter's
        // call would hand the recorders below it 5 first and 1 afterwards.
        property.Bind(Engine::Delegate<void()>([&] { maybeSet(Setter::Plain); }), false);
        property.Bind(Engine::Delegate<void()>([&] { plainSeen.push_back(property.Value()); }), false);
        property.Bind(Engine::Delegate<void(int)>([&](int) { maybeSet(Setter::Value); }), false);
        property.Bind(Engine::Delegate<void(int)>([&](int v) {
            valueSeen.push_back(v);
            readBack.push_back(property.Value());
        }), false);
        property.Bind(Engine::Delegate<void(int, int)>([&](int, int) { maybeSet(Setter::OldAndNew); }), false);
        property.Bind(Engine::Delegate<void(int, int)>([&](int o, int n) { pairsSeen.emplace_back(o, n); }), false);

        property.SetValue(1);
        EXPECT_EQ(valueSeen, (std::vector<int>{1, 5}));
        // Each delivery has its own pair: (0,1) for the outer assignment, then (1,5) for the one
        // that waited. Pairs read from the property at call time could have shown 5 too early.
        EXPECT_EQ(pairsSeen, (std::vector<std::pair<int, int>>{{0, 1}, {1, 5}}));
        // Only the number of plain calls is checked, so what Value() returns during the first
        // delivery is left open.
        EXPECT_EQ(plainSeen.size(), 2u);
        EXPECT_EQ(valueSeen.back(), property.Value());
        EXPECT_EQ(property.Value(), 5);
        EXPECT_EQ(readBack.back(), 5);

        property.SetValue(7);  // the queue is empty again: one plain notification
        EXPECT_EQ(pairsSeen.back(), (std::pair<int, int>{5, 7}));
        EXPECT_EQ(valueSeen.size(), 3u);
    }
}

TEST(BindableProperty, ListenerThatThrowsLeavesThePropertyWorking) {
    BindableProperty<int> property;
    bool fail = true;
    std::vector<int> seen;
    property.Bind(Engine::Delegate<void(int)>([&](int v) {
        if (fail && v == 1) {
            // The delivery of 1 is still running, so the notification for 2 has to wait, and the
            // throw below ends the delivery before its turn comes.
            property.SetValue(2);
            throw std::runtime_error("listener failed");
        }
        seen.push_back(v);
    }), false);
    EXPECT_THROW(property.SetValue(1), std::runtime_error);
    // The value is 2 although no listener heard of it: the inner assignment holds, and only its
    // notification is lost.
    EXPECT_EQ(property.Value(), 2);
    fail = false;
    // If the property still took itself to be notifying after the throw, this 3 would merely be
    // queued and seen would stay empty.
    property.SetValue(3);
    EXPECT_EQ(seen, (std::vector<int>{3})) << "the notification queued before the failure is dropped, not delivered later";
}

TEST(BindableProperty, ToStringGivesTheValuesText) {
    EXPECT_EQ(BindableProperty<int>(-12).ToString(), "-12");
    EXPECT_EQ(BindableProperty<bool>(true).ToString(), "true");
    // std::to_string would give 0.250000 here, so the text has to be made in a shorter form.
    EXPECT_EQ(BindableProperty<float>(0.25f).ToString(), "0.25");
    EXPECT_EQ(BindableProperty<Phase>(Phase::Cooldown).ToString(), "Cooldown");
    // Phase has a table without an entry for 9, and Bare below has no table at all. Both give the
    // number as text.
    EXPECT_EQ(BindableProperty<Phase>(Phase::Unnamed).ToString(), "9");
    EXPECT_EQ(BindableProperty<TestProps::Bare>(TestProps::Bare::Five).ToString(), "5");
}

}  // namespace
