#pragma once
// The building blocks every screen of the game's interface is made of: rectangles placed by anchors,
// labels, HUD pills, cream panels, text buttons and safe-area containers, drawn by the procedural
// polygon module from the interface styles in content/Resources/Styles. The level's interface, the
// title and the shop share them, so every screen looks alike.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"
#include "packages/procedural_polygon/Runtime/Styles/StyleAssets.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Orbelle::Dustwain::Gameplay::UI::Kit {

// Interface units of the 1080-wide reference layout. At 540 × 960 one unit is half a pixel, so the
// smallest text (40) is 20 pixels high: readable on a phone.
inline constexpr float BodyText = 40.0f;
inline constexpr float LabelText = 46.0f;
inline constexpr float TitleText = 84.0f;
inline constexpr std::uint32_t Ink = 0x4A2E14;       ///< text on the cream panels
inline constexpr std::uint32_t TitleInk = 0x8C2F1B;  ///< popup titles
inline constexpr std::uint32_t HudInk = 0xFFF4DC;    ///< text on the dark HUD pills

/// The interface styles, read once by LoadStyles.
struct Styles {
    std::shared_ptr<Kitwork::ProceduralPolygons::ProceduralPolygonStyle> panel, button, hudPill, card;
    std::shared_ptr<Kitwork::ProceduralPolygons::RoundingStyle> pillRounding, cardRounding;
    std::shared_ptr<Kitwork::ProceduralPolygons::BodyStyle> dim;
};

/// Reads every style (all before keeping any, so a broken asset leaves the earlier set in place);
/// throws Engine::JsonError naming the file and the field.
void LoadStyles();
/// The styles read last (empty pointers before the first LoadStyles).
const Styles& LoadedStyles();

/// A rectangle under `parent`.
Engine::SceneObject* Element(const std::string& name, Engine::Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                             glm::vec2 position, glm::vec2 size);
/// A rectangle centred on its parent's centre, offset by `position`.
Engine::SceneObject* Centered(const std::string& name, Engine::Transform& parent, glm::vec2 position, glm::vec2 size);
/// A rectangle that fills its parent.
Engine::SceneObject* Filling(const std::string& name, Engine::Transform& parent);
/// A text in a centred box.
Engine::Text* Label(Engine::Transform& parent, const std::string& name, const std::string& text, glm::vec2 position, glm::vec2 box,
                    float size, std::uint32_t color, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
/// Rounds every corner of `polygon` by `value` (a fraction of the shorter side when `percent`).
void Round(Kitwork::ProceduralPolygons::ProceduralPolygon& polygon, float value, bool percent);
/// A dark HUD pill on `object`.
Kitwork::ProceduralPolygons::ProceduralPolygon* HudPill(Engine::SceneObject& object);
/// A cream panel on `object`.
Kitwork::ProceduralPolygons::ProceduralPolygon* Panel(Engine::SceneObject& object);
/// A pill button with a centred label (its Text is the button's only child text).
Engine::Button* TextButton(Engine::Transform& parent, const std::string& name, const std::string& text, glm::vec2 position, glm::vec2 size);
/// A container that keeps its children inside the screen's safe area on every side.
Engine::SceneObject* SafeArea(const std::string& name, Engine::Transform& parent);

}  // namespace Orbelle::Dustwain::Gameplay::UI::Kit
