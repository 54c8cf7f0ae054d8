// The consent areas: stored answers, the popups' flow and what they report.
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/ObjectTemplate.h"
#include "engine/json/Json.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "packages/user-consent/Runtime/Scripts/AUserConsentPopup.h"
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/AAdvertisingIdentifier.h"
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentTracker.h"
#include "packages/user-consent/Runtime/Scripts/LegalTerms.h"
#include "packages/user-consent/Runtime/Scripts/PersonalizedAds.h"
#include "packages/user-consent/Runtime/Scripts/Popups/ConsentPopups.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentSettings.h"
#include "tests/packages_user_consent/ConsentTestSupport.h"

namespace ConsentTests {
namespace {

// The button of the open consent popup whose label reads `label`.
Engine::Button* FindButton(const std::string& label) {
    // Canvases are searched in the order the fixture lists them and the first matching label wins,
    // so with several popups open a test should ask for a label that only one of them carries.
    for (Engine::SceneObject* canvas : ConsentTest::ConsentCanvasesForTests()) {
        std::vector<Engine::Button*> buttons;
        canvas->GetComponentsInChildren<Engine::Button>(buttons);
        for (Engine::Button* button : buttons) {
            auto* text = button->GetComponentInChildren<Engine::Text>();
            // A button with no text below it is passed over. The label must match exactly,
            // including case.
            if (text && text->GetText() == label) return button;
        }
    }
    // Null means no open popup has such a button. Tests use this both to check that a button is
    // absent and to stop before pressing one that is not there.
    return nullptr;
}

}  // namespace

// The two areas have opposite defaults when nothing is stored: the terms must be accepted
// actively, while personalised ads are on until refused. Later tests rely on this when they pick
// an answer that differs from the default.
TEST_F(ConsentTest, FreshInstallReadsTermsNotAcceptedAndAdsAllowed) {
    EXPECT_FALSE(UserConsentModule::legalTerms().consent());
    EXPECT_TRUE(UserConsentModule::personalizedAds().consent());
    EXPECT_EQ(UserConsentModule::legalTerms().playerPrefsKey(), "TOS_AND_PP_1_ACCEPTED");
    EXPECT_EQ(UserConsentModule::personalizedAds().playerPrefsKey(), "ALLOW_PERSONALIZED_ADS_1");
}

// Any stored number other than 1 reads as no consent, for both areas; the answer is read once.
TEST_F(ConsentTest, StoredValuesReadAsConsentOnlyWhenOne) {
    // The stored number is written as it is, and the expected reading is true for 1 alone. Thus 2,
    // 7 and -1 read as false even though they are not zero.
    struct Case {
        int stored;
        bool consent;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}, Case{7, false}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        // An area keeps the first answer it reads, so the module is reset before the new number
        // goes into the store. Without this the second case would still report the consent of the
        // first.
        UserConsentModule::Reset();
        Engine::PreferenceStore::Main().SetInt("TOS_AND_PP_1_ACCEPTED", c.stored);
        Engine::PreferenceStore::Main().SetInt("ALLOW_PERSONALIZED_ADS_1", c.stored);
        EXPECT_EQ(UserConsentModule::legalTerms().consent(), c.consent);
        EXPECT_EQ(UserConsentModule::personalizedAds().consent(), c.consent);
        // Later changes in the store are not read back: the first read is cached.
        Engine::PreferenceStore::Main().SetInt("TOS_AND_PP_1_ACCEPTED", c.consent ? 0 : 1);
        // The store now holds the opposite answer: 0 in the case that began with 1, and 1 in the
        // others. A second read of the store would therefore flip the result.
        EXPECT_EQ(UserConsentModule::legalTerms().consent(), c.consent);
    }
}

// Both answers are the opposite of what a fresh install reads, so a write that got lost would show
// after the restart as ads allowed and terms not accepted.
TEST_F(ConsentTest, WritingConsentStoresOneOrZeroAndSurvivesARestart) {
    UserConsentModule::personalizedAds().SetConsent(false);
    UserConsentModule::legalTerms().SetConsent(true);
    // The fallback of -5 is a number the areas do not write, which tells a stored 0 apart from a
    // missing key.
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("ALLOW_PERSONALIZED_ADS_1", -5), 0);
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("TOS_AND_PP_1_ACCEPTED", -5), 1);
    Restart();
    EXPECT_FALSE(UserConsentModule::personalizedAds().consent());
    EXPECT_TRUE(UserConsentModule::legalTerms().consent());
}

