// Visibility is tested every frame whether or not anything is drawn, so these run without a device
// (the screen is 540 x 960; a camera of size 5 sees x in [-2.8125, 2.8125], y in [-5, 5]).
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/RenderPipeline.h"

namespace RenderTests {
namespace {

// The listeners of all watched renderers append to one log, so a test can check the order of
// events as well as their number.
class VisibilityTest : public RenderTest {
protected:
    std::vector<std::string> log;
    // The listeners outlive this call, so they hold their own copy of the name. Adding them also
    // makes the renderer one that undrawn frames test.
    void Watch(Engine::SpriteRenderer* renderer, const std::string& name) {
        renderer->BecameVisible.Add([this, name] { log.push_back(name + " visible"); });
        renderer->BecameInvisible.Add([this, name] { log.push_back(name + " invisible"); });
    }
};

// A renderer starts out as not visible, so a square that begins outside the view raises no event
// at all. Further steps without a change add nothing to the log either.
TEST_F(VisibilityTest, EnterAndLeaveAreReportedOnceEach) {
    MakeCamera();
    Engine::SpriteRenderer* square = MakeSquare("Square", {10, 0, 0}, 1.0f, Engine::Color::White());
    Watch(square, "square");
    Step(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(square->IsVisible());

    square->GetTransform().SetPosition({3.2f, 0, 0});  // its left edge at 2.7 is inside the view
    Step(3);
    EXPECT_EQ(log, std::vector<std::string>{"square visible"});
    EXPECT_TRUE(square->IsVisible());

    square->GetTransform().SetPosition({3.4f, 0, 0});  // left edge 2.9: out
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"square visible", "square invisible"}));
}

TEST_F(VisibilityTest, MovingCameraAndDisablingChangeVisibility) {
    Engine::Camera* camera = MakeCamera();
    Engine::SpriteRenderer* square = MakeSquare("Square", {0, 20, 0}, 1.0f, Engine::Color::White());
    Watch(square, "square");
    Step();
    // The view now spans y from 13 to 23 and takes in the square at 20, which itself has not
    // moved.
    camera->GetTransform().SetPosition({0, 18, -10});
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"square visible"});
    square->SetEnabled(false);
    // No Step comes between disabling and this check: the invisible event is raised within
    // SetEnabled, not by the next frame's test.
    EXPECT_EQ(log, (std::vector<std::string>{"square visible", "square invisible"}));
    Step();
    square->SetEnabled(true);
    Step();
    EXPECT_EQ(log.back(), "square visible");
    camera->SetEnabled(false);  // no camera sees it any longer
    Step();
    EXPECT_EQ(log.back(), "square invisible");
}

// Every case must flip the visibility it starts with, so bounds left over from before the change
// would fail it.
TEST_F(VisibilityTest, BoundsFollowEveryChangeOfPlacementAndArt) {
    // World bounds are kept between frames; each change below must still move them. The view spans
    // x in [-2.8125, 2.8125].
    struct Case {
        const char* name;
        glm::vec3 parentAt;
        glm::vec3 childAt;
        float artX;  // the unit square's centre in the child's space
        bool visibleBefore;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // objects to change as arguments.
        void (*change)(Engine::Transform& parent, Engine::SpriteRenderer& sprite);
    };
    // The numbers put the art clearly on one side of the view's edge before the change and on the
    // other after it. When the parent shrinks, for example, the child at x = 4 spans 3.5 to 4.5,
    // then 1.75 to 2.25 at half scale. When it turns, the child ends at y = 4, inside the limit of
    // 5. The mirrored art is centred at 6 - 3 = 3 and starts at 2.5, in view; flipped, its centre
    // goes to 6 + 3 = 9.
    const Case cases[] = {
        {"the parent moves", {10, 0, 0}, {0, 0, 0}, 0, false,
         [](Engine::Transform& parent, Engine::SpriteRenderer&) { parent.SetPosition({0, 0, 0}); }},
        {"the parent shrinks", {0, 0, 0}, {4, 0, 0}, 0, false,
         [](Engine::Transform& parent, Engine::SpriteRenderer&) { parent.SetLocalScale({0.5f, 0.5f, 1}); }},
        {"the parent turns", {0, 0, 0}, {4, 0, 0}, 0, false, [](Engine::Transform& parent, Engine::SpriteRenderer&) { parent.SetAngle(90.0f); }},
        {"the object itself moves", {0, 0, 0}, {0, 0, 0}, 0, true,
         [](Engine::Transform&, Engine::SpriteRenderer& sprite) { sprite.GetTransform().SetLocalPosition({0, 8, 0}); }},
        {"a larger sprite", {0, 0, 0}, {3.5f, 0, 0}, 0, false,
         [](Engine::Transform&, Engine::SpriteRenderer& sprite) {
             // The unit square's left edge is at 3.0, so the wider art has to reach in past 2.8125
             // from the same centre.
             sprite.SetSprite(Engine::Sprite::FromShape(Engine::ShapeKind::Rectangle, {2, 2}, Engine::Color::White()));
         }},
        {"the sprite no longer draws", {0, 0, 0}, {0, 0, 0}, 0, true,
         [](Engine::Transform&, Engine::SpriteRenderer& sprite) { sprite.SetSprite(nullptr); }},
        {"mirrored art off its origin", {0, 0, 0}, {6, 0, 0}, -3, true,
         [](Engine::Transform&, Engine::SpriteRenderer& sprite) { sprite.SetFlipX(true); }},
    };
    MakeCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SceneObject* parent = Engine::SceneObject::Create("Parent");
        parent->GetTransform().SetPosition(c.parentAt);
        Engine::SceneObject* child = Engine::SceneObject::Create("Child", &parent->GetTransform());
        child->GetTransform().SetLocalPosition(c.childAt);
        Engine::Mesh art;
        art.AddQuad({c.artX, 0}, {1, 1}, Engine::Color::White());
        auto* sprite = child->AddComponent<Engine::SpriteRenderer>(Engine::Sprite::FromMesh(std::move(art)));
        // The bounds are worked out here for the old placement, so that the change meets values
        // already kept. After it a single Step has to be enough.
        Step(2);
        EXPECT_EQ(sprite->IsVisible(), c.visibleBefore);
        c.change(parent->GetTransform(), *sprite);
        Step();
        EXPECT_EQ(sprite->IsVisible(), !c.visibleBefore);
        // The cases share one scene and camera, so each one clears away its objects before the
        // next begins.
        Engine::Destroy(parent);
        Step();
    }
}

