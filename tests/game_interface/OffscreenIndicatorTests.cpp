// Off-screen indicators: one per registered target, shown while the target is out of view, pointing
// at it from the camera rig along the border of the placement rectangle, with the convoy's or the
// enemies' look; fades on scaled time.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "InterfaceTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceGroup.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenIndicatorDisplay.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenTarget.h"

namespace InterfaceTests {
namespace {

using Indicators::IndicatorPosition;
using Indicators::OffscreenIndicatorDisplay;
using Indicators::OffscreenTarget;

// Tests the indicators at two levels: IndicatorPosition alone as plain geometry, and the running
// controller with a camera rig and real targets. A target registers when its object becomes
// active, and the controller then makes a display for it, places it on the border of its bounds
// and fades it in or out as the target leaves or enters the view. The tests drive this by moving,
// disabling or adding targets and stepping frames, then read the displays back from the
// controller's subtree. The later tests compare pixel boxes of the indicators, their area and the
// HUD on changing screens.
TEST(IndicatorPosition, SitsOnTheBorderAlongTheDirection) {
    struct Case {
        const char* name;
        glm::vec3 d;
        glm::vec2 expected;
    };
    // The distance is shared by both sides of each axis: (1080 - 100) / 2 = 490 and (1920 - 100) /
    // 2 = 910.
    const glm::vec2 extents(490, 910);  // 1080 × 1920 grown by -100
    const float diagonal = std::sqrt(0.5f);
    // In the below-right case the ray reaches x = 490 after about 693 units, when y is only -490,
    // far from 910, so the side decides. The expected point is that planar distance times d, which
    // is why a d with a depth part stops short of the border.
    for (const Case& c : {
             Case{"straight above", {0, 1, 0}, {0, 910}},
             Case{"straight left", {-1, 0, 0}, {-490, 0}},
             Case{"below right, the side is crossed first", {diagonal, -diagonal, 0}, {490, -490}},
             // A target 10 units away in the plane of a camera 10 units in front of it: d's planar
             // part is 0.71 long, so the indicator sits at 0.71 of the way to the border.
             Case{"camera in another plane", glm::normalize(glm::vec3(0, 10, 10)), {0, 910 * diagonal}},
         }) {
        const auto position = IndicatorPosition(c.d, extents);
        // The result is optional, so it must hold a value before the lines below read through it.
        ASSERT_TRUE(position) << c.name;
        EXPECT_NEAR(position->x, c.expected.x, 0.05f) << c.name;
        EXPECT_NEAR(position->y, c.expected.y, 0.05f) << c.name;
    }
    EXPECT_FALSE(IndicatorPosition({0, 0, 1}, extents)) << "straight ahead in depth: no crossing";
    EXPECT_FALSE(IndicatorPosition({0, 1, 0}, {0, 0})) << "an empty rectangle has no border";
}

// Starts the interface and gives the controller a camera rig of its own. The rig stands at z = -10
// while the targets lie at z = 0, so each direction to a target has a depth part of 10 that
// shortens its planar part.
class IndicatorTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        StartInterface();
        SceneObject_ = Engine::SceneObject::Create("Camera Rig");
        SceneObject_->GetTransform().SetLocalPosition({0, 0, -10});
        SceneObject_->AddComponent<Engine::Camera>()->SetOrthographicSize(5.0f);
        // The controller exists only once StartInterface has filled ui, so the rig is handed over
        // last.
        ui.offscreenIndicatorController->SetCameraRig(&SceneObject_->GetTransform());
    }
    // Builds a target in the order that registration needs: inactive object, position, sprite,
    // target component, kind, then activation. The returned pointer lets a test move or disable
    // the target later, or compare it with a display's Target().
    OffscreenTarget* MakeTarget(const std::string& name, glm::vec3 position, bool isConvoy) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->SetActive(false);  // the kind is set before the target registers
        object->GetTransform().SetLocalPosition(position);
        object->AddComponent<Engine::SpriteRenderer>()->SetSprite(Engine::Sprite::FromShape(Engine::ShapeKind::Ellipse, {1, 1}));
        auto* target = object->AddComponent<OffscreenTarget>();
        target->SetIsConvoy(isConvoy);
        // Activation registers the target, so callers get an indicator without calling Register
        // themselves.
        object->SetActive(true);
        return target;
    }
    /// Eight riders all around the view, 30 units out.
    void MakeTargetsAllAround() {
        // The centre of the grid is left out: a target there is in view and its indicator would be
        // hidden, while the callers expect eight shown ones.
        for (float x : {-30.0f, 0.0f, 30.0f})
            for (float y : {-30.0f, 0.0f, 30.0f})
                if (x != 0 || y != 0) MakeTarget("Rider", {x, y, 0}, false);
    }
    // Hidden indicators stay in the list, so its size counts every display made so far and not
    // just those on screen. The tests index it in the order in which the targets registered.
    std::vector<OffscreenIndicatorDisplay*> Indicators() const {
        std::vector<OffscreenIndicatorDisplay*> out;
        ui.offscreenIndicatorController->GetSceneObject().GetComponentsInChildren<OffscreenIndicatorDisplay>(out, true);
        return out;
    }
    static float Alpha(OffscreenIndicatorDisplay* display) { return display->GetComponent<Engine::InterfaceGroup>()->Alpha(); }
    Engine::SceneObject* SceneObject_ = nullptr;
};

