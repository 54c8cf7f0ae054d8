/*
 * Drives an animator through small hand-built controllers, frame by frame, and checks its current
 * state, what its clips write to the scene and which clip events are raised. The fixture puts the
 * animator on a parent object whose clips move a child, and logs event names in a list the tests
 * compare. Tests set parameters or call Play, then Step so transitions can run; frame counts
 * assume 60 frames to a second. The later tests swap the controller or state from inside an event
 * listener, while the old clip's events are still being raised.
 */
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Animator.h"

namespace RenderTests {
namespace {

using Engine::AnimatedProperty;
using Engine::AnimatorConditionMode;
using Engine::AnimatorParameterType;

/// Idle, Run (while IsRunning), Shoot (on the Shoot trigger, back to Idle when done) and Death.
std::shared_ptr<Engine::AnimatorController> ActorController() {
    auto idle = std::make_shared<Engine::AnimationClip>("Idle");
    // Idle holds y at 0, so going back to it visibly undoes the height Run gave the body.
    idle->AddCurve("Body", AnimatedProperty::PositionY, {{0.0f, 0.0f}, {1.0f, 0.0f}});
    auto run = std::make_shared<Engine::AnimationClip>("Run");
    run->AddCurve("Body", AnimatedProperty::PositionY, {{0.0f, 1.0f}, {1.0f, 3.0f}});
    auto shoot = std::make_shared<Engine::AnimationClip>("Shoot", false);
    // Both keys are 2, so the scale can be compared exactly whatever the clip's time is.
    shoot->AddCurve("Body", AnimatedProperty::ScaleX, {{0.0f, 2.0f}, {0.5f, 2.0f}});
    // 0.25 s is 15 frames in, halfway through the 0.5 s clip, which leaves a test room to stop
    // after the event but before the exit.
    shoot->AddEvent(0.25f, "Bang");
    auto death = std::make_shared<Engine::AnimationClip>("Death", false);
    death->AddCurve("Body", AnimatedProperty::Angle, {{0.0f, 0.0f}, {0.5f, 90.0f}});
    death->AddCurve("Body", AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.5f, 0.5f}});
    // The event sits on the last instant of a clip that does not loop, so it is raised only if the
    // clip's end time counts as reached.
    death->AddEvent(0.5f, "FixTombstoneOrder");

    auto controller = std::make_shared<Engine::AnimatorController>("Actor");
    controller->AddParameter("IsRunning", AnimatorParameterType::Bool);
    controller->AddParameter("Shoot", AnimatorParameterType::Trigger);
    controller->AddParameter("Speed", AnimatorParameterType::Float, 1.0f);
    // The first state added is the one the tests expect the animator to start in.
    controller->AddState("Idle", idle);
    controller->AddState("Run", run);
    controller->AddState("Shoot", shoot);
    // No transition enters or leaves Death: only Play gets there, and no parameter leads out.
    controller->AddState("Death", death);
    // Both conditions must hold. Speed starts at 1, above 0.5, so tests that leave it alone need
    // only set IsRunning.
    controller->AddTransition("Idle", "Run").When("IsRunning", AnimatorConditionMode::If).When("Speed", AnimatorConditionMode::Greater, 0.5f);
    controller->AddTransition("Run", "Idle").When("IsRunning", AnimatorConditionMode::IfNot);
    controller->AddTransition("Idle", "Shoot").When("Shoot", AnimatorConditionMode::If);
    // Exit time counts in lengths of the clip: 1.0 of the 0.5 s clip is 30 frames. No parameter is
    // involved.
    controller->AddTransition("Shoot", "Idle").AfterExitTime(1.0f);
    return controller;
}

