/*
 * Builds the look of the debug menu in code: builder functions take a bare root object, add
 * rectangles, polygons, texts and engine widgets to it, and hand those parts to the component that
 * runs the element. Registration stores the builders under names, and a builder runs when its
 * template is made into an object. Small helpers for fills, stretched children, texts and stacks
 * do the shared work. Input travels from an engine widget through the listener added here to the
 * element's component. The menu's builder reads the shared container registry, so the templates
 * named there have to be registered before a menu is built.
 */
#include "game/Plugins/Tinkerdeck/DefaultTemplates.h"

#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Plugins/Tinkerdeck/DebugMenuController.h"
#include "game/Plugins/Tinkerdeck/UI/Containers.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultButton.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultCheckBox.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultDropdown.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultLabel.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultLabelWithValue.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultSlider.h"
#include "game/Plugins/Tinkerdeck/UI/StackLayout.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"
#include "packages/ui.safearea/Runtime/SafeAreaContainer.h"

namespace Tinkerdeck {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Transform;
using namespace Kitwork::ProceduralPolygons;
using namespace Tinkerdeck::UI;

// The panel draws above the game's interface and its popups.
constexpr int kCanvasSortingOrder = 900;
// The floating button draws under the game's interface (sorting order 0): a popup's dim backdrop
// covers it and takes its clicks, so it never covers a popup's buttons.
constexpr int kButtonCanvasSortingOrder = -100;
constexpr float kRowHeight = 88.0f;
// Used by TextOn when no size is passed; the floating button's label is the one text that asks for
// another size.
constexpr float kFontSize = 40.0f;

const Color kPanel(0.10f, 0.085f, 0.07f, 0.94f);
// White at 6% opacity, so a group lightens whatever panel it lies on instead of having a colour of
// its own, and nested groups grow lighter step by step.
const Color kGroup(1.0f, 1.0f, 1.0f, 0.06f);
const Color kControl = Color::FromHex(0x3A3128);
const Color kAccent = Color::FromHex(0xE9A23B);
const Color kInk = Color::FromHex(0xF3E9DA);
const Color kMuted = Color::FromHex(0xB8A890);

// Starts from the polygon's default corners and overwrites just their value, so the number of
// corners and their other settings stay as the module defines them.
std::vector<Corner> Rounded(float radius) {
    std::vector<Corner> corners = ProceduralPolygon::defaultCorners();
    for (Corner& corner : corners) corner.value = radius;
    return corners;
}

// A filled shape that takes the pointer (polygons take none by default): a control's body takes its
// clicks, a panel keeps them from the game below. Pure decoration turns it off again.
ProceduralPolygon* Fill(SceneObject& object, const Color& color, float radius) {
    auto* polygon = object.AddComponent<ProceduralPolygon>();
    polygon->SetRaycastTarget(true);
    polygon->SetBodySettings(BodySettings::Colored(color));
    // A radius of 0 leaves the polygon's own default corners in place, as the backdrop, the check
    // box row and the separator line do.
    if (radius > 0) polygon->SetCorners(Rounded(radius));
    return polygon;
}

// A child stretched over its parent with `inset` on every side.
SceneObject& Stretched(const std::string& name, Transform& parent, float left = 0, float right = 0, float top = 0, float bottom = 0) {
    SceneObject* object = SceneObject::Create(name, &parent);
    // With the anchors at the parent's corners, the size is relative to the parent and the
    // position moves the centre. For left 96 and right 12 the width is the parent's minus 108 and
    // the centre moves right by 42, which puts the edges exactly 96 and 12 inside. The vertical
    // axis points up, hence bottom minus top: a larger top inset pushes the child down.
    object->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f},
                                                       {-(left + right), -(top + bottom)});
    return *object;
}

