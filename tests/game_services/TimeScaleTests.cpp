// The time-scale stack: the latest add wins, a removal falls back to the last remaining request, and a
// request ends with the token of its holder.
#include <optional>

#include "ServicesTestSupport.h"

namespace ServicesTests {
namespace {

// The tests drive TimeScaleService with request tokens and read the result from the engine's
// global time scale. A token identifies its holder: adding records its id with a value, and
// removing, or destroying the token, withdraws that entry and applies the latest one left, or 1
// when none is. In these tests tokens are usually declared after the service and so destroyed
// before it; the last test turns that order round.
class TimeScaleTest : public ServicesTest {};

TEST_F(TimeScaleTest, RequestsStackAndRemovalsFallBack) {
    TimeScale::TimeScaleService service;
    TimeScale::TimeScaleRequestToken a, b;
    service.AddTimeScaleOverride(a, 0.5f);
    service.AddTimeScaleOverride(b, 0.2f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.2f);
    service.RemoveTimeScaleOverride(b);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    service.RemoveTimeScaleOverride(a);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeScaleTest, ASecondRequestOfTheSameReasonSetsTheScaleButKeepsTheStoredValue) {
    TimeScale::TimeScaleService service;
    TimeScale::TimeScaleRequestToken a, b;
    service.AddTimeScaleOverride(a, 0.5f);
    service.AddTimeScaleOverride(a, 0.8f);
    // The second add reaches the engine but not the list, so the scale in force (0.8) and the
    // stored one (0.5) differ from here on.
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.8f);
    ASSERT_EQ(service.TimeScaleOverrides().size(), 1u);
    EXPECT_FLOAT_EQ(service.TimeScaleOverrides()[0].TimeScale(), 0.5f);

    service.AddTimeScaleOverride(b, 0.0f);
    service.RemoveTimeScaleOverride(b);
    // Falling back uses the stored value, so the scale returns to 0.5 and not to the 0.8 that was
    // in force before b.
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
}

TEST_F(TimeScaleTest, RemovingAnUnknownReasonLeavesTheScaleAlone) {
    TimeScale::TimeScaleService service;
    TimeScale::TimeScaleRequestToken a, stranger;
    service.AddTimeScaleOverride(a, 0.0f);
    // This differs from the stored 0, so a removal that applied the list again without finding its
    // token would be seen.
    Engine::Time::SetTimeScale(0.3f);  // someone else set it meanwhile
    service.RemoveTimeScaleOverride(stranger);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.3f);
    EXPECT_EQ(service.TimeScaleOverrides().size(), 1u);
}

TEST_F(TimeScaleTest, RemovingAnOlderRequestFallsBackToTheMostRecentOne) {
    TimeScale::TimeScaleService service;
    TimeScale::TimeScaleRequestToken a, b, c;
    service.AddTimeScaleOverride(a, 0.1f);
    service.AddTimeScaleOverride(b, 0.2f);
    service.AddTimeScaleOverride(c, 0.3f);
    service.RemoveTimeScaleOverride(a);
    // With a gone, b and c remain and c is the later, so the scale stays 0.3; removing c then
    // leaves b's 0.2.
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.3f);
    service.RemoveTimeScaleOverride(c);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.2f);
}

TEST_F(TimeScaleTest, APausedGameStandsStillInScaledTime) {
    TimeScale::TimeScaleService service;
    TimeScale::TimeScaleRequestToken popup;
    service.AddTimeScaleOverride(popup, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.0f);
    service.RemoveTimeScaleOverride(popup);
    // The delta is computed per frame, so another step is needed before the restored scale shows
    // in it.
    Step();
    EXPECT_GT(Engine::Time::DeltaTime(), 0.0f);
}

TEST_F(TimeScaleTest, ADestroyedHolderCannotKeepTheGamePaused) {
    TimeScale::TimeScaleService service;
    TimeScale::TimeScaleRequestToken other;
    service.AddTimeScaleOverride(other, 0.5f);
    {
        TimeScale::TimeScaleRequestToken popup;
        service.AddTimeScaleOverride(popup, 0.0f);
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    }  // destroyed without removing its request
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    ASSERT_EQ(service.TimeScaleOverrides().size(), 1u);
    // An entry's reason is the id of its token, which shows that the surviving entry is the outer
    // one.
    EXPECT_EQ(service.TimeScaleOverrides()[0].Reason(), other.Id());
}

TEST_F(TimeScaleTest, ANewHolderAtTheAddressOfAnOldOneIsANewRequester) {
    TimeScale::TimeScaleService service;
    std::optional<TimeScale::TimeScaleRequestToken> slot;
    slot.emplace();
    // Kept to prove that the second token really occupies the same storage; without that the test
    // would not show that holders are told apart by id.
    const void* address = &*slot;
    const std::uint64_t oldId = slot->Id();
    service.AddTimeScaleOverride(*slot, 0.0f);
    // Destroys the token, which withdraws its request; that is why the scale is back at 1 before
    // the new token asks for anything.
    slot.reset();
    slot.emplace();
    ASSERT_EQ(static_cast<const void*>(&*slot), address);
    EXPECT_NE(slot->Id(), oldId);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);

    // The new holder's request is recorded with its own value, not taken for the old one's.
    service.AddTimeScaleOverride(*slot, 0.25f);
    ASSERT_EQ(service.TimeScaleOverrides().size(), 1u);
    EXPECT_FLOAT_EQ(service.TimeScaleOverrides()[0].TimeScale(), 0.25f);
    service.RemoveTimeScaleOverride(*slot);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(service.TimeScaleOverrides().empty());
}

TEST_F(TimeScaleTest, AMovedTokenCarriesItsRequest) {
    TimeScale::TimeScaleService service;
    TimeScale::TimeScaleRequestToken first;
    service.AddTimeScaleOverride(first, 0.0f);
    const std::uint64_t id = first.Id();
    TimeScale::TimeScaleRequestToken moved(std::move(first));
    EXPECT_EQ(moved.Id(), id);
    EXPECT_TRUE(moved.HasRequest());
    // The moved-from token is read on purpose: it must be left with no request and a fresh id, so
    // that it can no longer act for the one it gave away.
    EXPECT_FALSE(first.HasRequest());
    EXPECT_NE(first.Id(), id);
    service.RemoveTimeScaleOverride(first);  // the emptied token asks nothing
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);

    TimeScale::TimeScaleRequestToken assigned;
    service.AddTimeScaleOverride(assigned, 0.5f);
    assigned = std::move(moved);  // drops assigned's own request, takes moved's
    ASSERT_EQ(service.TimeScaleOverrides().size(), 1u);
    // The surviving entry still carries the first token's id after two moves, so the request
    // followed the token and was not made anew.
    EXPECT_EQ(service.TimeScaleOverrides()[0].Reason(), id);
    service.RemoveTimeScaleOverride(assigned);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeScaleTest, ATokenOutlivingItsServiceWithdrawsNothing) {
    // Declared outside the inner block so that it outlives the service.
    TimeScale::TimeScaleRequestToken token;
    {
        TimeScale::TimeScaleService service;
        service.AddTimeScaleOverride(token, 0.0f);
    }
    // The service's end must have detached the token, or its destructor would later call into an
    // object that is gone.
    EXPECT_FALSE(token.HasRequest());
    Engine::Time::SetTimeScale(0.7f);
}  // the token's destructor must not reach the destroyed service (the sanitizer run checks this)

}  // namespace
}  // namespace ServicesTests
