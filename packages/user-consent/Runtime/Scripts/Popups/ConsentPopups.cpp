/*
 * Builds the consent canvas and both popups in code, and runs the animation that opens and closes
 * a popup. RegisterTemplates hands a builder for each template name to the engine. A popup builder
 * first adds the popup component, then calls PopupFrame for the backdrop and panel, which passes
 * the panel and fade group to SetAnimated, and last adds texts and answer buttons to the panel. A
 * pressed button goes through its listener to Choose, which stores the answer and runs the
 * animation in reverse; the answer reaches Close only when that ends.
 */
#include "packages/user-consent/Runtime/Scripts/Popups/ConsentPopups.h"

#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"

namespace Kitwork::UserConsent {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Transform;
using namespace Kitwork::ProceduralPolygons;

// Drawn above any game interface.
constexpr int kCanvasSortingOrder = 1000;
// The panel's scale at progress 0; ApplyAnimation adds the remaining 0.15 as the eased progress
// goes to 1.
constexpr float kStartScale = 0.85f;

const Color kInk = Color::FromHex(0x4A2E14);
const Color kPaper = Color::FromHex(0xFFF6E5);
const Color kEdge = Color::FromHex(0xB07D48);

// Starts from the default corners and replaces only their value, so whatever else a Corner holds
// keeps its default.
std::vector<Corner> Rounded(float radius) {
    std::vector<Corner> corners = ProceduralPolygon::defaultCorners();
    for (Corner& corner : corners) corner.value = radius;
    return corners;
}

// A child element of `parent`, anchored at its top centre and centred on `position`.
SceneObject& Element(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size) {
    SceneObject* object = SceneObject::Create(name, &parent);
    // Both anchors sit on the parent's top edge, so y is negative going down. A position of {0,
    // -90} with a height of 80 covers 50 to 130 units below the top.
    object->AddComponent<Engine::InterfaceRect>()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, position, size);
    return *object;
}

// The text is centred both ways in its box, so `position` is the middle of the whole text block,
// not of its first line.
void Label(Transform& parent, const std::string& text, glm::vec2 position, glm::vec2 box, float size, Color color = kInk) {
    auto* label = Element("Label", parent, position, box).AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
}

// A rounded button with a label; the polygon takes the clicks.
Engine::Button& MakeButton(Transform& parent, const std::string& text, glm::vec2 position, glm::vec2 size, Color fill, Color ink) {
    SceneObject& object = Element("Button " + text, parent, position, size);
    auto* polygon = object.AddComponent<ProceduralPolygon>();
    polygon->SetBodySettings(BodySettings::Colored(fill));
    polygon->SetStrokeSettings(StrokeSettings::Colored(Color(0, 0, 0, 0.25f), 4, OutlinePosition::Inside));
    polygon->SetShadowSettings(ShadowSettings::Custom(0, 6, 270, Color(0.25f, 0.15f, 0.05f, 0.35f), LineWidth::Custom(4, OutlinePosition::Outside)));
    // Half the height as radius makes the short ends full half circles: a button 120 high gets a
    // radius of 60.
    polygon->SetCorners(Rounded(size.y * 0.5f));
    // Polygons take no pointer unless told: without this no real click would reach the button.
    polygon->SetRaycastTarget(true);
    auto* button = object.AddComponent<Engine::Button>();
    button->SetTargetGraphic(polygon);
    auto* label = SceneObject::Create("Label", &object.GetTransform());
    // Anchors in opposite corners with no offset and no extra size make the label fill the button,
    // so it stays centred for every button size.
    label->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* labelText = label->AddComponent<Engine::Text>();
    labelText->SetText(text);
    labelText->SetFontSize(48);
    labelText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    labelText->SetColor(ink);
    return *button;
}

