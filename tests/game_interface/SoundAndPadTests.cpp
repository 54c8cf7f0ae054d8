// The interface's sound and gamepad side: the pause panel's sound controls, the best result on the
// end popups, choosing popup buttons with a pad, and the sounds the bus sets off.
#include "game/Gameplay/HealthSystem/ShowDamageNumberEvent.h"
#include "game/Gameplay/Skills/SkillActiveStateChangedEvent.h"
#include "InterfaceTestSupport.h"

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/input/InputEvent.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/Audio/AudioSettings.h"
#include "game/Services/Analytics/AnalyticsRecording.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"
#include "game/Audio/GameSounds.h"
#include "game/Gameplay/Popups/BestResult.h"
#include "game/Run/GameAudio.h"
#include "game/Gameplay/Popups/PopupPadNavigation.h"
#include "game/Services/Experience/LevelUpEvent.h"

namespace InterfaceTests {
namespace {

using Orbelle::Dustwain::Audio::AudioSettings;
using Orbelle::Dustwain::Audio::GameSounds;
using Orbelle::Dustwain::Audio::SoundId;
using Popups::BestResults;

// Runs the interface with clean preferences and checks its sound, pad and settings side from
// outside. Button presses and queued pad events change the audio settings, the analytics switch or
// the highlight, and the tests compare the labels, the stored values and the highlighted button
// after a Step. For sounds, an offline output is opened and the mixer is asked how many voices of
// a clip are playing after each event. Settings and audio are static state, so SetUp resets the
// settings and TearDown closes the device.
class SoundAndPadTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // Clearing comes before loading: Load then finds nothing stored and starts from the
        // defaults, 80% sound and 50% music, on which the volume cases count.
        Engine::PreferenceStore::Main().DeleteAll();
        AudioSettings::Load();
    }
    void TearDown() override {
        // The device closes before the base class takes its part down, the reverse of the order in
        // which they were set up.
        Engine::Audio::CloseDevice();
        InterfaceTest::TearDown();
    }
    // Gives null when the path does not exist, so a test can fail with the button's name instead
    // of crashing.
    static Engine::Button* ButtonAt(Engine::Component* popup, const std::string& name) {
        Engine::Transform* t = popup->GetSceneObject().GetTransform().Find("Safe Area/Content/" + name);
        return t ? t->GetSceneObject().GetComponent<Engine::Button>() : nullptr;
    }
    // A missing label comes back as a readable mismatch. An object that is found must carry a
    // Text.
    static std::string TextAt(Engine::Component* popup, const std::string& path) {
        Engine::Transform* t = popup->GetSceneObject().GetTransform().Find("Safe Area/Content/" + path);
        return t ? t->GetSceneObject().GetComponent<Engine::Text>()->GetText() : "<missing>";
    }
    static void Pad(Engine::InputEventType type, int control = 0) {
        Engine::Input::Enqueue(Engine::InputEvent::Gamepad(type, 1, control));
    }
    // Down and up fall in separate frames, so each call counts as one full press and the next call
    // as a new one.
    static void PadPress(Engine::GamepadButton button) {
        Pad(Engine::InputEventType::GamepadButtonDown, static_cast<int>(button));
        Step();
        Pad(Engine::InputEventType::GamepadButtonUp, static_cast<int>(button));
        Step();
    }
    // A single navigation sits on the popup manager's object and serves all popups, so the tests
    // ask it whichever popup is open.
    Popups::PopupPadNavigation* Navigation() {
        return ui.popupManager->GetSceneObject().GetComponent<Popups::PopupPadNavigation>();
    }
    /// Sounding voices of a sound after the mixer took this frame's requests.
    static int Sounding(SoundId id) {
        // Room for 32 frames of two 16-bit channels, the 32 that Render is asked for.
        std::vector<std::int16_t> out(64);
        Engine::Audio::Main().Render(out.data(), 32);
        // The result is a count, so comparing it with 1 also catches a sound started twice.
        return Engine::Audio::Main().SoundingVoices(GameSounds::ClipOf(id));
    }
};

struct PauseClicks {
    const char* name;
    // Pressed in this order, all before the next frame; a name may repeat.
    std::vector<const char*> buttons;
    int sound, music;  // percent afterwards
    bool muted;
};

// A fixture of its own, so that the click cases apply to this test only and the other tests run
// once.
class PauseSoundControls : public SoundAndPadTest, public ::testing::WithParamInterface<PauseClicks> {};

