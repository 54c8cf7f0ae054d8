// The small behaviours: the lifetime countdown and the two sine animators, on scaled frame time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ExtensionsTestSupport.h"
#include "game/Common/Behaviours/LimitedLifetime.h"
#include "game/Common/Behaviours/SinRotator.h"
#include "game/Common/Behaviours/SinScaler.h"

namespace ExtensionsTests {
namespace {

using Orbelle::Common::Behaviours::LimitedLifetime;
using Orbelle::Common::Behaviours::SinRotator;
using Orbelle::Common::Behaviours::SinScaler;

// The expected values in these tests correspond to frames of 0.25 scaled seconds: with speed 2,
// one step brings the sine's argument to 0.5, and with speed 4 to 1.
class Behaviours : public SceneFixture {
protected:
    int ended = 0;
    void OnEnded() { ++ended; }
    LimitedLifetime* MakeLifetime(float lifeTime) {
        // The batch lasts until this function returns. The lifetime and the listener are therefore
        // in place when the countdown starts; enabling the component any earlier would start it
        // from the default of 10.
        Engine::World::Batch batch;  // as a template builds it: the fields are set before OnEnable
        auto* object = Engine::SceneObject::Create("Effect");
        auto* lifetime = object->AddComponent<LimitedLifetime>();
        lifetime->lifeTime = lifeTime;
        lifetime->LifetimeEnded += Engine::MakeDelegate(this, &Behaviours::OnEnded);
        return lifetime;
    }
};

TEST_F(Behaviours, LifetimeEndsOnceAfterItsScaledSecondsAndDisablesItself) {
    // 0.75 is three frames of 0.25. Two steps leave one frame to go, the four paused steps take
    // nothing off, and the next step ends it.
    LimitedLifetime* lifetime = MakeLifetime(0.75f);
    EXPECT_EQ(LimitedLifetime().lifeTime, 10.0f);
    Step(2);
    EXPECT_EQ(ended, 0);
    Engine::Time::SetTimeScale(0.0f);
    Step(4);
    EXPECT_EQ(ended, 0) << "the countdown stands still while paused";
    Engine::Time::SetTimeScale(1.0f);
    Step(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(lifetime->IsEnabled());
    EXPECT_TRUE(lifetime->GetSceneObject().ActiveSelf()) << "it destroys nothing";
    Step(4);
    EXPECT_EQ(ended, 1);

    // Enabling starts again from the full 0.75, so it takes three more steps and not one before
    // the second event.
    lifetime->SetEnabled(true);  // a new countdown
    Step(2);
    EXPECT_EQ(ended, 1);
    Step(1);
    EXPECT_EQ(ended, 2);
}

/// In its Update, at a chosen frame, enables a parked lifetime again or makes a new one: as a shooter
/// takes a pooled projectile or instantiates a fresh one.
class LifetimeStarter : public Engine::Behaviour {
public:
    int frame = 0;
    int startAt = 0;
    LimitedLifetime* parked = nullptr;
    std::function<void()> makeNew;
    void Update() override {
        if (++frame != startAt) return;
        if (parked) parked->SetEnabled(true);
        if (makeNew) makeNew();
    }
};

// A lifetime enabled again by code that runs before it in the same update walk counts as a new one
// made there would: from the next frame, not from the rest of this walk. Otherwise a pooled object
// taken out again would live a frame less than a fresh one, depending on its place in the list.
TEST_F(Behaviours, ALifetimeEnabledAgainInTheUpdateWalkLastsAsLongAsANewOne) {
    auto* starter = Engine::SceneObject::Create("Shooter")->AddComponent<LifetimeStarter>();
    LimitedLifetime* reused = MakeLifetime(0.75f);  // after the starter in the update list
    Step(4);
    ASSERT_EQ(ended, 1);
    ASSERT_FALSE(reused->IsEnabled());
    int endedReused = -1, endedNew = -1;
    starter->startAt = starter->frame + 2;
    starter->parked = reused;
    starter->makeNew = [&] {
        LimitedLifetime* fresh = MakeLifetime(0.75f);
        fresh->LifetimeEnded.Add(Engine::Delegate<void()>([&] { endedNew = starter->frame; }));
    };
    reused->LifetimeEnded.Add(Engine::Delegate<void()>([&] { endedReused = starter->frame; }));
    Step(8);
    ASSERT_NE(endedNew, -1);
    EXPECT_EQ(endedReused, endedNew);
    EXPECT_EQ(endedNew, starter->startAt + 3) << "0.75 s in steps of 0.25 s, counted from the next frame";
}

// The time scale is 0 here, so no time at all passes. The event still comes on the first step,
// which means the end is checked even on a frame that subtracts nothing.
TEST_F(Behaviours, ZeroOrNegativeLifetimeEndsOnTheFirstFrameOnce) {
    for (float lifeTime : {0.0f, -3.0f}) {
        ended = 0;
        LimitedLifetime* lifetime = MakeLifetime(lifeTime);
        Engine::Time::SetTimeScale(0.0f);
        Step(1);
        EXPECT_EQ(ended, 1) << lifeTime;
        Step(3);
        EXPECT_EQ(ended, 1) << lifeTime;
        // The time scale is shared state, so it is put back before the next round; the step after
        // Destroy lets the old object go first.
        Engine::Time::SetTimeScale(1.0f);
        Engine::Destroy(&lifetime->GetSceneObject());
        Step(1);
    }
}

TEST_F(Behaviours, SinRotatorSetsTheWorldRotationFromTheSine) {
    auto* parent = Engine::SceneObject::Create("Parent");
    // The parent's turn of 40 degrees tells the two readings apart: writing the sine to the local
    // angle would give a world angle 40 degrees too large.
    parent->GetTransform().SetLocalAngle(40.0f);
    auto* object = Engine::SceneObject::Create("Rocker", &parent->GetTransform());
    auto* rotator = object->AddComponent<SinRotator>();
    EXPECT_EQ(rotator->speed, 10.0f);
    rotator->speed = 2.0f;
    rotator->rotationAmplitude = glm::vec3(0, 0, 30);
    Step(1);  // time 0.5
    EXPECT_NEAR(object->GetTransform().Angle(), 30.0f * std::sin(0.5f), 1e-3f) << "world, not local";
    Step(2);  // time 1.5
    EXPECT_NEAR(object->GetTransform().Angle(), 30.0f * std::sin(1.5f), 1e-3f);

    rotator->SetEnabled(false);
    rotator->SetEnabled(true);  // the sine starts again
    Step(1);
    EXPECT_NEAR(object->GetTransform().Angle(), 30.0f * std::sin(0.5f), 1e-3f);
}

// Each case sets one angle to zero to test the order of the other two. Turning about y before x
// would leave the first vector at +z, and turning about y before z would leave the second at -z.
TEST_F(Behaviours, SinRotatorEulerAnglesTurnAboutZThenXThenY) {
    const glm::quat q = SinRotator::EulerRotation(glm::vec3(90, 90, 0));
    // x first would tip +y to +z; y after it carries +z to +x.
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.x, 1.0f, 1e-5f);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
    EXPECT_NEAR(up.z, 0.0f, 1e-5f);
    const glm::vec3 right = SinRotator::EulerRotation(glm::vec3(0, 90, 90)) * glm::vec3(1, 0, 0);
    // z first turns +x to +y; the y turn leaves +y alone.
    EXPECT_NEAR(right.y, 1.0f, 1e-5f);
}

TEST_F(Behaviours, SinScalerBreathesAroundTheScaleItWasCreatedWith) {
    auto* object = Engine::SceneObject::Create("Breather");
    object->GetTransform().SetLocalScale(glm::vec3(2.0f, 1.0f, 1.0f));
    auto* scaler = object->AddComponent<SinScaler>();
    scaler->speed = 4.0f;
    // The three amplitudes differ to show that each axis is scaled by its own. The zero on z makes
    // its offset exactly 0, which is why z is compared for equality.
    scaler->scaleAmplitude = glm::vec3(0.5f, 0.25f, 0.0f);
    Step(1);  // time 1
    const glm::vec3 s = object->GetTransform().LocalScale();
    EXPECT_NEAR(s.x, 2.0f + 0.5f * std::sin(1.0f), 1e-6f);
    EXPECT_NEAR(s.y, 1.0f + 0.25f * std::sin(1.0f), 1e-6f);
    EXPECT_EQ(s.z, 1.0f);
    scaler->SetEnabled(false);
    scaler->SetEnabled(true);
    // Expected is 2 + 0.5 * sin(2), about 2.45. Taking the scale reached after the first step,
    // about 2.42, as the new centre would give about 2.88 instead.
    Step(2);  // time 2 after re-enabling, around the original scale, not the current one
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 2.0f + 0.5f * std::sin(2.0f), 1e-6f);
}

}  // namespace
}  // namespace ExtensionsTests
