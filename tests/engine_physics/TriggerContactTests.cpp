// Trigger begin and end: passing through, several colliders, ending by disable / destroy / deactivate,
// fixed-step boundaries, time scale 0, resizing and changing the trigger flag.
#include "PhysicsTestSupport.h"

using namespace Engine;
using PhysicsTests::PhysicsTest;
using PhysicsTests::TriggerLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives triggers and solid colliders into, through and out of each other and compares each
// listener's log with the exact sequence of begins and ends. Objects come from the shared
// builders, frames are run by Step, and the logs keep the text, the other collider and the step
// count of each notification. Many expectations rest on step arithmetic: a frame of 1/60 s runs
// one fixed step, so a speed of 6 moves a body 0.1 per step. Tests that loop over cases empty the
// world themselves between turns.
class TriggerContactTest : public PhysicsTest {};

// The circles touch while the centres are less than 1 + 0.25 = 1.25 apart. Starting at -3 and
// moving 0.1 per step, the ball is at -1 after 20 steps and at 6 after 90.
TEST_F(TriggerContactTest, BodyPassingThroughTriggerGivesOneBeginAndOneEnd) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    SceneObject* ball = MakeBall("ball", {-3.0f, 0.0f}, 0.25f, {6.0f, 0.0f});

    Step(20);  // x = -1: inside since x > -1.25
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball"));
    EXPECT_THAT(LogOf(ball).Texts(), ElementsAre("+zone"));

    Step(70);  // far beyond the zone
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "-ball"));
    EXPECT_THAT(LogOf(ball).Texts(), ElementsAre("+zone", "-zone"));
    // The listener is given the other side's collider, not its own; the first entry is the begin
    // and the second the end.
    EXPECT_EQ(LogOf(zone).entries[0].other, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(LogOf(ball).entries[1].other, zone->GetComponent<CircleCollider2D>());
    // The ball left the zone (x > 1.25) between the two notifications.
    EXPECT_GT(PositionOf(ball).x, 5.9f);
}