// The returned text is what a builder stores in its control. Empty strings passed here are
// placeholders for the control to fill.
Engine::Text* TextOn(SceneObject& object, const std::string& text, Engine::TextAnchor alignment, const Color& color, float size = kFontSize) {
    auto* graphic = object.AddComponent<Engine::Text>();
    graphic->SetText(text);
    graphic->SetFontSize(size);
    graphic->SetAlignment(alignment);
    graphic->SetColor(color);
    return graphic;
}

// The root of an element: a rectangle with a preferred height.
void Element(SceneObject& root, float height) {
    // The height is given twice: as the rectangle's own size, and below as the preferred height
    // that a layout group reads. Change both together, or the drawn size and the reserved space
    // can drift apart. The width is left at 0, for the parent's layout to decide.
    root.AddComponent<Engine::InterfaceRect>()->SetSizeDelta({0, height});
    root.AddComponent<Engine::LayoutElement>()->SetPreferredHeight(height);
}

// One padding value serves all four sides; spacing is the gap between neighbouring children along
// the stack's direction.
StackLayout* Stack(SceneObject& object, bool horizontal, float padding, float spacing) {
    auto* stack = object.AddComponent<StackLayout>();
    stack->horizontal = horizontal;
    stack->padding = {padding, padding, padding, padding};
    stack->spacing = spacing;
    return stack;
}

void BuildLabel(SceneObject& root) {
    Element(root, 64);
    auto* label = root.AddComponent<DefaultLabel>();
    label->m_text = TextOn(Stretched("Text", root.GetTransform(), 12, 12), "", Engine::TextAnchor::MiddleLeft, kInk);
}

void BuildLabelWithValue(SceneObject& root) {
    Element(root, 64);
    auto* label = root.AddComponent<DefaultLabelWithValue>();
    // The key ends 540 before the right edge and the value starts 420 from the left, so the two
    // rectangles overlap in rows wider than 960. In a row of 1000 the key spans 12 to 460 and the
    // value 420 to 988. Opposite alignments keep short texts apart, but a long key and a long
    // value can meet in the middle.
    label->keyText = TextOn(Stretched("Key", root.GetTransform(), 12, 540), "?", Engine::TextAnchor::MiddleLeft, kMuted);
    label->valueText = TextOn(Stretched("Value", root.GetTransform(), 420, 12), "", Engine::TextAnchor::MiddleRight, kInk);
}

void BuildButton(SceneObject& root) {
    Element(root, kRowHeight);
    ProceduralPolygon* body = Fill(root, kControl, 18);
    // The outline lies inside the shape, so the 3 units of stroke don't enlarge the button beyond
    // its row.
    body->SetStrokeSettings(StrokeSettings::Colored(kAccent, 3, OutlinePosition::Inside));
    auto* button = root.AddComponent<Engine::Button>();
    button->SetTargetGraphic(body);
    auto* control = root.AddComponent<DefaultButton>();
    control->m_titleText = TextOn(Stretched("Title", root.GetTransform(), 16, 16), "", Engine::TextAnchor::MiddleCenter, kInk);
    // A click goes from the engine's button to the DefaultButton on the same object, which carries
    // on from there.
    button->OnClick.Add(Engine::Event<>::Listener(control, &DefaultButton::OnButtonClicked));
}

