// Raycasts (topmost first, groups and raycast targets) and pointer routing (press, release, click, drag)
// through the frame's input, and the controls built on them.
#include <algorithm>

#include "UiTestSupport.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Extensions/InterfaceGroupExtensions.h"

using namespace Engine;
using UiTests::UiTest;

namespace {

// Keeps the hits in the order the raycast returned them, so comparing the result with a list of
// names checks both which objects were hit and their order from top to bottom.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> names;
    for (const RaycastResult& hit : hits) names.push_back(hit.gameObject->Name());
    return names;
}

// Screen point of a position relative to the canvas centre (scale 1 on the 1080 × 1920 screen).
glm::vec2 At(float x, float y) { return {540 + x, 960 + y}; }

// Runs one frame for the press and another for the release, so the two reach the event system in
// separate frames. Both events carry the same finger id and point, which makes them one touch that
// did not move.
void Tap(glm::vec2 point, std::int64_t finger = 1) {
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchDown, finger, point));
    Frame::Run(1.0f / 60.0f);
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchUp, finger, point));
    Frame::Run(1.0f / 60.0f);
}

// Back spans x -200 to 200, Middle -100 to 100 and Front -50 to 150. The centre therefore lies in
// all three, -80 misses Front, and -300 misses everything. Middle is a child of Back, so it ranks
// above its parent but below Back's later sibling Front.
TEST_F(UiTest, RaycastListsEveryHitTopmostFirst) {
    SceneObject* back = Box("Back", Root(), {0, 0}, {400, 400});
    back->AddComponent<Image>();
    SceneObject* middle = Box("Middle", back->GetTransform(), {0, 0}, {200, 200});
    middle->AddComponent<Image>();
    SceneObject* front = Box("Front", Root(), {50, 0}, {200, 200});
    front->AddComponent<Image>();
    SceneObject* away = Box("Away", Root(), {400, 0}, {50, 50});
    away->AddComponent<Image>();
    Step();
    EXPECT_EQ(Names(EventSystem::RaycastAll(At(0, 0))), (std::vector<std::string>{"Front", "Middle", "Back"}));
    EXPECT_EQ(Names(EventSystem::RaycastAll(At(-80, 0))), (std::vector<std::string>{"Middle", "Back"}));
    EXPECT_TRUE(EventSystem::RaycastAll(At(-300, 0)).empty());

    // A later sibling index draws on top.
    front->GetTransform().SetSiblingIndex(0);
    Step();
    // Front is now the first child of the root, so it falls behind Back and also behind Back's
    // child Middle.
    EXPECT_EQ(Names(EventSystem::RaycastAll(At(0, 0))), (std::vector<std::string>{"Middle", "Back", "Front"}));

    // A second root canvas with a higher sort order is above the first.
    SceneObject* overlayObject = SceneObject::Create("Overlay");
    overlayObject->AddComponent<Canvas>()->SetSortingOrder(5);
    Box("Top", overlayObject->GetTransform(), {0, 0}, {10, 10})->AddComponent<Image>();
    Step();
    // Only the first name is compared, because the three elements of the first canvas still lie
    // under the same point.
    EXPECT_EQ(Names(EventSystem::RaycastAll(At(0, 0))).front(), "Top");
}

// All elements cover the same square, so a missing name can only come from its own setting and not
// from its position. Group and Inner carry no graphic and are not expected in the list themselves.
TEST_F(UiTest, RaycastSkipsNonTargetsDisabledGraphicsAndNonBlockingGroups) {
    SceneObject* plain = Box("Plain", Root(), {0, 0}, {100, 100});
    plain->AddComponent<Image>();
    SceneObject* notTarget = Box("NotTarget", Root(), {0, 0}, {100, 100});
    notTarget->AddComponent<Image>()->SetRaycastTarget(false);
    SceneObject* disabled = Box("Disabled", Root(), {0, 0}, {100, 100});
    disabled->AddComponent<Image>()->SetEnabled(false);
    SceneObject* group = Box("Group", Root(), {0, 0}, {100, 100});
    auto* interfaceGroup = group->AddComponent<InterfaceGroup>();
    Box("InGroup", group->GetTransform(), {0, 0}, {100, 100})->AddComponent<Image>();
    SceneObject* inner = Box("Inner", group->GetTransform(), {0, 0}, {100, 100});
    Box("Nested", inner->GetTransform(), {0, 0}, {100, 100})->AddComponent<Image>();
    Box("Label", Root(), {0, 0}, {100, 100})->AddComponent<Text>();  // texts take no raycasts by default
    Step();
    EXPECT_EQ(Names(EventSystem::RaycastAll(At(0, 0))), (std::vector<std::string>{"Nested", "InGroup", "Plain"}));

    // No frame runs between changing the group and the next raycast: the raycast has to see the
    // group's current state at once. Nested disappears too, although its group sits two levels
    // above it.
    Emberly::Extensions::InterfaceGroupExtensions::Disable(*interfaceGroup);
    EXPECT_EQ(Names(EventSystem::RaycastAll(At(0, 0))), (std::vector<std::string>{"Plain"}));
    // A group's alpha does not change raycasts.
    Emberly::Extensions::InterfaceGroupExtensions::Enable(*interfaceGroup);
    Emberly::Extensions::InterfaceGroupExtensions::Hide(*interfaceGroup);
    EXPECT_EQ(EventSystem::RaycastAll(At(0, 0)).size(), 3u);
    // Inner has no group of its own; the zero comes from the group on its parent.
    EXPECT_FLOAT_EQ(InterfaceGroup::CombinedAlpha(*inner), 0.0f);
}