TEST_F(ConsentTest, AcceptedTermsShowNothingAndFinishAtOnce) {
    UserConsentModule::legalTerms().SetConsent(true);
    int opened = 0;
    UserConsentModule::legalTerms().onOpen.Add(Engine::Event<>::Listener([&] { ++opened; }));
    Engine::Task<void> shown = UserConsentModule::legalTerms().ShowPopupAsync();
    // No frame has run since the call, so the task must finish inside ShowPopupAsync itself. A
    // caller waiting on it loses no frame when the terms are already accepted.
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(ConsentCanvases().empty());
}

// The legal-terms popup: opens on its own canvas, closes only after its closing animation, stores the
// acceptance, removes the canvas and reports nothing to analytics.
TEST_F(ConsentTest, TermsPopupAcceptsThroughItsClosingAnimation) {
    LegalTerms& terms = UserConsentModule::legalTerms();
    int opened = 0, closed = 0;
    terms.onOpen.Add(Engine::Event<>::Listener([&] { ++opened; }));
    terms.onClose.Add(Engine::Event<>::Listener([&] { ++closed; }));

    Engine::Task<void> shown = terms.ShowPopupAsync();
    Step(2);
    ASSERT_EQ(ConsentCanvases().size(), 1u);
    EXPECT_EQ(opened, 1);
    Engine::Button* accept = FindButton("ACCEPT");
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(FindButton("DENY"), nullptr);  // one button only

    accept->Press();
    // Pressing the button only starts the closing. While the animation runs the task stays open
    // and the consent still reads false; both change once it has ended. A longer animation would
    // need a higher frame count in the second step below.
    Step(5);  // the closing animation takes 0.3 s of real time
    EXPECT_FALSE(shown.IsCompleted());
    EXPECT_FALSE(terms.consent());
    Step(30);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(terms.consent());
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("TOS_AND_PP_1_ACCEPTED"), 1);
    EXPECT_TRUE(ConsentCanvases().empty());
    EXPECT_EQ(closed, 1);
    // The ads area reports both the showing of its popup and the answer, so an empty list here
    // pins down a difference between the two areas.
    EXPECT_TRUE(events.empty());
}

// A player's real clicks reach the popups' buttons: pressed through the pointer (a mouse button down
// and up over the button, as the window delivers them), the terms are accepted and the ads answered.
TEST_F(ConsentTest, RealClicksReachThePopupsButtons) {
    Engine::Screen::SetSize(1080, 1920);
    Engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
    // Input and event system start from a clean state, so the clicks below depend only on the
    // events queued here.
    Engine::Input::Reset();
    Engine::EventSystem::Reset();
    const auto click = [](Engine::Button& button) {
        glm::vec3 corners[4];
        button.GetSceneObject().GetComponent<Engine::InterfaceRect>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the button:
        // (100, 200) and (300, 280) give (200, 240). The world position is used directly as the
        // pointer position, which requires the canvas to be laid out in screen pixels.
        const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        // The move is queued ahead of the press so that the pointer is already over the button
        // when the press is handled in the same frame.
        Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseMove, centre));
        Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseButtonDown, centre));
        Step();
        // The release gets a frame of its own, so the press has been processed before the button
        // comes up.
        Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseButtonUp, centre));
        Step();
    };
    Engine::Task<void> terms = UserConsentModule::legalTerms().ShowPopupAsync();
    Step(30);  // shown in full
    Engine::Button* accept = FindButton("ACCEPT");
    ASSERT_NE(accept, nullptr);
    click(*accept);
    Step(40);
    EXPECT_TRUE(terms.IsCompleted());
    EXPECT_TRUE(UserConsentModule::legalTerms().consent());

    Engine::Task<void> ads = UserConsentModule::personalizedAds().ShowPopupAsync();
    Step(30);
    // Denying is the telling answer here: nothing has been stored for ads, so the consent would
    // read true if the click never arrived.
    Engine::Button* deny = FindButton("DENY");
    ASSERT_NE(deny, nullptr);
    click(*deny);
    Step(40);
    EXPECT_TRUE(ads.IsCompleted());
    EXPECT_FALSE(UserConsentModule::personalizedAds().consent());
}

