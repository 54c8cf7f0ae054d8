// The program in a real window: under Xvfb (an X server without a screen and without a window
// manager) with SDL's X11 driver, it opens its window, draws frames and quits by itself; on a small
// screen the window fits; F11 and Escape work from the keyboard (xdotool presses the keys, xwininfo
// reads where the window really is). CI installs xvfb, xdotool and x11-utils; without them these fail.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "../app/ProgramRunner.h"
#include "app/WindowSettings.h"
#include "engine/input/InputReplay.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Audio/AudioSettings.h"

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

void ExpectTools() {
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "xwininfo"})
        ASSERT_TRUE(OnPath(tool)) << tool << " is needed for the window tests (Debian packages xvfb, xdotool, x11-utils; "
                                     "tools/install-deps installs them)";
}

/// Runs the program with `args` in a window under an X server with a screen of that size (SDL's X11
/// driver). With `steps`, a driver script waits for the window (shell variable `win`), runs the
/// steps, then waits for the program. The exit code is the program's own, recorded by the script, so
/// xvfb-run's clean-up cannot change it.
RunResult RunInWindow(const ScratchFolder& scratch, const std::vector<std::string>& args, const std::string& screen,
                      const std::string& steps = "") {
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
    ExpectTools();
    ScratchFolder scratch;
    const RunResult r = RunInWindow(scratch, {"--frames", "60", "--seed", "3", "--screenshot", "window.png"}, "1080x1920x24");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("window renderer"), std::string::npos) << r.err;  // a real window, not the headless surface
    EXPECT_NE(r.err.find("ran 60 frames"), std::string::npos) << r.err;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(scratch.Path() / "window.png", w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
}

TEST(Window, FirstWindowFitsASmallScreenCentredAndEscapeQuitsOutsideALevel) {
    ExpectTools();
    ScratchFolder scratch;
    const RunResult r = RunInWindow(scratch, {"--seconds", "60", "--screenshot", "window.png", "--level", "ActorsSandbox"}, "1366x768x24",
                                    std::string("xwininfo -id $win > window.txt\n") + PressEscapeAndWait);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "still-running.txt")) << "Escape did not quit";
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
    ExpectTools();
    ScratchFolder scratch;
    const std::string steps =
        "timeout 10 xdotool windowfocus --sync $win key Escape\n"
        "sleep 2\n"
        "if kill -0 $pid 2>/dev/null; then echo paused > still-running.txt; kill $pid; fi\n";
    RunInWindow(scratch, {"--seconds", "60"}, "1080x1920x24", steps);
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "still-running.txt")) << "Escape quit the level";
}

// Insets that fit the size asked for but not the smaller window that fits the screen are refused too.
TEST(Window, SafeAreaMustFitTheWindowAsItOpened) {
    ExpectTools();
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
    ExpectTools();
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

// The window comes back as the player left it: its size, or fullscreen; a --size on the command line
// wins over both.
TEST(Window, TheStoredWindowComesBack) {
    ExpectTools();
    using Dustwain::App::WindowSettings;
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
    ExpectTools();
    ScratchFolder scratch;
    const RunResult r = RunInWindow(scratch, {"--seconds", "60", "--level", "ActorsSandbox"}, "1366x768x24",
                                    std::string("timeout 10 xdotool windowfocus --sync $win key m\nsleep 0.3\n"
                                                "timeout 10 xdotool windowfocus --sync $win key F11\nsleep 0.5\n") +
                                        PressEscapeAndWait);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "still-running.txt"));
    Engine::PreferenceStore store = Engine::PreferenceStore::Open(scratch.Path() / "data");
    EXPECT_EQ(store.GetInt(Orbelle::Dustwain::Audio::AudioSettings::MutedKey, 0), 1);
    EXPECT_EQ(store.GetInt(Dustwain::App::WindowSettings::FullscreenKey, 0), 1);
    EXPECT_EQ(store.GetInt(Dustwain::App::WindowSettings::WidthKey, 0), 432) << "the size to come back to";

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

    // Headless opens no audio device at all.
    const RunResult headless = RunProgram(silent, {"--headless", "--frames", "5", "--log-level", "debug"});
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_EQ(headless.err.find("audio device"), std::string::npos) << headless.err;
}

// A run played in the window with real keys and clicks is recorded, and its replay repeats it.
TEST(Window, ARecordedWindowRunReplays) {
    ExpectTools();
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

}  // namespace
}  // namespace AppTests
