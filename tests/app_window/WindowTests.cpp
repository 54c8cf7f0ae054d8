// The program in a real window: under Xvfb (an X server without a screen and without a window
// manager) with SDL's X11 driver, it opens its window, draws frames and quits by itself; on a small
// screen the window fits; F11 and Escape work from the keyboard (xdotool presses the keys, xwininfo
// reads where the window really is). CI installs xvfb, xdotool and x11-utils; without them these fail.
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "../app/ProgramRunner.h"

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

}  // namespace
}  // namespace AppTests