TEST_F(ConsentTest, ResetTermsShowsThePopupAgain) {
    LegalTerms& terms = UserConsentModule::legalTerms();
    terms.SetConsent(true);
    terms.ResetConsent();
    // Resetting writes an explicit 0 and does not remove the key; a removed key would return -5
    // here.
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("TOS_AND_PP_1_ACCEPTED", -5), 0);
    EXPECT_FALSE(terms.consent());
    // The same area object, which held an acceptance a moment ago, must now open a popup and wait.
    // So the reset has to change the answer held in memory as well as the stored one.
    Engine::Task<void> shown = terms.ShowPopupAsync();
    Step(2);
    EXPECT_FALSE(shown.IsCompleted());
    EXPECT_EQ(ConsentCanvases().size(), 1u);
}

// The personalised-ads popup for each button: what is stored and what analytics hears.
TEST_F(ConsentTest, AdsPopupStoresAndReportsEachAnswer) {
    // Each case gives the label to press, the answer stored beforehand, the answer expected
    // afterwards and the button name analytics should receive. The name differs from the label for
    // LATER, which is reported as "cancel".
    struct Case {
        const char* label;
        bool storedBefore;
        bool consentAfter;
        const char* button;
    };
    const Case cases[] = {
        {"ACCEPT", false, true, "accept"},
        {"DENY", true, false, "deny"},
        {"LATER", false, false, "cancel"},  // cancel keeps the answer
        {"LATER", true, true, "cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.storedBefore ? " over consent" : " over none"));
        events.clear();
        PersonalizedAds& ads = UserConsentModule::personalizedAds();
        // The starting answer is set anew because the area and its store live on from one case to
        // the next.
        ads.SetConsent(c.storedBefore);
        Engine::Task<void> shown = ads.ShowPopupAsync();
        // The showing is reported during the call itself, before any frame runs. The click event
        // can only follow once a button has been pressed.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "POPUP_SCREEN_SHOWN");
        EXPECT_EQ(events[0].Get("name"), Kitwork::Analytics::AnalyticsValue(std::string("personalized_ads")));
        EXPECT_EQ(events[0].Get("screen_stage"), Kitwork::Analytics::AnalyticsValue(std::int32_t{0}));
        Step(2);
        Engine::Button* button = FindButton(c.label);
        ASSERT_NE(button, nullptr);
        button->Press();
        Step(40);
        ASSERT_TRUE(shown.IsCompleted());
        // The answer in memory and the stored number must agree. For LATER over consent both keep
        // their old state, true and 1; for DENY over consent they become false and 0.
        EXPECT_EQ(ads.consent(), c.consentAfter);
        EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("ALLOW_PERSONALIZED_ADS_1", -5), c.consentAfter ? 1 : 0);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].name, "POPUP_SCREEN_CLICKED");
        EXPECT_EQ(events[1].Get("button"), Kitwork::Analytics::AnalyticsValue(std::string(c.button)));
        EXPECT_EQ(events[1].Get("name"), Kitwork::Analytics::AnalyticsValue(std::string("personalized_ads")));
        EXPECT_TRUE(ConsentCanvases().empty());
    }
}

