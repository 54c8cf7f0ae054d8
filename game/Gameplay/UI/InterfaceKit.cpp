/*
 * Builds the rectangles, labels, pills, panels and buttons of the interface as scene objects under
 * a parent transform. Element creates each object and its rectangle; Centered and Filling only
 * choose its anchors, and Label, TextButton and SafeArea add components on top. HudPill and Panel
 * instead decorate an object the caller already has. The styles sit in one shared set that
 * LoadStyles replaces, and it must have run before HudPill, Panel or TextButton, which dereference
 * the style pointers without a check.
 */
#include "game/Gameplay/UI/InterfaceKit.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/InterfaceRect.h"
#include "packages/ui.safearea/Runtime/SafeAreaContainer.h"

namespace Orbelle::Dustwain::Gameplay::UI::Kit {

using Engine::Color;
using Engine::SceneObject;
using Engine::Transform;
using namespace Kitwork::ProceduralPolygons;

namespace {

// The set is created on the first call, so it doesn't depend on the initialization order of other
// globals.
Styles& MutableStyles() {
    static Styles styles;
    return styles;
}

}  // namespace

void LoadStyles() {
    Styles loaded;
    loaded.panel = StyleAssets::Load<ProceduralPolygonStyle>("Styles/Panel");
    loaded.button = StyleAssets::Load<ProceduralPolygonStyle>("Styles/Button");
    loaded.hudPill = StyleAssets::Load<ProceduralPolygonStyle>("Styles/Hud Pill");
    loaded.card = StyleAssets::Load<ProceduralPolygonStyle>("Styles/Card");
    loaded.pillRounding = StyleAssets::Load<RoundingStyle>("Styles/Pill Rounding");
    loaded.cardRounding = StyleAssets::Load<RoundingStyle>("Styles/Card Rounding");
    loaded.dim = StyleAssets::Load<BodyStyle>("Styles/Popup Dim Body");
    // The set is assigned in place, so a reference from LoadedStyles stays valid across a reload
    // and then sees the new pointers.
    MutableStyles() = std::move(loaded);
}

const Styles& LoadedStyles() { return MutableStyles(); }

SceneObject* Element(const std::string& name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                     glm::vec2 position, glm::vec2 size) {
    SceneObject* object = SceneObject::Create(name, &parent);
    object->AddComponent<Engine::InterfaceRect>()->Set(anchorMin, anchorMax, pivot, position, size);
    return object;
}

SceneObject* Centered(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

SceneObject* Filling(const std::string& name, Transform& parent) {
    // The anchors span the parent from corner to corner, so zero position and size leave no inset.
    return Element(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Engine::Text* Label(Transform& parent, const std::string& name, const std::string& text, glm::vec2 position, glm::vec2 box, float size,
                    std::uint32_t color, Engine::TextAnchor alignment) {
    auto* label = Centered(name, parent, position, box)->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetColor(Color::FromHex(color));
    return label;
}

// Starts from the default corners, so corner settings made earlier on the polygon are replaced,
// not merged. With percent set, 0.5 on a 200 by 80 polygon gives a radius of 40.
void Round(ProceduralPolygon& polygon, float value, bool percent) {
    std::vector<Corner> corners = ProceduralPolygon::defaultCorners();
    for (Corner& corner : corners) {
        corner.value = value;
        corner.isPercentValue = percent;
    }
    polygon.SetCorners(std::move(corners));
}

ProceduralPolygon* HudPill(SceneObject& object) {
    auto* pill = object.AddComponent<ProceduralPolygon>();
    LoadedStyles().hudPill->ApplyTo(*pill);
    // Applied after the general style, so the rounding wins wherever both set the corners.
    LoadedStyles().pillRounding->ApplyTo(*pill);
    return pill;
}

ProceduralPolygon* Panel(SceneObject& object) {
    auto* panel = object.AddComponent<ProceduralPolygon>();
    LoadedStyles().panel->ApplyTo(*panel);
    LoadedStyles().cardRounding->ApplyTo(*panel);
    return panel;
}

Engine::Button* TextButton(Transform& parent, const std::string& name, const std::string& text, glm::vec2 position, glm::vec2 size) {
    SceneObject* object = Centered(name, parent, position, size);
    auto* polygon = object->AddComponent<ProceduralPolygon>();
    LoadedStyles().button->ApplyTo(*polygon);
    LoadedStyles().pillRounding->ApplyTo(*polygon);
    // Set after both styles so that neither can override it; the button takes its touches through
    // this polygon.
    polygon->SetRaycastTarget(true);
    auto* button = object->AddComponent<Engine::Button>();
    button->SetTargetGraphic(polygon);
    Label(object->GetTransform(), name + " Label", text, {0, 4}, size, 52, 0x4A2410);
    return button;
}

SceneObject* SafeArea(const std::string& name, Transform& parent) {
    SceneObject* object = Filling(name, parent);
    auto* safeArea = object->AddComponent<Kitwork::SafeArea::SafeAreaContainer>();
    safeArea->m_hasLeftSafeArea = safeArea->m_hasRightSafeArea = safeArea->m_hasBottomSafeArea = safeArea->m_hasTopSafeArea = true;
    // The flags are written straight to the fields, so the container is marked dirty afterwards to
    // take them into account.
    safeArea->SetDirty();
    return object;
}

}  // namespace Orbelle::Dustwain::Gameplay::UI::Kit
