// Safe-area layout: margins from the screen, scaling into element units, the container's insets, the
// canvas change detector, and the refusal of NaN insets.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"
#include "packages/ui.safearea/Runtime/SafeAreaContainer.h"
#include "packages/ui.safearea/Runtime/Utils.h"
#include "engine/scope/EngineScope.h"

using namespace Engine;
using namespace Kitwork::SafeArea;

namespace {

TEST(SafeAreaOffsetsTest, ArithmeticEqualityValidityAndText) {
    const SafeAreaOffsets a{1, 2, 3, 4};
    const SafeAreaOffsets m = a * glm::vec2(2, 10);
    EXPECT_TRUE(SafeAreaOffsets::Equals(m, {2, 4, 30, 40}));
    EXPECT_TRUE(SafeAreaOffsets::Equals(m / glm::vec2(2, 10), a));
    EXPECT_TRUE(SafeAreaOffsets::Equals(a + a - a, a));
    EXPECT_TRUE(SafeAreaOffsets::Equals({1000000, 0, 0, 0}, {1000000.5f, 0, 0, 0}));  // relative tolerance
    EXPECT_FALSE(SafeAreaOffsets::Equals({1, 0, 0, 0}, {1.001f, 0, 0, 0}));
    // Near zero the absolute floor is 8 steps of the smallest subnormal float, not the smallest normal one.
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    EXPECT_TRUE(SafeAreaOffsets::Equals({0, 0, 0, 0}, {0, 7 * kTiny, 0, 0}));
    EXPECT_FALSE(SafeAreaOffsets::Equals({0, 0, 0, 0}, {0, 0, 1e-40f, 0}));
    EXPECT_TRUE(SafeAreaOffsets(0, 0, std::numeric_limits<float>::infinity(), 0).IsValid());
    EXPECT_FALSE(SafeAreaOffsets(0, std::nanf(""), 0, 0).IsValid());
    EXPECT_EQ(SafeAreaOffsets(1, 2.5f, 3, 4).ToString(), "(left: 1 right: 2.5 bottom: 3 top: 4");
    // Each value in full, as it reads back: insets in element units are rarely round numbers.
    EXPECT_EQ(SafeAreaOffsets(88.33333f, 1234567, 0, 0.1f).ToString(), "(left: 88.33333 right: 1234567 bottom: 0 top: 0.1");
}

TEST(SafeAreaUtilsTest, GenerateNameListsTheSetSides) {
    EXPECT_EQ(Utils::GenerateName("Safe Area", false, false, false, false), "Safe Area");
    EXPECT_EQ(Utils::GenerateName("Safe Area", true, false, false, true), "Safe Area (left, top)");
    EXPECT_EQ(Utils::GenerateName("S", true, true, true, true), "S (left, right, bottom, top)");
    EXPECT_EQ(Utils::GenerateName("S", false, false, true, false), "S (bottom)");
}

class SafeAreaTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope;
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        canvasObject = SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame::Run(1.0f / 60.0f);
    }
    /// One side's settings: whether it keeps clear of the unsafe band, its minimum and its extra margin.
    struct Side {
        bool has = false;
        float min = 0;
        float add = 0;
    };
    /// A container with each side set on its own.
    SafeAreaContainer* Container(Transform* parent, Side left, Side right, Side bottom, Side top) {
        World::Batch batch;  // fields are set before the component's creation step runs
        SceneObject* object = SceneObject::Create("Safe", parent);
        object->AddComponent<InterfaceRect>();
        auto* c = object->AddComponent<SafeAreaContainer>();
        c->m_hasLeftSafeArea = left.has;
        c->m_hasRightSafeArea = right.has;
        c->m_hasBottomSafeArea = bottom.has;
        c->m_hasTopSafeArea = top.has;
        c->m_minLeftMargin = left.min;
        c->m_minRightMargin = right.min;
        c->m_minBottomMargin = bottom.min;
        c->m_minTopMargin = top.min;
        c->m_addLeftMargin = left.add;
        c->m_addRightMargin = right.add;
        c->m_addBottomMargin = bottom.add;
        c->m_addTopMargin = top.add;
        return c;
    }
    /// A container whose set sides share one minimum and one extra margin.
    SafeAreaContainer* Container(Transform* parent, bool l, bool r, bool b, bool t, float min = 0, float add = 0) {
        return Container(parent, {l, min, add}, {r, min, add}, {b, min, add}, {t, min, add});
    }
    static RectF Screenrect(const SafeAreaContainer* c) { return Utils::GetScreenRect(*c->GetComponent<InterfaceRect>()); }

    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(SafeAreaTest, MarginsComeFromTheScreensSafeArea) {
    EXPECT_TRUE(SafeAreaOffsets::Equals(Utils::GetSafeAreaOffsets(), {0, 0, 0, 0}));
    Screen::SetSafeAreaInsets(100, 20, 34, 88);
    EXPECT_TRUE(SafeAreaOffsets::Equals(Utils::GetSafeAreaOffsets(), {100, 20, 34, 88}));
}

