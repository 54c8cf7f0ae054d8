// Interface values that change during play are rebuilt without allocating once warm: a HUD counter
// with markup (parsed, broken into lines, rasterized and packed into its texture again, all into kept
// buffers). This binary replaces the global allocation functions with counting ones (malloc and free
// underneath).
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

}  // namespace
