/*
 * Builds the level's interface in code. RegisterGameInterface loads the styles and registers the
 * indicator template; BuildGameInterface then creates the canvas and its layers and returns
 * pointers to the parts in a GameInterface. Order matters twice. Later siblings draw over earlier
 * ones, so the indicators, HUD, pause slot, hints and popups are created from back to front. The
 * parts also depend on each other: the indicators need the registered template, the popups need
 * the loaded styles, and the pause button needs the pause popup that BuildPopups stores.
 */
#include "game/Gameplay/UI/GameInterface.h"

#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenIndicatorDisplay.h"
#include "game/Gameplay/Popups/LevelUp/LevelUpPopupAnimations.h"
#include "game/Gameplay/Popups/LevelUp/PerkDisplay.h"
#include "game/Gameplay/Popups/PausePopup.h"
#include "game/Gameplay/Popups/PopupPadNavigation.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"
#include "packages/procedural_polygon/Runtime/Styles/StyleAssets.h"
#include "game/Gameplay/UI/FirstRunHints.h"
#include "game/Gameplay/UI/InterfaceKit.h"
#include "game/Gameplay/UI/PauseButton.h"

namespace Orbelle::Dustwain::Gameplay::UI {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::TextAnchor;
using Engine::Transform;
using namespace Kitwork::ProceduralPolygons;

using namespace Kit;
constexpr float kBodyText = BodyText;
constexpr float kLabelText = LabelText;
constexpr float kTitleText = TitleText;
constexpr std::uint32_t kInk = Ink;
constexpr std::uint32_t kTitleInk = TitleInk;
constexpr std::uint32_t kHudInk = HudInk;

// The HUD's bands inside the safe area: at the top the bar (level, health, coins), the progress track
// and the level-state banner, measured down from the safe area's top; at the bottom the skill buttons.
// The play area between the two bands holds the off-screen indicators.
constexpr float kTopBarTop = 24.0f, kTopBarHeight = 120.0f;
// The top bar ends at 24 + 120 = 144, the progress track runs from 160 to 204 and the banner
// starts at 226, leaving gaps of 16 and 22 units. A taller row means moving the rows below it by
// hand.
constexpr float kProgressTop = 160.0f, kProgressHeight = 44.0f;
constexpr float kBannerTop = 226.0f, kBannerHeight = 96.0f;
constexpr float kSkillBarBottom = 24.0f, kSkillBarHeight = 260.0f;
// The top band comes to 226 + 96 = 322 units and the bottom band to 24 + 260 = 284.
// BuildIndicators cuts both from its area, so moving the banner or the skill buttons also moves
// the indicators' limits.
constexpr float kTopBandHeight = kBannerTop + kBannerHeight;
constexpr float kBottomBandHeight = kSkillBarBottom + kSkillBarHeight;

/// What the platform adds to the popups' layer (the game's sounds, say); null for nothing.
PopupLayerAddition& PopupLayer() {
    // One value shared by the whole process: RegisterGameInterface assigns through the returned
    // reference and BuildPopups reads it later.
    static PopupLayerAddition addition = nullptr;
    return addition;
}

// --- HUD ---------------------------------------------------------------------------------------------

void BuildHud(Transform& canvas, GameInterface& out) {
    // Element takes the lower anchor, upper anchor, pivot, position and size. Where the two
    // anchors differ on an axis, the size is added to the parent's, so the top bar's width of -48
    // leaves 24 units free on each side.
    Transform& area = SafeArea("HUD", canvas)->GetTransform();

    // Top bar: level badge, convoy health slot, coins.
    SceneObject* topBar = Element("Top Bar", area, {0, 1}, {1, 1}, {0.5f, 1}, {0, -kTopBarTop}, {-48, kTopBarHeight});
    Transform& bar = topBar->GetTransform();

    SceneObject* badge = Element("Level Badge", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {250, 110});
    HudPill(*badge);
    auto* experience = badge->AddComponent<ExperienceDisplay>();
    experience->SetLevelText(Label(badge->GetTransform(), "Level Text", "LVL 1", {0, 10}, {250, 90}, 56, kHudInk));
    out.experienceDisplay = experience;
    {
        // The experience towards the next level: a thin track along the badge's bottom with a gold fill.
        SceneObject* track = Element("Experience Bar", badge->GetTransform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {-56, 18});
        // The track is 250 - 56 = 194 units wide inside the badge, and the fill covers it
        // completely; progress is shown through the fill amount, not by resizing the rectangle.
        auto* trackPolygon = track->AddComponent<ProceduralPolygon>();
        trackPolygon->SetBodySettings(BodySettings::Colored(Color(0, 0, 0, 0.45f)));
        trackPolygon->SetStrokeSettings(StrokeSettings::WithoutStroke());
        Round(*trackPolygon, 1.0f, true);
        auto* fill = Filling("Experience Fill", track->GetTransform())->AddComponent<ProceduralPolygon>();
        fill->SetBodySettings(BodySettings::Colored(Color::FromHex(0xF2C14E)));
        fill->SetStrokeSettings(StrokeSettings::WithoutStroke());
        Round(*fill, 1.0f, true);
        fill->SetFillAmount(0.0f);
        auto* experienceBar = track->AddComponent<ExperienceBarDisplay>();
        experienceBar->fillImage = fill;
        out.experienceBarDisplay = experienceBar;
    }

    // The slot only marks the place and is handed out as such. The visible pill is a child that
    // fills it, so shaking the pill leaves the slot where it is.
    out.convoyHealthSlot = Element("Convoy Health Slot", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 110})
                               ->GetComponent<Engine::InterfaceRect>();
    {
        // The convoy's health: a wagon-wheel heart and the percentage, shaken on damage, punched on a heal.
        SceneObject* pill = Filling("Convoy Health", out.convoyHealthSlot->GetTransform());
        HudPill(*pill);
        Engine::Text* text = Label(pill->GetTransform(), "Convoy Health Text", "100%", {20, 2}, {220, 100}, 60, 0xFFFFFF);
        Label(pill->GetTransform(), "Convoy Health Icon", "+", {-105, 4}, {70, 100}, 80, 0xE0463A);
        auto* display = pill->AddComponent<ConvoyHealthDisplay>();
        display->healthText = text;
        // Moving the pill's own transform carries the text and the icon along with it.
        display->shakeTransform = &pill->GetTransform();
        // The two strengths are in different units: damage shakes the local position by up to 14
        // and 6 units, while a heal punches the scale, where 0.18 is a share of the size. Each
        // duration also sets how long the text takes to fade back to white.
        display->shakeSettings.strength = {14, 6, 0};
        display->shakeSettings.duration = 0.35f;
        display->healShakeSettings.strength = {0.18f, 0.18f, 0};
        display->healShakeSettings.duration = 0.35f;
        out.convoyHealthDisplay = display;
    }

