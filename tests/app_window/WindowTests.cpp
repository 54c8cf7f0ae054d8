// The program in a real window: under Xvfb (an X server without a screen and without a window
// manager) with SDL's X11 driver, it opens its window, draws frames and quits by itself; on a small
// screen the window fits; F11 and Escape work from the keyboard (xdotool presses the keys, xwininfo
// reads where the window really is); Level1 takes held keys, a skill key and a mouse drag on the
// joystick, the X server's picture of the window (xwd) is what the game drew, and the pause panel's
// QUIT ends it. CI installs xvfb, xdotool, x11-utils and x11-apps (tools/install-deps); a machine
// without them skips these tests, saying what is missing.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../app/Pictures.h"
#include "../app/ProgramRunner.h"
#include "XwdPicture.h"
#include "engine/platform/desktop/ScreenshotFile.h"
#include "engine/platform/desktop/WindowSettings.h"
#include "engine/input/InputReplay.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Audio/AudioSettings.h"
#include "packages/user-consent/Runtime/Scripts/LegalTerms.h"

namespace AppTests {
namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) return true;
    return false;
}

/// What is missing of the tools a window test drives the window with, or "" when all are there.
std::string MissingTools(std::initializer_list<const char*> tools) {
    std::string missing;
    for (const char* tool : tools)
        if (!OnPath(tool)) missing += missing.empty() ? tool : std::string(", ") + tool;
    if (missing.empty()) return missing;
    return "skipped: " + missing + " not found (Debian packages xvfb, xdotool, x11-utils, x11-apps; tools/install-deps installs them)";
}

/// Skips the test when xvfb-run, Xvfb, xdotool, xwininfo or one of the further tools named is missing.
#define SKIP_WITHOUT_WINDOW_TOOLS(...)                                                                                        \
    if (const std::string missing = MissingTools({"xvfb-run", "Xvfb", "xdotool", "xwininfo" __VA_OPT__(, ) __VA_ARGS__}); \
        !missing.empty())                                                                                                    \
    GTEST_SKIP() << missing

/// Runs the program with `args` in a window under an X server with a screen of that size (SDL's X11
/// driver). With `steps`, a driver script waits for the window (shell variable `win`), runs the
/// steps, then waits for the program. The exit code is the program's own, recorded by the script, so
/// xvfb-run's clean-up cannot change it.
/// The consent module's key of the accepted legal terms.
std::string LegalTermsKey() { return std::string("TOS_AND_PP_") + Kitwork::UserConsent::LegalTerms::LEGAL_TEXT_VERSION + "_ACCEPTED"; }

/// The player of these tests has accepted the legal terms before (a first launch asks for them; the
/// test of that says so): the scratch data folder holds the answer.
void AcceptLegalTermsBefore(const ScratchFolder& scratch) {
    Engine::PreferenceStore store = Engine::PreferenceStore::Open(scratch.Path() / "data");
    if (store.GetInt(LegalTermsKey(), 0) == 1) return;
    store.SetInt(LegalTermsKey(), 1);
    store.Save();
}

RunResult RunInWindow(const ScratchFolder& scratch, const std::vector<std::string>& args, const std::string& screen,
                      const std::string& steps = "", bool termsAccepted = true) {
    if (termsAccepted) AcceptLegalTermsBefore(scratch);
    std::string script = "\"$@\" &\npid=$!\n";
    if (!steps.empty())
        script += "win=$(timeout 60 xdotool search --sync --name '^Dustwain$' 2>/dev/null | head -n 1)\n"
                  "if [ -n \"$win\" ]; then\n" + steps + "\nfi\n";
    script += "wait $pid\ncode=$?\necho $code > exit-code.txt\nexit $code\n";
    TestSupport::WriteBytes(scratch.Path() / "drive.sh", script);
    std::filesystem::remove(scratch.Path() / "exit-code.txt");
    RunResult r = RunProgram(scratch, args,
                             "xvfb-run -a -s '-screen 0 " + screen + "' env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " +
                                 NoLeakChecksForVideo + " sh drive.sh");
    const std::string code = ReadAll(scratch.Path() / "exit-code.txt");
    r.exitCode = code.empty() ? -1 : std::stoi(code);
    return r;
}

