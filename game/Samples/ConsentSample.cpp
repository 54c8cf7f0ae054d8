/*
 * Builds a small scene that walks through the consent questions and then prints what was stored.
 * The builder lays out a camera, a title, a status text and a button, then adds the flow component
 * and fills in its two references. Start hooks up the button and launches the routine, which waits
 * for the legal terms, the personalised ads and the advertising identifier in that order. The
 * button is hidden while the routine runs and starts it again afterwards.
 */
#include "game/Samples/ConsentSample.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/AAdvertisingIdentifier.h"
#include "packages/user-consent/Runtime/Scripts/LegalTerms.h"
#include "packages/user-consent/Runtime/Scripts/PersonalizedAds.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentModule.h"

namespace Orbelle::Dustwain::Samples {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Kitwork::UserConsent::UserConsentModule;
using namespace Kitwork::ProceduralPolygons;

// Runs the consent flow and shows where it stands.
class ConsentSampleFlow final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> status;
    Engine::Ref<Engine::Button> askAgain;

    void Start() override {
        askAgain->OnClick.Add(Engine::Event<>::Listener(this, &ConsentSampleFlow::OnAskAgain));
        StartRoutine(Run());
    }

private:
    Engine::Routine Run() {
        // Hidden until the end of the routine, so a press cannot start a second run while this one
        // is still waiting for a popup.
        askAgain->GetSceneObject().SetActive(false);
        status->SetText("Asking for the legal terms...");
        Engine::Task<void> terms = UserConsentModule::legalTerms().ShowPopupAsync();
        // The routine suspends here until the popup task is done. The task stays in a named local,
        // which lives in the coroutine's frame across the wait.
        co_await terms;
        status->SetText("Asking about personalised ads...");
        Engine::Task<void> ads = UserConsentModule::personalizedAds().ShowPopupAsync();
        co_await ads;
        Engine::Task<std::string> identifier = UserConsentModule::advertisingIdentifier().GetAsync();
        const std::string id = co_await identifier;
        // The module leaves saving to its user; the sample keeps the answers for the next run.
        Engine::PreferenceStore::Main().RequestSave();
        ShowAnswers(id);
        askAgain->GetSceneObject().SetActive(true);
    }

    // The two popup tasks carry no value, so the answers are read back from the module itself. The
    // identifier is passed in because a task delivers it.
    void ShowAnswers(const std::string& identifier) {
        const bool terms = UserConsentModule::legalTerms().consent();
        const bool ads = UserConsentModule::personalizedAds().consent();
        const bool tracking = UserConsentModule::advertisingIdentifier().isTrackingAllowed();
        status->SetText(std::string("Stored answers\n\n") + "Legal terms: " + (terms ? "accepted" : "not accepted") + "\n" +
                        "Personalised ads: " + (ads ? "allowed" : "not allowed") + "\n" + "Tracking allowed: " + (tracking ? "yes" : "no") +
                        "\n\nAdvertising identifier:\n" + identifier);
    }

    void OnAskAgain() {
        // The reset has to come before the new run: the legal-terms popup is for terms not yet
        // accepted, so with the old consent still in place Run would go past that question.
        UserConsentModule::legalTerms().ResetConsent();
        StartRoutine(Run());
    }
};

void BuildConsentSample(Engine::Scene&) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    cameraObject->AddComponent<Engine::Camera>()->SetBackgroundColor(Color::FromHex(0xD9B98C));

    SceneObject* canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();

    SceneObject* title = SceneObject::Create("Title", &canvasObject->GetTransform());
    title->AddComponent<Engine::InterfaceRect>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {1000, 100});
    auto* titleText = title->AddComponent<Engine::Text>();
    titleText->SetText("User consent sample");
    titleText->SetFontSize(64);
    titleText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    titleText->SetColor(Color::FromHex(0x4A2E14));

    SceneObject* statusObject = SceneObject::Create("Status", &canvasObject->GetTransform());
    statusObject->AddComponent<Engine::InterfaceRect>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {1000, 600});
    auto* statusText = statusObject->AddComponent<Engine::Text>();
    statusText->SetFontSize(44);
    statusText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    statusText->SetColor(Color::FromHex(0x2E1C0C));

    SceneObject* buttonObject = SceneObject::Create("Ask Again", &canvasObject->GetTransform());
    buttonObject->AddComponent<Engine::InterfaceRect>()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 260}, {560, 120});
    auto* polygon = buttonObject->AddComponent<ProceduralPolygon>();
    polygon->SetBodySettings(BodySettings::Colored(Color::FromHex(0x8D5A2B)));
    std::vector<Corner> corners = ProceduralPolygon::defaultCorners();
    // 60 is half of the button's height of 120, so the corners on each short side meet in the
    // middle; change the two numbers together.
    for (Corner& corner : corners) corner.value = 60;
    polygon->SetCorners(corners);
    auto* button = buttonObject->AddComponent<Engine::Button>();
    button->SetTargetGraphic(polygon);
    SceneObject* label = SceneObject::Create("Label", &buttonObject->GetTransform());
    // Anchors from (0, 0) to (1, 1) with no size offset make the label fill the button, so
    // resizing the button needs no change here.
    label->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* labelText = label->AddComponent<Engine::Text>();
    labelText->SetText("ASK AGAIN");
    labelText->SetFontSize(48);
    labelText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    labelText->SetColor(Color::White());

    // Start has not run yet at this point, so the references can still be set after the component
    // is added; Start needs askAgain at once and Run needs both.
    auto* flow = canvasObject->AddComponent<ConsentSampleFlow>();
    flow->status = statusText;
    flow->askAgain = button;
}

}  // namespace

void RegisterConsentSample() { Engine::SceneLoader::Register(ConsentSampleSceneName, BuildConsentSample); }

}  // namespace Orbelle::Dustwain::Samples