    SceneObject* coins = Element("Coins", bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {290, 110});
    HudPill(*coins);
    auto* coin = Element("Coin Icon", coins->GetTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {82, 82})
                     ->AddComponent<ProceduralPolygon>();
    coin->SetBodySettings(BodySettings::Colored(Color::FromHex(0xF2C14E)));
    coin->SetStrokeSettings(StrokeSettings::Colored(Color::FromHex(0xA66B12), 7, OutlinePosition::Inside));
    Round(*coin, 1.0f, true);
    auto* currency = coins->AddComponent<CurrencyDisplay>();
    currency->SetCurrencyAmountText(
        Label(coins->GetTransform(), "Coins Text", "0", {45, 2}, {190, 100}, 60, kHudInk, TextAnchor::MiddleCenter));
    // The whole pill is punched, so the coin icon and the amount grow together.
    currency->AddTweenTransform(coins->GetTransform());
    Engine::ShakeSettings punch;
    punch.strength = {0.18f, 0.18f, 0.0f};
    punch.duration = 0.3f;
    punch.frequency = 8.0f;
    currency->SetShakeSettings(punch);
    out.currencyDisplay = currency;

    out.convoyProgressSlot =
        Element("Convoy Progress Slot", area, {0, 1}, {1, 1}, {0.5f, 1}, {0, -kProgressTop}, {-96, kProgressHeight})->GetComponent<Engine::InterfaceRect>();
    {
        // The way to the finish: a dark track whose warm fill grows as the convoy rolls on.
        SceneObject* track = Filling("Convoy Progress", out.convoyProgressSlot->GetTransform());
        auto* trackPolygon = track->AddComponent<ProceduralPolygon>();
        trackPolygon->SetBodySettings(BodySettings::Colored(Color(0.12f, 0.08f, 0.05f, 0.7f)));
        trackPolygon->SetStrokeSettings(StrokeSettings::Colored(Color(1, 1, 1, 0.5f), 4, OutlinePosition::Inside));
        Round(*trackPolygon, 1.0f, true);
        // The fill area is 12 units smaller than the track on both axes, 6 on each side, which
        // keeps the fill clear of the track's outline of 4.
        SceneObject* fillArea = Element("Fill Area", track->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12});
        SceneObject* fill = Filling("Fill", fillArea->GetTransform());
        auto* fillPolygon = fill->AddComponent<ProceduralPolygon>();
        fillPolygon->SetBodySettings(BodySettings::Colored(Color::FromHex(0xE8A33A)));
        fillPolygon->SetStrokeSettings(StrokeSettings::WithoutStroke());
        Round(*fillPolygon, 1.0f, true);
        // The finish at the end of the track: a chequered flag.
        SceneObject* flag = Element("Finish Flag", track->GetTransform(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-26, 0}, {36, 36});
        // The flag is a grid of two by two, with i % 2 as the column and i / 2 as the row. Squares
        // whose column equals their row are light: 0 and 3 are light, 1 and 2 are dark. Each spans
        // half of the flag through its anchors, so its own size stays 0.
        for (int i = 0; i < 4; ++i) {
            SceneObject* square = Element("Square", flag->GetTransform(), {(i % 2) * 0.5f, (i / 2) * 0.5f}, {(i % 2) * 0.5f + 0.5f, (i / 2) * 0.5f + 0.5f},
                                          {0.5f, 0.5f}, {0, 0}, {0, 0});
            auto* squarePolygon = square->AddComponent<ProceduralPolygon>();
            squarePolygon->SetBodySettings(BodySettings::Colored(Color::FromHex((i % 2) == (i / 2) ? 0xF2EBDD : 0x1E1A18)));
            squarePolygon->SetStrokeSettings(StrokeSettings::WithoutStroke());
        }
        auto* slider = track->AddComponent<Engine::Slider>();
        slider->SetFillRect(fill->GetComponent<Engine::InterfaceRect>());
        // Only ConvoyProgressDisplay moves this slider; the player must not be able to drag the
        // convoy's progress.
        slider->SetInteractable(false);
        slider->SetNormalizedValue(0.0f);
        auto* display = track->AddComponent<ConvoyProgressDisplay>();
        display->slider = slider;
        out.convoyProgressDisplay = display;
    }

    // The level-state banner: three panels that fold in turn.
    SceneObject* banner = Element("Level State Banner", area, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kBannerTop}, {560, kBannerHeight});
    Transform& container = banner->GetTransform();
    struct PanelLook {
        const char* name;
        const char* text;
        std::uint32_t fill;
    };
    // The order is fixed: SetParts below takes the panels by position as clear, enemy and hazard,
    // and the loop gives the count badge to index 1. Reordering these rows means changing both.
    const PanelLook looks[] = {{"Clear", "ROAD CLEAR", 0x3E7B43}, {"Enemy", "RIDERS", 0xA33224}, {"Hazard", "TRAIN!", 0xD9822B}};
    LevelStateInfoDisplay* panels[3] = {};
    Engine::Text* countText = nullptr;
    for (int i = 0; i < 3; ++i) {
        SceneObject* panelObject = Filling(std::string(looks[i].name) + " Panel", container);
        auto* polygon = panelObject->AddComponent<ProceduralPolygon>();
        polygon->SetBodySettings(BodySettings::Colored(Color::FromHex(looks[i].fill)));
        polygon->SetStrokeSettings(StrokeSettings::Colored(Color(1, 1, 1, 0.6f), 5, OutlinePosition::Inside));
        Round(*polygon, 1.0f, true);
        // The riders' text shifts 50 units to the left to make room for the count badge at the
        // panel's right end.
        const bool withCount = i == 1;
        Label(panelObject->GetTransform(), std::string(looks[i].name) + " Text", looks[i].text, {withCount ? -50.0f : 0.0f, 2}, {420, 90},
              kLabelText + 4, 0xFFFFFF);
        if (withCount) {
            auto* countBadge = Element("Enemy Count Badge", panelObject->GetTransform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-14, 0}, {120, 72})
                                   ->AddComponent<ProceduralPolygon>();
            countBadge->SetBodySettings(BodySettings::Colored(Color(0, 0, 0, 0.35f)));
            Round(*countBadge, 1.0f, true);
            countText = Label(countBadge->GetTransform(), "Enemy Count Text", "0", {0, 2}, {120, 72}, kLabelText, 0xFFFFFF);
        }
        panels[i] = panelObject->AddComponent<LevelStateInfoDisplay>();
    }
    auto* levelState = banner->AddComponent<LevelStateDisplay>();
    // All three panels fill the same banner and lie on top of each other, so LevelStateDisplay has
    // to decide which one is seen. It also receives the riders' count text and the banner's
    // transform.
    levelState->SetParts(panels[0], panels[1], panels[2], countText, &container);
    out.levelStateDisplay = levelState;

    // Nothing is put into this slot here; only its rectangle is passed on. Its bottom margin and
    // height are the same constants that make up the bottom band.
    out.skillBarSlot = Element("Skill Bar Slot", area, {0, 0}, {1, 0}, {0.5f, 0}, {0, kSkillBarBottom}, {-48, kSkillBarHeight})
                           ->GetComponent<Engine::InterfaceRect>();
}