TEST_F(IndicatorTest, ThePlacementRectangleIsTheAreaGrownByTheDistance) {
    const auto* area = ui.offscreenIndicatorController->GetSceneObject().GetComponent<Engine::InterfaceRect>();
    // Guards the sums below: the area must be clearly larger than the 100 units taken from it, or
    // the clamping to zero would be tested instead.
    ASSERT_GT(area->Height(), 200.0f);
    ui.offscreenIndicatorController->SetDistance(-100);
    // Start is called again by hand so that the bounds are worked out from the new distance.
    ui.offscreenIndicatorController->Start();
    EXPECT_EQ(ui.offscreenIndicatorController->Bounds().extents, glm::vec3(area->Width() / 2 - 50, area->Height() / 2 - 50, 0));
    EXPECT_EQ(ui.offscreenIndicatorController->Bounds().center, glm::vec3(0));
    // Shrunk past nothing, it stays empty instead of turning inside out.
    ui.offscreenIndicatorController->SetDistance(-1e5f);
    // Half of -100000 takes 50000 from each half-extent, far more than the area has. The extents
    // must stop at zero, the empty rectangle for which IndicatorPosition gives no position.
    ui.offscreenIndicatorController->Start();
    EXPECT_EQ(ui.offscreenIndicatorController->Bounds().extents, glm::vec3(0));
}

TEST_F(IndicatorTest, ATargetAboveTheViewGetsAnIndicatorAtTheTopPointingUp) {
    OffscreenTarget* rider = MakeTarget("Rider", {0, 30, 0}, false);
    Step(2);
    ASSERT_EQ(Indicators().size(), 1u);
    OffscreenIndicatorDisplay* indicator = Indicators()[0];
    // The display keeps a link to its target, which the screen-size test also uses to name the
    // target in its failure messages.
    EXPECT_EQ(indicator->Target(), rider);
    EXPECT_FALSE(indicator->HasConvoyLook());
    EXPECT_TRUE(indicator->IsShown());
    const glm::vec3 local = indicator->GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, 0.0f, 0.01f);
    EXPECT_GT(local.y, 0.0f);
    // From the rig at z = -10 to the target the direction is (0, 30, 10), whose unit vector has y
    // = 30 / 31.6, about 0.949. The indicator therefore sits at about 95% of the upper
    // half-extent.
    EXPECT_NEAR(local.y, ui.offscreenIndicatorController->Bounds().extents.y * glm::normalize(glm::vec2(30, 10)).x, 0.5f);
    EXPECT_NEAR(indicator->GetTransform().LocalAngle(), 0.0f, 0.01f) << "pointing up";
    // The indicator counts as shown from the start of its fade; full opacity takes a little
    // longer.
    StepSeconds(0.3f);
    EXPECT_NEAR(Alpha(indicator), 1.0f, 1e-4f);
}

