// The screen's simulated cut-outs: the safe area they leave, and how they turn with the screen; the play
// field a program narrows to a widest aspect.
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/Screen.h"

using namespace Engine;

namespace {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Screen::SetMaxPlayFieldAspect(0.0f);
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

// A portrait field (9:16) on screens of every shape: whole on portrait ones however tall, centred at full
// height with whole-pixel edges on wider ones; no field asked for, or a nonsense aspect, is the screen.
TEST_F(ScreenTest, PlayFieldIsTheScreenNarrowedToTheWidestAspect) {
    struct Case {
        const char* name;
        int width, height;
        float maxAspect;
        PixelRect field;
    };
    const float portrait = 9.0f / 16.0f;
    const Case cases[] = {
        {"9:16 exactly", 540, 960, portrait, {0, 0, 540, 960}},
        {"taller phone", 1080, 2340, portrait, {0, 0, 1080, 2340}},
        {"laptop", 1366, 768, portrait, {467, 0, 432, 768}},
        {"full HD", 1920, 1080, portrait, {656, 0, 608, 1080}},
        {"wide phone on its side", 2340, 1080, portrait, {866, 0, 608, 1080}},
        {"square", 1000, 1000, portrait, {218, 0, 563, 1000}},
        {"no field asked", 1920, 1080, 0.0f, {0, 0, 1920, 1080}},
        {"negative", 1920, 1080, -1.0f, {0, 0, 1920, 1080}},
        {"not a number", 1920, 1080, std::numeric_limits<float>::quiet_NaN(), {0, 0, 1920, 1080}},
        {"tiny window", 3, 1, portrait, {1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetMaxPlayFieldAspect(c.maxAspect);
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(Screen::PlayField(), c.field);
        // The same field whichever is set first.
        Screen::SetSize(540, 960);
        Screen::SetMaxPlayFieldAspect(0.0f);
        Screen::SetSize(c.width, c.height);
        Screen::SetMaxPlayFieldAspect(c.maxAspect);
        EXPECT_EQ(Screen::PlayField(), c.field);
    }
}

TEST_F(ScreenTest, PlayFieldChangesAreAnnouncedAndItsSafeAreaLeavesOutCutOutsBesideIt) {
    int changes = 0;
    auto count = [&] { ++changes; };
    Screen::Changed() += count;
    Screen::SetMaxPlayFieldAspect(9.0f / 16.0f);
    EXPECT_EQ(changes, 1);
    Screen::Changed().Clear();

    // A notch on top turns to the left side in landscape: beside the centred field, not in it.
    Screen::SetSize(1080, 2340);
    Screen::SetSafeAreaInsets(0, 0, 68, 132);
    EXPECT_EQ(Screen::PlayFieldSafeArea(), (PixelRect{0, 68, 1080, 2140}));
    Screen::SetSize(2340, 1080);
    EXPECT_EQ(Screen::SafeArea(), (PixelRect{132, 0, 2140, 1080}));
    EXPECT_EQ(Screen::PlayFieldSafeArea(), Screen::PlayField());
    // A cut-out reaching into the field trims it there only.
    Screen::SetSafeAreaInsets(900, 0, 20, 0);
    EXPECT_EQ(Screen::PlayFieldSafeArea(), (PixelRect{900, 20, 574, 1060}));
}

}  // namespace