TEST_F(SafeAreaTest, ScaleFactorTwoHalvesAPixelNotch) {
    Screen::SetSize(2160, 3840);
    Screen::SetSafeAreaInsets(100, 0, 0, 0);
    ASSERT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    SafeAreaContainer* c = Container(&canvasObject->GetTransform(), true, false, false, false);
    EXPECT_TRUE(SafeAreaOffsets::Equals(Utils::GetScaledSafeAreaOffsets(*canvas, c->GetTransform()), {50, 0, 0, 0}));
    EXPECT_NEAR(c->Offset().left, 50, 1e-4);
    // In pixels the container begins right after the notch.
    EXPECT_NEAR(Screenrect(c).x, 100, 1e-3);
    // An element scaled by 2 against the canvas counts the margin twice (the ratio multiplies).
    c->GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_NEAR(Utils::GetScaledSafeAreaOffsets(*canvas, c->GetTransform()).left, 100, 1e-3);
}

TEST_F(SafeAreaTest, WithoutCutOutsEachSetSideGetsItsMinimumPlusExtra) {
    SafeAreaContainer* c = Container(&canvasObject->GetTransform(), true, false, true, false, 30, 5);
    EXPECT_TRUE(SafeAreaOffsets::Equals(c->Offset(), {35, 0, 35, 0}));
    const RectF r = Screenrect(c);
    EXPECT_NEAR(r.x, 35, 1e-3);
    EXPECT_NEAR(r.y, 35, 1e-3);
    EXPECT_NEAR(r.x + r.width, 1080, 1e-3);
    EXPECT_NEAR(r.y + r.height, 1920, 1e-3);
    // A notch wider than the minimum wins over it; the extra still adds.
    Screen::SetSafeAreaInsets(80, 0, 10, 0);
    c->SetDirty();
    Step();
    EXPECT_TRUE(SafeAreaOffsets::Equals(c->Offset(), {85, 0, 35, 0}));
}

// Each side takes its own flag, minimum and extra margin: the notch is 10, 70, 30 and 90 pixels (left,
// right, bottom, top), the minimums 40, 50, 20 and 100, the extras 1, 2, 3 and 4; left and top keep
// their minimum, right and bottom their notch.
TEST_F(SafeAreaTest, EachSideUsesItsOwnMinimumAndExtraMargin) {
    struct Case {
        const char* name;
        bool left, right, bottom, top;
        SafeAreaOffsets expected;
    };
    const Case cases[] = {
        {"left", true, false, false, false, {41, 0, 0, 0}},
        {"right", false, true, false, false, {0, 72, 0, 0}},
        {"bottom", false, false, true, false, {0, 0, 33, 0}},
        {"top", false, false, false, true, {0, 0, 0, 104}},
        {"all four", true, true, true, true, {41, 72, 33, 104}},
    };
    Screen::SetSafeAreaInsets(10, 70, 30, 90);
    for (const Case& c : cases) {
        SafeAreaContainer* container = Container(&canvasObject->GetTransform(), {c.left, 40, 1}, {c.right, 50, 2},
                                                 {c.bottom, 20, 3}, {c.top, 100, 4});
        EXPECT_TRUE(SafeAreaOffsets::Equals(container->Offset(), c.expected))
            << c.name << ": " << container->Offset().ToString();
        const RectF r = Screenrect(container);
        EXPECT_NEAR(r.x, c.expected.left, 1e-3) << c.name;
        EXPECT_NEAR(r.y, c.expected.bottom, 1e-3) << c.name;
        EXPECT_NEAR(r.x + r.width, 1080 - c.expected.right, 1e-3) << c.name;
        EXPECT_NEAR(r.y + r.height, 1920 - c.expected.top, 1e-3) << c.name;
    }
}

