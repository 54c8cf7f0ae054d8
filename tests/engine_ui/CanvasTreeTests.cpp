// The canvas's collected tree (walked again only when it changed), rectangular masks (drawing and
// raycasts), and world-space canvases drawn by the scene camera in their sorting layer.
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/WorldCanvasRenderer.h"

using namespace Engine;
using UiTests::UiTest;

namespace {

std::vector<std::string> Names(Canvas& canvas) {
    std::vector<std::string> names;
    for (Graphic* g : canvas.Graphics()) names.push_back(g->GetSceneObject().Name());
    return names;
}

class CanvasTreeTest : public UiTest {
public:
    using UiTest::Box;
    void SetUp() override {
        UiTest::SetUp();
        a = Box("A", Root(), {-200, 0}, {100, 100})->AddComponent<Image>();
        b = Box("B", Root(), {0, 0}, {100, 100})->AddComponent<Image>();
        c = Box("C", Root(), {200, 0}, {100, 100})->AddComponent<Image>();
        Step(2);
    }
    Image *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(CanvasTreeTest, SteadyFramesDoNotWalkTheTreeAgain) {
    const int walks = canvas->CollectCount();
    Step(20);
    EXPECT_EQ(canvas->CollectCount(), walks);
    // Changes of what graphics show are rebuilt without a walk.
    b->SetColor(Color(1, 0, 0, 1));
    b->GetInterfaceRect().SetSizeDelta({150, 150});
    const int rebuilds = b->GeometryRebuildCount();
    Step();
    EXPECT_EQ(b->GeometryRebuildCount(), rebuilds + 1);
    EXPECT_EQ(canvas->CollectCount(), walks);
}

TEST_F(CanvasTreeTest, ChangesOutsideTheCanvasDoNotWalkIt) {
    // Another canvas with a graphic, and plain objects of the world that come and go.
    SceneObject* otherObject = SceneObject::Create("Other Canvas");
    Canvas* other = otherObject->AddComponent<Canvas>();
    auto* marker = Box("Marker", otherObject->GetTransform(), {0, 0}, {10, 10})->AddComponent<Image>();
    SceneObject* actor = SceneObject::Create("Actor");
    SceneObject* shot = SceneObject::Create("Shot");
    Step();
    const int walks = canvas->CollectCount();
    const int otherWalks = other->CollectCount();
    shot->GetTransform().SetParent(&actor->GetTransform());  // a pooled object handed out
    marker->SetEnabled(false);                               // the other canvas's damage number hidden
    b->GetTransform().SetLocalPosition({5, 5, 0});           // a graphic that only moves
    Step();
    shot->GetTransform().SetParent(nullptr);
    Step();
    EXPECT_EQ(canvas->CollectCount(), walks);
    EXPECT_GT(other->CollectCount(), otherWalks);
    EXPECT_EQ(Names(*other), std::vector<std::string>{});
}

TEST_F(CanvasTreeTest, TheRootListFollowsCanvasesNestedAndFreedAgain) {
    auto roots = [] {
        std::vector<std::string> names;
        for (Canvas* root : Canvas::RootCanvases()) names.push_back(root->GetSceneObject().Name());
        return names;
    };
    SceneObject* popupObject = SceneObject::Create("Popup");
    Canvas* popup = popupObject->AddComponent<Canvas>();
    popup->SetSortingOrder(5);
    Box("Card", popupObject->GetTransform(), {0, 0}, {10, 10})->AddComponent<Image>();
    Step();
    EXPECT_EQ(roots(), (std::vector<std::string>{"Canvas", "Popup"}));
    popup->SetSortingOrder(-5);
    EXPECT_EQ(roots(), (std::vector<std::string>{"Popup", "Canvas"}));
    // Nested under the main canvas it is part of that tree, and its card is drawn by the main canvas.
    popupObject->GetTransform().SetParent(&Root());
    Step();
    EXPECT_EQ(roots(), std::vector<std::string>{"Canvas"});
    EXPECT_EQ(Names(*canvas), (std::vector<std::string>{"A", "B", "C", "Card"}));
    popupObject->GetTransform().SetParent(nullptr);
    Step();
    EXPECT_EQ(roots(), (std::vector<std::string>{"Popup", "Canvas"}));
    EXPECT_EQ(Names(*canvas), (std::vector<std::string>{"A", "B", "C"}));
    // A canvas added above a root makes it a nested one.
    SceneObject* holder = SceneObject::Create("Holder");
    popupObject->GetTransform().SetParent(&holder->GetTransform());
    Step();
    holder->AddComponent<Canvas>();
    Step();
    EXPECT_EQ(roots(), (std::vector<std::string>{"Canvas", "Holder"}));
    popup->SetEnabled(false);
    EXPECT_EQ(roots(), (std::vector<std::string>{"Canvas", "Holder"}));
}

struct TreeChange {
    const char* name;
    std::function<void(CanvasTreeTest&)> change;
    std::vector<std::string> order;
};

class TreeChangeTest : public CanvasTreeTest, public ::testing::WithParamInterface<TreeChange> {};

TEST_P(TreeChangeTest, EveryChangeOfTheTreeIsSeenInTheNextFrame) {
    const int walks = canvas->CollectCount();
    GetParam().change(*this);
    Step();
    EXPECT_EQ(Names(*canvas), GetParam().order);
    EXPECT_GT(canvas->CollectCount(), walks);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TreeChangeTest,
    ::testing::Values(TreeChange{"DisableGraphic", [](CanvasTreeTest& t) { t.a->SetEnabled(false); }, {"B", "C"}},
                      TreeChange{"DeactivateObject", [](CanvasTreeTest& t) { t.b->GetSceneObject().SetActive(false); }, {"A", "C"}},
                      TreeChange{"MoveSibling", [](CanvasTreeTest& t) { t.c->GetTransform().SetSiblingIndex(0); }, {"C", "A", "B"}},
                      TreeChange{"Reparent", [](CanvasTreeTest& t) { t.c->GetTransform().SetParent(&t.a->GetTransform()); }, {"A", "C", "B"}},
                      TreeChange{"AddGraphic",
                                 [](CanvasTreeTest& t) { CanvasTreeTest::Box("D", t.b->GetTransform(), {0, 0}, {10, 10})->AddComponent<Image>(); },
                                 {"A", "B", "D", "C"}},
                      TreeChange{"Destroy", [](CanvasTreeTest& t) { Engine::Destroy(&t.b->GetSceneObject()); }, {"A", "C"}},
                      TreeChange{"ReEnable",
                                 [](CanvasTreeTest& t) {
                                     t.a->SetEnabled(false);
                                     t.a->SetEnabled(true);
                                 },
                                 {"A", "B", "C"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTreeTest, GroupAlphaIsReadLiveAndGroupsComingAndGoingAreSeen) {
    SceneObject* panel = Box("Panel", Root(), {0, 300}, {300, 300});
    auto* outer = panel->AddComponent<InterfaceGroup>();
    SceneObject* inner = Box("Inner", panel->GetTransform(), {0, 0}, {100, 100});
    auto* innerGroup = inner->AddComponent<InterfaceGroup>();
    inner->AddComponent<Image>();
    Step();
    const std::size_t index = Names(*canvas).size() - 1;
    outer->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    const int walks = canvas->CollectCount();
    EXPECT_FLOAT_EQ(canvas->GroupAlpha(index), 0.25f);
    EXPECT_EQ(canvas->CollectCount(), walks);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(canvas->GroupAlpha(index), 0.5f);
    innerGroup->SetEnabled(false);
    canvas->Graphics();
    EXPECT_FLOAT_EQ(canvas->GroupAlpha(index), 0.5f);  // only the outer group now
    EXPECT_GT(canvas->CollectCount(), walks);
}

TEST_F(CanvasTreeTest, LayoutGroupsRunFromTheCollectedListAndLeavePlacedChildrenAlone) {
    SceneObject* column = Element("Column", Root(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 400});
    column->AddComponent<VerticalLayoutGroup>();
    SceneObject* first = Element("First", column->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    auto* item = Element("Second", column->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50})->AddComponent<Image>();
    Step();
    EXPECT_FLOAT_EQ(first->GetComponent<InterfaceRect>()->Height(), 200);
    const int rebuilds = item->GeometryRebuildCount();
    Step(5);
    EXPECT_EQ(item->GeometryRebuildCount(), rebuilds);  // nothing moved, nothing rebuilt
    first->SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(item->GetInterfaceRect().Height(), 400);
}

// Masks over the headless device: a 1080 x 1920 screen, pixels read from the top row.
class MaskTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Graphics::OpenHeadless(1080, 1920, error)) << error;
    }
    void TearDown() override {
        Graphics::Close();
        UiTest::TearDown();
    }
    // A rectangle with its lower-left corner at `corner` (screen pixels, y up) of size `size`.
    static SceneObject* At(const std::string& name, Transform& parent, glm::vec2 corner, glm::vec2 size) {
        return Element(name, parent, {0, 0}, {0, 0}, {0, 0}, corner, size);
    }
    static bool Lit(const FramePixels& pixels, int x, int yUp) { return pixels.At(x, 1919 - yUp)[1] > 128; }
    FramePixels Draw() {
        Graphics::RequestCapture();
        Step();
        FramePixels pixels;
        EXPECT_TRUE(Graphics::TakeCapture(pixels));
        return pixels;
    }
};

TEST_F(MaskTest, ChildrenAreClippedToTheMaskAndNestedMasksIntersect) {
    // A list of green rows (400 wide) in a 200 x 300 viewport at (100, 100); the second row sits in an
    // inner mask covering only the viewport's right half.
    SceneObject* viewport = At("Viewport", Root(), {100, 100}, {200, 300});
    viewport->AddComponent<RectMask>();
    auto* row = At("Row", viewport->GetTransform(), {-50, 20}, {400, 60})->AddComponent<Image>();
    row->SetColor(Color(0, 1, 0, 1));
    SceneObject* inner = At("Inner", viewport->GetTransform(), {100, 0}, {300, 300});
    inner->AddComponent<RectMask>();
    At("Row 2", inner->GetTransform(), {-150, 120}, {400, 60})->AddComponent<Image>()->SetColor(Color(0, 1, 0, 1));
    // Wholly outside the viewport: drawn nowhere.
    At("Far", viewport->GetTransform(), {0, 400}, {200, 60})->AddComponent<Image>()->SetColor(Color(0, 1, 0, 1));
    const FramePixels pixels = Draw();
    // Row 1 spans x 50..450 at y 120..180 but shows only over the viewport, x 100..300.
    EXPECT_FALSE(Lit(pixels, 80, 150));
    EXPECT_TRUE(Lit(pixels, 110, 150));
    EXPECT_TRUE(Lit(pixels, 290, 150));
    EXPECT_FALSE(Lit(pixels, 320, 150));
    // Row 2 spans x 50..450 at y 220..280: only x 200..300 is inside both masks.
    EXPECT_FALSE(Lit(pixels, 150, 250));
    EXPECT_TRUE(Lit(pixels, 210, 250));
    EXPECT_TRUE(Lit(pixels, 290, 250));
    EXPECT_FALSE(Lit(pixels, 350, 250));
    EXPECT_FALSE(Lit(pixels, 200, 530));
    // Disabling the mask lets the row out.
    viewport->GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_TRUE(Lit(Draw(), 320, 150));
}

struct MaskHit {
    glm::vec2 point;
    std::vector<std::string> hits;  // topmost first
};

class MaskRaycastTest : public UiTest, public ::testing::WithParamInterface<MaskHit> {};

TEST_P(MaskRaycastTest, RaycastsHitOnlyWhatTheMasksShow) {
    SceneObject* viewport = Element("Viewport", Root(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 300});
    viewport->AddComponent<RectMask>();
    viewport->AddComponent<Image>();
    Element("Row", viewport->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {-50, 20}, {400, 60})->AddComponent<Image>();
    SceneObject* inner = Element("Inner", viewport->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 0}, {300, 300});
    inner->AddComponent<RectMask>();
    Element("Row 2", inner->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {-150, 120}, {400, 60})->AddComponent<Image>();
    Step();
    std::vector<std::string> names;
    for (const RaycastResult& hit : EventSystem::RaycastAll(GetParam().point)) names.push_back(hit.gameObject->Name());
    EXPECT_EQ(names, GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Table, MaskRaycastTest,
                         ::testing::Values(MaskHit{{80, 150}, {}}, MaskHit{{110, 150}, {"Row", "Viewport"}},
                                           MaskHit{{320, 150}, {}}, MaskHit{{150, 250}, {"Viewport"}},
                                           MaskHit{{250, 250}, {"Row 2", "Viewport"}}, MaskHit{{350, 250}, {}}));

// A tiled image repeats its sprite from the lower-left corner and cuts the last tiles, whether the sprite
// is a whole texture (repeated through the texture's wrap) or a region of one (a quad per tile).
struct TileCase {
    const char* name;
    int textureWidth;         // texels; the strip is the first 16: 8 red, 8 blue, then green
    Engine::TextureWrap wrap;
};

class TiledImageTest : public MaskTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(TiledImageTest, TheSpriteRepeatsAcrossTheRectangle) {
    const TileCase& c = GetParam();
    std::vector<std::uint8_t> texels;
    for (int x = 0; x < c.textureWidth; ++x)
        texels.insert(texels.end(), {std::uint8_t(x < 8 ? 255 : 0), std::uint8_t(x >= 16 ? 255 : 0), std::uint8_t(x >= 8 && x < 16 ? 255 : 0), 255});
    auto texture = Texture::FromPixels(c.textureWidth, 1, std::move(texels));
    texture->SetWrapMode(c.wrap);
    auto* image = At("Tiles", Root(), {0, 0}, {350, 60})->AddComponent<Image>();
    image->SetSprite(Sprite::FromTexture(texture, {0, 0, 16, 1}));
    image->SetType(Image::Type::Tiled);
    image->SetTileSize({100, 60});
    const FramePixels pixels = Draw();
    std::string seen;
    for (int x = 25; x < 350; x += 50) {
        const std::uint8_t* p = pixels.At(x, 1919 - 30);
        seen += p[0] > 200 ? 'R' : p[2] > 200 ? 'B' : p[1] > 200 ? 'G' : '.';
    }
    // Tiles at 0, 100, 200 and a half tile at 300 (its red half only).
    EXPECT_EQ(seen, "RBRBRBR");
    EXPECT_LT(pixels.At(360, 1919 - 30)[0], 200);
}

INSTANTIATE_TEST_SUITE_P(Table, TiledImageTest,
                         ::testing::Values(TileCase{"WholeTexture", 16, Engine::TextureWrap::Repeat},
                                           TileCase{"RegionOfATexture", 32, Engine::TextureWrap::Repeat},
                                           TileCase{"ClampedTexture", 16, Engine::TextureWrap::Clamp}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ATiledImageNeverDrawsMoreThanItsTileLimit) {
    auto texture = Texture::FromPixels(4, 4, std::vector<std::uint8_t>(64, 255));
    auto* image = Box("Tiles", Root(), {0, 0}, {1000, 1000})->AddComponent<Image>();
    texture->SetWrapMode(TextureWrap::Clamp);
    image->SetSprite(Sprite::FromTexture(texture, {0, 0, 4, 4}));
    image->SetType(Image::Type::Tiled);
    image->SetTileSize({0.001f, 0.001f});
    Step();
    EXPECT_LE(image->Stream().CurrentVertCount(), 4 * Image::kMaxTilesPerAxis * Image::kMaxTilesPerAxis);
    EXPECT_GT(image->Stream().CurrentVertCount(), 4);
}

// A world-space canvas over a camera of size 5 on a 100 x 100 device: ten pixels per world unit, the
// world origin at pixel (50, 50).
class WorldCanvasTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(100, 100);
        std::string error;
        ASSERT_TRUE(Graphics::OpenHeadless(100, 100, error)) << error;
        SceneObject* cameraObject = SceneObject::Create("Camera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographicSize(5.0f);
        camera->SetBackgroundColor(Color::Black());
        actor = SceneObject::Create("Actor");
        actor->GetTransform().SetPosition({2, 2, 0});
        barCanvasObject = SceneObject::Create("Bar", &actor->GetTransform());
        barCanvas = barCanvasObject->AddComponent<Canvas>();
        barCanvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
        // 200 x 40 interface units at 0.01: two world units by 0.4, one unit above the actor.
        barCanvasObject->GetComponent<InterfaceRect>()->SetSizeDelta({200, 40});
        barCanvasObject->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
        barCanvasObject->GetTransform().SetLocalPosition({0, 1, 0});
        fill = Element("Fill", barCanvasObject->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>();
        fill->SetColor(Color(0, 1, 0, 1));
    }
    void TearDown() override {
        Graphics::Close();
        UiTest::TearDown();
    }
    FramePixels Draw() {
        Graphics::RequestCapture();
        Step();
        FramePixels pixels;
        EXPECT_TRUE(Graphics::TakeCapture(pixels));
        return pixels;
    }
    SceneObject* actor = nullptr;
    SceneObject* barCanvasObject = nullptr;
    Canvas* barCanvas = nullptr;
    Image* fill = nullptr;
};

TEST_F(WorldCanvasTest, TheSceneCameraDrawsItWhereItIsAndItFollowsItsActor) {
    EXPECT_EQ(barCanvas->SortingLayerName(), "WorldUI");
    ASSERT_NE(barCanvasObject->GetComponent<WorldCanvasRenderer>(), nullptr);
    // The bar spans world x 1..3, y 2.8..3.2: pixels x 60..80, rows 18..22 from the top.
    FramePixels pixels = Draw();
    EXPECT_GT(pixels.At(70, 20)[1], 200);
    EXPECT_LT(pixels.At(55, 20)[1], 50);
    EXPECT_LT(pixels.At(70, 25)[1], 50);
    // Overlay canvases do not draw it a second time at screen scale.
    EXPECT_LT(pixels.At(98, 98)[1], 50);
    actor->GetTransform().SetPosition({-2, -2, 0});
    pixels = Draw();
    EXPECT_GT(pixels.At(30, 60)[1], 200);
    EXPECT_LT(pixels.At(70, 20)[1], 50);
}

TEST_F(WorldCanvasTest, ItSortsWithTheWorldByItsLayerAndOrder) {
    // A red sprite in "Default" under the bar, and a blue one in "WorldUI" above it once its order is higher.
    auto square = [](const char* name, glm::vec3 at, Color color) {
        SceneObject* object = SceneObject::Create(name);
        object->GetTransform().SetPosition(at);
        return object->AddComponent<SpriteRenderer>(Sprite::FromShape(ShapeKind::Rectangle, {1, 1}, color));
    };
    square("Ground", {1.5f, 3, 0}, Color(1, 0, 0, 1));
    SpriteRenderer* marker = square("Marker", {2.5f, 3, 0}, Color(0, 0, 1, 1));
    marker->SetSortingLayerName("WorldUI");
    marker->SetSortingOrder(-1);
    FramePixels pixels = Draw();
    EXPECT_GT(pixels.At(65, 20)[1], 200);  // the bar over the ground
    EXPECT_GT(pixels.At(75, 20)[1], 200);  // and over the marker of a lower order
    marker->SetSortingOrder(1);
    pixels = Draw();
    EXPECT_GT(pixels.At(75, 20)[2], 200);
    barCanvas->SetSortingLayerName("Background");
    pixels = Draw();
    EXPECT_GT(pixels.At(65, 20)[0], 200);  // now under the ground
}

TEST_F(WorldCanvasTest, PointerRaycastsReachItThroughTheMainCamera) {
    Step();
    // Pixel (70, 20) from the top is (70, 80) from the bottom.
    std::vector<std::string> names;
    for (const RaycastResult& hit : EventSystem::RaycastAll({70, 80})) names.push_back(hit.gameObject->Name());
    EXPECT_EQ(names, std::vector<std::string>{"Fill"});
    EXPECT_TRUE(EventSystem::RaycastAll({30, 80}).empty());
}

}  // namespace
