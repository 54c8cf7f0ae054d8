// The screen's simulated cut-outs: the safe area they leave, and how they turn with the screen.
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"

using namespace Engine;

namespace {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Screen::SetSafeAreaInsets(0, 0, 0, 0);
        Screen::SetSize(1080, 1920);
    }
};

TEST_F(ScreenTest, InsetsLeaveTheSafeAreaAndRaiseChanged) {
    int changes = 0;
    auto count = [&] { ++changes; };
    Screen::Changed() += count;
    Screen::SetSafeAreaInsets(10, 20, 30, 40);
    EXPECT_EQ(changes, 1);  // an inset change alone, same size, is a change
    EXPECT_EQ(Screen::SafeArea(), (PixelRect{10, 30, 1050, 1850}));
    Screen::SetSafeAreaInsets(-5, 0, 0, 5000);  // negative counts as none; too large is clamped to the screen
    EXPECT_EQ(Screen::SafeArea(), (PixelRect{0, 0, 1080, 0}));
    Screen::Changed().Clear();
}

TEST_F(ScreenTest, CutOutsTurnWithTheScreen) {
    struct Case {
        const char* name;
        int insets[4];       // left, right, bottom, top, set in portrait
        PixelRect landscape;  // the safe area once turned to 1920 x 1080
    };
    const Case cases[] = {
        {"notch on top goes left", {0, 0, 0, 88}, {88, 0, 1832, 1080}},
        {"home bar at the bottom goes right", {0, 0, 34, 0}, {0, 0, 1886, 1080}},
        {"left edge goes to the bottom", {12, 0, 0, 0}, {0, 12, 1920, 1068}},
        {"right edge goes to the top", {0, 7, 0, 0}, {0, 0, 1920, 1073}},
        {"all four", {1, 2, 3, 4}, {4, 1, 1913, 1077}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(1080, 1920);
        Screen::SetSafeAreaInsets(c.insets[0], c.insets[1], c.insets[2], c.insets[3]);
        const PixelRect portrait = Screen::SafeArea();
        Screen::SetSize(1920, 1080);
        EXPECT_EQ(Screen::SafeArea(), c.landscape);
        Screen::SetSize(2400, 1080);  // still landscape: the cut-outs stay where they are
        EXPECT_EQ(Screen::SafeArea().x, c.landscape.x);
        EXPECT_EQ(Screen::SafeArea().y, c.landscape.y);
        Screen::SetSize(1080, 1920);  // and back: where they started
        EXPECT_EQ(Screen::SafeArea(), portrait);
        Screen::SetSafeAreaInsets(0, 0, 0, 0);
    }
}

}  // namespace
