// The program in a real window: under Xvfb (an X server without a screen) with SDL's X11 driver, it
// opens its window, draws frames and quits by itself. CI installs xvfb; without it this test fails.
#include <cstdlib>
#include <filesystem>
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

TEST(Window, OpensDrawsFramesAndQuitsUnderXvfb) {
    ASSERT_TRUE(OnPath("xvfb-run") && OnPath("Xvfb"))
        << "xvfb-run and Xvfb are needed for the window test (Debian package xvfb; tools/install-deps installs it)";
    ScratchFolder scratch;
    // Under the sanitizers, the X11, D-Bus and GL libraries a window loads keep some memory to the end
    // (no fault of ours, and beyond reach of suppressions once a driver is unloaded): leak checking is
    // off for this child only; the headless runs of the program keep it.
    const RunResult r = RunProgram(scratch, {"--frames", "60", "--seed", "3", "--screenshot", "window.png"},
                                   "xvfb-run -a -s '-screen 0 1080x1920x24' env SDL_VIDEODRIVER=x11 "
                                   "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("window renderer"), std::string::npos) << r.err;  // a real window, not the headless surface
    EXPECT_NE(r.err.find("ran 60 frames"), std::string::npos) << r.err;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(scratch.Path() / "window.png", w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
}

}  // namespace
}  // namespace AppTests