TEST_P(PauseSoundControls, StepTheVolumesAndShowThem) {
    StartInterface();
    ui.pausePopup->SetActive(true);
    Step();
    for (const char* name : GetParam().buttons) {
        Engine::Button* button = ButtonAt(ui.pausePopup, name);
        ASSERT_NE(button, nullptr) << name;
        button->Press();
    }
    Step();
    const auto& v = AudioSettings::Values();
    // Rounded, because repeated steps of a tenth in floating point may land just beside the whole
    // percentage.
    EXPECT_EQ(static_cast<int>(std::lround(v.soundVolume * 100)), GetParam().sound);
    EXPECT_EQ(static_cast<int>(std::lround(v.musicVolume * 100)), GetParam().music);
    EXPECT_EQ(v.muted, GetParam().muted);
    EXPECT_EQ(TextAt(ui.pausePopup, "Sound Volume"), "SOUND " + std::to_string(GetParam().sound) + "%");
    EXPECT_EQ(TextAt(ui.pausePopup, "Music Volume"), "MUSIC " + std::to_string(GetParam().music) + "%");
    EXPECT_EQ(TextAt(ui.pausePopup, "Mute Button/Mute Button Label"), GetParam().muted ? "MUTED" : "SOUND ON");
    // Without a click nothing has asked for a save, and the store was emptied in SetUp, so there
    // is no value to compare.
    if (!GetParam().buttons.empty()) {
        // The default of -1 is no possible volume, so a key that was never written fails here.
        EXPECT_FLOAT_EQ(Engine::PreferenceStore::Main().GetFloat(AudioSettings::SoundVolumeKey, -1), v.soundVolume) << "kept in the store";
        EXPECT_FLOAT_EQ(Engine::PreferenceStore::Main().GetFloat(AudioSettings::MusicVolumeKey, -1), v.musicVolume);
    }
}