/// Steps: Escape, then note in still-running.txt when the program has not ended 10 s later.
const char* const PressEscapeAndWait =
    "timeout 10 xdotool windowfocus --sync $win key Escape\n"
    "n=0; while kill -0 $pid 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n+1)); done\n"
    "if kill -0 $pid 2>/dev/null; then echo still running > still-running.txt; kill $pid; fi\n";

/// Where the window is on the screen, from xwininfo's report.
struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};

Geometry ReadGeometry(const std::filesystem::path& report) {
    const std::string text = ReadAll(report);
    Geometry g;
    auto field = [&](const char* label) {
        std::smatch m;
        return std::regex_search(text, m, std::regex(std::string(label) + R"(:\s+(-?\d+))")) ? std::stoi(m[1]) : -9999;
    };
    g.x = field("Absolute upper-left X");
    g.y = field("Absolute upper-left Y");
    g.width = field("Width");
    g.height = field("Height");
    return g;
}

TEST(Window, OpensDrawsFramesAndQuitsUnderXvfb) {
    SKIP_WITHOUT_WINDOW_TOOLS();
    ScratchFolder scratch;
    const RunResult r =
        RunInWindow(scratch, {"--frames", "60", "--seed", "3", "--screenshot", "window.png", "--log-level", "debug"}, "1080x1920x24");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("window renderer"), std::string::npos) << r.err;  // a real window, not the headless surface
    EXPECT_NE(r.err.find("ran 60 frames"), std::string::npos) << r.err;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(scratch.Path() / "window.png", w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
}

// A first launch in a window asks for the legal terms (which name the analytics the game records)
// before play; the game stands still behind the popup, and the answer is kept for the next launch.
TEST(Window, TheFirstLaunchAsksForTheLegalTermsBeforePlayAndKeepsTheAnswer) {
    SKIP_WITHOUT_WINDOW_TOOLS();
    ScratchFolder scratch;
    const RunResult r = RunInWindow(scratch, {"--seconds", "6", "--seed", "3", "--level", "Level1", "--summary", "summary.json"}, "1080x1920x24",
                                    "sleep 1\ntimeout 10 xdotool windowfocus --sync $win keydown w\nsleep 1\n"
                                    "timeout 10 xdotool keyup w\n"
                                    "timeout 10 xdotool mousemove --window $win 270 636 click 1\n",
                                    /*termsAccepted=*/false);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Engine::PreferenceStore store = Engine::PreferenceStore::Open(scratch.Path() / "data");
    EXPECT_EQ(store.GetInt(LegalTermsKey(), 0), 1) << "ACCEPT was clicked and the answer kept";
    // Held while the popup was up, the key did not move the cowboy: the game stood still.
    const nlohmann::json summary = nlohmann::json::parse(ReadAll(scratch.Path() / "summary.json"), nullptr, false);
    ASSERT_TRUE(summary.is_object() && summary.contains("cowboy_position")) << ReadAll(scratch.Path() / "summary.json");
    EXPECT_NEAR(summary["cowboy_position"][1].get<double>(), 0.0, 3.0) << summary.dump();
}

TEST(Window, FirstWindowFitsASmallScreenCentredAndEscapeQuitsOutsideALevel) {
    SKIP_WITHOUT_WINDOW_TOOLS();
    ScratchFolder scratch;
    const RunResult r = RunInWindow(scratch, {"--seconds", "60", "--screenshot", "window.png", "--level", "ActorsSandbox"}, "1366x768x24",
                                    std::string("xwininfo -id $win > window.txt\nn=0; until xprop -id $win _NET_WM_ICON > icon.txt 2>&1 && grep -q \"Icon (\" icon.txt || [ $n -ge 100 ]; do sleep 0.1; n=$((n+1)); done\n") +
                                        PressEscapeAndWait);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "still-running.txt")) << "Escape did not quit";
    // The window carries the game's icon (the installed icon theme holds the same picture).
    const std::string icon = ReadAll(scratch.Path() / "icon.txt");
    EXPECT_NE(icon.find("Icon (64 x 64)"), std::string::npos) << icon.substr(0, 200);
    const Geometry g = ReadGeometry(scratch.Path() / "window.txt");
    EXPECT_EQ(g.width, 432) << "9:16 in the 768 rows there are";
    EXPECT_EQ(g.height, 768);
    EXPECT_NEAR(g.x, (1366 - g.width) / 2, 1) << "centred";
    EXPECT_EQ(g.y, 0);
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(scratch.Path() / "window.png", w, h));
    EXPECT_EQ(w, g.width) << "the game draws at the window's size";
    EXPECT_EQ(h, g.height);
}