// Step draws nothing here. A renderer is tested in such frames if it has listeners, if
// WatchVisibility was called on it or if its visibility has been read before.
TEST_F(VisibilityTest, UndrawnFramesTestOnlyWatchedRenderersAndAReadCatchesUp) {
    MakeCamera();
    Engine::SpriteRenderer* listened = MakeSquare("Listened", {0, 0, 0}, 1.0f, Engine::Color::White());
    Engine::SpriteRenderer* watched = MakeSquare("Watched", {0, 1, 0}, 1.0f, Engine::Color::White());
    Engine::SpriteRenderer* unwatched = MakeSquare("Unwatched", {10, 2, 0}, 1.0f, Engine::Color::White());
    Watch(listened, "listened");
    watched->WatchVisibility();
    Step();
    // This count has to come before the first read of the third square, since that read would add
    // it to the tested ones.
    EXPECT_EQ(Engine::RenderPipeline::Instance().LastTestedRenderers(), 2);
    EXPECT_EQ(log, std::vector<std::string>{"listened visible"});
    EXPECT_TRUE(watched->IsVisible());
    // Moved into the view while nobody watched it: its first read says where it is now.
    unwatched->GetTransform().SetPosition({0, 2, 0});
    Step();
    EXPECT_TRUE(unwatched->IsVisible());
    unwatched->GetTransform().SetPosition({10, 2, 0});
    Step();
    EXPECT_EQ(Engine::RenderPipeline::Instance().LastTestedRenderers(), 3);  // read once, watched from then on
    EXPECT_FALSE(unwatched->IsVisible());
}

// The square stays at the centre of the view, so the mask alone decides: first every layer but 5,
// then only layer 5.
TEST_F(VisibilityTest, CullingMaskHidesLayers) {
    Engine::Camera* camera = MakeCamera();
    Engine::SpriteRenderer* square = MakeSquare("Square", {0, 0, 0}, 1.0f, Engine::Color::White());
    square->GetSceneObject().SetLayer(5);
    camera->SetCullingMask(~(1u << 5));
    Step();
    EXPECT_FALSE(square->IsVisible());
    camera->SetCullingMask(1u << 5);
    Step();
    EXPECT_TRUE(square->IsVisible());
}

TEST_F(VisibilityTest, ListenersMayDestroyRenderersWhileTheResultsAreRaised) {
    MakeCamera();
    Engine::SpriteRenderer* a = MakeSquare("A", {0, 0, 0}, 1.0f, Engine::Color::White());
    Engine::SpriteRenderer* b = MakeSquare("B", {1, 0, 0}, 1.0f, Engine::Color::White());
    // The listener reaches b through a handle and checks it for null before use, rather than
    // holding a bare pointer.
    Engine::Ref<Engine::SpriteRenderer> bHandle(b);
    a->BecameVisible.Add([bHandle] {
        if (auto* other = bHandle.Get()) other->SetEnabled(false);
    });
    Watch(b, "b");
    Step();
    // b was seen in the same test but disabled before its turn: it is never reported at all.
    EXPECT_TRUE(a->IsVisible());
    // Being disabled by a's listener wins over the test that had already found b in view. No
    // invisible event follows either, as b was never reported visible.
    EXPECT_FALSE(b->IsVisible());
    EXPECT_TRUE(log.empty());
    b->SetEnabled(true);
    Step();
    // a has stayed visible, so its listener does not run again and b keeps its enabled state this
    // time.
    EXPECT_EQ(log, std::vector<std::string>{"b visible"});
}

}  // namespace
}  // namespace RenderTests
