// Camera and hit feedback: the exact follow, shakes and their stop, damage numbers (text, colour,
// motion, lifetime) and their standing still at time scale 0.
#include <algorithm>

#include "ActorsTestSupport.h"
#include "engine/core/Object.h"

#include "engine/render/TextRenderer.h"
#include "game/Gameplay/Camera/LevelCamera.h"
#include "game/Gameplay/Constants/SortingLayers.h"
#include "game/Gameplay/DamageNumbers/DamageNumberController.h"
#include "game/Gameplay/DamageNumbers/DamageNumberDisplay.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "engine/render/SortingLayer.h"

namespace ActorsTests {
namespace {

using Orbelle::Dustwain::Gameplay::Camera::CameraShakeEvent;
using Orbelle::Dustwain::Gameplay::Camera::LevelCamera;
using Orbelle::Dustwain::Gameplay::Camera::StopCameraShakeEvent;
using Orbelle::Dustwain::Gameplay::DamageNumbers::DamageNumberController;
using Orbelle::Dustwain::Gameplay::DamageNumbers::DamageNumberDisplay;

// The rig and its "Shake" child split the two motions these tests look at: following moves the
// rig's own position, while a shake moves the child's local position. A test can therefore check
// one without the other disturbing it. The level is made before the camera, which registers with
// it.
class CameraTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        level = &MakeLevel();
        // The batch stays open until SetUp returns, so the camera's creation handlers run after
        // its container has been assigned below. Without it, AddComponent could run them while the
        // container is still null.
        Engine::World::Batch batch;
        Engine::SceneObject* rig = Engine::SceneObject::Create("CameraRig");
        rig->GetTransform().SetPosition({0, 0, -10});
        container = &Engine::SceneObject::Create("Shake", &rig->GetTransform())->GetTransform();
        camera = rig->AddComponent<LevelCamera>();
        camera->shakeContainerTransform = container;
    }
    // Shakes are requested over the event bus rather than by a call on the camera, so these tests
    // cover the camera's subscription as well as its reaction.
    static void Raise(const Settings::CameraShakeSettings& s) { Relaywork::EventManager::Instance().Raise(CameraShakeEvent(s)); }
    static void RaiseStop() { Relaywork::EventManager::Instance().Raise(StopCameraShakeEvent()); }
    // The comparison with zero is exact, so a shake that left even a tiny offset behind would
    // still count as shaking.
    bool Shaking() const { return container->LocalPosition() != glm::vec3(0.0f); }
    Level::LevelController* level = nullptr;
    Engine::Transform* container = nullptr;
    LevelCamera* camera = nullptr;
};

// The cowboy is moved twice, and one Step after each move the camera must match exactly. A
// smoothed follow would still be on its way and fail.
TEST_F(CameraTest, RegistersAndFollowsTheCowboyExactlyKeepingItsDepth) {
    EXPECT_EQ(level->LevelCamera(), camera);
    Step();
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(0, 0, -10));  // no cowboy yet: stays
    Engine::SceneObject* rider = Engine::SceneObject::Create("Cowboy");
    // The cowboy's z of 2 differs from the camera's -10, so the check two steps below proves that
    // x and y are taken over and the depth is not.
    rider->GetTransform().SetPosition({3, 7, 2});
    rider->AddComponent<Entities::Cowboy::CowboyEntity>();
    // The level knows the cowboy as soon as the component is added, before any Step.
    EXPECT_NE(level->CowboyEntity(), nullptr);
    Step();
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(3, 7, -10));
    rider->GetTransform().SetPosition({-1, 9, 0});
    Step();
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(-1, 9, -10));
}

// Both halves raise a stop with no endless shake running. After the disabled shake nothing may
// move at all; after the one-shot shake the stop must leave it to run its normal length.
TEST_F(CameraTest, DisabledShakeAndStopWithoutEndlessShakeDoNothing) {
    const auto off = Shake(false, 1.0f, 10.0f, 1.0f, false);
    Raise(off);
    RaiseStop();
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_FALSE(Shaking());
    }
    // This shake lasts 0.3 s. Five frames are about 0.08 s, so it must still be moving at the
    // first check; another 0.4 s brings the time to about 0.48 s, when it must be back at zero.
    const auto volley = Shake(true, 0.5f, 20.0f, 0.3f, false);
    Raise(volley);
    RaiseStop();  // a one-shot shake is not cut short
    Step(5);
    EXPECT_TRUE(Shaking());
    EXPECT_FLOAT_EQ(container->LocalPosition().z, 0.0f);
    StepSeconds(0.4f);
    EXPECT_FALSE(Shaking());
}