// --- Popups ------------------------------------------------------------------------------------------

/// A popup's frame: a full-screen object (hidden until shown) with its group, a dim backdrop that takes
/// the pointer, and a content panel inside the safe area; returns the content's transform.
struct PopupFrame {
    SceneObject* root;
    Engine::InterfaceGroup* group;
    Engine::InterfaceRect* content;
};

// Builds the parts that the popups have in common and leaves the rest to the caller, which adds
// its own controls under the content. The styles must be loaded first, because the dim style is
// dereferenced without a check.
PopupFrame Frame(Transform& popups, const std::string& name, glm::vec2 panelSize, const std::string& title, const std::string& subtitle) {
    SceneObject* root = Filling(name, popups);
    root->SetActive(false);  // shown on request; its handlers run then
    auto* group = root->AddComponent<Engine::InterfaceGroup>();
    // The backdrop hangs from the root and not from the safe area, so it also covers the screen's
    // margins. It is created before the content and therefore draws behind it.
    auto* dim = Filling("Dim", root->GetTransform())->AddComponent<ProceduralPolygon>();
    LoadedStyles().dim->ApplyTo(*dim);
    dim->SetStrokeSettings(StrokeSettings::WithoutStroke());
    dim->SetRaycastTarget(true);  // the game under the popup takes no clicks
    Transform& safe = SafeArea("Safe Area", root->GetTransform())->GetTransform();
    SceneObject* content = Centered("Content", safe, {0, 0}, panelSize);
    Panel(*content);
    Transform& inside = content->GetTransform();
    // Heights are measured from the panel's centre, so the heading keeps its distance from the top
    // edge at any panel size: a panel 1300 high puts the title at 650 - 95 = 555 and the subtitle
    // at 465.
    Label(inside, "Title", title, {0, panelSize.y / 2 - 95}, {panelSize.x - 60, 110}, kTitleText, kTitleInk);
    if (!subtitle.empty()) Label(inside, "Subtitle", subtitle, {0, panelSize.y / 2 - 185}, {panelSize.x - 60, 60}, kLabelText, kInk);
    return {root, group, content->GetComponent<Engine::InterfaceRect>()};
}