TEST_F(ConsentTest, OnlyTheFirstButtonPressCountsAndClosingTwiceFails) {
    PersonalizedAds& ads = UserConsentModule::personalizedAds();
    // This variant hands the chosen answer back to the caller and also stores it, as the last
    // check of the test shows.
    Engine::Task<EConsent> answered = ads.ShowPopupWithResult();
    Step(2);
    Engine::Button* deny = FindButton("DENY");
    Engine::Button* accept = FindButton("ACCEPT");
    ASSERT_NE(deny, nullptr);
    ASSERT_NE(accept, nullptr);
    AUserConsentPopup* popup = deny->GetComponentInParent<AUserConsentPopup>();
    ASSERT_NE(popup, nullptr);
    // Both presses come in the same frame, so the second reaches a popup that is already closing.
    // It must neither replace the first answer nor throw.
    deny->Press();
    accept->Press();
    Step(40);
    ASSERT_TRUE(answered.IsCompleted());
    EXPECT_EQ(answered.Result(), EConsent::DENY);
    // Unanswered ads read as allowed, so false proves that the denial was stored and that the
    // later ACCEPT did not overwrite it.
    EXPECT_FALSE(ads.consent());
}

TEST_F(ConsentTest, APopupClosesOnceOnly) {
    // The popup component is placed on a bare object, with no canvas, buttons or consent area, so
    // only its own closing rule is tested.
    Engine::SceneObject* object = Engine::SceneObject::Create("Popup");
    auto* popup = object->AddComponent<PersonalizedAdsPopup>();
    // The wait begins before the popup closes, as it does when an area shows one.
    Engine::Task<bool> closed = popup->WaitUntilClosed();
    popup->Close(EConsent::ACCEPT);
    // A second Close from code is an error, unlike a second button press, which is ignored. Code
    // that may close a popup twice has to check first.
    EXPECT_THROW(popup->Close(EConsent::DENY), std::logic_error);
    EXPECT_EQ(popup->consent(), EConsent::ACCEPT);  // the failed close changes nothing
    Step();
    EXPECT_TRUE(closed.IsCompleted());
}

