/*
 * Lays out a mock road scene under the real game interface and drives that interface through six
 * stages. BuildSandbox creates the camera, the targets, a level state bound to the banner and a
 * caption, then hands the interface, the state and the caption to the director. From Update the
 * director goes through Enter, which first calls Leave to undo the previous stage and then changes
 * the level state, calls a service, raises a popup event or shows a panel directly. Coins are paid
 * in on a separate timer throughout.
 */
#include "game/Samples/InterfaceSandbox.h"

#include <cmath>
#include <string>

#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Text.h"
#include "game/Common/BindableProperties/BindableProperty.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenTarget.h"
#include "game/Gameplay/UI/GameInterface.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/Experience/PopupRequestEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"
#include "packages/ui.safearea/Runtime/SafeAreaContainer.h"

namespace Orbelle::Dustwain::Samples {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Gameplay::Popups::PopupId;
using Orbelle::Common::ServiceLocator;

/// Rides in a circle around where it started (scaled time: it stops while a popup pauses the game).
class Circling : public Engine::Behaviour {
public:
    Circling(float radius, float speed, float phase) : m_radius(radius), m_speed(speed), m_phase(phase) {}
    // Target places the object before this component is added, so the centre is the position given
    // there. The rider itself jumps to the rim of the circle on the first Update.
    void Start() override { m_center = GetTransform().LocalPosition(); }
    void Update() override {
        m_phase += m_speed * Engine::Time::DeltaTime();
        // The position is worked out afresh from the centre and the phase, so the rider cannot
        // drift off its circle. At a speed of 0.9 a lap takes 2π / 0.9, about 7 seconds; a
        // negative speed rides the other way round.
        GetTransform().SetLocalPosition(m_center + glm::vec3(std::cos(m_phase), std::sin(m_phase), 0.0f) * m_radius);
    }

private:
    float m_radius, m_speed, m_phase;
    glm::vec3 m_center{0.0f};
};

/// The stand-in for a level's enemy count and hazard flag, which the banner follows.
class SandboxLevelState : public Engine::Behaviour {
public:
    Orbelle::Common::BindableProperties::BindableProperty<int> enemyCount{0};
    Orbelle::Common::BindableProperties::BindableProperty<bool> isHazardActive{false};
};

/// Steps through the sandbox's stages on real time or on Space.
class SandboxDirector : public Engine::Behaviour {
public:
    static constexpr float StageSeconds = 3.0f;

    SandboxDirector(Gameplay::UI::GameInterface interface, SandboxLevelState* levelState, Engine::Text* caption)
        : m_interface(interface), m_levelState(levelState), m_caption(caption) {}

    void Start() override { Enter(0); }

    // Both timers use unscaled time because a popup can pause the game; on scaled time the
    // director would stand still in such a stage until a key is pressed.
    void Update() override {
        m_stageTime += Engine::Time::UnscaledDeltaTime();
        m_tickTime += Engine::Time::UnscaledDeltaTime();
        const bool skip = Engine::Input::GetKeyDown(Engine::Key::Space) || Engine::Input::GetKeyDown(Engine::Key::RightArrow);
        // The modulo brings stage 5 back to 0, and Enter clears the stage timer, so a stage
        // reached early by key still gets its full 3 seconds.
        if (skip || m_stageTime >= StageSeconds) Enter((m_stage + 1) % kStages);
        // The HUD keeps moving in every stage, on real time, so the counters are seen changing.
        if (m_tickTime >= 0.5f) {
            // Set to zero rather than reduced by 0.5, so a long frame of 2 seconds pays 137 coins
            // once, not four times.
            m_tickTime = 0.0f;
            if (auto* currency = ServiceLocator::Get<Services::Currency::CurrencyService>())
                currency->ChangeCurrencyAmount(Services::Currency::Currency::Coins, 137);
        }
    }

private:
    static constexpr int kStages = 6;

