#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkeletonAnimation.h"

namespace RenderTests {
namespace {

using Engine::SkeletonProperty;
using Engine::TrackEntry;

/// A wagon-like skeleton: a root and a barrel bone with a box on it; shoot animations of 0.5 s and
/// idle animations of 1 s.
struct WagonArt {
    std::shared_ptr<Engine::SkeletonData> data = std::make_shared<Engine::SkeletonData>();
    std::shared_ptr<Engine::SkeletalAnimation> shootRight, shootLeft, idleRight, idleLeft;
    WagonArt() {
        const int root = data->AddBone({"root", -1, {0, 0}, 0, {1, 1}});
        const int barrel = data->AddBone({"barrel", root, {1, 0}, 0, {1, 1}});
        data->AddSlot({"barrel", barrel, Engine::Color::White(), Engine::Sprite::FromShape(Engine::ShapeKind::Rectangle, {1, 0.2f})});
        shootRight = data->AddAnimation("shoot_right", 0.5f);
        shootRight->Add(barrel, SkeletonProperty::TranslateX, {{0.0f, -0.5f}, {0.5f, 0.0f}});
        shootLeft = data->AddAnimation("shoot_left", 0.5f);
        shootLeft->Add(barrel, SkeletonProperty::Rotate, {{0.0f, 180.0f}, {0.5f, 180.0f}});
        idleRight = data->AddAnimation("idle_right", 1.0f);
        idleLeft = data->AddAnimation("idle_left", 1.0f);
        idleLeft->Add(barrel, SkeletonProperty::Rotate, {{0.0f, 180.0f}, {1.0f, 180.0f}});
    }
};

class SkeletonTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        object = Engine::SceneObject::Create("Wagon");
        skeleton = object->AddComponent<Engine::SkeletonAnimation>(art.data);
        skeleton->GetAnimationState().Complete.Add([this](TrackEntry* entry) { completed.push_back(entry->Animation()->Name()); });
    }
    Engine::AnimationState& State() { return skeleton->GetAnimationState(); }
    WagonArt art;
    Engine::SceneObject* object = nullptr;
    Engine::SkeletonAnimation* skeleton = nullptr;
    std::vector<std::string> completed;
};

TEST_F(SkeletonTest, OneShotCompletesOnceCarryingItsEntryAndHoldsItsLastPose) {
    TrackEntry* seen = nullptr;
    State().Complete.Add([&](TrackEntry* entry) { seen = entry; });
    TrackEntry* entry = State().SetAnimation(0, "shoot_right", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Animation(), art.shootRight);
    EXPECT_EQ(State().GetCurrent(0), entry);
    Step(29);
    EXPECT_TRUE(completed.empty());
    Step(2);
    EXPECT_EQ(completed, std::vector<std::string>{"shoot_right"});
    EXPECT_EQ(seen, entry);
    EXPECT_EQ(seen->Animation().get(), art.shootRight.get());  // compared by identity
    Step(60);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_NEAR(skeleton->GetSkeleton().BoneMatrix(1)[2].x, 1.0f, 1e-4f);  // the end pose: no recoil
}

TEST_F(SkeletonTest, LoopingEntryCompletesEveryCycle) {
    State().SetAnimation(0, art.idleRight, true);
    Step(185);  // a little over three seconds
    EXPECT_EQ(completed, (std::vector<std::string>{"idle_right", "idle_right", "idle_right"}));
}

TEST_F(SkeletonTest, CompletionListenerMayPlayTheNextAnimation) {
    // The armed wagon's pattern: after a shoot animation, the idle of the same side, looping.
    State().Complete.Add([this](TrackEntry* entry) {
        if (entry->Animation() == art.shootRight) State().SetAnimation(0, art.idleRight, true);
        else if (entry->Animation() == art.shootLeft) State().SetAnimation(0, art.idleLeft, true);
    });
    State().SetAnimation(0, art.shootLeft, false);
    Step(35);
    ASSERT_NE(State().GetCurrent(0), nullptr);
    EXPECT_EQ(State().GetCurrent(0)->Animation(), art.idleLeft);
    EXPECT_TRUE(State().GetCurrent(0)->Loop());
    // A second shot before the first ends restarts it; only the finished one leads to idle.
    State().SetAnimation(0, art.shootRight, false);
    Step(20);
    State().SetAnimation(0, art.shootRight, false);
    Step(20);
    EXPECT_EQ(State().GetCurrent(0)->Animation(), art.shootRight);
    Step(12);
    EXPECT_EQ(State().GetCurrent(0)->Animation(), art.idleRight);
    EXPECT_EQ(completed, (std::vector<std::string>{"shoot_left", "shoot_right"}));
}