// A projectile (a trigger on a kinematic body with a velocity, as the game moves them) crossing each
// kind of collider: one begin and one end each, delivered after the step that saw them, and a target
// left still between its moves sleeps without losing its contact.
TEST_F(TriggerContactTest, KinematicProjectileMeetsEveryKindOnce) {
    enum class Kind { Zone, StaticBody, DynamicBall, KinematicBody, MovedZone };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {
        {"collider without a body", Kind::Zone},
        {"static body", Kind::StaticBody},
        {"dynamic body", Kind::DynamicBall},
        {"kinematic body", Kind::KinematicBody},
        {"collider moved by its transform", Kind::MovedZone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* target = nullptr;
        if (c.kind == Kind::DynamicBall) {
            target = MakeBall("target", {0.0f, 0.0f}, 0.5f);
        } else {
            target = MakeZone("target", {0.0f, 0.0f}, 0.5f);
            // The shot is the trigger here, so the target is made solid and each pair has exactly
            // one trigger. A trigger contact pushes neither side, which the final position check
            // relies on.
            target->GetComponent<CircleCollider2D>()->SetIsTrigger(false);
            if (c.kind == Kind::StaticBody) target->AddComponent<Body2D>()->SetBodyType(BodyType2D::Static);
            if (c.kind == Kind::KinematicBody) target->AddComponent<Body2D>()->SetBodyType(BodyType2D::Kinematic);
            // The target waits one unit below the shot's path. The radii add up to 0.6, so the
            // shot would miss it there, and only the later move through the transform brings it
            // into the way.
            if (c.kind == Kind::MovedZone) target->GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
        }
        SceneObject* shot = MakeZone("shot", {-3.0f, 0.0f}, 0.1f);
        auto* body = shot->AddComponent<Body2D>();
        body->SetBodyType(BodyType2D::Kinematic);
        body->SetVelocity({12.0f, 0.0f});  // 0.2 per step: inside the target for several steps
        // After three steps the shot is at -2.4, still short of the target, whose contact starts
        // about 0.6 before the origin. No notification can therefore belong to the first three
        // steps.
        Step(3);  // everything settles and sleeps where it can
        if (c.kind == Kind::MovedZone) target->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        Step(40);  // x = 5: well past the target
        EXPECT_THAT(LogOf(shot).Texts(), ElementsAre("+target", "-target"));
        EXPECT_THAT(LogOf(target).Texts(), ElementsAre("+shot", "-shot"));
        for (const TriggerLog::Entry& e : LogOf(shot).entries) EXPECT_GT(e.step, 3);
        // 43 steps of 0.2 from -3 end at 5.6. A solid contact would have slowed or stopped a
        // dynamic body, but here the full distance is covered.
        EXPECT_NEAR(PositionOf(shot).x, -3.0f + 43 * 0.2f, 1e-3f);  // velocity kept: nothing pushes it
        // The next turn reuses the names and expects one body of each kind, so the objects and
        // then the physics world are cleared here; SetUp and TearDown do not run between turns.
        World::Instance().Shutdown();
        PhysicsWorld2D::Instance().Reset();
    }
}

// The centres are 0.2 apart and the radii add up to 1, so the two do overlap. The logs stay empty
// because neither collider is a trigger.
TEST_F(TriggerContactTest, TwoSolidCollidersReportNothing) {
    SceneObject* still = MakeBall("still", {0.0f, 0.0f}, 0.5f);
    still->GetComponent<Body2D>()->SetBodyType(BodyType2D::Kinematic);
    SceneObject* ball = MakeBall("ball", {0.2f, 0.0f}, 0.5f);
    Step(5);
    EXPECT_THAT(LogOf(still).Texts(), IsEmpty());
    EXPECT_THAT(LogOf(ball).Texts(), IsEmpty());
}

// Neither side has a body, and the centres are 1.5 apart against a reach of 2. Each trigger
// reports the other, so one overlap gives two notifications.
TEST_F(TriggerContactTest, TwoTriggersReportEachOther) {
    SceneObject* a = MakeZone("a", {0.0f, 0.0f}, 1.0f);
    SceneObject* b = MakeZone("b", {1.5f, 0.0f}, 1.0f);
    Step(2);
    EXPECT_THAT(LogOf(a).Texts(), ElementsAre("+b"));
    EXPECT_THAT(LogOf(b).Texts(), ElementsAre("+a"));
}

TEST_F(TriggerContactTest, EachOfTwoCollidersOnOneObjectReports) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    SceneObject* ball = MakeBall("ball", {-3.0f, 0.0f}, 0.25f, {6.0f, 0.0f});
    auto* circle = ball->GetComponent<CircleCollider2D>();
    auto* box = ball->AddComponent<BoxCollider2D>();
    box->SetSize({0.5f, 0.5f});
    // The circle leaves the zone once the ball passes x = 1.25. The box, 3 behind and 0.25 in half
    // width, enters only when the ball passes 1.75, so the two contacts never overlap in time and
    // their order is fixed.
    box->SetOffset({-3.0f, 0.0f});  // trails the circle: never inside together

    // After 120 steps the ball is at x = 9 and the box at 6, both clear of the zone.
    Step(120);
    auto* trigger = zone->GetComponent<CircleCollider2D>();
    // Stops the test if the count is wrong, because the entries are read by index below.
    ASSERT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "-ball", "+ball", "-ball"));
    const auto& seen = LogOf(zone).entries;
    EXPECT_EQ(seen[0].other, circle);
    EXPECT_EQ(seen[1].other, circle);
    EXPECT_EQ(seen[2].other, box);
    EXPECT_EQ(seen[3].other, box);
    // The ball's listener hears both of its colliders' contacts, each time with the zone.
    ASSERT_THAT(LogOf(ball).Texts(), ElementsAre("+zone", "-zone", "+zone", "-zone"));
    for (const auto& entry : LogOf(ball).entries) EXPECT_EQ(entry.other, trigger);
}