// In the level Escape opens the pause panel instead of quitting: the run waits there.
TEST(Window, EscapeInTheLevelPausesInsteadOfQuitting) {
    SKIP_WITHOUT_WINDOW_TOOLS();
    ScratchFolder scratch;
    const std::string steps =
        "timeout 10 xdotool windowfocus --sync $win key Escape\n"
        "sleep 2\n"
        "if kill -0 $pid 2>/dev/null; then echo paused > still-running.txt; kill $pid; fi\n";
    RunInWindow(scratch, {"--seconds", "60", "--level", "Level1"}, "1080x1920x24", steps);
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "still-running.txt")) << "Escape quit the level";
}

// Insets that fit the size asked for but not the smaller window that fits the screen are refused too.
TEST(Window, SafeAreaMustFitTheWindowAsItOpened) {
    SKIP_WITHOUT_WINDOW_TOOLS();
    ScratchFolder scratch;
    const RunResult refused = RunInWindow(scratch, {"--frames", "5", "--safe-area", "0,0,400,400"}, "1366x768x24");
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_NE(refused.err.find("dustwain: option --safe-area: bottom + top insets (800 px) leave no room on a 432x768 screen"),
              std::string::npos)
        << refused.err;
    const RunResult fits = RunInWindow(scratch, {"--frames", "5", "--safe-area", "0,0,300,300"}, "1366x768x24");
    EXPECT_EQ(fits.exitCode, 0) << fits.err;
}

// Without a window manager nobody carries out a fullscreen request; the window must still end up
// where the game draws: covering the screen after F11, back in its place after a second F11.
TEST(Window, FullscreenWithoutAWindowManagerDrawsAtTheWindowsRealSize) {
    SKIP_WITHOUT_WINDOW_TOOLS();
    struct Case {
        const char* name;
        int presses;
        Geometry expected;  // {-1...}: the first place
    };
    const Case cases[] = {{"once: covers the screen", 1, {0, 0, 1366, 768}}, {"twice: back where it was", 2, {-1, -1, -1, -1}}};
    for (const Case& c : cases) {
        ScratchFolder scratch;
        std::string steps = "xwininfo -id $win > before.txt\n";
        for (int i = 0; i < c.presses; ++i) steps += "timeout 10 xdotool windowfocus --sync $win key F11\nsleep 0.5\n";
        steps += "xwininfo -id $win > after.txt\n";
        steps += PressEscapeAndWait;
        const RunResult r =
            RunInWindow(scratch, {"--seconds", "60", "--screenshot", "window.png", "--level", "ActorsSandbox"}, "1366x768x24", steps);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "still-running.txt")) << c.name;
        const Geometry before = ReadGeometry(scratch.Path() / "before.txt"), after = ReadGeometry(scratch.Path() / "after.txt");
        const Geometry expected = c.expected.width < 0 ? before : c.expected;
        EXPECT_EQ(after.x, expected.x) << c.name;
        EXPECT_EQ(after.y, expected.y) << c.name;
        EXPECT_EQ(after.width, expected.width) << c.name;
        EXPECT_EQ(after.height, expected.height) << c.name;
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(scratch.Path() / "window.png", w, h)) << c.name;
        EXPECT_EQ(w, after.width) << c.name << ": the game draws at the window's real size";
        EXPECT_EQ(h, after.height) << c.name;
    }
}