// Adds the popup component P to the frame's root and gives it animations that act on the frame's
// group and content. The test of withHide is an ordinary one made at run time, so P must have
// SetHideAnimation even where false is passed, as for the win and lose popups.
template <typename P>
P* WithAnimations(const PopupFrame& frame, bool withHide) {
    auto* popup = frame.root->AddComponent<P>();
    auto* show = frame.root->AddComponent<Popups::LevelUpPopupShowAnimation>();
    show->SetTargets(frame.group, frame.content);
    popup->SetShowAnimation(show);
    if (withHide) {
        auto* hide = frame.root->AddComponent<Popups::LevelUpPopupHideAnimation>();
        hide->SetTargets(frame.group, frame.content);
        popup->SetHideAnimation(hide);
    }
    return popup;
}

// Builds one perk choice as a card that is a button over its whole area. Icon, title and
// description start without content; PerkDisplay receives them together with the button and is the
// one to fill them. The card styles must be loaded, as they are dereferenced directly.
Popups::PerkDisplay* PerkCard(Transform& parent, int index, glm::vec2 position) {
    SceneObject* card = Centered("Perk Card " + std::to_string(index), parent, position, {880, 290});
    auto* polygon = card->AddComponent<ProceduralPolygon>();
    LoadedStyles().card->ApplyTo(*polygon);
    LoadedStyles().cardRounding->ApplyTo(*polygon);
    polygon->SetRaycastTarget(true);
    auto* button = card->AddComponent<Engine::Button>();
    // The card's own polygon is the button's graphic, and it takes raycasts, so a press anywhere
    // on the card counts.
    button->SetTargetGraphic(polygon);
    Transform& inside = card->GetTransform();
    auto* icon = Element("Icon", inside, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {170, 170})->AddComponent<ProceduralPolygon>();
    auto* title = Label(inside, "Title", "", {115, 72}, {600, 70}, 54, kTitleInk, TextAnchor::MiddleLeft);
    auto* description = Label(inside, "Description", "", {115, -38}, {600, 150}, kBodyText, kInk, TextAnchor::UpperLeft);
    auto* display = card->AddComponent<Popups::PerkDisplay>();
    display->SetParts(icon, title, description, button);
    // The description wraps inside its box, whatever the font draws.
    description->SetWrapping(true);
    return display;
}