// A check box (a box and a mark at the left) or a toggle button (the whole row lights up while on).
void BuildCheck(SceneObject& root, bool looksLikeButton) {
    Element(root, kRowHeight);
    auto* control = root.AddComponent<DefaultCheckBox>();
    auto* toggle = root.AddComponent<Engine::Toggle>();
    if (looksLikeButton) {
        ProceduralPolygon* body = Fill(root, kControl, 18);
        toggle->SetTargetGraphic(body);
        // The inset of 4 goes with the radius of 14 below: 18 minus 4 keeps the lit area's corners
        // parallel to the body's. Change one and the other two need adjusting.
        SceneObject& lit = Stretched("On", root.GetTransform(), 4, 4, 4, 4);
        toggle->SetCheckGraphic(Fill(lit, Color(kAccent.r, kAccent.g, kAccent.b, 0.85f), 14));
        // Created after the lit area, so the title is drawn over it and stays readable while the
        // toggle is on.
        control->m_title = TextOn(Stretched("Title", root.GetTransform(), 16, 16), "", Engine::TextAnchor::MiddleCenter, kInk);
    } else {
        ProceduralPolygon* row = Fill(root, Color(0, 0, 0, 0.01f), 0);  // takes the clicks of the whole row
        toggle->SetTargetGraphic(row);
        SceneObject* box = SceneObject::Create("Box", &root.GetTransform());
        // Anchored to the middle of the left edge, the box spans 12 to 72 across. The title below
        // starts at 96, which leaves a gap of 24.
        box->AddComponent<Engine::InterfaceRect>()->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {60, 60});
        ProceduralPolygon* frame = Fill(*box, kControl, 12);
        frame->SetStrokeSettings(StrokeSettings::Colored(kAccent, 3, OutlinePosition::Inside));
        // Insets of 14 in a box of 60 leave a mark of 32 by 32.
        SceneObject& mark = Stretched("Mark", box->GetTransform(), 14, 14, 14, 14);
        toggle->SetCheckGraphic(Fill(mark, kAccent, 6));
        control->m_title = TextOn(Stretched("Title", root.GetTransform(), 96, 12), "", Engine::TextAnchor::MiddleLeft, kInk);
    }
    // Sets the off state without raising the change event, so building the element isn't mistaken
    // for a user's choice.
    toggle->SetIsOnWithoutNotify(false);
    control->m_toggle = toggle;
    toggle->OnValueChanged.Add(Engine::Event<bool>::Listener(control, &DefaultCheckBox::OnToggleChanged));
}

// One builder serves both slider kinds. TSlider has to offer m_valueText, m_slider and an
// OnSliderChanged that fits a float event, because the engine's slider reports floats for the
// whole-number kind too.
template <class TSlider>
void BuildSlider(SceneObject& root) {
    Element(root, kRowHeight);
    auto* control = root.AddComponent<TSlider>();
    SceneObject* track = SceneObject::Create("Track", &root.GetTransform());
    // The track is 200 narrower than the row and its centre is moved 90 to the left, so it runs
    // from 10 to 190 short of the right edge. The value text takes the 150 units that end 8 before
    // that edge, leaving 32 between them. Widening the value means shortening the track.
    track->AddComponent<Engine::InterfaceRect>()->Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-90, 0}, {-200, 28});
    ProceduralPolygon* trackBody = Fill(*track, kControl, 14);
    // The slider sits on the track, not on the root, so its range is measured over the track and a
    // press on the value text is outside it.
    auto* slider = track->AddComponent<Engine::Slider>();
    slider->SetTargetGraphic(trackBody);
    SceneObject& fill = Stretched("Fill", track->GetTransform());
    Fill(fill, kAccent, 14);
    slider->SetFillRect(fill.GetComponent<Engine::InterfaceRect>());
    SceneObject* handle = SceneObject::Create("Handle", &track->GetTransform());
    // The handle is twice as tall as the track, and its radius of 28, half its size, makes it a
    // circle. The centred pivot lets it stand out equally on both sides of its position.
    handle->AddComponent<Engine::InterfaceRect>()->Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56});
    // The handle lets the pointer through, so a press on it lands on the track below.
    Fill(*handle, kInk, 28)->SetRaycastTarget(false);
    slider->SetHandleRect(handle->GetComponent<Engine::InterfaceRect>());
    SceneObject* value = SceneObject::Create("Value", &root.GetTransform());
    value->AddComponent<Engine::InterfaceRect>()->Set({1, 0}, {1, 1}, {1, 0.5f}, {-8, 0}, {150, 0});
    control->m_valueText = TextOn(*value, "", Engine::TextAnchor::MiddleRight, kInk);
    control->m_slider = slider;
    slider->OnValueChanged.Add(Engine::Event<float>::Listener(control, &TSlider::OnSliderChanged));
}