TEST_F(TriggerContactTest, BothCollidersInsideAtOnceGiveTwoBeginsAndTwoEnds) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 2.0f);
    SceneObject* ball = MakeBall("ball", {0.0f, 0.0f}, 0.25f);
    ball->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    Step(2);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "+ball"));
    // Both begins carry the same object name, so the pointers have to tell the two colliders
    // apart. Which comes first is left open.
    EXPECT_NE(LogOf(zone).entries[0].other, LogOf(zone).entries[1].other);
    // Moving the object through its transform carries both colliders out at once, and each of them
    // ends its own contact.
    ball->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    Step(2);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "+ball", "-ball", "-ball"));
    EXPECT_THAT(LogOf(ball).Texts(), ElementsAre("+zone", "+zone", "-zone", "-zone"));
}

// ---- ending a contact from outside ----

enum class Ending { DisableCollider, DeactivateObject, DestroyCollider, DestroyObject };

// One way of ending a contact, the side that does it, and whether that side's own listener lives
// to hear it.
struct EndingCase {
    const char* name;
    Ending ending;
    bool actOnTrigger;   // end it from the trigger's side, else from the ball's
    bool actorHearsEnd;  // the acting side's own listener is still enabled and not being destroyed
};

// Names the case in failure messages; without it the struct would be printed as bytes.
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class ContactEndingTest : public PhysicsTest, public ::testing::WithParamInterface<EndingCase> {};

// Begins a contact, ends it from one side without moving anything, and checks who hears the end.
// The partner must hear it exactly once in every case, while the acting side hears it only if its
// own listener survives.
TEST_P(ContactEndingTest, PartnerGetsOneEnd) {
    const EndingCase& c = GetParam();
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    SceneObject* ball = MakeBall("ball", {0.5f, 0.0f}, 0.25f);
    Step(2);
    ASSERT_THAT(LogOf(zone).Texts(), ElementsAre("+ball"));
    ASSERT_THAT(LogOf(ball).Texts(), ElementsAre("+zone"));

    SceneObject* actor = c.actOnTrigger ? zone : ball;
    SceneObject* partner = c.actOnTrigger ? ball : zone;
    // Copied before the ending, since the actor cannot be asked for its name after it has been
    // destroyed.
    const std::string actorName = actor->Name(), partnerName = partner->Name();  // the actor may be gone
    // Both references are taken while the objects exist. Once the ending is triggered, the test
    // reads only its own vectors, because the actor's log may be destroyed along with its object.
    TriggerLog& actorLog = LogOf(actor);
    TriggerLog& partnerLog = LogOf(partner);
    std::vector<std::string> actorSaw, partnerSaw;
    // The hooks write to vectors of this function, so they must not be called after it returns.
    actorLog.onExit = [&](Collider2D& other) { actorSaw.push_back(other.Name()); };
    partnerLog.onExit = [&](Collider2D& other) {
        // The partner can still inspect the collider that went away.
        partnerSaw.push_back(other.Name() + (other.GetSceneObject().GetComponent<TriggerLog>() ? " with log" : ""));
    };
    // Asking for the base class finds the circle on either side, so the same code serves zone and
    // ball.
    Collider2D* actorCollider = actor->GetComponent<Collider2D>();
    // The first and third endings touch only the collider, so the actor's log stays enabled and
    // hears the end. The other two take the whole object, log included, and leave the actor
    // silent.
    switch (c.ending) {
        case Ending::DisableCollider: actorCollider->SetEnabled(false); break;
        case Ending::DeactivateObject: actor->SetActive(false); break;
        case Ending::DestroyCollider: Engine::Destroy(actorCollider); break;
        case Ending::DestroyObject: Engine::Destroy(actor); break;
    }
    Step(3);
    EXPECT_THAT(partnerSaw, ElementsAre(actorName + " with log"));
    if (c.actorHearsEnd)
        EXPECT_THAT(actorSaw, ElementsAre(partnerName));
    else
        EXPECT_THAT(actorSaw, IsEmpty());
    // Only the partner's collider is still counted: a disabled one leaves the physics world just
    // as a destroyed one does.
    EXPECT_EQ(PhysicsWorld2D::Instance().ColliderCount(), 1);
}

