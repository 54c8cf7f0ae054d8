// Steady use of the polygon graphic allocates nothing: a bar whose width follows a value every frame
// (cache misses, the released entry recycled for the next width), a fill amount that moves, graphics
// that share one mesh coming and going, once the buffers have grown. This binary replaces the global
// allocation functions with counting ones (malloc and free underneath).
#include <vector>

#include <gtest/gtest.h>

#include "tests/packages_polygon/PolygonSceneSupport.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace Kitwork::ProceduralPolygons;
using PolygonTests::PolygonSceneTest;

class PolygonSteadyUse : public PolygonSceneTest {
protected:
    // A rounded, stroked bar whose width takes `widths` in turn, and 20 equal chips sharing one mesh.
    void SetUp() override {
        PolygonSceneTest::SetUp();
        bar = Polygon("Bar", {400, 40});
        bar->SetStrokeSettings(StrokeSettings::Colored(Engine::Color(1, 1, 1, 1), 4, OutlinePosition::Inside));
        std::vector<Corner> corners = bar->EditCorners();
        for (Corner& corner : corners) corner.value = 20;
        bar->SetCorners(corners);
        for (int i = 0; i < 20; ++i) chips.push_back(Polygon("Chip", {30, 30}));
    }
    // One frame of play: the bar's width moves on, one chip's fill moves, another chip comes or goes.
    void Play(int frame) {
        bar->GetInterfaceRect().SetSizeDelta({200.0f + static_cast<float>(frame % 50) * 3.5f, 40.0f});
        chips[0]->SetFillAmount(static_cast<float>(frame % 10) / 10.0f);
        ProceduralPolygon* toggled = chips[1 + frame % 19];
        toggled->SetEnabled(!toggled->IsEnabled());
        Step();
    }
    ProceduralPolygon* bar = nullptr;
    std::vector<ProceduralPolygon*> chips;
};

TEST_F(PolygonSteadyUse, RebuildsAndCacheMissesAllocateNothingOnceWarm) {
    for (int frame = 0; frame < 200; ++frame) Play(frame);
    const int rebuilds = bar->GeometryRebuildCount();
    const long before = TestSupport::AllocationCount();
    for (int frame = 0; frame < 200; ++frame) Play(frame);
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0);
    EXPECT_EQ(bar->GeometryRebuildCount(), rebuilds + 200);  // the bar really was rebuilt every frame
    ASSERT_NE(bar->CurrentKey(), nullptr);
    EXPECT_EQ(MeshGenerator::FindCached(*bar->CurrentKey())->owners.count(bar), 1u);
}

TEST_F(PolygonSteadyUse, ASteadyFrameRebuildsNoMeshAndSettingTheSameFillDirtiesNothing) {
    Step(2);
    const int barRebuilds = bar->GeometryRebuildCount();
    const int chipRebuilds = chips[0]->GeometryRebuildCount();
    chips[0]->SetFillAmount(chips[0]->FillAmount());
    chips[0]->SetFillMethod(chips[0]->GetFillMethod());
    EXPECT_FALSE(chips[0]->IsVerticesDirty());
    Step(5);
    EXPECT_EQ(bar->GeometryRebuildCount(), barRebuilds);
    EXPECT_EQ(chips[0]->GeometryRebuildCount(), chipRebuilds);
}

}  // namespace