TEST_F(CameraTest, EndlessShakeOutlastsVolleysAndEndsAtTheEndOfItsCycleAfterTheStop) {
    const auto train = Shake(true, 0.3f, 10.0f, 0.5f, true);
    const auto volley = Shake(true, 0.2f, 20.0f, 0.2f, false);
    Raise(train);
    for (int i = 0; i < 5; ++i) {
        // The volley's 0.2 s is shorter than the 0.25 s between raises, so each volley is over
        // before the next begins, while the endless shake runs underneath them all.
        Raise(volley);
        StepSeconds(0.25f);
    }
    EXPECT_TRUE(camera->ConstantTween().IsAlive());
    const int done = camera->ConstantTween().CyclesDone();
    RaiseStop();
    EXPECT_TRUE(camera->ConstantTween().IsAlive());  // not at once
    StepSeconds(0.2f);
    EXPECT_TRUE(camera->ConstantTween().IsAlive());  // the cycle in progress plays out
    StepSeconds(0.1f);
    EXPECT_FALSE(camera->ConstantTween().IsAlive());
    EXPECT_GE(done, 2);
    // Nothing moves the container any more (overlapping shakes each end where they started).
    const glm::vec3 rest = container->LocalPosition();
    StepSeconds(0.5f);
    EXPECT_EQ(container->LocalPosition(), rest);
}

// The camera's ConstantTween gives the endless shake raised last, and a stop acts on that one. An
// earlier endless shake goes on, so whoever raises a second one before stopping the first can no
// longer end the first with this event.
TEST_F(CameraTest, OfTwoEndlessShakesOnlyTheLaterIsStopped) {
    const auto first = Shake(true, 0.3f, 10.0f, 0.5f, true);
    const auto second = Shake(true, 0.3f, 10.0f, 0.4f, true);
    Raise(first);
    Step();
    // The handle is kept in a local because raising the second shake replaces what ConstantTween
    // returns.
    const Engine::Tween earlier = camera->ConstantTween();
    Raise(second);
    Step();
    const Engine::Tween later = camera->ConstantTween();
    ASSERT_NE(earlier, later);
    RaiseStop();
    // One second is longer than a whole cycle of either shake (0.5 s and 0.4 s), so the earlier
    // one being alive afterwards means it is still repeating, not just finishing its cycle.
    StepSeconds(1.0f);
    EXPECT_FALSE(later.IsAlive());
    EXPECT_TRUE(earlier.IsAlive());
}

// Six frames use 0.1 s of the 0.5 s shake. The pause of 2 s would outlast it four times over if it
// ran on unscaled time. Once time runs again, 0.5 s covers the remaining 0.4 s.
TEST_F(CameraTest, ShakesStandStillAtTimeScaleZero) {
    const auto volley = Shake(true, 0.5f, 10.0f, 0.5f, false);
    Raise(volley);
    Step(6);
    const glm::vec3 frozen = container->LocalPosition();
    Engine::Time::SetTimeScale(0.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(container->LocalPosition(), frozen);
    Engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.5f);
    EXPECT_FALSE(Shaking());
}

// A change of health leads to a number without the tests calling the controller: they change the
// health and then read what has appeared in the scene.
class DamageNumberTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        // The number's root stays where the hit was shown, and the text sits on a child whose
        // local position and scale carry the rise, drift and pop. The tests therefore read motion
        // from visualsTransform and placement from the root.
        Engine::ObjectTemplate& number = Engine::ObjectTemplates::Register("TestDamageNumber", [](Engine::SceneObject& root) {
            Engine::SceneObject* visuals = Engine::SceneObject::Create("Visuals", &root.GetTransform());
            auto* text = visuals->AddComponent<Engine::TextRenderer>();
            text->SetSortingLayerID(Orbelle::Dustwain::Gameplay::Constants::SortingLayers::WorldUIId());
            auto* display = root.AddComponent<DamageNumberDisplay>();
            display->text = text;
            display->visualsTransform = &visuals->GetTransform();
        });
        auto* controller = Engine::SceneObject::Create("DamageNumbers")->AddComponent<DamageNumberController>();
        controller->damageNumberDisplayTemplate = &number;
    }
    // Finds the numbers on show by walking the scene's roots. A number handed back to the pool is
    // no longer a root and drops out, and one waiting for destruction is skipped. The result
    // follows root order, which for newly made numbers is the order they appeared in.
    static std::vector<DamageNumberDisplay*> Displays() {
        std::vector<DamageNumberDisplay*> out;
        Engine::Scene& scene = Engine::World::Instance().ActiveScene();
        for (int i = 0; i < scene.RootCount(); ++i)
            if (auto* display = scene.GetRoot(i).GetComponent<DamageNumberDisplay>(); display && !scene.GetRoot(i).IsDestroyPending())
                out.push_back(display);
        return out;
    }
};