// Each of the four endings appears twice, once from the trigger's side and once from the ball's.
// The last flag follows the ending and not the side.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactEndingTest,
    ::testing::Values(EndingCase{"DisableTriggerCollider", Ending::DisableCollider, true, true},
                      EndingCase{"DisableBallCollider", Ending::DisableCollider, false, true},
                      EndingCase{"DeactivateTrigger", Ending::DeactivateObject, true, false},
                      EndingCase{"DeactivateBall", Ending::DeactivateObject, false, false},
                      EndingCase{"DestroyTriggerCollider", Ending::DestroyCollider, true, true},
                      EndingCase{"DestroyBallCollider", Ending::DestroyCollider, false, true},
                      EndingCase{"DestroyTriggerObject", Ending::DestroyObject, true, false},
                      EndingCase{"DestroyBallObject", Ending::DestroyObject, false, false}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// Enabling the collider again counts as a new contact with a new begin, though neither object has
// moved.
TEST_F(TriggerContactTest, DisabledColliderBeginsAgainWhenEnabled) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    MakeBall("ball", {0.5f, 0.0f}, 0.25f);
    Step(2);
    auto* trigger = zone->GetComponent<CircleCollider2D>();
    trigger->SetEnabled(false);
    Step(2);
    trigger->SetEnabled(true);
    Step(2);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "-ball", "+ball"));
}

TEST_F(TriggerContactTest, DisablingTheListenerStopsItsNotificationsOnly) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    SceneObject* ball = MakeBall("ball", {-3.0f, 0.0f}, 0.25f, {6.0f, 0.0f});
    // Disabled before the first step, the listener misses the begin as well as the end. Its
    // collider stays enabled, so the ball still hears both.
    LogOf(zone).SetEnabled(false);
    Step(90);
    EXPECT_THAT(LogOf(zone).Texts(), IsEmpty());
    EXPECT_THAT(LogOf(ball).Texts(), ElementsAre("+zone", "-zone"));
}

// ---- fixed steps ----

TEST_F(TriggerContactTest, NothingIsLostWhenOneFrameRunsTwoSteps) {
    // A thin box and a fast ball: the ball overlaps it at exactly one step, the first of a frame of
    // two steps; begin and end must both arrive, each right after its own step.
    SceneObject* gate = SceneObject::Create("gate");
    auto* box = gate->AddComponent<BoxCollider2D>();
    // Half the box width plus the ball's radius is 0.2, and the ball moves 0.5 per step. Of the
    // positions -1, -0.5, 0 and 0.5 only 0 overlaps, so a check made once per frame could miss the
    // contact altogether.
    box->SetSize({0.2f, 2.0f});
    box->SetIsTrigger(true);
    auto& gateLog = *gate->AddComponent<TriggerLog>();
    MakeBall("ball", {-1.0f, 0.0f}, 0.1f, {30.0f, 0.0f});  // 0.5 units per step

    // Steps are counted from here, so the expected 3 and 4 do not depend on where the counter
    // stands.
    const std::int64_t start = PhysicsWorld2D::Instance().StepCount();
    Step(1, 1.0f / 30.0f);  // steps 1 and 2: the ball is seen at -1 and -0.5
    EXPECT_THAT(gateLog.Texts(), IsEmpty());
    Step(1, 1.0f / 30.0f);  // steps 3 and 4: seen at 0 (inside), then at 0.5 (outside)
    ASSERT_THAT(gateLog.Texts(), ElementsAre("+ball", "-ball"));
    // Different step counts show that the begin was delivered before the second step of the frame
    // ran, not together with the end when the frame was over.
    EXPECT_EQ(gateLog.entries[0].step - start, 3);
    EXPECT_EQ(gateLog.entries[1].step - start, 4);
}

class FrameTimeTest : public PhysicsTest, public ::testing::WithParamInterface<int> {};