    void Enter(int stage) {
        // Leave looks at m_stage to know what to undo, so it has to run before the new stage is
        // stored. On the first call m_stage is -1 and nothing is undone.
        Leave();
        m_stage = stage;
        m_stageTime = 0.0f;
        // Indexed by stage, in the order of the cases in Enter and Leave. Raising kStages without
        // adding a name still compiles but leaves a null pointer, which must not reach the string
        // below.
        static constexpr const char* kNames[kStages] = {"HUD: coins, level, enemies about", "Level-up popup with perk cards",
                                                        "HUD: a train is crossing",         "Win popup",
                                                        "Lose popup",                       "Pause panel (Escape in a run)"};
        if (auto* caption = m_caption.Get())
            caption->SetText("Interface sandbox  " + std::to_string(stage + 1) + "/" + std::to_string(kStages) + "  " + kNames[stage] +
                             "\nSpace: next");
        auto& bus = Relaywork::EventManager::Instance();
        switch (stage) {
            // Over one lap the enemy count goes to 7, to 3 when this stage is left, and to 0 after
            // the hazard stage, so the hazard is raised while enemies are still counted.
            case 0: m_levelState->enemyCount.SetValue(7); break;
            case 1:
                // The real road: the experience service raises the level-up and asks for the popup.
                if (auto* experience = ServiceLocator::Get<Services::Experience::ExperienceService>()) experience->ForceLevelUp();
                break;
            case 2: m_levelState->isHazardActive.SetValue(true); break;
            // Win and lose are asked for over the event bus, whereas the pause panel is switched
            // on directly; Leave hides all three through the interface's own objects.
            case 3: bus.Raise(Services::Experience::PopupRequestEvent(PopupId::WinPopup)); break;
            case 4: bus.Raise(Services::Experience::PopupRequestEvent(PopupId::LosePopup)); break;
            case 5:
                if (m_interface.pausePopup) m_interface.pausePopup->SetActive(true);
                break;
        }
    }

    void Leave() {
        switch (m_stage) {
            case 0: m_levelState->enemyCount.SetValue(3); break;
            case 1:
                // The popup may have been closed during the stage, so it is hidden only if it is
                // still active.
                if (m_interface.levelUpPopup && m_interface.levelUpPopup->GetSceneObject().ActiveSelf()) m_interface.levelUpPopup->Hide();
                break;
            case 2:
                m_levelState->isHazardActive.SetValue(false);
                m_levelState->enemyCount.SetValue(0);
                break;
            case 3:
                if (m_interface.winPopup) m_interface.winPopup->SetActive(false);
                break;
            case 4:
                if (m_interface.losePopup) m_interface.losePopup->SetActive(false);
                break;
            case 5:
                if (m_interface.pausePopup) m_interface.pausePopup->SetActive(false);
                break;
            default: break;
        }
    }

    Gameplay::UI::GameInterface m_interface;
    // Used without a null check in Enter and Leave, so the Level State object has to live as long
    // as the director.
    SandboxLevelState* m_levelState;
    Engine::Ref<Engine::Text> m_caption;
    int m_stage = -1;
    float m_stageTime = 0.0f;
    float m_tickTime = 0.0f;
};

SceneObject* Target(const std::string& name, glm::vec3 position, Engine::ShapeKind shape, glm::vec2 size, std::uint32_t color,
                    bool isConvoy) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetLocalPosition(position);
    object->AddComponent<Engine::SpriteRenderer>()->SetSprite(Engine::Sprite::FromShape(shape, size, Color::FromHex(color)));
    object->AddComponent<Gameplay::OffscreenIndicators::OffscreenTarget>()->SetIsConvoy(isConvoy);
    return object;
}