TEST_F(SafeAreaTest, ContainerDrivesItsRectangleWhileEnabled) {
    SafeAreaContainer* c = Container(&canvasObject->GetTransform(), false, false, false, true);
    for (DrivenRectProperties p : {DrivenRectProperties::SizeDelta, DrivenRectProperties::AnchorMin, DrivenRectProperties::AnchorMax,
                                   DrivenRectProperties::Rotation, DrivenRectProperties::AnchoredPosition, DrivenRectProperties::Pivot})
        EXPECT_TRUE(c->Tracker().IsDriven(p));
    EXPECT_EQ(c->GetComponent<InterfaceRect>()->AnchorMax(), glm::vec2(1, 1));
    c->SetEnabled(false);
    EXPECT_EQ(c->Tracker().AddCount(), 0);
}

TEST_F(SafeAreaTest, RotationRelaysEveryContainerInTheNextFrame) {
    Screen::SetSafeAreaInsets(0, 0, 0, 120);  // a notch on top
    SafeAreaContainer* top = Container(&canvasObject->GetTransform(), true, false, false, true);
    SafeAreaContainer* nested = Container(&top->GetTransform(), true, false, false, true);
    Step(2);
    EXPECT_NEAR(top->Offset().top, 120, 1e-3);
    int changes = 0;
    CanvasChangeDetector::GetDetector(*canvas)->OnChanged += [&] { ++changes; };

    // Landscape: the canvas rescales (match 0.5), the detector sees the new size and orientation, and the
    // notch has turned with the screen to the left edge.
    Screen::SetSize(1920, 1080);
    Step();
    EXPECT_EQ(changes, 1);
    Step();
    const float expected = 120 / canvas->ScaleFactor();
    for (const SafeAreaContainer* c : {top, nested}) {
        EXPECT_NEAR(c->Offset().left, expected, 1e-3);
        EXPECT_NEAR(c->Offset().top, 0, 1e-3);
    }
    Step(3);
    EXPECT_EQ(changes, 1);  // nothing changes any more

    Screen::SetSize(1080, 1920);  // and back: the notch is on top again
    Step(2);
    EXPECT_EQ(changes, 2);
    EXPECT_NEAR(top->Offset().top, 120, 1e-3);
    EXPECT_NEAR(top->Offset().left, 0, 1e-3);
}

// With the play field narrowed to 9:16, the canvas covers the centred field and margins are measured from
// its edges: a notch turned to the left of a wide screen lies in the bar beside the field and costs the
// layout nothing; one that reaches into the field insets it by what reaches in.
TEST_F(SafeAreaTest, MarginsAreMeasuredFromTheEdgesOfANarrowedPlayField) {
    Screen::SetMaxPlayFieldAspect(9.0f / 16.0f);
    Screen::SetSafeAreaInsets(0, 0, 0, 120);  // a notch on top
    SafeAreaContainer* c = Container(&canvasObject->GetTransform(), true, true, true, true);
    Step(2);
    EXPECT_NEAR(c->Offset().top, 120, 1e-3);
    Screen::SetSize(1920, 1080);  // the notch turns to the left edge; the field runs from x = 656 to 1264
    Step(2);
    EXPECT_TRUE(SafeAreaOffsets::Equals(Utils::GetSafeAreaOffsets(), {0, 0, 0, 0}));
    EXPECT_NEAR(c->Offset().left, 0, 1e-3);
    EXPECT_NEAR(Screenrect(c).x, 656, 1e-2);
    EXPECT_NEAR(Screenrect(c).width, 608, 1e-2);
    Screen::SetSafeAreaInsets(700, 0, 0, 0);  // 44 pixels into the field
    Step(2);
    EXPECT_TRUE(SafeAreaOffsets::Equals(Utils::GetSafeAreaOffsets(), {44, 0, 0, 0}));
    EXPECT_NEAR(Screenrect(c).x, 700, 1e-2);
}