void BuildDropdown(SceneObject& root) {
    Element(root, kRowHeight);
    ProceduralPolygon* body = Fill(root, kControl, 18);
    body->SetStrokeSettings(StrokeSettings::Colored(kMuted, 3, OutlinePosition::Inside));
    auto* dropdown = root.AddComponent<Engine::Dropdown>();
    dropdown->SetTargetGraphic(body);
    // The right inset of 70 keeps a long caption clear of the arrow, which ends 20 before the
    // edge.
    dropdown->SetCaptionText(TextOn(Stretched("Caption", root.GetTransform(), 20, 70), "", Engine::TextAnchor::MiddleLeft, kInk));
    TextOn(Stretched("Arrow", root.GetTransform(), 0, 20), "v", Engine::TextAnchor::MiddleRight, kAccent);
    auto* control = root.AddComponent<DefaultDropdown>();
    control->dropdown = dropdown;
    dropdown->OnValueChanged.Add(Engine::Event<int>::Listener(control, &DefaultDropdown::OnDropdownChanged));
}

void BuildSeparator(SceneObject& root) {
    Element(root, 18);
    SceneObject* line = SceneObject::Create("Line", &root.GetTransform());
    // The line is 3 high in the middle of an 18 high element and, being 24 narrower than it, stops
    // 12 short of both ends.
    line->AddComponent<Engine::InterfaceRect>()->Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-24, 3});
    Fill(*line, Color(kMuted.r, kMuted.g, kMuted.b, 0.5f), 0)->SetRaycastTarget(false);
}

void BuildEmptyContainerIf(SceneObject& root) {
    // No fixed height here, unlike the elements made with Element: the group is as tall as its
    // stacked content.
    root.AddComponent<Engine::InterfaceRect>();
    root.AddComponent<Engine::LayoutElement>();
    Stack(root, false, 0, 0);
    auto* group = root.AddComponent<EmptyContainerIf>();
    // The controls go under a child and not the root. The root holds the component that checks the
    // condition each frame, so the content can be hidden without stopping the check that will show
    // it again.
    SceneObject* content = SceneObject::Create("Content", &root.GetTransform());
    content->AddComponent<Engine::InterfaceRect>();
    Stack(*content, false, 0, 10);
    group->content = &content->GetTransform();
    // Gives the group the layout element through which its parent's layout can be told to skip it;
    // without it a hidden group could still take up space.
    group->layoutElement = root.GetComponent<Engine::LayoutElement>();
}

void BuildGroup(SceneObject& root, bool horizontal, bool background) {
    root.AddComponent<Engine::InterfaceRect>();
    // Without a background there is no padding, so rows and columns line up with the controls
    // around them; with one, 14 units keep the controls off its edge.
    Stack(root, horizontal, background ? 14.0f : 0.0f, 10);
    if (background) Fill(root, kGroup, 16)->SetRaycastTarget(false);
    // The group's content is its own root, so controls become direct children of the stack. That
    // works because this group has no condition to hide them by.
    root.AddComponent<EmptyContainer>()->content = &root.GetTransform();
}

void BuildCustomCallbacks(SceneObject& root) {
    // Height 0: the element exists for its start and update events and draws nothing, yet it still
    // lives in the menu's hierarchy and goes away with it.
    Element(root, 0);
    root.AddComponent<CustomCallbacksComponent>();
}