TEST_F(IndicatorTest, TheConvoyWearsItsOwnLook) {
    // The convoy is made first, so it is the first display in the list and the rider the second.
    MakeTarget("Convoy", {0, -30, 0}, true);
    MakeTarget("Rider", {30, 0, 0}, false);
    Step();
    const auto indicators = Indicators();
    ASSERT_EQ(indicators.size(), 2u);
    EXPECT_TRUE(indicators[0]->HasConvoyLook());
    EXPECT_FALSE(indicators[1]->HasConvoyLook());
}

TEST_F(IndicatorTest, ATargetInViewFadesItsIndicatorOutAndBackInWhenItLeaves) {
    OffscreenTarget* rider = MakeTarget("Rider", {0, 30, 0}, false);
    StepSeconds(0.5f);
    OffscreenIndicatorDisplay* indicator = Indicators()[0];
    rider->GetTransform().SetLocalPosition({0, 0, 0});  // into the view
    // IsShown changes within a few frames, while alpha needs the fade below to reach zero. The two
    // are checked apart for that reason.
    Step(3);
    EXPECT_FALSE(indicator->IsShown());
    StepSeconds(0.3f);
    EXPECT_NEAR(Alpha(indicator), 0.0f, 1e-4f);
    // The same display is read after the target leaves on another side, so it must fade in again
    // and move to the left border.
    rider->GetTransform().SetLocalPosition({-40, 0, 0});
    StepSeconds(0.3f);
    EXPECT_TRUE(indicator->IsShown());
    EXPECT_NEAR(Alpha(indicator), 1.0f, 1e-4f);
    EXPECT_LT(indicator->GetTransform().LocalPosition().x, 0.0f);
}

TEST_F(IndicatorTest, RegisteringTwiceMakesOneIndicatorAndReEnablingMakesAnother) {
    OffscreenTarget* rider = MakeTarget("Rider", {0, 30, 0}, false);
    // MakeTarget has already registered the rider, so this second call must leave the list at one.
    ui.offscreenIndicatorController->Register(*rider);
    Step();
    EXPECT_EQ(Indicators().size(), 1u);

    // Disabling takes the target off the controller's list, but its display stays in the tree,
    // only hidden.
    rider->SetEnabled(false);
    StepSeconds(0.3f);
    EXPECT_EQ(ui.offscreenIndicatorController->Targets().size(), 0u);
    EXPECT_FALSE(Indicators()[0]->IsShown()) << "a disabled target's indicator hides";
    rider->SetEnabled(true);
    StepSeconds(0.3f);
    // Re-enabling registers the rider again and adds a second display; the first one shows again
    // beside it.
    ASSERT_EQ(Indicators().size(), 2u);
    EXPECT_TRUE(Indicators()[0]->IsShown());
    EXPECT_TRUE(Indicators()[1]->IsShown());
}

TEST_F(IndicatorTest, FadesStandStillWhileAPopupPausesTheGame) {
    MakeTarget("Rider", {0, 30, 0}, false);
    // One frame starts the fade but leaves it far from finished, so there is something left to
    // freeze.
    Step();
    Request(PopupId::WinPopup);
    StepSeconds(1.0f);
    // A full second has passed, more than three times what a fade needs, yet alpha is still low
    // because the time scale is zero.
    EXPECT_LT(Alpha(Indicators()[0]), 0.5f);
    // Deactivating the popup directly lifts the pause at once, without a hide animation that would
    // blur the timing.
    ui.winPopup->SetActive(false);
    StepSeconds(0.3f);
    EXPECT_NEAR(Alpha(Indicators()[0]), 1.0f, 1e-4f);
}