TEST_F(UiTest, TouchClickGoesToTheTopmostElementsHandler) {
    SceneObject* under = Box("Under", Root(), {0, 0}, {300, 300});
    under->AddComponent<Image>();
    auto* underButton = under->AddComponent<Button>();
    SceneObject* over = Box("Over", Root(), {0, 0}, {100, 100});
    over->AddComponent<Image>();
    auto* overButton = over->AddComponent<Button>();
    // A decoration inside the top button forwards its hits to the button above it in the hierarchy.
    Box("Icon", over->GetTransform(), {0, 0}, {40, 40})->AddComponent<Image>();
    int underClicks = 0, overClicks = 0;
    underButton->OnClick += [&] { ++underClicks; };
    overButton->OnClick += [&] { ++overClicks; };
    Step();

    // The point lies on Icon, Over and Under. The click climbs from Icon to its parent Over and
    // stops there, so the sibling Under gets nothing.
    Tap(At(0, 0));
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    // 120 is outside Over, which ends at 50, but inside Under, which ends at 150.
    Tap(At(120, 0));
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);
    Tap(At(400, 0));
    EXPECT_EQ(overClicks + underClicks, 2);
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameHandler) {
    SceneObject* a = Box("A", Root(), {-200, 0}, {100, 100});
    a->AddComponent<Image>();
    auto* buttonA = a->AddComponent<Button>();
    SceneObject* b = Box("B", Root(), {200, 0}, {100, 100});
    b->AddComponent<Image>();
    auto* buttonB = b->AddComponent<Button>();
    int clicks = 0;
    buttonA->OnClick += [&] { ++clicks; };
    buttonB->OnClick += [&] { ++clicks; };
    Step();
    // Both buttons raise the same counter, so a click wrongly sent to either the pressed or the
    // released one would show.
    EventSystem::PointerDown(At(-200, 0));
    EventSystem::PointerUp(At(200, 0));
    EXPECT_EQ(clicks, 0);
    // Cancelled touches never click.
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchDown, 3, At(-200, 0)));
    Step();
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchCancel, 3, At(-200, 0)));
    Step();
    EXPECT_EQ(clicks, 0);
    // Moving within the same button still clicks.
    EventSystem::PointerDown(At(-220, 0));
    // A spans x -250 to -150, so the press at -220 and the release at -180 are both on it, 40
    // units apart.
    EventSystem::PointerMove(At(-180, 10));
    EventSystem::PointerUp(At(-180, 10));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, NonInteractableButtonsAndGroupsSwallowClicks) {
    SceneObject* panel = Box("Panel", Root(), {0, 0}, {300, 300});
    auto* group = panel->AddComponent<InterfaceGroup>();
    SceneObject* buttonObject = Box("Button", panel->GetTransform(), {0, 0}, {100, 100});
    buttonObject->AddComponent<Image>();
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->OnClick += [&] { ++clicks; };
    Step();
    // The button's own flag is still on here; the group above it alone has to stop the click.
    group->SetInteractable(false);
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 0);
    group->SetInteractable(true);
    button->SetInteractable(false);
    Tap(At(0, 0));
    // Press skips pointer routing, so this checks that the button itself respects its flag.
    button->Press();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    Tap(At(0, 0));
    // Exactly one click also shows that the refused ones were dropped and not kept for later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    SceneObject* object = Box("Toggle", Root(), {0, 0}, {100, 100});
    object->AddComponent<Image>();
    auto* toggle = object->AddComponent<Toggle>();
    auto* check = Box("Check", object->GetTransform(), {0, 0}, {50, 50})->AddComponent<Image>();
    toggle->SetCheckGraphic(check);
    std::vector<bool> seen;
    toggle->OnValueChanged += [&](bool v) { seen.push_back(v); };
    Step();
    // A new toggle starts switched on, so the first tap turns it off and disables the check
    // graphic.
    Tap(At(0, 0));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->IsEnabled());
    Tap(At(0, 0));
    EXPECT_TRUE(toggle->IsOn());
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    // The silent setter already made the value false, so SetIsOn(false) changes nothing and
    // reports nothing. Only the two taps are recorded.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, SliderFollowsPressAndDragAndMovesItsFill) {
    SceneObject* object = Box("Slider", Root(), {0, 0}, {200, 20});
    object->AddComponent<Image>();
    auto* slider = object->AddComponent<Slider>();
    SceneObject* fill = Element("Fill", object->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    slider->SetFillRect(fill->GetComponent<InterfaceRect>());
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    std::vector<float> seen;
    // Attached after the range is set, so the list holds only changes made from here on.
    slider->OnValueChanged += [&](float v) { seen.push_back(v); };
    Step();
    EventSystem::PointerDown(At(-50, 0));  // a quarter along
    // The slider's left edge is at -100, so the press is 50 of 200 units along: 10 + 0.25 * 10 =
    // 12.5. The fill takes the same quarter, 50 units.
    EXPECT_NEAR(slider->Value(), 12.5f, 1e-4);
    EXPECT_NEAR(fill->GetComponent<InterfaceRect>()->Width(), 50, 1e-3);
    // The pointer has left the slider, yet the move still goes to the control that was pressed,
    // and the value is clamped to the maximum.
    EventSystem::PointerMove(At(500, 0));  // dragged past the end
    EXPECT_FLOAT_EQ(slider->Value(), 20);
    EventSystem::PointerUp(At(500, 0));
    slider->SetWholeNumbers(true);
    // 10 + 0.26 * 10 = 12.6, which rounds to 13 with whole numbers on.
    slider->SetNormalizedValue(0.26f);
    EXPECT_FLOAT_EQ(slider->Value(), 13);
    slider->SetValueWithoutNotify(15);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 20.0f, 13.0f}));
}