// The popup root: stretched over the canvas with a dim backdrop that takes every click, a group to
// fade, and a panel of `panelSize` in the middle. Returns the panel.
Transform& PopupFrame(SceneObject& root, AnimatedConsentPopup& popup, glm::vec2 panelSize) {
    root.AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The group sits on the root, above both the backdrop and the panel, so one alpha value fades
    // them together.
    auto* group = root.AddComponent<Engine::InterfaceGroup>();
    auto* backdrop = root.AddComponent<ProceduralPolygon>();
    backdrop->SetBodySettings(BodySettings::Colored(Color(0.08f, 0.05f, 0.02f, 0.6f)));
    backdrop->SetRaycastTarget(true);  // the clicks meant for the game behind stop here

    // The panel is a child of its own because the animation scales it. Scaling the root instead
    // would shrink the backdrop too and uncover the edges of the canvas.
    SceneObject* panelObject = SceneObject::Create("Panel", &root.GetTransform());
    panelObject->AddComponent<Engine::InterfaceRect>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize);
    auto* panel = panelObject->AddComponent<ProceduralPolygon>();
    panel->SetBodySettings(BodySettings::Colored(kPaper));
    panel->SetStrokeSettings(StrokeSettings::Colored(kEdge, 8, OutlinePosition::Inside));
    panel->SetShadowSettings(ShadowSettings::Custom(4, 12, 270, Color(0.1f, 0.05f, 0.0f, 0.45f), LineWidth::Custom(10, OutlinePosition::Outside)));
    panel->SetCorners(Rounded(48));
    // Puts the popup into its starting look straight away, so the builders add their labels and
    // buttons to a panel that is already scaled down.
    popup.SetAnimated(&panelObject->GetTransform(), group);
    return panelObject->GetTransform();
}

void BuildCanvas(SceneObject& root) {
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(kCanvasSortingOrder);
}

void BuildLegalTerms(SceneObject& root) {
    // The component has to exist before PopupFrame runs, as that hands it the panel and the group.
    auto* popup = root.AddComponent<LegalTermsPopup>();
    Transform& panel = PopupFrame(root, *popup, {900, 860});
    Label(panel, "Terms and Privacy", {0, -90}, {820, 80}, 64);
    Label(panel, "Please read and accept our\nTerms of Service and Privacy Policy\nbefore you ride.",
          {0, -260}, {840, 200}, 40);
    Label(panel, "The game records how you play\n(anonymous usage events) on this device.\nTurn it off with ANALYTICS in the settings.",
          {0, -490}, {840, 200}, 34);
    Engine::Button& accept = MakeButton(panel, "ACCEPT", {0, -740}, {520, 120}, Color::FromHex(0x6A994E), Color::White());
    // The only answer button here, so a player cannot refuse or postpone through this popup.
    popup->AddAnswerButton(accept, EConsent::ACCEPT);
}

void BuildPersonalizedAds(SceneObject& root) {
    auto* popup = root.AddComponent<PersonalizedAdsPopup>();
    Transform& panel = PopupFrame(root, *popup, {900, 860});
    Label(panel, "Personalised ads", {0, -90}, {820, 80}, 64);
    Label(panel, "May we and our partners use\nyour data to show ads that\nfit your interests? You see ads\neither way.",
          {0, -300}, {840, 280}, 40);
    Engine::Button& accept = MakeButton(panel, "ACCEPT", {0, -550}, {600, 120}, Color::FromHex(0x6A994E), Color::White());
    // The lower two buttons line up with the one above: 280 wide and centred at -160 and 160, they
    // span -300 to -20 and 20 to 300, which matches the 600 of ACCEPT with a gap of 40.
    Engine::Button& deny = MakeButton(panel, "DENY", {-160, -720}, {280, 110}, Color::FromHex(0xC8553D), Color::White());
    Engine::Button& cancel = MakeButton(panel, "LATER", {160, -720}, {280, 110}, Color::FromHex(0xE9D8B4), kInk);
    popup->AddAnswerButton(accept, EConsent::ACCEPT);
    popup->AddAnswerButton(deny, EConsent::DENY);
    // LATER answers CANCEL, which stays distinct from a DENY.
    popup->AddAnswerButton(cancel, EConsent::CANCEL);
}

}  // namespace