// Rebuilds the same actor for each test: the animator on the parent, the sprite on a child that
// must be named Body because the clips' curves look it up by that name.
class AnimatorTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        actor = Engine::SceneObject::Create("Actor");
        body = Engine::SceneObject::Create("Body", &actor->GetTransform());
        sprite = body->AddComponent<Engine::SpriteRenderer>(Engine::Sprite::FromShape(Engine::ShapeKind::Ellipse, {1, 1}));
        animator = actor->AddComponent<Engine::Animator>(ActorController());
        // Registered before a test adds a listener of its own, and it records names in the order
        // they are raised.
        animator->AnimationEventRaised.Add([this](const std::string& name) { events.push_back(name); });
    }
    bool InState(const char* name) const { return animator->GetCurrentAnimatorStateInfo().IsName(name); }
    Engine::SceneObject* actor = nullptr;
    Engine::SceneObject* body = nullptr;
    Engine::SpriteRenderer* sprite = nullptr;
    Engine::Animator* animator = nullptr;
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, BooleanParameterMovesBetweenStatesAndTheClipDrivesTheArt) {
    const int isRunning = Engine::Animator::StringToHash("IsRunning");
    Step();
    EXPECT_TRUE(InState("Idle"));
    animator->SetBool(isRunning, true);
    EXPECT_TRUE(animator->GetBool(isRunning));
    // The parameter alone does not move the state; the transition is taken during the next frame.
    Step();
    EXPECT_TRUE(InState("Run"));
    Step(30);  // half a second into Run: y = 1 + 2 * 0.5
    // The tolerance covers one frame more or less: y rises 2 per second, so a frame is worth about
    // 0.033.
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, 2.0f, 0.05f);
    animator->SetBool(isRunning, false);
    Step();
    EXPECT_TRUE(InState("Idle"));
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, AllConditionsMustHold) {
    // 0.2 fails the Greater 0.5 condition although IsRunning is true; 0.8 further down passes it.
    animator->SetFloat(Engine::Animator::StringToHash("Speed"), 0.2f);
    animator->SetBool("IsRunning", true);
    Step(3);
    EXPECT_TRUE(InState("Idle"));
    animator->SetFloat(Engine::Animator::StringToHash("Speed"), 0.8f);
    Step();
    EXPECT_TRUE(InState("Run"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionAndTheStateReturnsAfterItsClip) {
    const int shoot = Engine::Animator::StringToHash("Shoot");
    animator->SetTrigger(shoot);
    EXPECT_TRUE(animator->IsTriggerSet(shoot));
    Step();
    EXPECT_TRUE(InState("Shoot"));
    EXPECT_FALSE(animator->IsTriggerSet(shoot));
    Step();
    EXPECT_FLOAT_EQ(body->GetTransform().LocalScale().x, 2.0f);
    // About 22 frames after the trigger, or 0.37 s: past the event at 0.25 s and short of the end
    // at 0.5 s.
    Step(20);
    EXPECT_EQ(events, std::vector<std::string>{"Bang"});
    Step(15);  // the clip (0.5 s) has ended: back to Idle, once
    EXPECT_TRUE(InState("Idle"));
    // A trigger that was still set would send Idle into Shoot again here and log a second Bang.
    Step(30);
    EXPECT_TRUE(InState("Idle"));
    EXPECT_EQ(events, std::vector<std::string>{"Bang"});
}

TEST_F(AnimatorTest, TriggerSetWhereNoTransitionUsesItWaits) {
    animator->SetBool("IsRunning", true);
    Step();
    ASSERT_TRUE(InState("Run"));
    animator->SetTrigger("Shoot");  // Run has no Shoot transition: the trigger stays set
    Step(5);
    EXPECT_TRUE(InState("Run"));
    animator->SetBool("IsRunning", false);
    Step();  // Run -> Idle
    Step();  // Idle -> Shoot with the waiting trigger
    EXPECT_TRUE(InState("Shoot"));
}

TEST_F(AnimatorTest, PlayJumpsToANamedStateAndItsEventsFire) {
    animator->Play("Death");
    // Play takes effect at once, with no frame in between.
    EXPECT_TRUE(InState("Death"));
    // 40 frames are 0.67 s, past the 0.5 s clip, so the values must rest exactly on the last keys
    // and the event must have come once.
    Step(40);
    EXPECT_FLOAT_EQ(body->GetTransform().LocalAngle(), 90.0f);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"FixTombstoneOrder"});
    animator->SetBool("IsRunning", true);
    Step(5);
    EXPECT_TRUE(InState("Death"));  // no transition leaves Death
}

TEST_F(AnimatorTest, UnknownNamesChangeNothing) {
    animator->Play("NoSuchState");
    // The start state is already current before the first frame.
    EXPECT_TRUE(InState("Idle"));
    animator->SetBool("NoSuchParameter", true);
    // Setting an unknown name does not create the parameter, so reading it back gives false.
    EXPECT_FALSE(animator->GetBool(Engine::Animator::StringToHash("NoSuchParameter")));
    Step();
    EXPECT_TRUE(InState("Idle"));
}

TEST_F(AnimatorTest, PausedGameHoldsTheAnimatorUnlessItRunsOnUnscaledTime) {
    animator->SetBool("IsRunning", true);
    // Enter Run first, so that the time compared below belongs to one state throughout.
    Step();
    Engine::Time::SetTimeScale(0.0f);
    const float before = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    Step(10);
    // With a time scale of 0 the clip's time must not move at all in ten frames.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    Step(10);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
    // The time scale is static, not part of the animator, so it is put back before the test ends.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, ReplacingTheControllerStartsFresh) {
    animator->SetBool("IsRunning", true);
    Step();
    auto other = std::make_shared<Engine::AnimatorController>("Other");
    // The same parameter name as in the old controller, so the check below shows that the value
    // true was not carried over.
    other->AddParameter("IsRunning", AnimatorParameterType::Bool);
    other->AddState("Rest");
    animator->SetController(other);
    EXPECT_TRUE(InState("Rest"));
    EXPECT_FALSE(animator->GetBool(Engine::Animator::StringToHash("IsRunning")));
}

