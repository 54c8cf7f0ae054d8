// Interface values that change during play are rebuilt cheaply: a HUD counter with markup is parsed,
// broken into lines, rasterized and packed into its texture again without allocating once warm (all
// into kept buffers), and a tint change alone (a colour flash) recolours the texture without rasterizing.
// This binary replaces the global allocation functions with counting ones (malloc and free underneath).
#include <string>

#include "UiTestSupport.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"

#include "tests/support/CountingAllocator.h"

using namespace Engine;
using UiTests::UiTest;

namespace {

class CounterText : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        text = Box("Coins", Root(), {0, 0}, {400, 100})->AddComponent<Text>();
        text->SetFontSize(60);
        Step();
    }
    // Shows the values from..to (the markup as the level display writes it), a frame each.
    void Count(int from, int to) {
        for (int value = from; value <= to; ++value) {
            shown = "<size=80%>LVL</size>" + std::to_string(value);
            text->SetText(shown);
            Step();
        }
    }
    Text* text = nullptr;
    std::string shown;
};

TEST_F(CounterText, ACounterRebuiltEveryFrameAllocatesNothingOnceWarm) {
    if (!Font::IsAvailable()) GTEST_SKIP() << "no font";
    Count(1, 120);
    const int rebuilds = text->GeometryRebuildCount();
    const long before = TestSupport::AllocationCount();
    // The strings handed to SetText are made outside the count: only the rebuilds are measured.
    long made = 0;
    for (int value = 20; value <= 110; ++value) {
        const long beforeString = TestSupport::AllocationCount();
        shown = "<size=80%>LVL</size>" + std::to_string(value);
        made += TestSupport::AllocationCount() - beforeString;
        text->SetText(shown);
        Step();
    }
    EXPECT_EQ(TestSupport::AllocationCount() - before - made, 0);
    EXPECT_EQ(text->GeometryRebuildCount(), rebuilds + 91);
    EXPECT_NE(text->MainTexture(), nullptr);
}

TEST_F(CounterText, TheSameTextOrColourSetAgainRebuildsNothing) {
    Count(7, 7);
    const int rebuilds = text->GeometryRebuildCount();
    text->SetText(shown);
    text->SetColor(text->GetColor());
    EXPECT_FALSE(text->IsVerticesDirty());
    Step(3);
    EXPECT_EQ(text->GeometryRebuildCount(), rebuilds);
}

TEST_F(CounterText, ATintChangeRecoloursTheQuadsAsAFullRebuildWouldWithoutRasterizingAgain) {
    if (!Font::IsAvailable()) GTEST_SKIP() << "no font";
    text->SetText("<color=#FF8000>12</color> left");
    Step();
    const int rebuilds = text->GeometryRebuildCount();
    const Texture* texture = text->MainTexture().get();
    const Color flash(0.5f, 1.0f, 0.25f, 0.75f);
    text->SetColor(flash);
    Step();
    EXPECT_EQ(text->GeometryRebuildCount(), rebuilds);
    EXPECT_EQ(text->MainTexture().get(), texture);
    // The same text built afresh in that colour.
    auto* fresh = Box("Fresh", Root(), {0, 0}, {400, 100})->AddComponent<Text>();
    fresh->SetFontSize(60);
    fresh->SetText(text->GetText());
    fresh->SetColor(flash);
    Step();
    ASSERT_EQ(fresh->Stream().CurrentVertCount(), text->Stream().CurrentVertCount());
    ASSERT_GT(text->Stream().CurrentVertCount(), 4);  // two runs: two quads
    for (int i = 0; i < text->Stream().CurrentVertCount(); ++i) {
        EXPECT_EQ(text->Stream().Vertices()[i].color, fresh->Stream().Vertices()[i].color) << "vertex " << i;
        EXPECT_EQ(text->Stream().Vertices()[i].position, fresh->Stream().Vertices()[i].position) << "vertex " << i;
    }
    // The colours live in the texture: recoloured, it holds what the fresh build rasterized.
    ASSERT_NE(fresh->MainTexture(), nullptr);
    EXPECT_EQ(text->MainTexture()->Pixels(), fresh->MainTexture()->Pixels());
}

}  // namespace