// Must run before the settings are loaded, because loading throws on a template name that is not
// registered.
void ConsentPopups::RegisterTemplates() {
    Engine::ObjectTemplates::Register(CANVAS_TEMPLATE, BuildCanvas);
    Engine::ObjectTemplates::Register(LEGAL_TERMS_TEMPLATE, BuildLegalTerms);
    Engine::ObjectTemplates::Register(PERSONALIZED_ADS_TEMPLATE, BuildPersonalizedAds);
}

void AnimatedConsentPopup::SetAnimated(Engine::Transform* panel, Engine::InterfaceGroup* group) {
    m_panel = panel;
    m_group = group;
    // Applies progress 0 at once, so the popup is transparent and small from the moment it is
    // built and does not flash at full size before Start.
    ApplyAnimation(0.0f);
}

void AnimatedConsentPopup::AddAnswerButton(Engine::Button& button, EConsent answer) {
    // The listener is a small closure bound to this popup; it lives with the button.
    Engine::Ref<AnimatedConsentPopup> self(this);
    // The closure holds a Ref and not a bare pointer, so a click that arrives after the popup is
    // gone finds null and does nothing.
    button.OnClick.Add(Engine::Event<>::Listener([self, answer] {
        if (AnimatedConsentPopup* popup = self.Get()) popup->Choose(answer);
    }));
}

void AnimatedConsentPopup::ApplyAnimation(float progress) {
    m_progress = progress;
    const float eased = Engine::EvaluateEase(Engine::Ease::OutBack, progress);
    // The fade takes the plain progress and only the scale takes the eased one. The easing
    // overshoots 1, which suits a size but is outside the range of an alpha.
    if (m_group) m_group->SetAlpha(progress);
    if (m_panel) {
        // An eased value of 0 gives 0.85 and 1 gives exactly 1. An overshoot to 1.1 gives 0.85 +
        // 0.15 * 1.1 = 1.015, slightly larger than the final size.
        const float scale = kStartScale + (1.0f - kStartScale) * eased;
        m_panel->SetLocalScale({scale, scale, 1.0f});
    }
}

void AnimatedConsentPopup::Start() {
    // If an answer came before Start, the closing animation is already running and an opening one
    // must not replace it.
    if (m_chosen) return;
    // The tween itself is linear because ApplyAnimation does the easing; an eased tween here would
    // ease the scale twice.
    m_animation = Engine::Tween::Custom(Engine::Ref<Engine::Object>(this), m_progress, 1.0f, ConsentPopups::ANIMATION_SECONDS,
                                        [this](float p) { ApplyAnimation(p); }, Engine::Ease::Linear)
                      .SetUnscaledTime();
}

void AnimatedConsentPopup::Choose(EConsent answer) {
    // Also covers a popup closed by other means, which must not animate and close a second time.
    if (m_chosen || IsClosed()) return;
    m_chosen = true;
    m_answer = answer;
    // The opening tween may still be running. Left alone, it would go on writing the alpha and
    // scale that the closing tween now drives.
    m_animation.Stop();
    // Backwards from the animation's end, whatever point the opening had reached.
    ApplyAnimation(1.0f);
    // Closing always takes the full duration: a press 0.1 s into the opening first jumps to the
    // open state, then takes 0.3 s to close. Scale and alpha depend on progress alone, so running
    // it from 1 to 0 retraces the opening exactly.
    m_animation = Engine::Tween::Custom(Engine::Ref<Engine::Object>(this), 1.0f, 0.0f, ConsentPopups::ANIMATION_SECONDS,
                                        [this](float p) { ApplyAnimation(p); }, Engine::Ease::Linear)
                      .SetUnscaledTime()
                      .OnComplete([this] { Close(m_answer); });
}

}  // namespace Kitwork::UserConsent
