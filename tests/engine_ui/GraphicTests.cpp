// Graphics: dirty marks and rebuilds, mesh effects, image fills, rich-text parsing, the helpers over
// graphics and rectangles, and drawing into the headless device.
#include <cmath>

#include "UiTestSupport.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Text.h"
#include "game/Common/Extensions/GraphicExtensions.h"
#include "game/Extensions/InterfaceRectExtensions.h"
#include "tests/support/TestNames.h"

using namespace Engine;
using UiTests::UiTest;

namespace {

// Adds up half the cross product of two edges for every index triple, using x and y alone.
// Overlapping triangles count twice, so an exact match with the expected area also rules out
// doubled geometry. A 100 × 50 quad gives two triangles of 2500 each, 5000 in total.
float StreamArea(const VertexStream& s) {
    float area = 0;
    const auto& v = s.Vertices();
    const auto& i = s.Indices();
    // Adding 2 to k, not subtracting 2 from the size, keeps the unsigned comparison right for an
    // empty index list: 2 < 0 is false and the area stays 0.
    for (std::size_t k = 0; k + 2 < i.size(); k += 3) {
        const glm::vec3 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
        // The absolute value makes the winding irrelevant; without it, triangles of opposite
        // winding would cancel out.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Leaves two traces of a run: the call count, and a red value of 7 that a white image does not
// produce by itself. Together they tell a skipped effect from one whose output was overwritten
// afterwards.
class Brighten : public MeshEffect {
public:
    int calls = 0;
    void ModifyMesh(VertexStream& stream) override {
        ++calls;
        for (UIVertex& v : stream.Vertices()) v.color.r = 7;
    }
};

// Walks one image through first build, idle frame, redundant setters, real changes and resize. The
// rebuild counter separates a frame that rebuilt from one that reused its stream, which the
// vertices alone could not show.
TEST_F(UiTest, GeometryIsRebuiltOncePerChangeBeforeTheDraw) {
    auto* image = Box("Image", Root(), {0, 0}, {100, 50})->AddComponent<Image>();
    Step();
    EXPECT_EQ(image->GeometryRebuildCount(), 1);
    EXPECT_FALSE(image->IsVerticesDirty());
    EXPECT_FLOAT_EQ(StreamArea(image->Stream()), 5000);
    // A frame without changes must leave the counter at 1; a dirty mark that was not cleared by
    // the first build would raise it here.
    Step();
    EXPECT_EQ(image->GeometryRebuildCount(), 1);
    image->SetColor(Color::White());  // unchanged: no rebuild
    image->SetFillAmount(1.0f);
    Step();
    EXPECT_EQ(image->GeometryRebuildCount(), 1);
    // Two changes before one frame cost a single rebuild, and the later one wins: the counter goes
    // from 1 to 2 and the vertex is green, not red.
    image->SetColor(Color(1, 0, 0, 1));
    image->SetColor(Color(0, 1, 0, 1));
    Step();
    EXPECT_EQ(image->GeometryRebuildCount(), 2);
    EXPECT_EQ(image->Stream().Vertices()[0].color, (Color32{0, 255, 0, 255}));
    // A size change of the rectangle marks the geometry dirty.
    image->GetInterfaceRect().SetSizeDelta({200, 50});
    // Read before the next frame on purpose: the mark has to be set by the resize itself. The
    // rebuild then gives 200 × 50 = 10000.
    EXPECT_TRUE(image->IsVerticesDirty());
    Step();
    EXPECT_FLOAT_EQ(StreamArea(image->Stream()), 10000);
}

TEST_F(UiTest, MeshEffectsRunAfterTheFillAndFollowTheirEnabledState) {
    SceneObject* object = Box("Image", Root(), {0, 0}, {100, 50});
    auto* image = object->AddComponent<Image>();
    auto* effect = object->AddComponent<Brighten>();
    Step();
    EXPECT_EQ(effect->calls, 1);
    // The fill writes white, so red would be 255. Finding 7 proves that the effect ran on vertices
    // already filled; in the opposite order the fill would have overwritten it.
    EXPECT_EQ(image->Stream().Vertices()[0].color.r, 7);
    // Disabling has to trigger a rebuild of the image as well. The call count stays at 1, yet red
    // returns to 255, which needs a fresh fill that left the effect out.
    effect->SetEnabled(false);
    Step();
    EXPECT_EQ(effect->calls, 1);
    EXPECT_EQ(image->Stream().Vertices()[0].color.r, 255);
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    Image::Origin origin;
    bool clockwise;
    float amount;
    // A point that must be covered and one that must not (relative to the rectangle's centre, in a
    // 200 × 100 rectangle), or NaN to skip.
    glm::vec2 inside, outside;
};

// UiTest already brings the test base class, so the parameter comes in through WithParamInterface;
// TestWithParam would add that base a second time.
class ImageFillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

// Tests the point against the triangles one by one, by the side of each edge it lies on. It
// complements StreamArea: the area shows how much is filled, this shows where.
bool Covers(const VertexStream& s, glm::vec2 p) {
    const auto& v = s.Vertices();
    const auto& i = s.Indices();
    for (std::size_t k = 0; k + 2 < i.size(); k += 3) {
        const glm::vec2 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
        auto cross = [](glm::vec2 o, glm::vec2 x, glm::vec2 y) { return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x); };
        // With three equal corners the cross products below are 0 for any point, and the sign test
        // would then report a hit everywhere.
        if (std::fabs(cross(a, b, c)) < 1e-6f) continue;  // degenerate triangles cover nothing
        const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        // Accepting both sign patterns handles either winding. Zero counts as inside, so a point
        // on the diagonal shared by two triangles of a quad is not lost between them.
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

// Checks area and placement together, since either alone could pass by accident: a fill from the
// wrong side has the right area. For a linear fill of 0.3 the area is 20000 × 0.3 = 6000.
TEST_P(ImageFillTest, FilledAreaMatchesTheAmountAndTheCutFacesTheOrigin) {
    const FillCase& c = GetParam();
    auto* image = Box("Image", Root(), {0, 0}, {200, 100})->AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    Step();
    // A radial wedge covers area in proportion to its angle only on a square and at multiples of 1/8.
    if (c.method == Image::FillMethod::Radial360) {
        // On a 100 × 100 square an eighth of a turn cuts off a triangle of 50 × 50 / 2 = 1250,
        // exactly an eighth of 10000. The points of the radial rows are therefore relative to this
        // square, not to the 200 × 100 rectangle.
        image->GetInterfaceRect().SetSizeDelta({100, 100});
        Step();
        EXPECT_NEAR(StreamArea(image->Stream()), 10000 * c.amount, 1.0f) << c.name;
    } else {
        EXPECT_NEAR(StreamArea(image->Stream()), 20000 * c.amount, 1.0f) << c.name;
    }
    EXPECT_TRUE(Covers(image->Stream(), c.inside)) << c.name;
    EXPECT_FALSE(Covers(image->Stream(), c.outside)) << c.name;
}

using M = Image::FillMethod;
using O = Image::Origin;
// The points sit on both sides of the cut. Horizontal left 0.3 covers x from -100 to -40, so -90
// is in and -30 is out. Radial top clockwise 0.625 sweeps 225 degrees, from the top past right and
// bottom to the lower-left diagonal, so (20, -5) is in and (-20, 20) is out. The full circle has
// no cut, so its outer point at x = 60 lies beyond the square's half width of 50.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageFillTest,
    ::testing::Values(FillCase{"horizontal left 0.3", M::Horizontal, O::Left, true, 0.3f, {-90, 0}, {-30, 0}},
                      FillCase{"horizontal right 0.3", M::Horizontal, O::Right, true, 0.3f, {90, 0}, {30, 0}},
                      FillCase{"vertical bottom 0.75", M::Vertical, O::Bottom, true, 0.75f, {0, 20}, {0, 30}},
                      FillCase{"vertical top 0.25", M::Vertical, O::Top, true, 0.25f, {0, 40}, {0, 20}},
                      // From the bottom, clockwise (y up): the first quarter is the lower-left quadrant.
                      FillCase{"radial bottom cw 0.25", M::Radial360, O::Bottom, true, 0.25f, {-20, -20}, {20, -20}},
                      FillCase{"radial bottom ccw 0.25", M::Radial360, O::Bottom, false, 0.25f, {20, -20}, {-20, -20}},
                      FillCase{"radial top cw 0.625", M::Radial360, O::Top, true, 0.625f, {20, -5}, {-20, 20}},
                      FillCase{"radial left cw 0.875", M::Radial360, O::Left, true, 0.875f, {-20, 20}, {-40, -5}},
                      FillCase{"radial full", M::Radial360, O::Right, true, 1.0f, {-40, -40}, {60, 0}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return TestSupport::TestNameFrom(info.param.name); });

// The fill amount is stored whatever the type, but shapes the mesh only for the Filled type.
TEST_F(UiTest, EmptyFillDrawsNothingAndPlainImagesIgnoreTheAmount) {
    auto* image = Box("Image", Root(), {0, 0}, {100, 100})->AddComponent<Image>();
    image->SetFillAmount(0.0f);
    Step();
    EXPECT_FLOAT_EQ(StreamArea(image->Stream()), 10000);  // Simple type: the fill does not apply
    // The amount is not set again: changing the type must itself cause a rebuild that picks up the
    // stored 0. The result is an empty index list, not a quad of zero width.
    image->SetType(Image::Type::Filled);
    Step();
    EXPECT_EQ(image->Stream().CurrentIndexCount(), 0);
    // Out-of-range amounts are clamped to 0 and 1 when set, so the getter shows the clamped value
    // without a frame in between.
    image->SetFillAmount(-3.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
    image->SetFillAmount(4.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
}

TEST_F(UiTest, ProceduralSpriteIsStretchedOverTheRectangleAndTinted) {
    auto* image = Box("Image", Root(), {0, 0}, {200, 100})->AddComponent<Image>();
    image->SetSprite(Sprite::FromShape(ShapeKind::Diamond, {1, 1}, Color(0, 0, 1, 1)));
    image->SetColor(Color(1, 1, 1, 0.5f));
    Step();
    EXPECT_NEAR(StreamArea(image->Stream()), 10000, 1.0f);  // a diamond covers half its box
    for (const UIVertex& v : image->Stream().Vertices()) {
        // The sprite's colour and the image's tint are multiplied per channel: blue (0, 0, 1, 1)
        // times (1, 1, 1, 0.5) leaves blue at 255 and alpha at 127.5, rounded to 128.
        EXPECT_EQ(v.color, (Color32{0, 0, 255, 128}));
        // Vertices are relative to the rectangle's centre, so 100 is half the width of 200; the
        // small margin absorbs float rounding.
        EXPECT_LE(std::fabs(v.position.x), 100.0f + 1e-3f);
    }
}

struct RichCase {
    const char* text;
    std::vector<std::pair<std::string, float>> runs;  // text and size for base size 100
};

// Parsing needs no scene, canvas or screen, so this suite does without the UiTest fixture.
class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SplitsIntoRunsOfSize) {
    const RichCase& c = GetParam();
    const std::vector<TextRun> runs = RichText::Parse(c.text, 100.0f, Color::White());
    // Has to be an ASSERT: the loop indexes both lists, and with a differing count it would read
    // past the shorter one.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
        EXPECT_NEAR(runs[i].size, c.runs[i].second, 1e-4) << c.text;
    }
}

// Sizes nest like a stack: in the third row 50% applies to the enclosing 40 and gives 20, and the
// closing tags return to 40 and then 100. Signed values are added to the base, so +10 gives 110.
// Bold and italic tags vanish without splitting the run. A tag that cannot be read stays as text
// together with its closing tag, and a size left open lasts to the end.
INSTANTIATE_TEST_SUITE_P(Table, RichTextTest,
                         ::testing::Values(RichCase{"<size=80%>LVL</size>{0}", {{"LVL", 80}, {"{0}", 100}}},
                                           RichCase{"plain", {{"plain", 100}}},
                                           RichCase{"a<size=40>b<size=50%>c</size>d</size>e", {{"a", 100}, {"b", 40}, {"c", 20}, {"d", 40}, {"e", 100}}},
                                           RichCase{"<b>bold</b> and <i>it</i>", {{"bold and it", 100}}},
                                           RichCase{"1 < 2 > 0", {{"1 < 2 > 0", 100}}},
                                           RichCase{"<size=abc>x</size>", {{"<size=abc>x</size>", 100}}},
                                           RichCase{"<unknown>x", {{"<unknown>x", 100}}},
                                           RichCase{"<size=\"120\">big", {{"big", 120}}},
                                           RichCase{"<size=+10>up</size><size=-10>down", {{"up", 110}, {"down", 90}}},
                                           RichCase{"", {}}),
                         [](const ::testing::TestParamInfo<RichCase>& info) { return TestSupport::TestNameFrom(info.param.text); });

TEST(RichTextColor, ColoursNestAndMalformedColoursStayText) {
    // Traced: a is white, b takes #FF000080 (hex 80 is alpha 128), c is green, and d falls back to
    // the enclosing red, not to white. The malformed #12 opens nothing, so e, the tag and f form
    // one white run, five in total.
    const std::vector<TextRun> runs = RichText::Parse("a<color=#FF000080>b<color=green>c</color>d</color>e<color=#12>f", 10, Color::White());
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].color, Color::White());
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].color, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(runs[2].color, Color(0, 1, 0, 1));
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_EQ(runs[3].color, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(runs[4].text, "e<color=#12>f");
    EXPECT_EQ(RichText::StripTags("<size=80%>LVL</size>7"), "LVL7");
}

// The runs are read right after the setters, without a frame, so they must follow the text, the
// font size and the switch immediately. 80% of font size 50 gives 40.
TEST_F(UiTest, TextRunsFollowTheRichTextSwitch) {
    auto* text = Box("Text", Root(), {0, 0}, {400, 100})->AddComponent<Text>();
    text->SetFontSize(50);
    text->SetText("<size=80%>LVL</size>3");
    ASSERT_EQ(text->Runs().size(), 2u);
    EXPECT_FLOAT_EQ(text->Runs()[0].size, 40);
    // With the switch off the same string must be split again, into one run that shows its tags
    // literally.
    text->SetSupportRichText(false);
    ASSERT_EQ(text->Runs().size(), 1u);
    EXPECT_EQ(text->Runs()[0].text, "<size=80%>LVL</size>3");
}

TEST_F(UiTest, HelpersSetAlphaAndTestContainmentInLocalSpace) {
    auto* image = Box("Image", Root(), {0, 0}, {100, 50})->AddComponent<Image>();
    image->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    Orbelle::Common::Extensions::GraphicExtensions::SetAlpha(*image, 0.25f);
    EXPECT_EQ(image->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.25f));

    // The box is centred on (540, 960), so it spans 490 to 590 in x and 935 to 985 in y. Lower and
    // left edges belong to it, upper and right ones do not, so a point on an edge shared by two
    // neighbours hits one of them.
    const InterfaceRect& rect = image->GetInterfaceRect();
    using Emberly::Extensions::InterfaceRectExtensions;
    EXPECT_TRUE(InterfaceRectExtensions::Contains(rect, glm::vec2(490, 935)));   // lower-left edge
    EXPECT_FALSE(InterfaceRectExtensions::Contains(rect, glm::vec2(590, 985)));  // upper-right edge
    EXPECT_FALSE(InterfaceRectExtensions::Contains(rect, glm::vec2(540, 985)));
    EXPECT_TRUE(InterfaceRectExtensions::Contains(rect, glm::vec2(589.9f, 984.9f)));
    // The point is taken into the rectangle's space: a rotated rectangle.
    image->GetTransform().SetLocalAngle(90);
    // Turned by 90 degrees the box spans 515 to 565 in x and 910 to 1010 in y. (540, 1000) was
    // outside before and is inside now, (580, 960) the reverse, so a test that ignored the
    // rotation would fail both lines.
    EXPECT_TRUE(InterfaceRectExtensions::Contains(rect, glm::vec2(540, 1000)));
    EXPECT_FALSE(InterfaceRectExtensions::Contains(rect, glm::vec2(580, 960)));
}

// Checks real pixels, not streams. The capture is requested before the frame that draws it and
// taken afterwards. Interface y runs upwards while pixel rows run downwards, hence the 1920 - y in
// the lookups.
TEST_F(UiTest, CanvasDrawsInHierarchyOrderWithGroupAlphaInTheHeadlessDevice) {
    std::string error;
    ASSERT_TRUE(Graphics::OpenHeadless(1080, 1920, error)) << error;
    Screen::SetSize(1080, 1920);
    // A red square at the lower-left corner, half covered by a green one drawn later.
    auto* red = Element("Red", Root(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200})->AddComponent<Image>();
    red->SetColor(Color(1, 0, 0, 1));
    // Green spans x from 100 to 300 and red from 0 to 200, so the pixel at x = 150 lies in both
    // and shows which was drawn last; x = 50 is red alone.
    auto* green = Element("Green", Root(), {0, 0}, {0, 0}, {0, 0}, {100, 0}, {200, 200})->AddComponent<Image>();
    green->SetColor(Color(0, 1, 0, 1));
    // Blue squares in a group: hidden by group alpha 0, then shown at half alpha.
    SceneObject* groupObject = Element("Group", Root(), {0, 0}, {0, 0}, {0, 0}, {400, 0}, {200, 200});
    auto* group = groupObject->AddComponent<InterfaceGroup>();
    group->SetAlpha(0.0f);
    // Anchors from 0 to 1 with no size delta make the blue image fill its group, x from 400 to
    // 600. Its own colour stays opaque, so any transparency measured comes from the group.
    Element("Blue", groupObject->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>()->SetColor(Color(0, 0, 1, 1));
    Graphics::RequestCapture();
    Step();
    FramePixels pixels;
    ASSERT_TRUE(Graphics::TakeCapture(pixels));
    const std::uint8_t* p = pixels.At(50, 1920 - 50);  // rows from the top
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 50);
    p = pixels.At(150, 1920 - 50);
    EXPECT_LT(p[0], 50);
    EXPECT_GT(p[1], 200);
    // At height 250 this is above both squares, which end at 200. It shows the background, which
    // the blending check further down uses again.
    p = pixels.At(50, 1920 - 250);
    EXPECT_LT(p[0], 50);
    EXPECT_LT(p[1], 50);
    EXPECT_LT(pixels.At(500, 1920 - 100)[2], 50);  // hidden group
    group->SetAlpha(0.5f);
    Graphics::RequestCapture();
    Step();
    ASSERT_TRUE(Graphics::TakeCapture(pixels));
    // Half alpha blends half of blue 255, about 128, with half of the background's blue channel;
    // the tolerance of 3 covers rounding.
    EXPECT_NEAR(pixels.At(500, 1920 - 100)[2], 128 + pixels.At(50, 1920 - 250)[2] / 2, 3);
    Graphics::Close();
}

}  // namespace