// A screen rectangle in pixels: x, y of the lower-left corner, then the upper-right one.
struct ScreenBox {
    glm::vec2 min, max;
    // The other box may stick out by up to the slack on each side, which absorbs rounding in the
    // layout.
    bool Contains(const ScreenBox& other, float slack = 0.5f) const {
        return other.min.x >= min.x - slack && other.min.y >= min.y - slack && other.max.x <= max.x + slack && other.max.y <= max.y + slack;
    }
    // The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x
    // = 100 and one starting there are apart.
    bool Overlaps(const ScreenBox& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

// Takes the smallest and largest coordinates of all four corners, because indicators are rotated
// and their first and third corners need not be the extremes. A 100-pixel square turned by 45
// degrees gets a box about 141 pixels wide.
ScreenBox BoxOf(const Engine::Component& element) {
    glm::vec3 corners[4];
    element.GetSceneObject().GetComponent<Engine::InterfaceRect>()->GetWorldCorners(corners);
    ScreenBox box{glm::vec2(corners[0]), glm::vec2(corners[0])};
    for (const glm::vec3& corner : corners) {
        box.min = glm::min(box.min, glm::vec2(corner));
        box.max = glm::max(box.max, glm::vec2(corner));
    }
    return box;
}

// Targets all around the view put their indicators in the play area, clear of the HUD's top bar,
// progress track, banner and skill buttons and inside the screen, and keep doing so after the
// screen changes size and cut-outs (a phone turned tall, a window made shorter) without a restart.
TEST_F(IndicatorTest, IndicatorsStayInThePlayAreaBetweenTheHudBandsWhenTheScreenChanges) {
    // The targets are made once, before the loop, so the same displays must follow each change of
    // screen.
    MakeTargetsAllAround();
    const struct {
        int width, height;
        // In the order left, right, bottom, top, as SetSafeAreaInsets takes them.
        int insets[4];
    } screens[] = {{1080, 1920, {0, 0, 0, 0}},
                   {1080, 2340, {0, 0, 68, 132}},
                   {1080, 1600, {0, 0, 0, 0}},
                   {540, 960, {0, 0, 0, 0}},
                   {1080, 2340, {40, 40, 68, 132}}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " cut-outs " +
                     std::to_string(screen.insets[2]) + "," + std::to_string(screen.insets[3]));
        Engine::Screen::SetSize(screen.width, screen.height);
        Engine::Screen::SetSafeAreaInsets(screen.insets[0], screen.insets[1], screen.insets[2], screen.insets[3]);
        // Gives the layout, the placement and the fades time to settle on the new screen.
        StepSeconds(0.3f);
        const ScreenBox screenBox{{0, 0}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
        const ScreenBox area = BoxOf(*ui.offscreenIndicatorController);
        const ScreenBox hud[] = {BoxOf(*ui.convoyHealthSlot), BoxOf(*ui.currencyDisplay), BoxOf(*ui.experienceDisplay),
                                 BoxOf(*ui.convoyProgressSlot), BoxOf(*ui.levelStateDisplay), BoxOf(*ui.skillBarSlot)};
        for (const ScreenBox& band : hud) EXPECT_FALSE(area.Overlaps(band)) << "the play area lies between the HUD's bands";
        const auto indicators = Indicators();
        // Still eight after each change: a resize must neither drop displays nor add any.
        ASSERT_EQ(indicators.size(), 8u);
        for (OffscreenIndicatorDisplay* indicator : indicators) {
            const glm::vec3 at = indicator->Target()->GetTransform().Position();
            SCOPED_TRACE("target at " + std::to_string(at.x) + ", " + std::to_string(at.y));
            ASSERT_TRUE(indicator->IsShown());
            const ScreenBox box = BoxOf(*indicator);
            EXPECT_TRUE(screenBox.Contains(box)) << "on the screen";
            // The whole rotated box must fit, not just its centre, so placement has to keep a
            // margin from the area's edge.
            EXPECT_TRUE(area.Contains(box)) << "in the play area";
            for (const ScreenBox& band : hud) EXPECT_FALSE(box.Overlaps(band)) << "clear of the HUD";
        }
    }
}

// A portrait game on landscape screens: the interface covers the centred 9:16 play field, so the
// indicators' area is the field's (the same picture as on a phone) and no indicator strays into the bars
// beside it, with a cut-out turned to the side or not.
TEST_F(IndicatorTest, IndicatorsStayInsideANarrowedPlayFieldOnLandscapeScreens) {
    // On a 1366 × 768 screen the field is 768 × 9 / 16 = 432 pixels wide, from x = 467 to 899. The
    // 1080 × 2340 screen is already narrower than 9:16, so there the limit changes nothing.
    Engine::Screen::SetMaxPlayFieldAspect(9.0f / 16.0f);
    MakeTargetsAllAround();
    const struct {
        int width, height;
        int insets[4];
    } screens[] = {{1366, 768, {0, 0, 0, 0}}, {1920, 1080, {0, 0, 0, 0}}, {2340, 1080, {132, 68, 0, 0}}, {1080, 2340, {0, 0, 68, 132}}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        Engine::Screen::SetSize(screen.width, screen.height);
        Engine::Screen::SetSafeAreaInsets(screen.insets[0], screen.insets[1], screen.insets[2], screen.insets[3]);
        StepSeconds(0.3f);
        const Engine::PixelRect& field = Engine::Screen::PlayField();
        const ScreenBox fieldBox{{field.x, field.y}, {field.x + field.width, field.y + field.height}};
        const ScreenBox area = BoxOf(*ui.offscreenIndicatorController);
        EXPECT_TRUE(fieldBox.Contains(area)) << "the indicators' area lies in the play field";
        // An area shrunk to nothing would also lie inside the field, so a minimum width is needed:
        // about 346 of the 432 pixels on the first screen.
        EXPECT_GT(area.max.x - area.min.x, 0.8f * field.width) << "and spans most of its width";
        const auto indicators = Indicators();
        ASSERT_EQ(indicators.size(), 8u);
        for (OffscreenIndicatorDisplay* indicator : indicators) {
            ASSERT_TRUE(indicator->IsShown());
            EXPECT_TRUE(fieldBox.Contains(BoxOf(*indicator))) << "an indicator in the bars beside the field";
        }
    }
    // The limit is static state of the screen and outlives this test's objects, so it is set back
    // for the tests that follow.
    Engine::Screen::SetMaxPlayFieldAspect(0.0f);
}

// The HUD draws over the indicators: each of their graphics comes before every HUD graphic.
TEST_F(IndicatorTest, IndicatorsAreDrawnUnderTheHud) {
    MakeTarget("Rider", {0, 30, 0}, false);
    Step(2);
    const std::vector<Engine::Graphic*>& drawn = ui.canvas->Graphics();
    // The starting values mean "none found": the assertions after the loop fail if either stays as
    // it is, so the comparison never runs on an empty search.
    std::size_t lastIndicator = 0, firstHud = drawn.size();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Engine::Transform& at = drawn[i]->GetTransform();
        if (at.IsChildOf(ui.offscreenIndicatorController->GetTransform())) lastIndicator = std::max(lastIndicator, i);
        for (const Engine::Component* hud : std::initializer_list<const Engine::Component*>{
                 ui.convoyHealthSlot, ui.currencyDisplay, ui.experienceDisplay, ui.convoyProgressSlot, ui.levelStateDisplay})
            if (at.IsChildOf(hud->GetTransform())) firstHud = std::min(firstHud, i);
    }
    ASSERT_LT(firstHud, drawn.size());
    ASSERT_GT(lastIndicator, 0u);
    // Graphics are listed in drawing order, so if the last indicator graphic comes before the
    // first HUD graphic, all of them do.
    EXPECT_LT(lastIndicator, firstHud);
}

TEST_F(IndicatorTest, TheControllerLeavesTheRegistryWhenDestroyed) {
    EXPECT_EQ(ServiceLocator::Get<Indicators::OffscreenIndicatorController>(), ui.offscreenIndicatorController);
    Engine::World::Instance().Destroy(&ui.offscreenIndicatorController->GetSceneObject());
    Step();
    // The locator must give null after the controller is gone, not a pointer to the destroyed
    // object.
    EXPECT_EQ(ServiceLocator::Get<Indicators::OffscreenIndicatorController>(), nullptr);
}

}  // namespace
}  // namespace InterfaceTests