// Each press moves a volume by ten points from 80 and 50. Three presses up give 90, 100 and 100
// again; six presses down on the music reach 0 at the fifth and stay there. Muting leaves both
// volumes as they were.
INSTANTIATE_TEST_SUITE_P(
    Clicks, PauseSoundControls,
    ::testing::Values(PauseClicks{"Nothing", {}, 80, 50, false},
                      PauseClicks{"SoundDown", {"Sound Down Button"}, 70, 50, false},
                      PauseClicks{"MusicUpTwice", {"Music Up Button", "Music Up Button"}, 80, 70, false},
                      PauseClicks{"SoundUpStopsAtFull", {"Sound Up Button", "Sound Up Button", "Sound Up Button"}, 100, 50, false},
                      PauseClicks{"MusicDownStopsAtSilence",
                                  {"Music Down Button", "Music Down Button", "Music Down Button", "Music Down Button", "Music Down Button",
                                   "Music Down Button"},
                                  80, 0, false},
                      PauseClicks{"Mute", {"Mute Button"}, 80, 50, true},
                      PauseClicks{"MuteAndBack", {"Mute Button", "Mute Button"}, 80, 50, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The ANALYTICS switch turns recording off and on again, shows where it stands and is kept in the store.
TEST_F(SoundAndPadTest, TheAnalyticsSwitchTurnsRecordingOffAndOnAndIsKept) {
    using Orbelle::Dustwain::Services::Analytics::AnalyticsRecording;
    StartInterface();
    // Set before the panel opens, so the first label has a known state to show.
    AnalyticsRecording::Set(true);
    ui.pausePopup->SetActive(true);
    Step();
    EXPECT_EQ(TextAt(ui.pausePopup, "Analytics Button/Analytics Button Label"), "ANALYTICS ON");
    Engine::Button* button = ButtonAt(ui.pausePopup, "Analytics Button");
    ASSERT_NE(button, nullptr);
    button->Press();
    Step();
    EXPECT_FALSE(AnalyticsRecording::IsOn());
    // The game's own switch and the analytics package must agree, or the label could say OFF while
    // events are still recorded.
    EXPECT_FALSE(Kitwork::Analytics::AnalyticsModule::IsRecording());
    // A stored 0 means off; the default of -1 tells it apart from a key that was never written.
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(AnalyticsRecording::StoreKey, -1), 0) << "kept in the store";
    EXPECT_EQ(TextAt(ui.pausePopup, "Analytics Button/Analytics Button Label"), "ANALYTICS OFF");
    button->Press();
    Step();
    EXPECT_TRUE(AnalyticsRecording::IsOn());
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(AnalyticsRecording::StoreKey, -1), 1);
    EXPECT_EQ(TextAt(ui.pausePopup, "Analytics Button/Analytics Button Label"), "ANALYTICS ON");
}

TEST_F(SoundAndPadTest, ThePauseTextsFollowTheMKey) {
    StartInterface();
    ui.pausePopup->SetActive(true);
    Step();
    AudioSettings::ToggleMute();  // what the M key does
    // The change does not come from the panel's own button, so the open panel has to pick it up by
    // itself within a frame.
    Step();
    EXPECT_EQ(TextAt(ui.pausePopup, "Mute Button/Mute Button Label"), "MUTED");
}

TEST_F(SoundAndPadTest, TheEndPopupsShowTheBestResult) {
    StartInterface();
    // A lost run that got 42% of the way: the text shows the share of the road and no time, as
    // there is no win yet.
    BestResults::RecordRun(false, 0.42f, 40.0f);
    Request(PopupId::LosePopup);
    Step();
    EXPECT_EQ(TextAt(ui.losePopup, "Best Result"), "Best: 42% of the road");
    ui.losePopup->SetActive(false);  // a run ends once: the win popup is refused while the lose popup shows
    // The win beats the earlier 42%, and its 95.4 seconds appear as 1:35 with the fraction
    // dropped.
    BestResults::RecordRun(true, 1.0f, 95.4f);
    Request(PopupId::WinPopup);
    Step();
    // The two escaped bytes are the UTF-8 form of the middle dot.
    EXPECT_EQ(TextAt(ui.winPopup, "Best Result"), "Best: 100% of the road \xC2\xB7 fastest win 1:35");
}

TEST_F(SoundAndPadTest, APadMovesTheHighlightAndPresses) {
    StartInterface();
    // The pad is connected before the panel opens, which is what gets a button highlighted without
    // any press.
    Pad(Engine::InputEventType::GamepadAdded);
    Step();
    ui.pausePopup->SetActive(true);
    Step();
    Engine::Button* resume = ButtonAt(ui.pausePopup, "Resume Button");
    // Checked first because the message of the next assertion reads the highlighted button's name.
    ASSERT_NE(Navigation()->Highlighted(), nullptr);
    ASSERT_EQ(Navigation()->Highlighted(), resume) << "the first button is highlighted when the popup opens, not " << Navigation()->Highlighted()->Name();
    EXPECT_FLOAT_EQ(resume->GetTransform().LocalScale().x, Popups::PopupPadNavigation::HighlightScale);

    PadPress(Engine::GamepadButton::DpadDown);
    EXPECT_EQ(Navigation()->Highlighted(), ButtonAt(ui.pausePopup, "Restart Button"));
    EXPECT_FLOAT_EQ(resume->GetTransform().LocalScale().x, 1.0f) << "back to its size";
    // Up returns from Restart to Resume, and Left then steps back past the first button to the
    // last. Up and Left both go back; Down and Right both go forward.
    PadPress(Engine::GamepadButton::DpadUp);
    PadPress(Engine::GamepadButton::DpadLeft);
    EXPECT_EQ(Navigation()->Highlighted(), ButtonAt(ui.pausePopup, "Analytics Button")) << "wraps round to the last";
    PadPress(Engine::GamepadButton::DpadUp);
    EXPECT_EQ(Navigation()->Highlighted(), ButtonAt(ui.pausePopup, "Mute Button"));
    PadPress(Engine::GamepadButton::A);
    EXPECT_TRUE(AudioSettings::Values().muted) << "A pressed the highlighted button";

    // Two steps forward from Mute: to Analytics, the last button, and round to Resume.
    PadPress(Engine::GamepadButton::DpadRight);
    PadPress(Engine::GamepadButton::DpadRight);
    EXPECT_EQ(Navigation()->Highlighted(), resume);
    PadPress(Engine::GamepadButton::A);
    StepSeconds(1.0f);
    EXPECT_FALSE(Shown(ui.pausePopup)) << "resumed";
    // Closing the popup clears the highlight and gives the button its normal size back, so it does
    // not reopen enlarged.
    EXPECT_EQ(Navigation()->Highlighted(), nullptr);
    EXPECT_FLOAT_EQ(resume->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(SoundAndPadTest, WithoutAHighlightTheFirstAOnlyShowsIt) {
    StartInterface();
    Request(PopupId::LosePopup);  // no pad yet: nothing highlighted
    Step();
    EXPECT_EQ(Navigation()->Highlighted(), nullptr);
    // The first press on the pad only brings up the highlight; the restart would need a second
    // one.
    PadPress(Engine::GamepadButton::A);
    EXPECT_EQ(Navigation()->Highlighted(), ButtonAt(ui.losePopup, "Restart Button"));
    EXPECT_TRUE(Shown(ui.losePopup)) << "nothing was pressed blind";
}

TEST_F(SoundAndPadTest, TheBusSetsOffTheirSounds) {
    // The output opens before the interface starts, so the road loop has somewhere to play from
    // the outset.
    Engine::Audio::OpenOffline();
    StartInterface();
    EXPECT_EQ(Sounding(SoundId::RoadLoop), 1) << "the road loop runs with the level";
    Relaywork::EventManager::Instance().Raise(Orbelle::Dustwain::Services::Experience::LevelUpEvent(2));
    EXPECT_EQ(Sounding(SoundId::LevelUp), 1);
    currency->ChangeCurrencyAmount(Currency::Coins, 5);
    EXPECT_EQ(Sounding(SoundId::Coin), 1) << "the first gain of the run is heard";
    Engine::Audio::Main().StopAll();
    // Called for its render only: the mixer takes in the stop, so the coin heard earlier cannot be
    // counted in the next check.
    Sounding(SoundId::Coin);
    currency->ChangeCurrencyAmount(Currency::Coins, -3);
    EXPECT_EQ(Sounding(SoundId::Coin), 0) << "a spend is silent";
    // StopAll also ended the road loop. It is started again so that its silence after the win
    // popup proves something.
    Engine::Audio::Main().PlayLoop(GameSounds::ClipOf(SoundId::RoadLoop));
    Request(PopupId::WinPopup);
    EXPECT_EQ(Sounding(SoundId::Win), 1);
    EXPECT_EQ(Sounding(SoundId::RoadLoop), 0) << "the road falls silent at the end of the run";
    Request(PopupId::LevelUpPopup);
    // The level-up popup is no end of a run, so it must not set off the losing sound.
    EXPECT_EQ(Sounding(SoundId::Lose), 0);
    Relaywork::EventManager::Instance().Raise(Orbelle::Dustwain::Gameplay::HealthSystem::ShowDamageNumberEvent(7, {0, 0}, Engine::Color::White()));
    EXPECT_EQ(Sounding(SoundId::Hit), 1) << "a damage number is a hit";
    Relaywork::EventManager::Instance().Raise(Orbelle::Dustwain::Gameplay::Skills::SkillActiveStateChangedEvent(Orbelle::Dustwain::Gameplay::Skills::SkillId::Frenzy, true));
    EXPECT_EQ(Sounding(SoundId::SkillOn), 1);
    Relaywork::EventManager::Instance().Raise(Orbelle::Dustwain::Gameplay::Skills::SkillActiveStateChangedEvent(Orbelle::Dustwain::Gameplay::Skills::SkillId::Frenzy, false));
    EXPECT_EQ(Sounding(SoundId::SkillOff), 1);
}

// A browser opens its audio output after the first frame, when the level may already run.
TEST_F(SoundAndPadTest, AnOutputOpenedAfterTheLevelStartedStartsTheRoadLoopOnce) {
    using Orbelle::Dustwain::Audio::GameAudio;
    GameSounds::Load();  // the clips' ids, to ask the mixer about them before the output opens
    StartInterface();
    // The call must be harmless without an output, and it must not count as the start of the loop.
    GameAudio::OutputOpened();  // nothing opened yet: nothing to start
    Engine::Audio::OpenOffline();
    // The level is already running, but the loop waits until GameAudio is told about the output.
    EXPECT_EQ(Sounding(SoundId::RoadLoop), 0) << "an output alone starts nothing";
    GameAudio::OutputOpened();
    EXPECT_EQ(Sounding(SoundId::RoadLoop), 1) << "the running level's road loop starts on the late output";
    GameAudio::OutputOpened();
    EXPECT_EQ(Sounding(SoundId::RoadLoop), 1) << "told again, the loop still plays once";
    Request(PopupId::WinPopup);
    EXPECT_EQ(Sounding(SoundId::RoadLoop), 0);
    // The loop is not playing now, just as before the late start, so GameAudio has to know that
    // the run is over and not only that the loop is silent.
    GameAudio::OutputOpened();
    EXPECT_EQ(Sounding(SoundId::RoadLoop), 0) << "a run that is over stays without its road";
}

}  // namespace
}  // namespace InterfaceTests
