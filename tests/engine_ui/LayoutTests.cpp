// Rectangle layout: anchors, pivot, size delta, offsets, relayout on parent and screen changes, canvas
// scale, and layout groups.
#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/support/TestNames.h"

using namespace Engine;
using UiTests::UiTest;

namespace {

// The first row of vectors is the input in the order Element takes it, the other two are the
// expected result.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 expectSize;
    glm::vec2 expectLowerLeft;  // world corner relative to the parent's lower-left corner
};

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// The expected size is the anchor span times the parent's size plus the size delta; the lower-left
// corner is the anchor point plus the position minus the pivot's share of the size. For the
// half-width row that is 0.5 × 400 - 8 = 192 wide, starting at 200 + 4 - 0 = 204.
TEST_P(RectLayoutTest, SizeAndCornersFollowAnchorsPivotAndOffsets) {
    const LayoutCase& c = GetParam();
    // A 400 × 200 parent whose lower-left corner sits at (100, 300) on the screen.
    SceneObject* parent = Element("Parent", Root(), {0, 0}, {0, 0}, {0, 0}, {100, 300}, {400, 200});
    SceneObject* child = Element("Child", parent->GetTransform(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    auto* rect = child->GetComponent<InterfaceRect>();
    EXPECT_FLOAT_EQ(rect->Width(), c.expectSize.x) << c.name;
    EXPECT_FLOAT_EQ(rect->Height(), c.expectSize.y) << c.name;
    glm::vec3 corners[4];
    // Corners come in the order lower left, upper left, upper right, lower right. Checking 0 and 2
    // fixes the rectangle, and comparing 1 with both of them confirms the order.
    rect->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 100 + c.expectLowerLeft.x, 1e-3) << c.name;
    EXPECT_NEAR(corners[0].y, 300 + c.expectLowerLeft.y, 1e-3) << c.name;
    EXPECT_NEAR(corners[2].x, 100 + c.expectLowerLeft.x + c.expectSize.x, 1e-3) << c.name;
    EXPECT_NEAR(corners[2].y, 300 + c.expectLowerLeft.y + c.expectSize.y, 1e-3) << c.name;
    EXPECT_NEAR(corners[1].x, corners[0].x, 1e-3);
    EXPECT_NEAR(corners[1].y, corners[2].y, 1e-3);
    // Offsets describe the same rectangle relative to the anchor points.
    const glm::vec2 anchorLo = c.anchorMin * glm::vec2(400, 200), anchorHi = c.anchorMax * glm::vec2(400, 200);
    // The minimum offset runs from the lower anchor point to the lower-left corner, the maximum
    // offset from the upper anchor point to the upper-right corner. For the top-right row in x:
    // 340 - 400 = -60 and 340 + 50 - 400 = -10.
    EXPECT_NEAR(rect->OffsetMin().x, c.expectLowerLeft.x - anchorLo.x, 1e-3);
    EXPECT_NEAR(rect->OffsetMin().y, c.expectLowerLeft.y - anchorLo.y, 1e-3);
    EXPECT_NEAR(rect->OffsetMax().x, c.expectLowerLeft.x + c.expectSize.x - anchorHi.x, 1e-3);
    EXPECT_NEAR(rect->OffsetMax().y, c.expectLowerLeft.y + c.expectSize.y - anchorHi.y, 1e-3);
}

// The rows go from fixed anchors to stretched ones. For the centred box the corner is 200 - 50 =
// 150 and 100 - 25 = 75. For the inset row a size delta of -20 takes 10 from each side, because
// the pivot is in the middle. The band at the top hangs from its pivot at y = 1, so it starts at
// 200 - 30 = 170.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"centred fixed", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {150, 75}},
        LayoutCase{"centred moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {100, 50}, {160, 55}},
        LayoutCase{"lower-left pivot", {0, 0}, {0, 0}, {0, 0}, {5, 7}, {30, 40}, {30, 40}, {5, 7}},
        LayoutCase{"top-right anchor, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {50, 20}, {340, 170}},
        LayoutCase{"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}, {0, 0}},
        LayoutCase{"stretch inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {380, 180}, {10, 10}},
        LayoutCase{"horizontal band at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {400, 30}, {0, 170}},
        LayoutCase{"half width, pivot left", {0.5f, 0}, {1, 1}, {0, 0.5f}, {4, 0}, {-8, 0}, {192, 200}, {204, 0}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return TestSupport::TestNameFrom(info.param.name); });

TEST_F(UiTest, OffsetSettersMoveOneCornerAndKeepTheOther) {
    SceneObject* parent = Element("Parent", Root(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200});
    // An off-centre pivot is the hard case: moving one corner changes the size, and the position
    // must shift by the pivot's share of that change or the opposite corner would move too.
    SceneObject* child = Element("Child", parent->GetTransform(), {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
    auto* rect = child->GetComponent<InterfaceRect>();
    rect->SetOffsetMin({10, 20});
    EXPECT_NEAR(rect->OffsetMin().x, 10, 1e-4);
    EXPECT_NEAR(rect->OffsetMin().y, 20, 1e-4);
    EXPECT_NEAR(rect->OffsetMax().x, 0, 1e-4);
    EXPECT_NEAR(rect->OffsetMax().y, 0, 1e-4);
    // The second setter must leave the first one's result alone. Both insets then add up: 400 - 10
    // - 30 = 360 and 200 - 20 - 40 = 140.
    rect->SetOffsetMax({-30, -40});
    EXPECT_NEAR(rect->OffsetMin().x, 10, 1e-4);
    EXPECT_NEAR(rect->OffsetMin().y, 20, 1e-4);
    EXPECT_FLOAT_EQ(rect->Width(), 360);
    EXPECT_FLOAT_EQ(rect->Height(), 140);
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 10, 1e-3);
    EXPECT_NEAR(corners[0].y, 20, 1e-3);
}

// Axis 0 is the width and 1 the height. The expected size delta is listed next to the size because
// the anchors stay put and the delta has to absorb the difference.
struct AxisSizeCase {
    const char* name;
    int axis;
    float size;
    glm::vec2 expectSize;
    glm::vec2 expectSizeDelta;
};

class SizeWithCurrentAnchorsTest : public UiTest, public ::testing::WithParamInterface<AxisSizeCase> {};

// In a 400 × 200 parent, anchors spanning half the width and 0.8 of the height (a 200 × 160 anchor
// rectangle): the size delta of the axis set takes the difference, the other axis keeps its size, and
// the size survives the parent's relayout.
TEST_P(SizeWithCurrentAnchorsTest, SetsTheSizeOfOneAxisAndKeepsTheOther) {
    const AxisSizeCase& c = GetParam();
    SceneObject* parent = Element("Parent", Root(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200});
    SceneObject* child = Element("Child", parent->GetTransform(), {0.25f, 0.0f}, {0.75f, 0.8f}, {0, 0}, {0, 0}, {10, 20});
    auto* rect = child->GetComponent<InterfaceRect>();
    // The untouched axis is expected to stay at 210 or 180, so the starting size is asserted
    // first: 0.5 × 400 + 10 and 0.8 × 200 + 20.
    ASSERT_FLOAT_EQ(rect->Width(), 210);
    ASSERT_FLOAT_EQ(rect->Height(), 180);
    rect->SetSizeWithCurrentAnchors(c.axis, c.size);
    EXPECT_FLOAT_EQ(rect->Width(), c.expectSize.x) << c.name;
    EXPECT_FLOAT_EQ(rect->Height(), c.expectSize.y) << c.name;
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, c.expectSizeDelta.x) << c.name;
    EXPECT_FLOAT_EQ(rect->SizeDelta().y, c.expectSizeDelta.y) << c.name;
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.25f, 0.0f)) << c.name;
    EXPECT_EQ(rect->AnchorMax(), glm::vec2(0.75f, 0.8f)) << c.name;
    // Layout computes the size again from anchors and size delta. A setter that wrote just the
    // resulting size would pass the checks above and lose its value here.
    parent->GetComponent<InterfaceRect>()->SetSizeDelta({400, 200});  // a relayout without a change
    EXPECT_FLOAT_EQ(rect->Width(), c.expectSize.x) << c.name << " after a relayout";
    EXPECT_FLOAT_EQ(rect->Height(), c.expectSize.y) << c.name << " after a relayout";
}

// The deltas are the wanted size minus the anchor rectangle of 200 × 160: 150 - 200 = -50, 120 -
// 160 = -40, 260 - 200 = 60 and 0 - 160 = -160. Negative deltas are normal for a size smaller than
// the anchor span, down to a height of 0.
INSTANTIATE_TEST_SUITE_P(Axes, SizeWithCurrentAnchorsTest,
                         ::testing::Values(AxisSizeCase{"Width", 0, 150, {150, 180}, {-50, 20}},
                                           AxisSizeCase{"Height", 1, 120, {210, 120}, {10, -40}},
                                           AxisSizeCase{"WidthBeyondTheAnchors", 0, 260, {260, 180}, {60, 20}},
                                           AxisSizeCase{"HeightZero", 1, 0, {210, 0}, {10, -160}}),
                         [](const ::testing::TestParamInfo<AxisSizeCase>& info) { return std::string(info.param.name); });

// Two levels deep on purpose: the corner element hangs on the stretched one, so the parent's new
// size has to pass through the middle rectangle to reach it. No frame runs in between, so the
// values must be current as soon as they are read.
TEST_F(UiTest, ChildrenFollowWhenTheParentChanges) {
    SceneObject* parent = Box("Parent", Root(), {0, 0}, {400, 200});
    SceneObject* stretched = Element("Stretched", parent->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    SceneObject* corner = Element("Corner", stretched->GetTransform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    parent->GetComponent<InterfaceRect>()->SetSizeDelta({600, 300});
    // The stretched child keeps its inset, not its size: 600 - 20 = 580 and 300 - 20 = 280.
    EXPECT_FLOAT_EQ(stretched->GetComponent<InterfaceRect>()->Width(), 580);
    EXPECT_FLOAT_EQ(stretched->GetComponent<InterfaceRect>()->Height(), 280);
    glm::vec3 corners[4];
    corner->GetComponent<InterfaceRect>()->GetWorldCorners(corners);
    // The canvas centre is (540, 960); the stretched rect's top-right is 290, 140 from it.
    EXPECT_NEAR(corners[2].x, 540 + 290, 1e-3);
    EXPECT_NEAR(corners[2].y, 960 + 140, 1e-3);
}

// The child stretches over its parent, so its width tells which parent it was last laid out
// against: 100 under A, 300 under B.
TEST_F(UiTest, ReparentedElementIsLaidOutAgainOnRequest) {
    SceneObject* a = Element("A", Root(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    SceneObject* b = Element("B", Root(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
    SceneObject* child = Element("Child", a->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_FLOAT_EQ(child->GetComponent<InterfaceRect>()->Width(), 100);
    child->GetTransform().SetParent(&b->GetTransform(), false);
    // The new parent is set through the transform, and the layout is then requested explicitly;
    // the following frame carries it out.
    child->GetComponent<InterfaceRect>()->MarkLayoutDirty();
    Step();
    EXPECT_FLOAT_EQ(child->GetComponent<InterfaceRect>()->Width(), 300);
}

// The canvas rescales on the screen change itself, without a frame. Widths stay in reference units
// while world corners are in screen pixels, so the two kinds of check differ by the scale factor.
TEST_F(UiTest, ScreenChangeRescalesTheCanvasAndRelaysItsTree) {
    SceneObject* bar = Element("Bar", Root(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    auto* rect = bar->GetComponent<InterfaceRect>();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(rect->Width(), 1080);

    Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    // Still 1080 reference units wide, drawn over 540 pixels; the bar's top edge is the screen's top.
    EXPECT_FLOAT_EQ(rect->Width(), 1080);
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].x, 0, 1e-3);
    EXPECT_NEAR(corners[1].y, 960, 1e-3);
    EXPECT_NEAR(corners[3].x, 540, 1e-3);
    // The bar is 100 units high, which at scale 0.5 is 50 pixels below the top edge.
    EXPECT_NEAR(corners[3].y, 960 - 50, 1e-3);
}

// Match 0 follows the width, 1 follows the height, and values between blend the two ratios to the
// 1080 × 1920 reference.
struct ScaleCase {
    int width, height;
    float match;
    float expect;
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// The blend works on the logarithms of the ratios. At 2160 × 1920 the width ratio is 2 and the
// height ratio 1, so match 0.5 gives 2 to the power 0.5, about 1.414; a plain average would give
// 1.5.
TEST_P(CanvasScaleTest, ScaleBlendsWidthAndHeightLogarithmically) {
    const ScaleCase& c = GetParam();
    canvas->SetMatchWidthOrHeight(c.match);
    Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(canvas->ScaleFactor(), c.expect, 1e-4);
    const auto* rect = canvasObject->GetComponent<InterfaceRect>();
    // Whatever the blend, canvas size times scale must give back the screen in both directions,
    // otherwise the canvas would overlap the screen or leave a gap.
    EXPECT_NEAR(rect->Width() * c.expect, static_cast<float>(c.width), 1e-2);
    EXPECT_NEAR(rect->Height() * c.expect, static_cast<float>(c.height), 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1080, 1920, 0.5f, 1.0f}, ScaleCase{540, 960, 0.5f, 0.5f}, ScaleCase{2160, 3840, 0.0f, 2.0f},
                                           ScaleCase{2160, 1920, 0.0f, 2.0f}, ScaleCase{2160, 1920, 1.0f, 1.0f},
                                           ScaleCase{2160, 1920, 0.5f, 1.41421356f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             const ScaleCase& c = info.param;
                             // The match value is part of the name because 2160x1920 occurs three
                             // times and test names within a suite must be unique. Four characters
                             // of the printed float are enough: 0.500000 becomes 0.50.
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_match_" +
                                    TestSupport::TestNameFrom(std::to_string(c.match).substr(0, 4));
                         });

// A new canvas on a portrait screen is 1080 units wide whatever the height (the extra height is
// anchored space); on a landscape screen it keeps the 1920-unit height so the portrait layout stays whole.
struct DefaultMatchCase {
    int width, height;
    glm::vec2 units;  // the canvas's size in interface units
};

class CanvasDefaultMatchTest : public UiTest, public ::testing::WithParamInterface<DefaultMatchCase> {};

// No match value is set here, so the canvas's default mode decides. Width and height in units are
// the screen size divided by the scale: 1170 × 2532 gives 1170 / 1080 = 1.0833 and a height of
// 2337.23.
TEST_P(CanvasDefaultMatchTest, PortraitMatchesWidthAndLandscapeMatchesHeight) {
    const DefaultMatchCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    SceneObject* row = Element("Row", Root(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    const auto* rect = canvasObject->GetComponent<InterfaceRect>();
    EXPECT_NEAR(rect->Width(), c.units.x, 0.05f);
    EXPECT_NEAR(rect->Height(), c.units.y, 0.05f);
    EXPECT_NEAR(row->GetComponent<InterfaceRect>()->Width(), c.units.x, 0.05f);
    // The canvas still covers the screen exactly.
    EXPECT_NEAR(rect->Width() * canvas->ScaleFactor(), static_cast<float>(c.width), 0.05f);
    EXPECT_NEAR(rect->Height() * canvas->ScaleFactor(), static_cast<float>(c.height), 0.05f);
}

// Covers both sides of the switch. In landscape 1920 × 1080 the height decides: 1080 / 1920 =
// 0.5625, so the width becomes 1920 / 0.5625 = 3413.33. The square screen counts as portrait and
// is 1080 units wide.
INSTANTIATE_TEST_SUITE_P(Table, CanvasDefaultMatchTest,
                         ::testing::Values(DefaultMatchCase{1080, 2340, {1080, 2340}}, DefaultMatchCase{540, 960, {1080, 1920}},
                                           DefaultMatchCase{1170, 2532, {1080, 2337.23f}}, DefaultMatchCase{1536, 2048, {1080, 1440}},
                                           DefaultMatchCase{1920, 1080, {3413.33f, 1920}}, DefaultMatchCase{1000, 1000, {1080, 1080}}));

// With the play field narrowed to 9:16, an overlay covers the field wherever the screen puts it: the
// same 1080-unit-wide layout on a laptop, a full HD monitor and a wide phone, scaled by the field's width.
TEST_F(UiTest, OverlayCoversANarrowedPlayFieldAndMatchesItsWidth) {
    // Limits the field to a width of 9/16 of the height. At 1366 × 768 that is 432 pixels, centred
    // at (1366 - 432) / 2 = 467. At 1080 pixels of height, 607.5 becomes the whole pixel count
    // 608. The 1080 × 2340 screen is already narrower than the limit, so its field starts at 0 and
    // takes the full width.
    Screen::SetMaxPlayFieldAspect(9.0f / 16.0f);
    SceneObject* bar = Element("Bar", Root(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    const struct {
        int width, height;
        float fieldX, fieldWidth;
    } cases[] = {{1366, 768, 467, 432}, {1920, 1080, 656, 608}, {2340, 1080, 866, 608}, {1080, 2340, 0, 1080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        // The tolerance is tight enough to tell the rounded field width from the exact one: 608
        // and 607.5 differ by about 0.0005 in scale.
        EXPECT_NEAR(canvas->ScaleFactor(), c.fieldWidth / 1080.0f, 1e-5f);
        auto* rect = bar->GetComponent<InterfaceRect>();
        EXPECT_NEAR(rect->Width(), 1080, 1e-2);
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        // The bar's upper-left corner starts at the field's left edge, not at the screen's, while
        // its top still meets the top of the screen.
        EXPECT_NEAR(corners[1].x, c.fieldX, 1e-2);
        EXPECT_NEAR(corners[1].y, static_cast<float>(c.height), 1e-2);
        EXPECT_NEAR(corners[3].x, c.fieldX + c.fieldWidth, 1e-2);
    }
}

// Setting a weight also changes the mode, since the default mode picks the deciding side itself.
// On 1080 × 2340, weight 1 gives 2340 / 1920 = 1.21875; back in the default mode the weight no
// longer counts and the width gives 1080 / 1080 = 1.
TEST_F(UiTest, ChoosingAWeightLeavesTheDefaultAndChoosingTheDefaultReturnsToIt) {
    Screen::SetSize(1080, 2340);
    EXPECT_EQ(canvas->GetScreenMatchMode(), Canvas::ScreenMatchMode::MatchWidthInPortrait);
    canvas->SetMatchWidthOrHeight(1.0f);
    EXPECT_EQ(canvas->GetScreenMatchMode(), Canvas::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_NEAR(canvas->ScaleFactor(), 2340.0f / 1920.0f, 1e-4);
    canvas->SetScreenMatchMode(Canvas::ScreenMatchMode::MatchWidthInPortrait);
    EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-5);
}

// Four children in order: normal, ignored, inactive, and one with a preferred height. The column
// is 400 high and filled from the top: 400 - 20 padding = 380, minus 40 for the first child = 340,
// minus 5 spacing = 335, minus 70 = 265.
TEST_F(UiTest, VerticalLayoutSkipsIgnoredAndInactiveChildren) {
    SceneObject* column = Element("Column", Root(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 400});
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->SetPadding({10, 10, 20, 0});
    layout->SetSpacing(5);
    // With this on, the spare height would be shared out among the children and the first would
    // not stay 40 high.
    layout->SetChildForceExpandHeight(false);
    SceneObject* first = Box("First", column->GetTransform(), {0, 0}, {50, 40});
    SceneObject* ignored = Box("Ignored", column->GetTransform(), {33, 44}, {10, 10});
    ignored->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    SceneObject* hidden = Box("Hidden", column->GetTransform(), {0, 0}, {10, 10});
    // An inactive child must take neither height nor spacing; counting either would move the
    // second child below 335.
    hidden->SetActive(false);
    SceneObject* second = Box("Second", column->GetTransform(), {0, 0}, {50, 60});
    // Differs from the element's own height of 60, so the result shows which of the two the layout
    // uses.
    second->AddComponent<LayoutElement>()->SetPreferredHeight(70);
    Step();

    glm::vec3 c[4];
    first->GetComponent<InterfaceRect>()->GetWorldCorners(c);
    EXPECT_NEAR(c[1].x, 10, 1e-3);   // left padding
    EXPECT_NEAR(c[1].y, 380, 1e-3);  // top padding 20
    EXPECT_NEAR(c[2].x, 190, 1e-3);  // width forced to the inner width
    EXPECT_NEAR(c[0].y, 340, 1e-3);
    second->GetComponent<InterfaceRect>()->GetWorldCorners(c);
    EXPECT_NEAR(c[1].y, 335, 1e-3);  // after the spacing
    EXPECT_NEAR(c[0].y, 265, 1e-3);  // preferred height 70
    // The ignored element keeps its own placement.
    const glm::vec3 p = ignored->GetTransform().Position();
    // The ignored box is still placed relative to the column's centre at (100, 200), as it would
    // be without a layout group.
    EXPECT_NEAR(p.x, 100 + 33, 1e-3);
    EXPECT_NEAR(p.y, 200 + 44, 1e-3);

    // Un-ignoring it puts it into the column between the two.
    ignored->GetComponent<LayoutElement>()->SetIgnoreLayout(false);
    // The flag changed on a child, but the whole column has to be laid out again: the box's height
    // of 10 and one more spacing of 5 push the second child down by 15.
    Step();
    second->GetComponent<InterfaceRect>()->GetWorldCorners(c);
    EXPECT_NEAR(c[1].y, 335 - 15, 1e-3);
}

TEST_F(UiTest, HorizontalLayoutSharesFreeWidthAndAligns) {
    SceneObject* row = Element("Row", Root(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(10);
    SceneObject* a = Box("A", row->GetTransform(), {0, 0}, {40, 20});
    SceneObject* b = Box("B", row->GetTransform(), {0, 0}, {60, 20});
    // Runs the layout directly, so the results can be read without a frame.
    layout->SetLayout();
    // 300 - 10 spacing - 100 = 190 free, 95 each; heights fill 100.
    EXPECT_FLOAT_EQ(a->GetComponent<InterfaceRect>()->Width(), 135);
    EXPECT_FLOAT_EQ(b->GetComponent<InterfaceRect>()->Width(), 155);
    EXPECT_FLOAT_EQ(b->GetComponent<InterfaceRect>()->Height(), 100);
    // A is 40 + 95 = 135 wide, so with the spacing B starts at 145, and its centre is half of 155
    // further on.
    EXPECT_NEAR(b->GetTransform().Position().x, 145 + 77.5f, 1e-3);

    // Without control the children keep their sizes and sit centred.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    // The layout above wrote 135 and 155 into the children. With size control off nothing restores
    // the old values, so they are set back by hand before the second pass.
    a->GetComponent<InterfaceRect>()->SetSizeDelta({40, 20});
    b->GetComponent<InterfaceRect>()->SetSizeDelta({60, 20});
    layout->SetLayout();
    glm::vec3 c[4];
    a->GetComponent<InterfaceRect>()->GetWorldCorners(c);
    // The two children and their spacing form one block of 40 + 10 + 60 = 110, centred in the 300
    // wide row, so A starts at 95. Vertically (100 - 20) / 2 = 40.
    EXPECT_NEAR(c[0].x, (300 - 110) / 2.0f, 1e-3);
    EXPECT_NEAR(c[0].y, 40, 1e-3);
}

}  // namespace

namespace {
// A move along one axis alone (a tween of x or y) is a move too: the next layout keeps it, and the
// axis left alone keeps its layout.
TEST_F(UiTest, MovingTheTransformAlongOneAxisSurvivesRelayout) {
    struct Case {
        const char* name;
        glm::vec2 moveTo;  // local position, relative to the parent's centre
        glm::vec2 expectAnchored;
    };
    // The child starts at (30, 40), so the first two rows repeat one starting coordinate and
    // change the other. A move recognised only when both axes differ would lose these rows.
    const Case cases[] = {
        {"x only", {70, 40}, {70, 40}},
        {"y only", {30, -25}, {30, -25}},
        {"both", {-15, 5}, {-15, 5}},
    };
    // A new parent and child are built per row, so no row starts from a position left by the one
    // before.
    for (const Case& c : cases) {
        SceneObject* parent = Box("Parent", Root(), {0, 0}, {400, 400});
        SceneObject* child = Box("Child", parent->GetTransform(), {30, 40}, {50, 50});
        auto* rect = child->GetComponent<InterfaceRect>();
        Transform& t = child->GetTransform();
        // A position is set as a whole, even for a move along one axis; z is read back from the
        // transform so that it stays as it was.
        t.SetLocalPosition({c.moveTo.x, c.moveTo.y, t.LocalPosition().z});
        // Growing in one direction and shrinking in the other forces a relayout on both axes. The
        // child is anchored to the parent's centre, so its local position must come out unchanged.
        parent->GetComponent<InterfaceRect>()->SetSizeDelta({500, 300});
        EXPECT_NEAR(t.LocalPosition().x, c.moveTo.x, 1e-3) << c.name;
        EXPECT_NEAR(t.LocalPosition().y, c.moveTo.y, 1e-3) << c.name;
        EXPECT_NEAR(rect->AnchoredPosition().x, c.expectAnchored.x, 1e-3) << c.name;
        EXPECT_NEAR(rect->AnchoredPosition().y, c.expectAnchored.y, 1e-3) << c.name;
    }
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPositionAndSurvivesRelayout) {
    SceneObject* parent = Box("Parent", Root(), {0, 0}, {400, 400});
    SceneObject* child = Box("Child", parent->GetTransform(), {0, 0}, {50, 50});
    auto* rect = child->GetComponent<InterfaceRect>();
    // A world position this time. The parent's centre is at (540, 960), so (600, 1000) has to
    // appear as an anchored position of (60, 40), already before the next layout.
    child->GetTransform().SetPosition({600, 1000, 0});
    EXPECT_NEAR(rect->AnchoredPosition().x, 60, 1e-3);
    EXPECT_NEAR(rect->AnchoredPosition().y, 40, 1e-3);
    // A relayout (the parent grows, the screen changes) keeps the element where it was put.
    parent->GetComponent<InterfaceRect>()->SetSizeDelta({500, 500});
    Screen::SetSize(1080, 1920);
    Step();
    // The parent grew around its centre, which stayed at (540, 960), so the anchored (60, 40)
    // leads back to the same world point. Had the move not reached the anchored position, the
    // relayout would have pulled the child back to the centre.
    EXPECT_NEAR(child->GetTransform().Position().x, 600, 1e-3);
    EXPECT_NEAR(child->GetTransform().Position().y, 1000, 1e-3);
}
}  // namespace
