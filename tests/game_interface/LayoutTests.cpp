// The interface fits phone screens: at 540 × 960, 1080 × 1920 and 1080 × 2340 (with cut-outs) every
// HUD element and every popup panel lies inside the safe area, and no text is smaller than 18 pixels.
#include "InterfaceTestSupport.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Text.h"

namespace InterfaceTests {
namespace {

// Builds the interface for one phone screen and measures where it lands. SetUp turns the
// ScreenCase parameter into the engine's screen size and cut-outs, starts the interface and runs
// two frames, so the tests see a finished layout. They then gather the graphics and texts below a
// part of the canvas and compare world corners with the safe area and scaled font sizes with the
// 18-pixel floor.
struct ScreenCase {
    const char* name;
    int width, height;
    int left, right, bottom, top;  // cut-outs in pixels
    friend void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }
};

class LayoutTest : public InterfaceTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        const ScreenCase& c = GetParam();
        // Size and cut-outs go in before StartInterface, so the interface is built for this screen
        // instead of being resized to it.
        Engine::Screen::SetSize(c.width, c.height);
        Engine::Screen::SetSafeAreaInsets(c.left, c.right, c.bottom, c.top);
        StartInterface();
        Step(2);
    }

    /// Checks every graphic of `root`'s tree that is drawn now.
    void ExpectInsideTheSafeArea(const Engine::SceneObject& root) {
        const auto& safe = Engine::Screen::SafeArea();
        std::vector<Engine::Graphic*> graphics;
        root.GetComponentsInChildren<Engine::Graphic>(graphics);
        // With no graphics the loop below would pass without checking anything. The assertion ends
        // only this helper; the calling test goes on.
        ASSERT_FALSE(graphics.empty()) << root.Name();
        for (const Engine::Graphic* graphic : graphics) {
            glm::vec3 corners[4];
            graphic->GetComponent<Engine::InterfaceRect>()->GetWorldCorners(corners);
            for (const glm::vec3& corner : corners) {
                // World corners are compared directly with pixels, with half a pixel of slack for
                // rounding. With cut-outs of 68 below and 132 above on a 2340 high screen, y may
                // run from 67.5 to 2208.5.
                EXPECT_GE(corner.x, safe.x - 0.5f) << graphic->Name();
                EXPECT_LE(corner.x, safe.x + safe.width + 0.5f) << graphic->Name();
                EXPECT_GE(corner.y, safe.y - 0.5f) << graphic->Name();
                EXPECT_LE(corner.y, safe.y + safe.height + 0.5f) << graphic->Name();
            }
        }
    }

    // Font sizes are in canvas units, so the scale factor turns them into pixels: size 36 at a
    // factor of 0.5 gives exactly 18 and passes.
    void ExpectReadableTexts(const Engine::SceneObject& root) {
        std::vector<Engine::Text*> texts;
        root.GetComponentsInChildren<Engine::Text>(texts);
        for (const Engine::Text* text : texts)
            EXPECT_GE(text->FontSize() * ui.canvas->ScaleFactor(), 18.0f) << text->Name() << " \"" << text->GetText() << "\"";
    }

    const Engine::SceneObject& Child(const char* path) const { return ui.canvas->GetTransform().Find(path)->GetSceneObject(); }
};

TEST_P(LayoutTest, TheHudLiesInsideTheSafeAreaAndReads) {
    ExpectInsideTheSafeArea(Child("HUD"));
    ExpectReadableTexts(Child("HUD"));
    // The slots are measured by their own rectangles, since the tree check above looks at graphics
    // only.
    for (const Engine::InterfaceRect* slot : {ui.convoyHealthSlot, ui.convoyProgressSlot, ui.skillBarSlot}) {
        glm::vec3 corners[4];
        slot->GetWorldCorners(corners);
        const auto& safe = Engine::Screen::SafeArea();
        EXPECT_GE(corners[0].x, safe.x - 0.5f) << slot->Name();
        EXPECT_GE(corners[0].y, safe.y - 0.5f) << slot->Name();
        EXPECT_LE(corners[2].x, safe.x + safe.width + 0.5f) << slot->Name();
        EXPECT_LE(corners[2].y, safe.y + safe.height + 0.5f) << slot->Name();
    }
}

TEST_P(LayoutTest, EveryPopupPanelLiesInsideTheSafeAreaAndReads) {
    Request(PopupId::LevelUpPopup);
    Request(PopupId::WinPopup);
    ui.losePopup->SetActive(true);  // beside the win popup only for this check: a request would be refused
    ui.pausePopup->SetActive(true);
    StepSeconds(0.5f);  // the show animations have ended
    for (const Engine::Component* popup : std::initializer_list<const Engine::Component*>{ui.levelUpPopup, ui.winPopup, ui.losePopup, ui.pausePopup}) {
        // Only the content is measured; graphics elsewhere in the popup are not held to the safe
        // area.
        const Engine::SceneObject& content = popup->GetTransform().Find("Safe Area/Content")->GetSceneObject();
        ExpectInsideTheSafeArea(content);
        ExpectReadableTexts(content);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, LayoutTest,
                         ::testing::Values(ScreenCase{"Small", 540, 960, 0, 0, 0, 0}, ScreenCase{"FullHd", 1080, 1920, 0, 0, 0, 0},
                                           ScreenCase{"TallWithNotch", 1080, 2340, 0, 0, 68, 132},
                                           ScreenCase{"SmallWithSideCutOuts", 540, 960, 24, 24, 30, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace InterfaceTests
