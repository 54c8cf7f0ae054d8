// The time-scale stack: the latest add wins, a removal falls back to the last remaining request.
#include "ServicesTestSupport.h"

namespace ServicesTests {
namespace {

class TimeScaleTest : public ServicesTest {};

TEST_F(TimeScaleTest, RequestsStackAndRemovalsFallBack) {
    TimeScale::TimeScaleService service;
    int a = 0, b = 0;
    service.AddTimeScaleOverride(&a, 0.5f);
    service.AddTimeScaleOverride(&b, 0.2f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.2f);
    service.RemoveTimeScaleOverride(&b);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    service.RemoveTimeScaleOverride(&a);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeScaleTest, ASecondRequestOfTheSameReasonSetsTheScaleButKeepsTheStoredValue) {
    TimeScale::TimeScaleService service;
    int a = 0, b = 0;
    service.AddTimeScaleOverride(&a, 0.5f);
    service.AddTimeScaleOverride(&a, 0.8f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.8f);
    ASSERT_EQ(service.TimeScaleOverrides().size(), 1u);
    EXPECT_FLOAT_EQ(service.TimeScaleOverrides()[0].TimeScale(), 0.5f);

    service.AddTimeScaleOverride(&b, 0.0f);
    service.RemoveTimeScaleOverride(&b);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
}

TEST_F(TimeScaleTest, RemovingAnUnknownReasonLeavesTheScaleAlone) {
    TimeScale::TimeScaleService service;
    int a = 0, stranger = 0;
    service.AddTimeScaleOverride(&a, 0.0f);
    Engine::Time::SetTimeScale(0.3f);  // someone else set it meanwhile
    service.RemoveTimeScaleOverride(&stranger);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.3f);
    EXPECT_EQ(service.TimeScaleOverrides().size(), 1u);
}

TEST_F(TimeScaleTest, RemovingAnOlderRequestFallsBackToTheMostRecentOne) {
    TimeScale::TimeScaleService service;
    int a = 0, b = 0, c = 0;
    service.AddTimeScaleOverride(&a, 0.1f);
    service.AddTimeScaleOverride(&b, 0.2f);
    service.AddTimeScaleOverride(&c, 0.3f);
    service.RemoveTimeScaleOverride(&a);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.3f);
    service.RemoveTimeScaleOverride(&c);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.2f);
}

TEST_F(TimeScaleTest, APausedGameStandsStillInScaledTime) {
    TimeScale::TimeScaleService service;
    int popup = 0;
    service.AddTimeScaleOverride(&popup, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.0f);
    service.RemoveTimeScaleOverride(&popup);
    Step();
    EXPECT_GT(Engine::Time::DeltaTime(), 0.0f);
}

}  // namespace
}  // namespace ServicesTests
