// A steady frame allocates nothing: once a scene has warmed up, whole frames (simulation, visibility,
// drawing of the world and of the canvas, tweens) make no heap allocation. This binary replaces the
// global allocation functions with counting ones (malloc and free underneath).
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/input/InputActionAsset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Text.h"

#include "tests/support/CountingAllocator.h"

namespace RenderTests {
namespace {

class SteadyFrame : public RenderTest {
protected:
    void TearDown() override {
        Engine::TweenRunner::StopAll();  // the sequence below has no target and captures this fixture
        RenderTest::TearDown();
    }
    /// Sprites, world texts, looping particles, a second camera, two canvases with images and texts, and
    /// looping tweens moving some of them: what a level's frame has.
    void BuildScene() {
        OpenDevice(270, 480);
        Engine::Screen::SetSize(270, 480);
        MakeCamera(8.0f);
        Engine::Camera* overlay = MakeCamera(8.0f);
        overlay->SetDepth(1.0f);
        overlay->SetCullingMask(1u << 3);
        const Engine::ShapeKind kinds[] = {Engine::ShapeKind::Rectangle, Engine::ShapeKind::Ellipse, Engine::ShapeKind::Star};
        for (int i = 0; i < 60; ++i) {
            Engine::SpriteRenderer* sprite = MakeSquare("Sprite", {Engine::Random::Range(-4.0f, 4.0f), Engine::Random::Range(-7.0f, 7.0f), 0}, 0.5f,
                                                        Engine::Color::White());
            sprite->SetSprite(Engine::Sprite::FromShape(kinds[i % 3], {0.5f, 0.5f}, Engine::Color::White(), 12));
            sprite->SetSortingOrder(i % 5);
            if (i % 4 == 0) Engine::Tween::LocalPositionX(sprite->GetTransform(), 3.0f, 0.7f).SetCycles(-1, Engine::CycleMode::Yoyo);
            if (i % 10 == 0) sprite->GetSceneObject().SetLayer(3);
        }
        for (int i = 0; i < 8; ++i) {
            Engine::SceneObject* object = Engine::SceneObject::Create("Label");
            object->GetTransform().SetPosition({0, -6.0f + 1.5f * static_cast<float>(i), 0});
            object->AddComponent<Engine::TextRenderer>(std::string("-").append(std::to_string(10 + i)))->SetCharacterSize(0.6f);
        }
        for (int i = 0; i < 3; ++i) {
            Engine::ParticleSettings settings;
            settings.looping = true;
            settings.duration = 0.5f;
            settings.rateOverTime = 40.0f;
            settings.bursts = {{0.0f, 10}};
            settings.maxParticles = 50;
            Engine::SceneObject* object = Engine::SceneObject::Create("Dust");
            object->GetTransform().SetPosition({-2.0f + 2.0f * static_cast<float>(i), 0, 0});
            object->AddComponent<Engine::ParticleSystem>(settings);
        }
        Engine::SceneObject* canvasObject = Engine::SceneObject::Create("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        for (int i = 0; i < 6; ++i) {
            Engine::SceneObject* panel = Engine::SceneObject::Create("Panel", &canvasObject->GetTransform());
            panel->AddComponent<Engine::InterfaceRect>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                               {0, -600.0f + 220.0f * static_cast<float>(i)}, {600, 180});
            panel->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.2f, 0.3f, 0.4f, 0.8f));
            Engine::SceneObject* label = Engine::SceneObject::Create("Text", &panel->GetTransform());
            label->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            label->AddComponent<Engine::Text>()->SetText(std::string("Score ").append(std::to_string(i)));
            if (i % 2 == 0) Engine::Tween::LocalScaleY(panel->GetTransform(), 1.2f, 0.4f).SetCycles(-1, Engine::CycleMode::Yoyo);
        }
        // A second root canvas drawn below the first (canvases are ordered every frame).
        Engine::SceneObject* backdrop = Engine::SceneObject::Create("Backdrop");
        backdrop->AddComponent<Engine::Canvas>()->SetSortingOrder(-1);
        Engine::SceneObject* shade = Engine::SceneObject::Create("Shade", &backdrop->GetTransform());
        shade->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        shade->AddComponent<Engine::Image>()->SetColor(Engine::Color(0, 0, 0, 0.3f));
        Engine::Sequence::Create(-1)
            .Append(Engine::Tween::Custom(nullptr, 0.0f, 1.0f, 0.3f, [this](float v) { sink += v; }))
            .AppendInterval(0.2f);
    }
    /// One frame that is drawn, as in a window, with the pixels read back into the same buffer.
    void DrawnFrame() {
        Engine::Graphics::RequestCapture();
        Step();
        Engine::Graphics::TakeCapture(pixels);
    }

    /// An enabled action map with a keyboard composite, as the player's controls have: the frame
    /// evaluates it in its platform-events phase.
    void EnableActionMap() {
        actions = Engine::InputActionAsset::FromJson(R"({"name": "Controls", "maps": [{"name": "Player", "id": "m1", "actions": [
            {"name": "Move", "type": "Value", "id": "a1", "expectedControlType": "Vector2", "processors": "", "interactions": "",
             "initialStateCheck": true}], "bindings": [
            {"name": "2D Vector", "id": "b1", "path": "2DVector", "interactions": "", "processors": "", "groups": "",
             "action": "Move", "isComposite": true, "isPartOfComposite": false},
            {"name": "up", "id": "b2", "path": "<Keyboard>/w", "interactions": "", "processors": "", "groups": "",
             "action": "Move", "isComposite": false, "isPartOfComposite": true},
            {"name": "down", "id": "b3", "path": "<Keyboard>/s", "interactions": "", "processors": "", "groups": "",
             "action": "Move", "isComposite": false, "isPartOfComposite": true}]}], "controlSchemes": []})",
                                                     "controls.json");
        actions->Enable();
    }

    Engine::FramePixels pixels;
    float sink = 0.0f;
    std::unique_ptr<Engine::InputActionAsset> actions;
};