/// A controller whose default state plays a clip with three events in its first frame.
std::shared_ptr<Engine::AnimatorController> VolleyController() {
    auto volley = std::make_shared<Engine::AnimationClip>("Volley", false);
    volley->AddCurve("Body", AnimatedProperty::PositionX, {{0.0f, 1.0f}, {1.0f, 1.0f}});
    // A frame lasts about 0.0167 s, so the events at 0, 0.005 and 0.01 s all fall due in the first
    // one, and a listener on Fire1 acts while two are still waiting.
    volley->AddEvent(0.0f, "Fire1").AddEvent(0.005f, "Fire2").AddEvent(0.01f, "Fire3");
    auto rest = std::make_shared<Engine::AnimationClip>("Rest");
    rest->AddCurve("Body", AnimatedProperty::PositionX, {{0.0f, 5.0f}, {1.0f, 5.0f}});
    auto controller = std::make_shared<Engine::AnimatorController>("Volley");
    controller->AddState("Volley", volley);
    controller->AddState("Rest", rest);
    return controller;
}

/// What the first event's listener does to the animator.
enum class SwapKind { ControllerFreed, ControllerKeptAlive, ControllerCleared, SameStateAgain, OtherState };

struct SwapCase {
    const char* name;
    SwapKind kind;
};

class AnimatorSwapTest : public AnimatorTest, public ::testing::WithParamInterface<SwapCase> {};

// Once a listener swaps the controller or the state, the rest of the old clip's events stay silent,
// and the old clip is never read again (the controller freed here is the animator's only owner).
TEST_P(AnimatorSwapTest, ListenerThatSwapsStopsTheOldClipsEvents) {
    // Watches the first controller without owning it, to tell later whether it was freed.
    std::weak_ptr<Engine::AnimatorController> oldController;
    std::shared_ptr<Engine::AnimatorController> keptAlive;
    {
        auto first = VolleyController();
        oldController = first;
        // A second owner keeps the old clip in memory, so here the animator must stop for the swap
        // itself and not because the clip is gone.
        if (GetParam().kind == SwapKind::ControllerKeptAlive) keptAlive = first;
        // Moved, and the block ends right after, so no local pointer is left and the animator
        // holds the only reference unless keptAlive has one.
        animator->SetController(std::move(first));
    }
    bool swapped = false;
    animator->AnimationEventRaised.Add([&](const std::string& name) {
        // Swap only once: the new controller, or the restarted state, plays Volley too and would
        // raise Fire1 again.
        if (name != "Fire1" || swapped) return;
        swapped = true;
        switch (GetParam().kind) {
            case SwapKind::ControllerFreed:
            case SwapKind::ControllerKeptAlive: animator->SetController(VolleyController()); break;
            case SwapKind::ControllerCleared: animator->SetController(nullptr); break;
            // Same controller, state and clip as before, so comparing them would not show that
            // anything was swapped.
            case SwapKind::SameStateAgain: animator->Play("Volley"); break;
            case SwapKind::OtherState: animator->Play("Rest"); break;
        }
    });
    Step();
    EXPECT_TRUE(swapped);
    // Fire2 and Fire3 were due in this same frame and must not be heard.
    EXPECT_EQ(events, std::vector<std::string>{"Fire1"});
    if (GetParam().kind == SwapKind::ControllerFreed) {
        EXPECT_TRUE(oldController.expired());
    }
}

// The last argument names each test after its case; GoogleTest allows only letters, digits and
// underscores there, so the case names have no spaces.
INSTANTIATE_TEST_SUITE_P(Swaps, AnimatorSwapTest,
                         ::testing::Values(SwapCase{"ControllerFreed", SwapKind::ControllerFreed},
                                           SwapCase{"ControllerKeptAlive", SwapKind::ControllerKeptAlive},
                                           SwapCase{"ControllerCleared", SwapKind::ControllerCleared},
                                           SwapCase{"SameStateAgain", SwapKind::SameStateAgain},
                                           SwapCase{"OtherState", SwapKind::OtherState}),
                         [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ControllerSwappedByAListenerPlaysItsOwnClipsFromTheNextFrame) {
    animator->SetController(VolleyController());
    bool swapped = false;
    animator->AnimationEventRaised.Add([&](const std::string& name) {
        if (name != "Fire1" || swapped) return;
        swapped = true;
        auto other = std::make_shared<Engine::AnimatorController>("Other");
        auto rest = std::make_shared<Engine::AnimationClip>("Rest");
        rest->AddCurve("", AnimatedProperty::ScaleY, {{0.0f, 3.0f}, {1.0f, 3.0f}});
        rest->AddEvent(0.0f, "Rested");
        other->AddState("Rest", rest);
        animator->SetController(other);
    });
    Step();
    // The new clip drives its own object, not the one the old clip's curve was bound to.
    EXPECT_FLOAT_EQ(actor->GetTransform().LocalScale().y, 3.0f);
    EXPECT_FLOAT_EQ(body->GetTransform().LocalScale().y, 1.0f);
    // The old clip would have put x at 1; still 0 means it wrote nothing after the swap.
    EXPECT_FLOAT_EQ(body->GetTransform().LocalPosition().x, 0.0f);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Fire1", "Rested"}));
}

}  // namespace
}  // namespace RenderTests