namespace {
// The two runs share one texture, so their colours live in its pixels and the vertices stay white;
// a tinted vertex would colour the text a second time.
TEST_F(UiTest, TextCarriesItsColoursInItsTextureAndDrawsWhiteQuads) {
    if (!Font::IsAvailable()) GTEST_SKIP() << "no font on this machine";
    auto* text = Box("Text", Root(), {0, 0}, {600, 200})->AddComponent<Text>();
    text->SetFontSize(50);
    text->SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    text->SetText("<color=#FF8000>AB</color><color=#2040C0>CD</color>");
    Step();
    ASSERT_EQ(text->Stream().CurrentVertCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(text->Stream().Vertices()[i].color, Color32(255, 255, 255, 255)) << "vertex " << i;
    const Texture& texture = *text->MainTexture();
    // Each run's columns hold its colour wherever a glyph covers a pixel, at half the coverage.
    const float split = text->Stream().Vertices()[2].uv0.x * static_cast<float>(texture.Width());
    const Color32 runs[2] = {{255, 128, 0, 255}, {32, 64, 192, 255}};
    int covered[2] = {0, 0};
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x) {
            const std::uint8_t* p = texture.Pixels().data() + (static_cast<std::size_t>(y) * texture.Width() + x) * 4;
            // Pixels without coverage are skipped, so the colour stored in them is left open.
            if (p[3] == 0) continue;
            const int run = static_cast<float>(x) < split ? 0 : 1;
            ++covered[run];
            ASSERT_EQ(p[0], runs[run].r) << x << "," << y;
            ASSERT_EQ(p[1], runs[run].g) << x << "," << y;
            ASSERT_EQ(p[2], runs[run].b) << x << "," << y;
            ASSERT_LE(p[3], 128) << x << "," << y;  // coverage (at most 255) times the tint's alpha (128)
        }
    // Without these counts a blank texture would pass, since the loop would skip every pixel and
    // check nothing.
    EXPECT_GT(covered[0], 50);
    EXPECT_GT(covered[1], 50);
}

TEST_F(UiTest, TextRasterizesOneQuadPerRunAlignedInItsRectangle) {
    if (!Font::IsAvailable()) GTEST_SKIP() << "no font on this machine";
    auto* text = Box("Text", Root(), {0, 0}, {600, 200})->AddComponent<Text>();
    text->SetFontSize(50);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("<size=80%>LVL</size>12");
    Step();
    ASSERT_EQ(text->Stream().CurrentVertCount(), 8);
    ASSERT_NE(text->MainTexture(), nullptr);
    // Four vertices per run, starting at the lower-left corner and going round by upper left,
    // upper right and lower right. The second run starts at 4, so v[6] is its upper-right corner.
    const auto& v = text->Stream().Vertices();
    // The small run is shorter and both share the bottom line; the block is centred.
    const float smallHeight = v[1].position.y - v[0].position.y, bigHeight = v[5].position.y - v[4].position.y;
    EXPECT_LT(smallHeight, bigHeight);
    EXPECT_FLOAT_EQ(v[0].position.y, v[4].position.y);
    EXPECT_NEAR(v[0].position.x + v[6].position.x, 0.0f, 1.0f);  // left of the first run mirrors right of the last
    EXPECT_NEAR(v[3].position.x, v[4].position.x, 1e-3);           // runs follow each other
    // A change of the text rebuilds; the same text does not.
    const int rebuilds = text->GeometryRebuildCount();
    text->SetText("<size=80%>LVL</size>12");
    Step();
    EXPECT_EQ(text->GeometryRebuildCount(), rebuilds);
    // Empty text must clear the earlier quads; keeping the old stream would leave the previous
    // text on the screen.
    text->SetText("");
    Step();
    EXPECT_EQ(text->Stream().CurrentVertCount(), 0);
}
}  // namespace