// F11 on a landscape screen: the window covers it, the portrait 9:16 field stays whole and centred with
// plain bars beside it, the interface is scaled into the field, and its buttons take clicks where they
// are drawn (the pause panel's QUIT, placed as on a 540 x 960 window but scaled to the field, ends the run).
TEST(Window, F11OnALandscapeScreenKeepsThePortraitFieldWholeBetweenBarsAndItsButtonsWork) {
    SKIP_WITHOUT_WINDOW_TOOLS("xwd");
    ScratchFolder scratch;
    // The field: 432 x 768 from x = 467; QUIT at (270, 436) of 540 x 960 lands at (467 + 216, 349).
    const std::string steps =
        "n=0; until grep -q \"playing scene 'Level1'\" stderr.txt || [ $n -ge 600 ]; do sleep 0.1; n=$((n+1)); done\n"
        "sleep 0.5\n"
        "timeout 10 xdotool windowfocus --sync $win key F11\n"
        "sleep 1\n"
        "xwininfo -id $win > fullscreen.txt\n"
        "xwd -silent -id $win > fullscreen.xwd\n"
        "xdotool key Escape\n"
        "sleep 1.5\n"
        "xwd -silent -id $win > paused.xwd\n"
        "xdotool mousemove --window $win 683 349 click 1\n"
        "n=0; while kill -0 $pid 2>/dev/null && [ $n -lt 200 ]; do sleep 0.1; n=$((n+1)); done\n"
        "if kill -0 $pid 2>/dev/null; then echo still running > still-running.txt; kill $pid; fi\n";
    const RunResult r = RunInWindow(scratch, {"--seed", "3", "--level", "Level1", "--log-level", "debug"}, "1366x768x24", steps);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "still-running.txt")) << "a click on QUIT in the field did not end the run";
    const Geometry g = ReadGeometry(scratch.Path() / "fullscreen.txt");
    EXPECT_EQ(g.width, 1366);
    EXPECT_EQ(g.height, 768);
    Engine::FramePixels playing, paused;
    std::string error;
    ASSERT_TRUE(ReadXwdPicture(ReadAll(scratch.Path() / "fullscreen.xwd"), playing, error)) << error;
    ASSERT_TRUE(ReadXwdPicture(ReadAll(scratch.Path() / "paused.xwd"), paused, error)) << error;
    ASSERT_EQ(playing.width, 1366);
    ASSERT_EQ(playing.height, 768);
    constexpr int fieldX = 467, fieldWidth = 432;
    for (const Engine::FramePixels* picture : {&playing, &paused}) {
        const std::uint8_t* corner = picture->At(0, 0);
        const std::uint32_t bar = static_cast<std::uint32_t>(corner[0]) << 16 | corner[1] << 8 | corner[2];
        int off = 0;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                if (x < fieldX || x >= fieldX + fieldWidth) off += !IsColour(*picture, x, y, bar);
        EXPECT_EQ(off, 0) << "pixels beside the field that are not the bars' colour";
    }
    // The pause panel shows inside the field.
    const Engine::FramePixels fieldPlaying = Resampled(playing, fieldX, fieldWidth, 432, 768);
    const Engine::FramePixels fieldPaused = Resampled(paused, fieldX, fieldWidth, 432, 768);
    EXPECT_GT(MeanDifference(fieldPlaying, fieldPaused), 20.0) << "the pause panel is not to be seen in the field";
    const std::filesystem::path kept = std::filesystem::absolute("window-landscape-fullscreen.png");
    EXPECT_TRUE(Engine::Desktop::WriteScreenshotFile(kept.string(), playing, error)) << error;
    std::printf("the fullscreen window on a landscape screen as the X server showed it: %s\n", kept.c_str());
}