void BuildSandbox(Engine::Scene&) {
    SceneObject* cameraObject = SceneObject::Create("Camera Rig");
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetBackgroundColor(Color::FromHex(0xD9B98A));
    camera->SetOrthographicHalfWidth(4.5f);
    camera->SetLetterboxColor(Color::FromHex(0x2B2118));

    // A road to look at under the HUD.
    SceneObject* road = SceneObject::Create("Road");
    // The road is 7 wide, from -3.5 to 3.5, and the view reaches 4.5 to either side, so a strip of
    // 1 unit of background shows beside it.
    road->AddComponent<Engine::SpriteRenderer>()->SetSprite(Engine::Sprite::FromShape(Engine::ShapeKind::Rectangle, {7, 60}, Color::FromHex(0xB08A5A)));

    Gameplay::UI::GameInterface interface = Gameplay::UI::BuildGameInterface();
    interface.offscreenIndicatorController->SetCameraRig(&cameraObject->GetTransform());

    // Targets: riders circling in and out of the view, and the convoy below it.
    Target("Rider A", {9, 6, 0}, Engine::ShapeKind::Ellipse, {1, 1}, 0x7A1E25, false)->AddComponent<Circling>(5.0f, 0.9f, 0.0f);
    // This rider's x runs from -14 to -6, which stays left of the view's edge at -4.5, while Rider
    // A's lowest x of 9 - 5 = 4 brings it just inside the right edge.
    Target("Rider B", {-10, -2, 0}, Engine::ShapeKind::Ellipse, {1, 1}, 0x7A1E25, false)->AddComponent<Circling>(4.0f, -0.7f, 1.5f);
    Target("Rider C", {0, 13, 0}, Engine::ShapeKind::Ellipse, {1, 1}, 0x7A1E25, false)->AddComponent<Circling>(3.0f, 0.5f, 3.0f);
    Target("Convoy", {2, -14, 0}, Engine::ShapeKind::RoundedRectangle, {2, 4}, 0x5C3A1E, true);

    SceneObject* levelStateObject = SceneObject::Create("Level State");
    auto* levelState = levelStateObject->AddComponent<SandboxLevelState>();
    interface.levelStateDisplay->Bind(*levelState, levelState->enemyCount, levelState->isHazardActive);
    interface.levelUpPopup->SetHasCarbineWagon([] { return false; });

    // The caption sits on a canvas of its own above the interface, inside the safe area.
    SceneObject* captionCanvas = SceneObject::Create("Sandbox Caption");
    captionCanvas->AddComponent<Engine::InterfaceRect>();  // before the canvas, as in BuildGameInterface
    auto* canvas = captionCanvas->AddComponent<Engine::Canvas>();
    canvas->SetMatchWidthOrHeight(0.0f);
    canvas->SetSortingOrder(10);
    SceneObject* safe = SceneObject::Create("Safe Area", &captionCanvas->GetTransform());
    safe->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* safeArea = safe->AddComponent<Kitwork::SafeArea::SafeAreaContainer>();
    safeArea->m_hasLeftSafeArea = safeArea->m_hasRightSafeArea = safeArea->m_hasBottomSafeArea = safeArea->m_hasTopSafeArea = true;
    safeArea->SetDirty();
    SceneObject* captionObject = SceneObject::Create("Caption", &safe->GetTransform());
    // Anchored along the bottom of the safe area: 30 above its edge, 110 high and 60 narrower than
    // it, which leaves 30 free on each side.
    captionObject->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-60, 110});
    auto* backdrop = captionObject->AddComponent<Kitwork::ProceduralPolygons::ProceduralPolygon>();
    backdrop->SetBodySettings(Kitwork::ProceduralPolygons::BodySettings::Colored(Color(0, 0, 0, 0.55f)));
    backdrop->SetStrokeSettings(Kitwork::ProceduralPolygons::StrokeSettings::WithoutStroke());
    SceneObject* textObject = SceneObject::Create("Caption Text", &captionObject->GetTransform());
    textObject->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-30, 0});
    auto* caption = textObject->AddComponent<Engine::Text>();
    caption->SetFontSize(34.0f);
    caption->SetAlignment(Engine::TextAnchor::MiddleCenter);
    caption->SetColor(Color::White());

    // Comes last because the director is handed the finished interface, level state and caption;
    // its Start then enters stage 0.
    SceneObject::Create("Director")->AddComponent<SandboxDirector>(interface, levelState, caption);
}

}  // namespace

void RegisterInterfaceSandbox() { Engine::SceneLoader::Register(InterfaceSandboxSceneName, BuildSandbox); }

}  // namespace Orbelle::Dustwain::Samples