TEST_F(SteadyFrame, TheCounterSeesAllocations) {
    const long before = TestSupport::AllocationCount();
    auto* volatile p = new std::vector<int>(8);  // volatile: the compiler may not drop the pair
    delete p;
    EXPECT_GE(TestSupport::AllocationCount() - before, 2);
}

TEST_F(SteadyFrame, DrawnFramesOfAWarmSceneAllocateNothing) {
    BuildScene();
    for (int i = 0; i < 120; ++i) DrawnFrame();  // warm-up: caches, textures, buffers reach their size
    ASSERT_GT(Engine::RenderPipeline::Instance().LastDrawnRenderers(), 0);
    const long before = TestSupport::AllocationCount();
    for (int i = 0; i < 300; ++i) DrawnFrame();
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0);
    EXPECT_GT(sink, 0.0f);
}

TEST_F(SteadyFrame, UndrawnFramesOfAWarmSceneAllocateNothing) {
    BuildScene();
    EnableActionMap();
    for (int i = 0; i < 120; ++i) Step();
    const long before = TestSupport::AllocationCount();
    Step(300);
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0);
}

/// Flies right each frame, as a shot does.
class Flying : public Engine::Behaviour {
public:
    void Update() override {
        const glm::vec3 p = GetTransform().Position();
        GetTransform().SetPosition({p.x + 0.2f, p.y, p.z});
    }
};

// A shot made between frames (outside the counted frames): the frames after it, where its update joins
// the frame's list and its trail grows to full length, allocate nothing once such shots have come and
// gone before.
TEST_F(SteadyFrame, FramesAfterANewShotAllocateNothing) {
    BuildScene();
    Engine::SceneObject* shot = nullptr;
    auto fire = [&] {
        if (shot) Engine::Destroy(shot);
        shot = Engine::SceneObject::Create("Shot");
        shot->GetTransform().SetPosition({-4.0f, 1.0f, 0.0f});
        shot->AddComponent<Flying>();
        shot->AddComponent<Engine::TrailRenderer>()->SetPointLifetime(0.4f);
    };
    for (int i = 0; i < 5; ++i) {  // warm-up: the lists reach the size a shot needs
        fire();
        for (int f = 0; f < 40; ++f) DrawnFrame();
    }
    for (int i = 0; i < 5; ++i) {
        fire();
        const long before = TestSupport::AllocationCount();
        for (int f = 0; f < 40; ++f) DrawnFrame();
        EXPECT_EQ(TestSupport::AllocationCount() - before, 0) << "shot " << i;
    }
}

}  // namespace
}  // namespace RenderTests