// A popup that goes away unanswered (destroyed by code, with its canvas, or with its scene) ends the
// area's wait as a cancel: nothing is stored, onClose follows onOpen exactly once.
TEST_F(ConsentTest, APopupDestroyedUnansweredEndsTheWaitAsACancelAndClosesOnce) {
    // The target scene is registered with an empty builder, so loading it does nothing but take
    // away the scene that holds the popup.
    Engine::SceneLoader::Register("Elsewhere", [](Engine::Scene&) {});
    const struct {
        const char* name;
        // A failed ASSERT inside one of these functions leaves only that function; the test body
        // carries on with its own checks.
        std::function<void(AUserConsentPopup&)> removeIt;
    } cases[] = {
        {"the popup destroyed", [](AUserConsentPopup& popup) { Engine::World::Instance().Destroy(&popup.GetSceneObject()); }},
        {"its canvas destroyed",
         [](AUserConsentPopup& popup) { Engine::World::Instance().Destroy(&popup.GetTransform().Parent()->GetSceneObject()); }},
        {"its scene replaced", [](AUserConsentPopup&) { ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow("Elsewhere")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PersonalizedAds& ads = UserConsentModule::personalizedAds();
        // Starting from a stored 0 makes an acceptance written by mistake visible as 1.
        ads.SetConsent(false);
        int opened = 0, closed = 0;
        // The listeners are kept as named objects because the same ones are needed to remove them
        // at the end of the round.
        const Engine::Event<>::Listener onOpen([&] { ++opened; });
        const Engine::Event<>::Listener onClose([&] { ++closed; });
        ads.onOpen.Add(onOpen);
        ads.onClose.Add(onClose);
        events.clear();

        Engine::Task<void> shown = ads.ShowPopupAsync();
        Step(2);
        ASSERT_EQ(ConsentCanvases().size(), 1u);
        auto* popup = ConsentCanvases()[0]->GetComponentInChildren<AUserConsentPopup>();
        ASSERT_NE(popup, nullptr);
        // No button is pressed and Close is not called, so the area has to notice by itself that
        // its popup has gone.
        c.removeIt(*popup);
        Step(3);
        // The task must end normally, not with an error, so code awaiting the popup continues as
        // if the player had put off the answer.
        EXPECT_TRUE(shown.IsCompletedSuccessfully()) << "the wait ended";
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(ads.consent()) << "nothing stored";
        EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("ALLOW_PERSONALIZED_ADS_1", -5), 0);
        ASSERT_EQ(events.size(), 2u);
        // The first event is the showing. The second has the same form as a real press of LATER,
        // so analytics gets a closing event for every popup shown here.
        EXPECT_EQ(events[1].name, "POPUP_SCREEN_CLICKED");
        EXPECT_EQ(events[1].Get("button"), Kitwork::Analytics::AnalyticsValue(std::string("cancel")));
        EXPECT_TRUE(ConsentCanvases().empty());
        // A few more frames give a late second closing the chance to show itself.
        Step(5);
        EXPECT_EQ(closed, 1) << "raised once";
        // Both listeners refer to counters local to this round, while the area outlives it. Left
        // in place, they would write to dead variables when the next round opens its popup.
        ads.onOpen.Remove(onOpen);
        ads.onClose.Remove(onClose);
    }
}

TEST_F(ConsentTest, TwoPopupsOpenAtOnceEachOnItsOwnCanvas) {
    Engine::Task<EConsent> first = UserConsentModule::personalizedAds().ShowPopupWithResult();
    Engine::Task<EConsent> second = UserConsentModule::legalTerms().ShowPopupWithResult();
    Step(2);
    EXPECT_EQ(ConsentCanvases().size(), 2u);
    // LATER exists only on the ads popup, so the search cannot pick the wrong canvas. ACCEPT is on
    // both popups and would depend on their order.
    FindButton("LATER")->Press();
    Step(40);
    EXPECT_TRUE(first.IsCompleted());
    // Closing one popup must leave the other area's wait and canvas alone; the single canvas left
    // belongs to the terms.
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_EQ(ConsentCanvases().size(), 1u);
}

TEST_F(ConsentTest, UserDataCarriesTheAdsAnswerAndTrackingFlag) {
    // False differs from the default, so the value found in the map must come from this answer.
    UserConsentModule::personalizedAds().SetConsent(false);
    Kitwork::Analytics::ValueDictionary map{4};
    UserConsentModule::settings().tracker()->userData().Populate(map);
    // Find returns null for a missing key, so each key is asserted to exist before its value is
    // read.
    ASSERT_NE(map.Find("ads_personalized"), nullptr);
    EXPECT_EQ(*map.Find("ads_personalized"), Kitwork::Analytics::AnalyticsValue(false));
    ASSERT_NE(map.Find("isLAT"), nullptr);
    EXPECT_EQ(*map.Find("isLAT"), Kitwork::Analytics::AnalyticsValue(false));  // a desktop allows no tracking
    EXPECT_EQ(UserConsentModule::settings().tracker()->playerPrefsKey(), "UserConsent_Analytics_UserData");
}

// Settings are read strictly: every fault names the file and the field.
TEST_F(ConsentTest, BrokenSettingsNameTheFileAndField) {
    // The settings refer to templates by name, and the names are checked while reading.
    // Registering them first leaves "No Such Popup" as the only unknown name among the cases.
    ConsentPopups::RegisterTemplates();
    struct Case {
        const char* text;
        const char* field;
    };
    // Each text has exactly one fault: a missing required field, a number in place of a name, an
    // unknown template, a string in place of a boolean, and a key that is not part of the
    // settings. The last shows that a misspelt field is refused and not silently skipped.
    const Case cases[] = {
        {R"({"m_legalTermsPopup": "User Consent/Legal Terms Popup", "m_personalizedAdsPopup": "User Consent/Personalized Ads Popup"})", "m_canvas"},
        {R"({"m_canvas": 3, "m_legalTermsPopup": "User Consent/Legal Terms Popup", "m_personalizedAdsPopup": "User Consent/Personalized Ads Popup"})", "m_canvas"},
        {R"({"m_canvas": "User Consent/Canvas", "m_legalTermsPopup": "No Such Popup", "m_personalizedAdsPopup": "User Consent/Personalized Ads Popup"})", "m_legalTermsPopup"},
        {R"({"m_canvas": "User Consent/Canvas", "m_legalTermsPopup": "User Consent/Legal Terms Popup", "m_personalizedAdsPopup": "User Consent/Personalized Ads Popup", "forceLegalTermsPopup": "yes"})", "forceLegalTermsPopup"},
        {R"({"m_canvas": "User Consent/Canvas", "m_legalTermsPopup": "User Consent/Legal Terms Popup", "m_personalizedAdsPopup": "User Consent/Personalized Ads Popup", "m_trackr": 1})", "m_trackr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The result is dropped, since getting past this call already means the faulty text
            // was accepted. The second argument is just the name to quote in errors; the text
            // itself comes from the first.
            UserConsentSettings::FromJsonText(c.text, "User Consent/Settings.json");
            ADD_FAILURE() << "accepted";
        } catch (const Engine::JsonError& error) {
            EXPECT_EQ(error.File(), "User Consent/Settings.json");
            EXPECT_EQ(error.Field(), c.field);
        }
    }
    // The three template names are enough. The tracking description and the forced-popup flag are
    // left out and must take their defaults.
    const auto settings = UserConsentSettings::FromJsonText(
        R"({"m_canvas": "User Consent/Canvas", "m_legalTermsPopup": "User Consent/Legal Terms Popup", "m_personalizedAdsPopup": "User Consent/Personalized Ads Popup"})",
        "s.json");
    EXPECT_EQ(settings->nsUserTrackingUsageDescription(), UserConsentSettings::DEFAULT_TRACKING_USAGE_DESCRIPTION);
    EXPECT_FALSE(settings->forceLegalTermsPopup);
}

TEST_F(ConsentTest, WithoutSettingsTheModuleCannotSetUpAndTriesAgainLater) {
    // An empty folder as content root means no settings file can be found. The folder object lives
    // until the end of the test, so the root stays a real directory while it is in use.
    TestSupport::TempFolder emptyContent("-content");
    Engine::Resources::SetContentRoot(emptyContent.Path());
    // Both accessors are tried because each can be the first to need the settings. The second
    // throws too, so the first failure has not left the module looking ready.
    EXPECT_THROW(UserConsentModule::legalTerms(), Engine::JsonError);
    EXPECT_THROW(UserConsentModule::advertisingIdentifier(), Engine::JsonError);
    // The macro must be a string literal, as it is joined to the path at compile time. The module
    // recovers on the next call without a Reset, because the failed setup was not remembered.
    Engine::Resources::SetContentRoot(DUSTWAIN_SOURCE_DIR "/content");
    EXPECT_FALSE(UserConsentModule::legalTerms().consent());
}

// Joined to analytics, the module's identifier is the one analytics reads, and the tracker type is
// the settings' own tracker.
TEST_F(ConsentTest, ConnectedAnalyticsReadsTheConsentIdentifier) {
    // This has to come before the provider and registry are used: it puts the module's identifier
    // behind the analytics provider and makes the tracker type available by name.
    UserConsentModule::ConnectToAnalytics();
    Engine::Task<std::string> identifier = Kitwork::Analytics::GetAdvertisingIdentifierProvider().GetAdvertisingIdentifierAsync();
    Step();
    ASSERT_TRUE(identifier.IsCompleted());
    // The placeholder identifier is the expected result here, and it is also written to the
    // preferences under its own key.
    EXPECT_EQ(identifier.Result(), AAdvertisingIdentifier::INVALID);
    EXPECT_EQ(Engine::PreferenceStore::Main().GetString(AAdvertisingIdentifier::PLAYER_PREFS_KEY), AAdvertisingIdentifier::INVALID);
    ASSERT_TRUE(Kitwork::Analytics::TrackerRegistry::Has("UserConsentTracker"));
    const Engine::Json entry = Engine::Json::parse(R"({"type": "UserConsentTracker"})");
    Engine::JsonReader reader(entry, "settings");
    // The pointers are compared, not the contents: the registry must hand out the tracker the
    // settings already own, not a new one. The cast brings both sides to the same base type.
    EXPECT_EQ(Kitwork::Analytics::TrackerRegistry::Create("UserConsentTracker", reader).get(),
              static_cast<Kitwork::Analytics::AScriptableTracker*>(UserConsentModule::settings().tracker().get()));
}

}  // namespace ConsentTests