TEST_F(DamageNumberTest, EachChangeShowsItsSignedNumberInTheHealthsColourForOneSecond) {
    // At 50 of 50 health, -5 leaves 45 and +20 would give 65, so the health is clamped while the
    // text still says 20. The two changes have opposite signs and so stay two numbers.
    TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, {1, 2}, 50);
    enemy.Health()->damageNumberColor = Engine::Color(1, 0.8f, 0.2f, 1);
    enemy.Health()->damageNumberVerticalOffset = 0.5f;
    enemy.Health()->Change(-5, nullptr);
    enemy.Health()->Change(20, nullptr);  // clamped to 50, shown as asked
    std::vector<DamageNumberDisplay*> shown = Displays();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->text->Text(), "-5");
    EXPECT_EQ(shown[1]->text->Text(), "20");
    EXPECT_EQ(shown[0]->text->GetColor(), Engine::Color(1, 0.8f, 0.2f, 1));
    // The entity stands at y 2 and its vertical offset is 0.5, hence 2.5.
    EXPECT_EQ(shown[0]->GetTransform().Position(), glm::vec3(1, 2.5f, 0));
    EXPECT_EQ(Engine::SortingLayer::IDToName(shown[0]->text->SortingLayerID()), "WorldUI");

    Engine::Transform& visuals = *shown[0]->visualsTransform;
    StepSeconds(0.5f);  // grown, risen most of the way, drifted within its range, still opaque
    EXPECT_NEAR(visuals.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_GT(visuals.LocalPosition().y, 1.2f);
    EXPECT_LE(std::abs(visuals.LocalPosition().x), 0.75f);
    EXPECT_FLOAT_EQ(shown[0]->text->GetColor().a, 1.0f);
    // This is 0.875 s after the hit. With the number gone at 1 s, half-way here means the fade
    // begins at about 0.75 s. The wide bounds on alpha and scale leave the easing curve free to
    // change.
    StepSeconds(0.375f);  // half-way through the fade
    EXPECT_LT(shown[0]->text->GetColor().a, 0.9f);
    EXPECT_GT(shown[0]->text->GetColor().a, 0.1f);
    EXPECT_LT(visuals.LocalScale().x, 0.9f);
    EXPECT_EQ(Displays().size(), 2u);
    StepSeconds(0.15f);
    EXPECT_TRUE(Displays().empty());
}

// The number has had 0.5 s when time stops. Three paused seconds must neither move nor remove it,
// and 0.55 s more brings it to 1.05 s, just past its one second.
TEST_F(DamageNumberTest, NumbersStandStillWhileTheGameIsPausedAndWithoutRequestsNoneAppear) {
    TestEntity& quiet = MakeEntity("Quiet", EntityType::Enemy, {0, 0}, 50);
    quiet.Health()->shouldDisplayDamageNumbers = false;
    quiet.Health()->Change(-5, nullptr);
    EXPECT_TRUE(Displays().empty());

    TestEntity& loud = MakeEntity("Loud", EntityType::Enemy, {0, 0}, 50);
    loud.Health()->Change(-5, nullptr);
    StepSeconds(0.5f);
    // at() throws when the list is empty, so a missing number fails the test here instead of
    // reading out of bounds.
    DamageNumberDisplay* display = Displays().at(0);
    const glm::vec3 at = display->visualsTransform->LocalPosition();
    Engine::Time::SetTimeScale(0.0f);
    StepSeconds(3.0f);
    ASSERT_EQ(Displays().size(), 1u);
    EXPECT_EQ(display->visualsTransform->LocalPosition(), at);
    Engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.55f);
    EXPECT_TRUE(Displays().empty());
}