// The window comes back as the player left it: its size, or fullscreen; a --size on the command line
// wins over both.
TEST(Window, TheStoredWindowComesBack) {
    SKIP_WITHOUT_WINDOW_TOOLS();
    using Engine::Desktop::WindowSettings;
    struct Case {
        const char* name;
        int width, height, fullscreen;
        std::vector<std::string> extra;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {{"a stored size", 360, 640, 0, {}, 360, 640},
                          {"fullscreen", 360, 640, 1, {}, 1366, 768},
                          {"a size out of range is ignored", 20, 20000, 0, {}, 432, 768},
                          {"--size wins", 360, 640, 1, {"--size", "300x500"}, 300, 500}};
    for (const Case& c : cases) {
        ScratchFolder scratch;
        {
            Engine::PreferenceStore store = Engine::PreferenceStore::Open(scratch.Path() / "data");
            store.SetInt(WindowSettings::WidthKey, c.width);
            store.SetInt(WindowSettings::HeightKey, c.height);
            store.SetInt(WindowSettings::FullscreenKey, c.fullscreen);
            ASSERT_TRUE(store.Save());
        }
        std::vector<std::string> args{"--frames", "20", "--screenshot", "window.png"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = RunInWindow(scratch, args, "1366x768x24");
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(scratch.Path() / "window.png", w, h)) << c.name;
        EXPECT_EQ(w, c.expectedWidth) << c.name;
        EXPECT_EQ(h, c.expectedHeight) << c.name;
    }
}

// M mutes, F11's fullscreen is remembered; a machine without sound plays on silently with one line.
TEST(Window, MuteAndFullscreenAreRememberedAndNoSoundIsOneLine) {
    SKIP_WITHOUT_WINDOW_TOOLS();
    ScratchFolder scratch;
    const RunResult r = RunInWindow(scratch, {"--seconds", "60", "--level", "ActorsSandbox"}, "1366x768x24",
                                    std::string("timeout 10 xdotool windowfocus --sync $win key m\nsleep 0.3\n"
                                                "timeout 10 xdotool windowfocus --sync $win key F11\nsleep 0.5\n") +
                                        PressEscapeAndWait);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "still-running.txt"));
    Engine::PreferenceStore store = Engine::PreferenceStore::Open(scratch.Path() / "data");
    EXPECT_EQ(store.GetInt(Orbelle::Dustwain::Audio::AudioSettings::MutedKey, 0), 1);
    EXPECT_EQ(store.GetInt(Engine::Desktop::WindowSettings::FullscreenKey, 0), 1);
    EXPECT_EQ(store.GetInt(Engine::Desktop::WindowSettings::WidthKey, 0), 432) << "the size to come back to";

    ScratchFolder silent;
    const std::string prefix = "SDL_AUDIODRIVER=no-such-driver";
    const RunResult quiet = RunProgram(silent, {"--frames", "10"},
                                       "xvfb-run -a -s '-screen 0 1366x768x24' env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + prefix +
                                           " " + NoLeakChecksForVideo);
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    const std::string line = "no audio device";
    const auto first = quiet.err.find(line);
    EXPECT_NE(first, std::string::npos) << quiet.err;
    EXPECT_NE(quiet.err.find("playing silently"), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find(line, first + 1), std::string::npos) << "one line: " << quiet.err;

    // Through ALSA without a sound card (as on a build machine) ALSA's own messages stay out of the
    // terminal; at --log-level warning a run where all is well prints nothing, and one without a
    // device only its one line.
    ScratchFolder alsa;
    const RunResult warning = RunProgram(alsa, {"--frames", "10", "--log-level", "warning"},
                                         "xvfb-run -a -s '-screen 0 1366x768x24' env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "
                                         "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=alsa " +
                                             std::string(NoLeakChecksForVideo));
    EXPECT_EQ(warning.exitCode, 0) << warning.err;
    EXPECT_EQ(warning.err.find("ALSA lib"), std::string::npos) << warning.err;
    EXPECT_EQ(warning.err.find("XDG_RUNTIME_DIR"), std::string::npos) << warning.err;
    if (!warning.err.empty()) {
        EXPECT_EQ(warning.err.rfind("[warning] no audio device", 0), 0u) << warning.err;
        EXPECT_EQ(std::count(warning.err.begin(), warning.err.end(), '\n'), 1) << warning.err;
    }

    // Headless opens no audio device at all.
    const RunResult headless = RunProgram(silent, {"--headless", "--frames", "5", "--log-level", "debug"});
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_EQ(headless.err.find("audio device"), std::string::npos) << headless.err;
}