// Every rate adds up to one second, which must give 60 steps. At 50 frames per second a frame is
// worth 1.2 steps, so the remainder has to be carried from frame to frame; at 144 it is worth
// about 0.42, and many frames run no step.
TEST_P(FrameTimeTest, FramesThatDoNotMatchTheStepLoseNoTime) {
    const int framesPerSecond = GetParam();
    SceneObject* ball = MakeBall("ball", {0.0f, 0.0f}, 0.25f, {3.0f, 0.0f});
    const std::int64_t start = PhysicsWorld2D::Instance().StepCount();
    Step(framesPerSecond, 1.0f / static_cast<float>(framesPerSecond));
    EXPECT_EQ(PhysicsWorld2D::Instance().StepCount() - start, 60);
    // One second at speed 3 moves the ball by 3 units, whatever the frame rate.
    EXPECT_NEAR(PositionOf(ball).x, 3.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, FrameTimeTest, ::testing::Values(60, 30, 45, 50, 90, 120, 144),
                         [](const ::testing::TestParamInfo<int>& info) { return "Fps" + std::to_string(info.param); });

TEST_F(TriggerContactTest, LongFrameRunsAtMostTheCappedSteps) {
    MakeBall("ball", {0.0f, 0.0f}, 0.25f, {1.0f, 0.0f});
    // 80 steps of game time at once (a fast-forwarded stall): the excess is dropped, not carried.
    EXPECT_EQ(PhysicsWorld2D::Instance().Advance(80.0f / 60.0f), PhysicsWorld2D::MaxStepsPerFrame);
    // Less than one step may remain waiting; otherwise the dropped time would come back as extra
    // steps in the next frames.
    EXPECT_LT(PhysicsWorld2D::Instance().PendingTime(), Time::FixedDeltaTime());
}

// The frames still run, but scaled time does not advance, so no step is taken. That leaves the
// overlap unreported and the moving ball where it was.
TEST_F(TriggerContactTest, NoContactsWhileTimeScaleIsZero) {
    Time::SetTimeScale(0.0f);
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    SceneObject* ball = MakeBall("ball", {0.5f, 0.0f}, 0.25f, {1.0f, 0.0f});
    const std::int64_t start = PhysicsWorld2D::Instance().StepCount();
    Step(30);
    EXPECT_EQ(PhysicsWorld2D::Instance().StepCount(), start);
    EXPECT_THAT(LogOf(zone).Texts(), IsEmpty());
    EXPECT_FLOAT_EQ(PositionOf(ball).x, 0.5f);

    Time::SetTimeScale(1.0f);
    // One step is enough to report the overlap that was there throughout the pause.
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball"));

    // Paused again, the ball is moved out: nothing ends until time runs.
    Time::SetTimeScale(0.0f);
    // Moving an object only changes where the next step will find it. The contact therefore
    // outlasts ten paused frames and ends at the first step after them.
    ball->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    Step(10);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball"));
    Time::SetTimeScale(1.0f);
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "-ball"));
}

TEST_F(TriggerContactTest, DisablingWhilePausedStillEndsTheContact) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    SceneObject* ball = MakeBall("ball", {0.5f, 0.0f}, 0.25f);
    Step(2);
    Time::SetTimeScale(0.0f);
    // Unlike a move, disabling a collider does not wait for a step: the paused frame below runs
    // none, yet both the contact and its notification end in it.
    ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "-ball"));
}

// ---- changes of shape and kind ----

TEST_F(TriggerContactTest, ResizingTheTriggerBeginsAndEndsContacts) {
    // With a radius of 0.25, the near ball starts at a distance of 1.75 and the far one at 3.75. A
    // zone radius of 1 reaches neither, 2 only the first, 5 both, and 0.5 neither again.
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    MakeBall("near", {2.0f, 0.0f}, 0.25f);
    MakeBall("far", {0.0f, 4.0f}, 0.25f);
    Step(2);
    EXPECT_THAT(LogOf(zone).Texts(), IsEmpty());
    auto* circle = zone->GetComponent<CircleCollider2D>();
    circle->SetRadius(2.0f);  // reaches "near" only
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+near"));
    circle->SetRadius(5.0f);
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+near", "+far"));
    circle->SetRadius(0.5f);
    Step(1);
    ASSERT_EQ(LogOf(zone).Texts().size(), 4u);
    // Both ends fall in the same step and their order is left open, so they are compared as a set.
    // The size check above keeps the offset of 2 within the vector.
    const std::vector<std::string> ends(LogOf(zone).Texts().begin() + 2, LogOf(zone).Texts().end());
    EXPECT_THAT(ends, ::testing::UnorderedElementsAre("-near", "-far"));
}