void BuildPopups(Transform& canvas, GameInterface& out) {
    SceneObject* popupsObject = Filling("Popups", canvas);
    Transform& popups = popupsObject->GetTransform();

    {
        const PopupFrame frame = Frame(popups, "Level Up Popup", {960, 1300}, "LEVEL UP!", "Pick a perk for this run");
        auto* popup = WithAnimations<Popups::LevelUpPopup>(frame, true);
        Transform& inside = frame.content->GetTransform();
        // The cards sit at 190, -130 and -450. Each is 290 high, so a step of 320 leaves 30 units
        // between them, and the last one ends at -595, inside the panel's lower edge at -650.
        for (int i = 0; i < 3; ++i) popup->AddPerkDisplay(PerkCard(inside, i, {0, 190.0f - i * 320.0f}));
        out.levelUpPopup = popup;
    }
    {
        const PopupFrame frame = Frame(popups, "Win Popup", {900, 640}, "CONVOY ARRIVED", "The wagons made it to the finish");
        auto* popup = WithAnimations<Popups::WinPopup>(frame, false);
        Label(frame.content->GetTransform(), "Note", "Coins, level and perks ride along", {0, 50}, {820, 60}, kBodyText, kInk);
        // The label starts empty and is handed to the popup, which can write the best result into
        // it later.
        popup->SetBestResultText(Label(frame.content->GetTransform(), "Best Result", "", {0, -30}, {820, 60}, kBodyText, kInk));
        popup->SetRestartButton(TextButton(frame.content->GetTransform(), "Restart Button", "NEXT RUN", {0, -180}, {460, 130}));
        out.winPopup = popup;
    }
    {
        const PopupFrame frame = Frame(popups, "Lose Popup", {900, 640}, "CONVOY LOST", "The riders took the wagons");
        auto* popup = WithAnimations<Popups::LosePopup>(frame, false);
        Label(frame.content->GetTransform(), "Note", "A new run starts from scratch", {0, 50}, {820, 60}, kBodyText, kInk);
        popup->SetBestResultText(Label(frame.content->GetTransform(), "Best Result", "", {0, -30}, {820, 60}, kBodyText, kInk));
        popup->SetRestartButton(TextButton(frame.content->GetTransform(), "Restart Button", "TRY AGAIN", {0, -180}, {460, 130}));
        out.losePopup = popup;
    }
    {
        const PopupFrame frame = Frame(popups, "Pause Popup", {900, 1500}, "PAUSED", "");
        auto* popup = WithAnimations<Popups::PausePopup>(frame, true);
        Transform& inside = frame.content->GetTransform();
        // Made one by one, top to bottom: the hierarchy's order is the order a gamepad steps through.
        Engine::Button* resume = TextButton(inside, "Resume Button", "RESUME", {0, 410}, {520, 130});
        Engine::Button* restart = TextButton(inside, "Restart Button", "RESTART", {0, 250}, {520, 130});
        Engine::Button* quit = TextButton(inside, "Quit Button", "QUIT", {0, 90}, {520, 130});
        // The three buttons are passed by position as resume, restart and quit, and nothing but
        // this order tells them apart.
        popup->SetButtons(resume, restart, quit);
        // Sound: a row each for the effects and the music (minus, level, plus), then the mute switch.
        Popups::PauseSoundControls sound;
        // In each sound row the buttons reach from 255 to 385 units on either side and the text
        // from -240 to 240, so 15 units stay free between them and presses do not overlap.
        sound.soundDown = TextButton(inside, "Sound Down Button", "-", {-320, -80}, {130, 120});
        sound.soundText = Label(inside, "Sound Volume", "", {0, -80}, {480, 100}, kLabelText, kInk);
        sound.soundUp = TextButton(inside, "Sound Up Button", "+", {320, -80}, {130, 120});
        sound.musicDown = TextButton(inside, "Music Down Button", "-", {-320, -230}, {130, 120});
        sound.musicText = Label(inside, "Music Volume", "", {0, -230}, {480, 100}, kLabelText, kInk);
        sound.musicUp = TextButton(inside, "Music Up Button", "+", {320, -230}, {130, 120});
        sound.mute = TextButton(inside, "Mute Button", "", {0, -390}, {520, 130});
        // The mute button is made with an empty caption, and the popup needs the text itself to
        // write the current state. The label is therefore looked up among the button's children;
        // the analytics button is handled the same way.
        sound.muteText = sound.mute->GetSceneObject().GetComponentInChildren<Engine::Text>(true);
        sound.analytics = TextButton(inside, "Analytics Button", "", {0, -550}, {520, 130});
        sound.analyticsText = sound.analytics->GetSceneObject().GetComponentInChildren<Engine::Text>(true);
        popup->SetSoundControls(sound);
        out.pausePopup = popup;
    }
    // The manager joins the parent of all the popups only after they have been built under it.
    out.popupManager = popupsObject->AddComponent<Popups::PopupManager>();
    popupsObject->AddComponent<Popups::PopupPadNavigation>();
    // The platform's addition receives the popups' layer when the popups, the manager and the pad
    // navigation are in place, but before the pause controller is added.
    if (PopupLayer()) PopupLayer()(*popupsObject);
    auto* pause = popupsObject->AddComponent<Popups::PauseController>();
    pause->SetPausePopup(out.pausePopup);
}