void BuildSection(SceneObject& root) {
    root.AddComponent<Engine::InterfaceRect>();
    Stack(root, false, 14, 14);
    // This fill keeps taking the pointer, so touches between a section's controls stop at the
    // panel.
    Fill(root, kPanel, 24);
    auto* section = root.AddComponent<MenuSection>();
    // The callbacks start without a menu; whoever makes the section attaches one, and a section
    // built from a plain constructor can go without.
    section->contentCallbacks = root.AddComponent<MenuSectionContentCallbacks>();
    SceneObject* content = SceneObject::Create("Content", &root.GetTransform());
    content->AddComponent<Engine::InterfaceRect>();
    Stack(*content, false, 0, 10);
    // Created after Content, so nested sections are stacked below the section's own controls.
    SceneObject* subSections = SceneObject::Create("SubSections", &root.GetTransform());
    subSections->AddComponent<Engine::InterfaceRect>();
    Stack(*subSections, false, 0, 10);
    section->content = &content->GetTransform();
    section->subSections = &subSections->GetTransform();
}

// Dragging anywhere on the list scrolls it.
class DebugMenuScrollArea final : public Engine::Behaviour, public Engine::IDragHandler {
public:
    Engine::Ref<DebugMenuController> controller;
    void OnDrag(const Engine::PointerEventData& data) override {
        const Engine::Canvas* canvas = GetComponentInParent<Engine::Canvas>();
        // Pointer movement comes in screen pixels while the list moves in interface units. At a
        // scale factor of 1.5 a drag of 30 pixels scrolls 20 units, so the list keeps up with the
        // finger. A missing canvas or a factor of 0 falls back to 1, which avoids dividing by
        // zero.
        const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
        // The reference is checked on each drag, since the controller may be gone; the drag is
        // then ignored.
        if (DebugMenuController* menu = controller.Get()) menu->Scroll(data.delta.y / scale);
    }
};

// A screen-space canvas of its own, drawn by `sortingOrder` among the others.
SceneObject& OwnCanvas(const std::string& name, Transform& parent, int sortingOrder) {
    SceneObject* object = SceneObject::Create(name, &parent);
    object->AddComponent<Engine::InterfaceRect>();
    object->AddComponent<Engine::Canvas>()->SetSortingOrder(sortingOrder);
    return *object;
}

SceneObject& SafeArea(Transform& parent) {
    SceneObject& safe = Stretched("Safe Area", parent);
    auto* safeArea = safe.AddComponent<Kitwork::SafeArea::SafeAreaContainer>();
    safeArea->m_hasLeftSafeArea = safeArea->m_hasRightSafeArea = safeArea->m_hasBottomSafeArea = safeArea->m_hasTopSafeArea = true;
    // The side flags above are plain fields, so the container has to be told to recompute its
    // rectangle.
    safeArea->SetDirty();
    return safe;
}