TEST_F(TriggerContactTest, ScalingTheObjectScalesTheCollider) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    MakeBall("ball", {2.5f, 0.0f}, 0.25f);
    Step(2);
    EXPECT_THAT(LogOf(zone).Texts(), IsEmpty());
    // The ball lies along x and only y is scaled, so the contact shows that the circle grows in
    // every direction: the radius becomes 3, and the ball begins at 2.25.
    zone->GetTransform().SetLocalScale({1.0f, 3.0f, 1.0f});  // a circle takes the larger scale
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball"));
}

TEST_F(TriggerContactTest, ScalingABodysObjectScalesItsCollider) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 0.5f);
    SceneObject* post = SceneObject::Create("post");
    post->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    post->AddComponent<Body2D>()->SetBodyType(BodyType2D::Static);
    post->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    struct Case {
        float scale;
        const char* expected;  // the zone's last notification, or "" for none yet
    };
    // The cases build on each other, so their order matters. The radius is 0.5 times the larger of
    // the x scale's size and 1. At 3 it is 1.5, which with the zone's 0.5 just spans the distance
    // of 2; at 0 the y scale keeps it at 0.5 and the contact ends. Going from 3 to -3 changes
    // nothing, as the sign does not count.
    const Case cases[] = {{1.0f, ""}, {3.0f, "+post"}, {0.0f, "-post"}, {1.0f, "-post"}, {3.0f, "+post"}, {-3.0f, "+post"}};
    std::size_t seen = 0;
    for (const Case& c : cases) {
        post->GetTransform().SetLocalScale({c.scale, 1.0f, 1.0f});
        Step(2);
        const std::vector<std::string>& texts = LogOf(zone).Texts();
        EXPECT_EQ(texts.empty() ? std::string() : texts.back(), c.expected) << "scale " << c.scale;
        // The last text alone would not reveal a contact that ended and began again within one
        // case; the count does.
        EXPECT_LE(texts.size(), seen + 1) << "scale " << c.scale;  // at most one change per case
        seen = texts.size();
    }
}

TEST_F(TriggerContactTest, MovingTheOffsetMovesTheShape) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 0.5f);
    MakeBall("ball", {3.0f, 0.0f}, 0.25f);
    Step(2);
    // The object stays at the origin and only its circle moves, landing on the ball at x = 3.
    zone->GetComponent<CircleCollider2D>()->SetOffset({3.0f, 0.0f});
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball"));
}

TEST_F(TriggerContactTest, SolidColliderTurnedTriggerBeginsItsContacts) {
    SceneObject* wall = SceneObject::Create("wall");
    auto* box = wall->AddComponent<BoxCollider2D>();
    box->SetSize({2.0f, 2.0f});
    auto& wallLog = *wall->AddComponent<TriggerLog>();
    MakeBall("ball", {0.5f, 0.0f}, 0.25f);
    // The ball starts inside the box, which is solid for now, and overlapping solids are pushed
    // apart over several steps. Few steps are run here because the ball must still overlap when
    // the flag changes.
    Step(2);
    EXPECT_THAT(wallLog.Texts(), IsEmpty());
    box->SetIsTrigger(true);
    Step(1);
    EXPECT_THAT(wallLog.Texts(), ElementsAre("+ball"));
    // Turning solid ends the contact even though the shapes still overlap, because a pair without
    // a trigger is not reported.
    box->SetIsTrigger(false);
    Step(1);
    EXPECT_THAT(wallLog.Texts(), ElementsAre("+ball", "-ball"));
}

}  // namespace