// --- Off-screen indicators ---------------------------------------------------------------------------

void BuildIndicatorTemplate(SceneObject& root) {
    // This runs as the registered builder of the template, so it fills the root it is given and
    // creates no object of its own for it. The rectangle comes first because the pointer and the
    // icon are laid out inside it.
    root.AddComponent<Engine::InterfaceRect>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110});
    auto* group = root.AddComponent<Engine::InterfaceGroup>();
    group->SetBlocksRaycasts(false);
    // The arrow points along the indicator's up axis; the badge sits in its round body.
    auto* pointer = Centered("Pointer", root.GetTransform(), {0, 0}, {110, 110})->AddComponent<ProceduralPolygon>();
    pointer->SetStrokeSettings(StrokeSettings::Colored(Color(1, 1, 1, 0.9f), 5, OutlinePosition::Inside));
    // The corners go round the outline as shares of the rectangle: top middle, right, bottom
    // middle, left. The point at the top is what gives the indicator its direction.
    pointer->SetCorners({
        Corner::Create({0, 0}, {0.5f, 1.0f}, 6, false, Color::White()),
        Corner::Create({0, 0}, {0.95f, 0.42f}, 40, false, Color::White()),
        Corner::Create({0, 0}, {0.5f, 0.0f}, 40, false, Color::White()),
        Corner::Create({0, 0}, {0.05f, 0.42f}, 40, false, Color::White()),
    });
    // The icon sits 8 units below the centre, towards the broad end of the pointer and away from
    // its tip.
    auto* icon = Centered("Icon", root.GetTransform(), {0, -8}, {52, 52})->AddComponent<ProceduralPolygon>();
    icon->SetStrokeSettings(StrokeSettings::WithoutStroke());
    root.AddComponent<OffscreenIndicators::OffscreenIndicatorDisplay>()->SetParts(group, pointer, icon);
}