// A run played in the window with real keys and clicks is recorded, and its replay repeats it.
TEST(Window, ARecordedWindowRunReplays) {
    SKIP_WITHOUT_WINDOW_TOOLS();
    ScratchFolder scratch;
    const RunResult r = RunInWindow(scratch, {"--seconds", "3", "--record", "run.json"}, "1366x768x24",
                                    "sleep 0.3\ntimeout 5 xdotool windowfocus --sync $win keydown d\nsleep 0.5\nxdotool keyup d\n"
                                    "xdotool mousemove --window $win 100 300 click 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Engine::ReplayData replay;
    std::string error;
    ASSERT_TRUE(Engine::ReadReplayFile(scratch.Path() / "run.json", replay, error)) << error;
    EXPECT_EQ(replay.width, 432) << "the window's size";
    auto has = [&](Engine::InputEventType type) {
        return std::any_of(replay.events.begin(), replay.events.end(), [&](const Engine::ReplayEvent& e) { return e.event.type == type; });
    };
    EXPECT_TRUE(has(Engine::InputEventType::KeyDown) && has(Engine::InputEventType::KeyUp)) << "the keys were recorded";
    EXPECT_TRUE(has(Engine::InputEventType::MouseButtonDown)) << "the click was recorded";
    for (const char* shot : {"a.png", "b.png"}) {
        const RunResult played = RunProgram(scratch, {"--headless", "--replay", "run.json", "--screenshot", shot});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_NE(played.err.find("ran " + std::to_string(replay.frameSeconds.size()) + " frames"), std::string::npos) << played.err;
    }
    EXPECT_TRUE(ReadAll(scratch.Path() / "a.png") == ReadAll(scratch.Path() / "b.png"));
    const RunResult inWindow = RunInWindow(scratch, {"--replay", "run.json"}, "1366x768x24");
    EXPECT_EQ(inWindow.exitCode, 0) << inWindow.err;
}



// Level1 played through the window system as a player plays it: the window opens on the title and a
// click on PLAY starts Level1; A held and released rides the cowboy left, 1 sets off frenzy, a press and
// drag upwards in the lower half of the window (the on-screen joystick) rides him up; a click on the
// HUD's pause button (what a touch player has) opens the pause panel and a click on its QUIT ends the
// program with exit code 0 and no sanitizer report. The summary says where he got to and how the skills stand;
// the X server's picture of the paused window is the frame the game drew last.
TEST(Window, TheTitlesPlayStartsLevel1WhichTakesKeysAndTheJoystickAndItsPauseButtonLeadsToQuit) {
    SKIP_WITHOUT_WINDOW_TOOLS("xwd");
    ScratchFolder scratch;
    // Where the cowboy starts and how the skills stand before any input.
    const RunResult start = RunProgram(scratch, {"--headless", "--frames", "1", "--seed", "3", "--summary", "start.json"});
    ASSERT_EQ(start.exitCode, 0) << start.err;
    const nlohmann::json before = nlohmann::json::parse(ReadAll(scratch.Path() / "start.json"));
    ASSERT_EQ(before.at("skills").at("Frenzy"), "Idle") << "frenzy is ready at the start, so a press shows";

    // On a 1080x1920 screen the window is 540x960: the title's PLAY sits at (270, 575), the joystick's
    // area is the lower half, the HUD's pause button at (498, 137) and the pause panel's QUIT at (270, 436).
    // The clicks and keys wait for the scene they are meant for (its debug line).
    const std::string steps =
        "n=0; until grep -q \"playing scene 'Title'\" stderr.txt || [ $n -ge 600 ]; do sleep 0.1; n=$((n+1)); done\n"
        "sleep 0.5\n"
        "timeout 10 xdotool windowfocus --sync $win\n"
        "xdotool mousemove --window $win 270 575 click 1\n"
        "n=0; until grep -q \"level 'Level1' built\" stderr.txt || [ $n -ge 600 ]; do sleep 0.1; n=$((n+1)); done\n"
        "sleep 0.5\n"
        "xdotool keydown a; sleep 0.6; xdotool keyup a\n"
        "xdotool key 1\n"
        "sleep 0.2\n"
        "xdotool mousemove --window $win 270 800 mousedown 1\n"
        "for i in 1 2 3 4 5 6 7 8; do xdotool mousemove --window $win 270 $((800 - i * 10)); sleep 0.05; done\n"
        "sleep 0.8\n"
        "xdotool mouseup 1\n"
        "sleep 0.3\n"
        "xwd -silent -id $win > playing.xwd\n"
        "xdotool mousemove --window $win 498 137 click 1\n"
        "sleep 1.5\n"
        "xwd -silent -id $win > window.xwd\n"
        "xdotool mousemove --window $win 270 436 click 1\n"
        "n=0; while kill -0 $pid 2>/dev/null && [ $n -lt 200 ]; do sleep 0.1; n=$((n+1)); done\n"
        "if kill -0 $pid 2>/dev/null; then echo still running > still-running.txt; kill $pid; fi\n";
    const RunResult r = RunInWindow(scratch, {"--seed", "3", "--log-level", "debug", "--summary", "end.json", "--screenshot", "end.png"},
                                    "1080x1920x24", steps);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "still-running.txt")) << "the pause panel's QUIT did not end the program";
    EXPECT_NE(r.err.find("window renderer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;

    const nlohmann::json after = nlohmann::json::parse(ReadAll(scratch.Path() / "end.json"));
    EXPECT_EQ(after.at("outcome"), "running");
    EXPECT_EQ(after.at("level"), "Level1") << "PLAY on the title starts the first level";
    const double startX = before.at("cowboy_position").at(0), startY = before.at("cowboy_position").at(1);
    const double endX = after.at("cowboy_position").at(0), endY = after.at("cowboy_position").at(1);
    EXPECT_LT(endX, startX - 0.5) << "A held rides left: from " << startX << " to " << endX;
    EXPECT_GT(endY, startY + 0.5) << "the joystick dragged up rides up: from " << startY << " to " << endY;
    EXPECT_NE(after.at("skills").at("Frenzy"), "Idle") << "1 sets off frenzy: " << after.at("skills");

    // What the X server shows of the window is what the game drew: the paused frame does not change
    // until the click (which only tints the QUIT button).
    Engine::FramePixels playing, paused, drawn;
    std::string error;
    ASSERT_TRUE(ReadXwdPicture(ReadAll(scratch.Path() / "playing.xwd"), playing, error)) << error;
    ASSERT_TRUE(ReadXwdPicture(ReadAll(scratch.Path() / "window.xwd"), paused, error)) << error;
    ASSERT_TRUE(ReadPng(scratch.Path() / "end.png", drawn));
    for (const Engine::FramePixels* picture : {&playing, &paused, &drawn}) {
        ASSERT_EQ(picture->width, 540);
        ASSERT_EQ(picture->height, 960);
    }
    const double difference = MeanDifference(paused, drawn);
    EXPECT_LT(difference, 4.0) << "the window shows another picture than the game drew";
    // The panel covers most of the window: the picture before the pause differs from it all over.
    EXPECT_GT(MeanDifference(playing, paused), 20.0) << "the pause panel is not to be seen in the window";
    // Kept beside the test binary for a look: the level being played, and under the pause panel.
    for (const auto& [picture, name] : {std::pair{&playing, "window-level1-playing.png"}, std::pair{&paused, "window-level1-paused.png"}}) {
        const std::filesystem::path kept = std::filesystem::absolute(name);
        EXPECT_TRUE(Engine::Desktop::WriteScreenshotFile(kept.string(), *picture, error)) << error;
        std::printf("the window as the X server showed it: %s\n", kept.c_str());
    }
    std::printf("mean difference of the paused window to the game's last frame: %.2f of 255, to the window before: %.2f\n", difference,
                MeanDifference(playing, paused));
}

}  // namespace
}  // namespace AppTests