TEST_F(SkeletonTest, TimeScaleZeroStandsStillAndTwoPlaysTwiceAsFast) {
    TrackEntry* entry = State().SetAnimation(0, art.idleRight, true);
    skeleton->SetTimeScale(0.0f);
    Step(120);
    EXPECT_FLOAT_EQ(entry->TrackTime(), 0.0f);
    EXPECT_TRUE(completed.empty());
    skeleton->SetTimeScale(2.0f);
    Step(31);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(SkeletonTest, ReplacingAndClearingEndTheOldEntry) {
    std::vector<std::string> ended, started;
    State().End.Add([&](TrackEntry* e) { ended.push_back(e->Animation()->Name()); });
    State().Start.Add([&](TrackEntry* e) { started.push_back(e->Animation()->Name()); });
    State().SetAnimation(0, art.idleRight, true);
    State().SetAnimation(0, art.shootLeft, false);
    State().ClearTrack(0);
    EXPECT_EQ(started, (std::vector<std::string>{"idle_right", "shoot_left"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"idle_right", "shoot_left"}));
    EXPECT_EQ(State().GetCurrent(0), nullptr);
    EXPECT_EQ(State().SetAnimation(0, "no_such_animation", true), nullptr);
}

TEST_F(SkeletonTest, QueuedAnimationFollowsTheCurrentOne) {
    State().SetAnimation(0, art.shootRight, false);
    State().AddAnimation(0, art.idleRight, true, 0.0f);
    Step(29);
    EXPECT_EQ(State().GetCurrent(0)->Animation(), art.shootRight);
    Step(2);
    EXPECT_EQ(State().GetCurrent(0)->Animation(), art.idleRight);
}

TEST_F(SkeletonTest, PosedArtGoesToTheMeshRenderer) {
    auto* renderer = object->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->GetMesh(), nullptr);
    State().SetAnimation(0, art.shootRight, false);  // the barrel recoils by half a unit, then returns
    Step();
    const Engine::Bounds2D bounds = renderer->GetMesh()->Bounds();
    EXPECT_NEAR(bounds.min.x, 0.0f, 0.05f);
    EXPECT_NEAR(bounds.max.x, 1.0f, 0.05f);
    Step(40);
    EXPECT_NEAR(renderer->GetMesh()->Bounds().min.x, 0.5f, 1e-4f);
    EXPECT_NEAR(renderer->GetMesh()->Bounds().max.x, 1.5f, 1e-4f);
}

/// Drawn on the headless device (ten pixels per unit, the origin at pixel (50, 50)): a 2 x 2 red square
/// on a bone that slides from x = -3 to x = 7 in one second, then holds.
class SkeletonMeshTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        OpenDevice();
        MakeCamera();
        auto data = std::make_shared<Engine::SkeletonData>();
        const int root = data->AddBone({"root", -1, {0, 0}, 0, {1, 1}});
        const int slider = data->AddBone({"slider", root, {-3, 0}, 0, {1, 1}});
        data->AddSlot({"square", slider, Engine::Color::White(), Engine::Sprite::FromShape(Engine::ShapeKind::Rectangle, {2, 2}, Engine::Color(1, 0, 0))});
        data->AddAnimation("slide", 1.0f)->Add(slider, SkeletonProperty::TranslateX, {{0.0f, 0.0f}, {1.0f, 10.0f}});
        skeleton = Engine::SceneObject::Create("Slider")->AddComponent<Engine::SkeletonAnimation>(data, "slide", false);
        renderer = skeleton->Renderer();
    }
    Engine::SkeletonAnimation* skeleton = nullptr;
    Engine::MeshRenderer* renderer = nullptr;
};

TEST_F(SkeletonMeshTest, UndrawnFramesBuildNoMeshWhileVisibilityFollowsThePose) {
    ASSERT_NE(renderer, nullptr);
    Step(29);  // the square's centre near x = 1.8 by now; nothing was drawn
    EXPECT_EQ(skeleton->MeshBuilds(), 0u);
    EXPECT_TRUE(renderer->IsVisible());
    EXPECT_NEAR(renderer->WorldBounds().Center().x, 2.0f, 0.2f);
    Step(40);  // the square holds at x = 7, out of the view (x up to 5)
    EXPECT_EQ(skeleton->MeshBuilds(), 0u);
    EXPECT_FALSE(renderer->IsVisible());
}

TEST_F(SkeletonMeshTest, DrawnFrameDrawsTheCurrentPose) {
    Step(29);
    const Engine::FramePixels pixels = DrawFrame();  // the 30th step: the centre at x = 2, pixels 60 to 80
    EXPECT_EQ(skeleton->MeshBuilds(), 1u);
    EXPECT_EQ(PixelAt(pixels, 71, 50), Rgb({255, 0, 0}));
    EXPECT_EQ(PixelAt(pixels, 20, 50), Rgb({0, 0, 0}));  // where the square started
    Step(3);
    EXPECT_EQ(skeleton->MeshBuilds(), 1u);
    // Reading the mesh brings it up to the pose too.
    ASSERT_NE(renderer->GetMesh(), nullptr);
    EXPECT_EQ(skeleton->MeshBuilds(), 2u);
    EXPECT_NEAR(renderer->GetMesh()->Bounds().Center().x, -3.0f + 10.0f * 33.0f / 60.0f, 1e-3f);
    EXPECT_EQ(skeleton->MeshBuilds(), 2u);  // once per pose
}

TEST_F(SkeletonMeshTest, RendererKeepsTheLastPoseWhenItsSkeletonGoes) {
    Step(29);
    Engine::Destroy(skeleton);
    Step();
    ASSERT_NE(renderer->GetMesh(), nullptr);
    EXPECT_NEAR(renderer->GetMesh()->Bounds().Center().x, -3.0f + 10.0f * 30.0f / 60.0f, 1e-3f);
    EXPECT_TRUE(renderer->IsVisible());
}

}  // namespace
}  // namespace RenderTests