// Two canvases: the panel over everything, the floating button under the game's interface.
void BuildDebugMenu(SceneObject& root) {
    auto* controller = root.AddComponent<DebugMenuController>();
    // First use loads the registry, which checks the templates it names by building them. A broken
    // resource therefore throws Engine::JsonError from here, while the menu is being built, and
    // not during registration.
    controller->m_registry = DefaultContainerRegistry::Shared();
    Transform& panel = OwnCanvas("Panel Canvas", root.GetTransform(), kCanvasSortingOrder).GetTransform();

    // The backdrop covers the whole screen, cut-outs included, under everything else.
    SceneObject& background = Stretched("Background", panel);
    // The backdrop takes the pointer, so while it is shown a touch beside the list doesn't reach
    // the game.
    Fill(background, Color(0.05f, 0.03f, 0.01f, 0.55f), 0);
    controller->m_background = background.GetComponent<Engine::InterfaceRect>();

    // The safe area is applied first and these insets inside it: 24 at the sides and bottom, 170
    // at the top.
    SceneObject& container = Stretched("Container", SafeArea(panel).GetTransform(), 24, 24, 170, 24);
    // The list is clipped to its container and scrolls inside it.
    container.AddComponent<Engine::RectMask>();
    auto* scroll = container.AddComponent<DebugMenuScrollArea>();
    scroll->controller = controller;
    controller->m_container = container.GetComponent<Engine::InterfaceRect>();

    Transform& buttonCanvas = OwnCanvas("Button Canvas", root.GetTransform(), kButtonCanvasSortingOrder).GetTransform();
    SceneObject* button = SceneObject::Create("Debug Button", &SafeArea(buttonCanvas).GetTransform());
    // Anchor and pivot share the same 0.72, so the button stays inside its parent whatever the
    // height. In a safe area 1000 high the anchor is at 720 and the 110 high button spans about
    // 641 to 751. The radius of 55 below is half its size and makes it round.
    button->AddComponent<Engine::InterfaceRect>()->Set({0, 0.72f}, {0, 0.72f}, {0, 0.72f}, {12, 0}, {110, 110});
    ProceduralPolygon* body = Fill(*button, Color(0.10f, 0.085f, 0.07f, 0.7f), 55);
    body->SetStrokeSettings(StrokeSettings::Colored(kAccent, 4, OutlinePosition::Inside));
    auto* click = button->AddComponent<Engine::Button>();
    click->SetTargetGraphic(body);
    // The button lives on another canvas than the panel, but its click goes to the one controller
    // on the root, which holds the parts of both.
    click->OnClick.Add(Engine::Event<>::Listener(controller, &DebugMenuController::OnDebugButtonPressed));
    TextOn(Stretched("Label", button->GetTransform()), "DBG", Engine::TextAnchor::MiddleCenter, kAccent, 34);
    controller->m_debugButton = button->GetComponent<Engine::InterfaceRect>();
}

}  // namespace

// The registry resource refers to these names as text, so renaming one here breaks loading until
// the resource is changed too.
void DefaultTemplates::Register() {
    using Engine::ObjectTemplates;
    ObjectTemplates::Register("Tinkerdeck/Label", BuildLabel);
    ObjectTemplates::Register("Tinkerdeck/LabelWithValue", BuildLabelWithValue);
    ObjectTemplates::Register("Tinkerdeck/Button", BuildButton);
    // Builders that take options are wrapped in lambdas, since a template's builder receives just
    // the root. Check box and toggle button differ by that one flag.
    ObjectTemplates::Register("Tinkerdeck/CheckBox", [](SceneObject& root) { BuildCheck(root, false); });
    ObjectTemplates::Register("Tinkerdeck/ToggleButton", [](SceneObject& root) { BuildCheck(root, true); });
    ObjectTemplates::Register("Tinkerdeck/FloatSlider", BuildSlider<DefaultFloatSlider>);
    ObjectTemplates::Register("Tinkerdeck/IntSlider", BuildSlider<DefaultIntSlider>);
    ObjectTemplates::Register("Tinkerdeck/Dropdown", BuildDropdown);
    ObjectTemplates::Register("Tinkerdeck/Separator", BuildSeparator);
    ObjectTemplates::Register("Tinkerdeck/EmptyContainerIf", BuildEmptyContainerIf);
    ObjectTemplates::Register("Tinkerdeck/EmptyContainerBackground", [](SceneObject& root) { BuildGroup(root, false, true); });
    ObjectTemplates::Register("Tinkerdeck/EmptyContainerHorizontal", [](SceneObject& root) { BuildGroup(root, true, false); });
    ObjectTemplates::Register("Tinkerdeck/EmptyContainerVertical", [](SceneObject& root) { BuildGroup(root, false, false); });
    ObjectTemplates::Register("Tinkerdeck/CustomCallbacks", BuildCustomCallbacks);
    ObjectTemplates::Register("Tinkerdeck/MenuSection", BuildSection);
    // The controller looks after this one itself: it is the whole menu, not an element, and its
    // builder is the one that needs the registry.
    ObjectTemplates::Register(DEFAULT_DEBUG_MENU, BuildDebugMenu);
}

}  // namespace Tinkerdeck