TEST_F(SafeAreaTest, AnInsetChangeAloneIsAppliedInTheNextFrames) {
    SafeAreaContainer* c = Container(&canvasObject->GetTransform(), true, false, true, false);
    Step(2);
    ASSERT_NEAR(c->Offset().left, 0, 1e-3);
    Screen::SetSafeAreaInsets(80, 0, 24, 0);  // same screen size, new cut-outs, no SetDirty
    Step(2);
    EXPECT_NEAR(c->Offset().left, 80, 1e-3);
    EXPECT_NEAR(c->Offset().bottom, 24, 1e-3);
    EXPECT_NEAR(Screenrect(c).x, 80, 1e-3);
    Screen::SetSafeAreaInsets(0, 0, 0, 0);  // and removed again
    Step(2);
    EXPECT_NEAR(c->Offset().left, 0, 1e-3);
    EXPECT_NEAR(c->Offset().bottom, 0, 1e-3);
}

TEST_F(SafeAreaTest, DetectorReportsTheFirstFrameAndOnlyChangesOfAtLeastOne) {
    Container(&canvasObject->GetTransform(), true, false, false, false);
    CanvasChangeDetector* detector = CanvasChangeDetector::GetDetector(*canvas);
    EXPECT_EQ(CanvasChangeDetector::GetDetector(*canvas), detector);  // one per canvas
    int changes = 0;
    detector->OnChanged += [&] { ++changes; };
    Step();
    EXPECT_EQ(changes, 1);  // the first frame always counts
    canvasObject->GetTransform().SetLocalScale({1.5f, 1.5f, 1});  // less than 1 from 1.0
    Step();
    EXPECT_EQ(changes, 1);
    canvasObject->GetTransform().SetLocalScale({2.0f, 2.0f, 1});
    Step();
    EXPECT_EQ(changes, 2);
    const glm::vec3 p = canvasObject->GetTransform().LocalPosition();
    canvasObject->GetTransform().SetLocalPosition(p + glm::vec3(0.5f, 0, 0));
    Step();
    EXPECT_EQ(changes, 2);
    canvasObject->GetTransform().SetLocalPosition(p + glm::vec3(0, -1, 0));
    Step();
    EXPECT_EQ(changes, 3);
}

TEST_F(SafeAreaTest, ElementOutsideACanvasKeepsLookingUntilItIsUnderOne) {
    Screen::SetSafeAreaInsets(60, 0, 0, 0);
    SceneObject* loose = SceneObject::Create("Loose");
    loose->AddComponent<InterfaceRect>();
    SafeAreaContainer* c = Container(&loose->GetTransform(), true, false, false, false);
    Step();
    EXPECT_EQ(c->RootCanvas(), nullptr);
    EXPECT_FLOAT_EQ(c->Offset().left, 0);
    loose->GetTransform().SetParent(&canvasObject->GetTransform(), false);
    Step();
    EXPECT_EQ(c->RootCanvas(), canvas);
    EXPECT_NEAR(c->Offset().left, 60, 1e-3);
    Step();
    EXPECT_NEAR(c->Offset().left, 60, 1e-3);
}

TEST_F(SafeAreaTest, NaNInsetsKeepThePreviousLayout) {
    Screen::SetSafeAreaInsets(40, 0, 0, 0);
    SafeAreaContainer* c = Container(&canvasObject->GetTransform(), true, false, false, false);
    ASSERT_NEAR(c->Offset().left, 40, 1e-3);
    canvasObject->GetTransform().SetLocalScale({0, 0, 1});  // 0 / 0 scale ratio
    c->SetDirty();
    Step();
    EXPECT_NEAR(c->Offset().left, 40, 1e-3);
}

}  // namespace