TEST_F(UiTest, DropdownOpensAListAndPicksTheClickedOption) {
    SceneObject* object = Box("Dropdown", Root(), {0, 0}, {200, 50});
    object->AddComponent<Image>();
    auto* dropdown = object->AddComponent<Dropdown>();
    auto* caption = Box("Caption", object->GetTransform(), {0, 0}, {200, 50})->AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({"Easy", "Normal", "Hard"});
    EXPECT_EQ(caption->GetText(), "Easy");
    // Starts at an index no option has, so a callback that did not run cannot pass for a choice.
    int picked = -1;
    dropdown->OnValueChanged += [&](int index) { picked = index; };
    Step();
    // The caption covers the control but, being a text, takes no raycasts, so the tap reaches the
    // dropdown's image.
    Tap(At(0, 0));
    ASSERT_TRUE(dropdown->IsExpanded());
    Step();
    // Items hang below the control, 50 units each: the third one's centre is 125 below the bottom edge.
    Tap(At(0, -25 - 125));
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "Hard");
    EXPECT_FALSE(dropdown->IsExpanded());
    // The last valid index is 2, so an index past the end must not move the value beyond it.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
    // A control made after the dropdown, under its list: the open list draws over it and takes the
    // click meant for the entry.
    SceneObject* below = Box("Below", Root(), {0, -75}, {200, 50});
    below->AddComponent<Image>();
    int belowClicks = 0;
    below->AddComponent<Button>()->OnClick += [&] { ++belowClicks; };
    Step();
    Tap(At(0, 0));
    ASSERT_TRUE(dropdown->IsExpanded());
    Step();
    // The first entry spans y -75 to -25 and Below spans -100 to -50, so -60 lies in both.
    Tap(At(0, -60));  // inside the first entry and the control below
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "Easy");
    EXPECT_EQ(belowClicks, 0);
    // Disabling closes an open list; the world is torn down with a list open.
    dropdown->Show();
    dropdown->SetEnabled(false);
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->SetEnabled(true);
    dropdown->Show();
    Step();
    EXPECT_TRUE(dropdown->IsExpanded());
}

}  // namespace

namespace {
TEST_F(UiTest, GraphicTakenOutOfTheCanvasAndDestroyedIsNoLongerHit) {
    SceneObject* object = Box("Pooled", Root(), {0, 0}, {100, 100});
    object->AddComponent<Image>();
    Step();
    // Confirms the image can be hit at this point first; otherwise the empty result at the end
    // would prove nothing.
    ASSERT_EQ(EventSystem::RaycastAll(At(0, 0)).size(), 1u);
    // Taken out of the canvas first (as a pool does), then deactivated and destroyed.
    SceneObject* pool = SceneObject::Create("Pool");
    // From here the object's parents no longer lead to the canvas, so the later deactivation and
    // destruction cannot find it that way. The canvas must already have let go of the graphic.
    object->GetTransform().SetParent(&pool->GetTransform(), true);
    object->SetActive(false);
    Destroy(object);
    Step();
    EXPECT_TRUE(EventSystem::RaycastAll(At(0, 0)).empty());
    // Nothing is compared afterwards: the press and release only have to get through routing where
    // the destroyed object used to be.
    EventSystem::PointerDown(At(0, 0));
    EventSystem::PointerUp(At(0, 0));
}
}  // namespace
