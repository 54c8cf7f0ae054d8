// The desktop build's Box2D is Debian's source compiled with a profiling timer that reads no clock
// (cmake/Box2DSource.cmake): Box2D's own timers and a step's profile read zero, however long the work
// took. It also asks the contact filter about a new broad-phase pair before it looks for the pair's
// contact among a body's contacts, with the same contacts as a result. Built against Debian's shared library instead (its source could not be had), the tests skip and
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
#ifdef DUSTWAIN_BOX2D_FILTERS_FIRST
constexpr bool kFiltersFirst = true;
#else
constexpr bool kFiltersFirst = false;
#endif

// Counts its calls; refuses every pair with a fixture marked refused (user data 1).
struct CountingFilter : b2ContactFilter {
    int calls = 0;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        ++calls;
        return a->GetUserData().pointer != 1 && b->GetUserData().pointer != 1;
    }
};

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

// A small body teleported back and forth inside a large sensor is found again by the broad phase on
// every step: the filter is asked each time (the contact-list walk comes after it), yet the pair keeps
// its one contact, and a pair the filter refuses never gets one.
TEST(Box2DBuild, PairsFoundAgainAreFilteredFirstAndKeepTheirOneContact) {
    if (!kFiltersFirst) GTEST_SKIP() << "built against Box2D as it is, which walks the contact list first";
    b2World world(b2Vec2(0.0f, 0.0f));
    CountingFilter filter;
    world.SetContactFilter(&filter);
    auto body = [&](float x, float radius, bool sensor, std::uintptr_t mark) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, 0.0f);
        b2Body* created = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.isSensor = sensor;
        fixture.userData.pointer = mark;
        created->CreateFixture(&fixture);
        return created;
    };
    body(0.0f, 6.0f, true, 0);                    // the large sensor
    b2Body* mover = body(-2.0f, 0.5f, false, 0);  // inside it
    body(3.0f, 0.5f, false, 1);                   // inside it too, refused by the filter
    world.Step(1.0f / 60.0f, 8, 3);
    ASSERT_EQ(world.GetContactCount(), 1);
    const int callsAfterFirstStep = filter.calls;
    constexpr int kMoves = 20;
    for (int step = 1; step <= kMoves; ++step) {
        // 4 m a step: out of the mover's enlarged box, so the broad phase looks for its pairs again.
        mover->SetTransform(b2Vec2(step % 2 ? 2.0f : -2.0f, 0.0f), 0.0f);
        world.Step(1.0f / 60.0f, 8, 3);
        ASSERT_EQ(world.GetContactCount(), 1) << "step " << step;
        ASSERT_TRUE(world.GetContactList()->IsTouching()) << "step " << step;
    }
    EXPECT_GE(filter.calls - callsAfterFirstStep, kMoves);
}

}  // namespace
