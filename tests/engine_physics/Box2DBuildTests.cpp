// The desktop build's Box2D is Debian's source compiled with a profiling timer that reads no clock
// (cmake/Box2DSource.cmake): Box2D's own timers and a step's profile read zero, however long the work
// took. Built against Debian's shared library instead (its source could not be had), the tests skip and
// say so.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

#ifdef DUSTWAIN_BOX2D_WITHOUT_TIMERS
constexpr bool kTimersOff = true;
#else
constexpr bool kTimersOff = false;
#endif

TEST(Box2DBuild, ItsTimerReadsNoClock) {
    if (!kTimersOff) GTEST_SKIP() << "built against Debian's shared Box2D, whose timers read the clock";
    b2Timer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));  // a clock would show at least this
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
    timer.Reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}

// A pile of boxes falling onto the ground runs every part of a step (pairs, contacts, islands, the
// solver); the profile stays empty, and the boxes still come to rest on the ground.
TEST(Box2DBuild, AStepFillsNoProfileAndStillSimulates) {
    if (!kTimersOff) GTEST_SKIP() << "built against Debian's shared Box2D, whose timers read the clock";
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(50.0f, 1.0f);
    ground->CreateFixture(&groundShape, 0.0f);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    std::vector<b2Body*> boxes;
    for (int i = 0; i < 200; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 20) * 1.2f - 12.0f, 2.0f + static_cast<float>(i / 20) * 1.2f);
        boxes.push_back(world.CreateBody(&def));
        boxes.back()->CreateFixture(&box, 1.0f);
    }
    for (int step = 0; step < 240; ++step) {
        world.Step(1.0f / 60.0f, 8, 3);
        const b2Profile& profile = world.GetProfile();
        ASSERT_EQ(profile.step, 0.0f) << "step " << step;
        ASSERT_EQ(profile.collide, 0.0f);
        ASSERT_EQ(profile.solve, 0.0f);
        ASSERT_EQ(profile.solveInit, 0.0f);
        ASSERT_EQ(profile.solveVelocity, 0.0f);
        ASSERT_EQ(profile.solvePosition, 0.0f);
        ASSERT_EQ(profile.broadphase, 0.0f);
    }
    EXPECT_GT(world.GetContactCount(), 200);
    for (const b2Body* body : boxes) {
        EXPECT_GT(body->GetPosition().y, 1.0f);   // on the ground, not through it
        EXPECT_LT(body->GetPosition().y, 14.0f);  // fallen, settled in layers of ten
    }
}

}  // namespace