// The play area between the HUD's bands; built before the HUD, so the HUD draws over the indicators.
void BuildIndicators(Transform& canvas, GameInterface& out) {
    Transform& safe = SafeArea("Indicators Safe Area", canvas)->GetTransform();
    // With bands of 322 above and 284 below, the area loses 606 units of height and its centre
    // moves by (284 - 322) / 2 = -19. Its edges then fall exactly on the two bands.
    SceneObject* area = Element("Offscreen Indicators", safe, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (kBottomBandHeight - kTopBandHeight) / 2},
                                {0, -(kTopBandHeight + kBottomBandHeight)});
    auto* controller = area->AddComponent<OffscreenIndicators::OffscreenIndicatorController>();
    controller->SetRectTransform(area->GetComponent<Engine::InterfaceRect>());
    controller->SetDistance(-160.0f);  // keeps the 110-unit indicators clear of the screen's edges
    // The template is found by name, so it has to be registered before this runs.
    controller->SetOffscreenIndicatorDisplayTemplate(Engine::ObjectTemplates::Find(OffscreenIndicatorTemplateName));
    out.offscreenIndicatorController = controller;
}

}  // namespace

// To have an effect, the addition must be registered before BuildGameInterface, because it is
// called while the popups are built. A second call replaces the stored addition.
void RegisterGameInterface(PopupLayerAddition popupLayerAddition) {
    Kit::LoadStyles();
    PopupLayer() = popupLayerAddition;
    Engine::ObjectTemplates::Register(OffscreenIndicatorTemplateName, BuildIndicatorTemplate);
}

GameInterface BuildGameInterface() {
    // A loaded panel style is taken as the sign that registration has been done. The check has to
    // stand before BuildIndicators, which looks up the template, and before the popups, which use
    // the styles.
    if (!LoadedStyles().panel) RegisterGameInterface();  // a caller that skipped it still gets its art
    GameInterface out;
    SceneObject* canvasObject = SceneObject::Create("Interface");
    // The rectangle first: inside a scene build the canvas's own set-up runs later, and changing its
    // match relays out at once.
    canvasObject->AddComponent<Engine::InterfaceRect>();
    out.canvas = canvasObject->AddComponent<Engine::Canvas>();
    out.canvas->SetMatchWidthOrHeight(0.0f);
    Transform& canvas = canvasObject->GetTransform();
    BuildIndicators(canvas, out);
    BuildHud(canvas, out);
    // The pause button and the first-run hints sit over the HUD and under the popups.
    SceneObject* pauseSlot = Filling("Pause Button Slot", canvas);
    out.hints = BuildFirstRunHints(canvas);
    BuildPopups(canvas, out);
    // The button comes last because it needs the pause popup, which exists only after BuildPopups.
    // Its slot was created earlier, and that keeps the button below the popups in the drawing
    // order.
    out.pauseButton = BuildPauseButton(pauseSlot->GetTransform(), out.pausePopup);
    return out;
}

}  // namespace Orbelle::Dustwain::Gameplay::UI