// Hits on one target within the merge window read as one total; another target, the other sign or a
// hit after the window gets a number of its own. A merged number pops again where it stands and lives
// a second from its last hit.
TEST_F(DamageNumberTest, HitsOnOneTargetWithinTheWindowAddUpInOneNumber) {
    // Health of 500 keeps the damage here far from death, so no death gets in the way of the sums.
    TestEntity& rider = MakeEntity("Rider", EntityType::Enemy, {0, 0}, 500);
    TestEntity& other = MakeEntity("Other", EntityType::Enemy, {3, 0}, 500);
    rider.Health()->Change(-10, nullptr);
    other.Health()->Change(-7, nullptr);   // another target
    // The heal is now the rider's newest number, yet the hits 0.3 s later must still find the
    // damage number before it: -10, -10 and -5 make -25.
    rider.Health()->Change(20, nullptr);   // a heal: never added to damage
    StepSeconds(0.3f);
    rider.Health()->Change(-10, nullptr);
    rider.Health()->Change(-5, nullptr);
    std::vector<DamageNumberDisplay*> shown = Displays();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->text->Text(), "-25");
    EXPECT_EQ(shown[1]->text->Text(), "-7");
    EXPECT_EQ(shown[2]->text->Text(), "20");
    // A merged number pops from larger, not from nothing, and stays up a second from its last hit.
    StepSeconds(0.05f);
    EXPECT_GT(shown[0]->visualsTransform->LocalScale().x, 0.9f);
    // 1.1 s after the first hits the other two numbers have passed their second. The merged one
    // was last hit at 0.3 s and so lasts until 1.3 s; the next step reaches 1.4 s.
    StepSeconds(0.75f);
    EXPECT_EQ(Displays().size(), 1u) << "the -7 and the heal are gone, the merged number is still up";
    StepSeconds(0.3f);
    EXPECT_TRUE(Displays().empty());

    // Past the window from its first hit, a hit starts a new number even while the old one still shows.
    rider.Health()->Change(-3, nullptr);
    // 0.45 s is past the merge window but well inside the first number's one second, so both are
    // on show together.
    StepSeconds(0.45f);
    rider.Health()->Change(-4, nullptr);
    shown = Displays();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->text->Text(), "-3");
    EXPECT_EQ(shown[1]->text->Text(), "-4");
    // With -3 and -4 both still up, the sum must go to the later one: -4 and -6 make -10.
    rider.Health()->Change(-6, nullptr);  // joins the newest one
    EXPECT_EQ(shown[1]->text->Text(), "-10");
}

// Numbers come from the object pool and go back to it: a second fight makes no new objects, and a
// number handed out again shows only its new value.
TEST_F(DamageNumberTest, NumbersComeFromThePoolAndGoBack) {
    // Two targets keep the hits from merging, so two numbers are in use at once and two are parked
    // after 1.1 s.
    TestEntity& a = MakeEntity("A", EntityType::Enemy, {0, 0}, 500);
    TestEntity& b = MakeEntity("B", EntityType::Enemy, {2, 0}, 500);
    a.Health()->Change(-1, nullptr);
    b.Health()->Change(-2, nullptr);
    ASSERT_EQ(Displays().size(), 2u);
    StepSeconds(1.1f);
    ASSERT_TRUE(Displays().empty());
    // Taken once both numbers are parked. The second round needs the same two, so a single object
    // created on the way, even a child, would raise the count.
    const std::int64_t made = Engine::ObjectTable::CreatedCount();
    a.Health()->Change(-8, nullptr);
    b.Health()->Change(-9, nullptr);
    EXPECT_EQ(Engine::ObjectTable::CreatedCount(), made) << "the pool's numbers were not used again";
    const std::vector<DamageNumberDisplay*> shown = Displays();
    ASSERT_EQ(shown.size(), 2u);
    std::vector<std::string> texts = {shown[0]->text->Text(), shown[1]->text->Text()};
    // The pool may hand the two numbers out in either order, so the texts are sorted before they
    // are compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"-8", "-9"}));
    for (const DamageNumberDisplay* display : shown) {
        EXPECT_FLOAT_EQ(display->text->GetColor().a, 1.0f) << "a number handed out again is opaque";
        // Ties the stored damage to the text of the same number, so a value left over from the
        // first round (-1 or -2) would show up.
        EXPECT_EQ(display->Damage(), display->text->Text() == "-8" ? -8 : -9);
    }
}

TEST_F(DamageNumberTest, ADisabledControllerShowsNothing) {
    Engine::World::Instance().ActiveScene().FindRoot("DamageNumbers")->GetComponent<DamageNumberController>()->SetEnabled(false);
    MakeEntity("Enemy", EntityType::Enemy, {0, 0}, 50).Health()->Change(-3, nullptr);
    EXPECT_TRUE(Displays().empty());
}

}  // namespace
}  // namespace ActorsTests
