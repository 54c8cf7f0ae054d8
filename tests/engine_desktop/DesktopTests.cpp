// The desktop platform's pieces on their own: window fitting, the display's drivers, the screenshot
// file, the pause request behind Escape and the desktop's keys.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PauseRequest.h"
#include "engine/platform/desktop/DesktopDisplay.h"
#include "engine/platform/desktop/DesktopKeys.h"
#include "engine/platform/desktop/ScreenshotFile.h"
#include "tests/support/TempFolder.h"

namespace DesktopTests {
namespace {

namespace fs = std::filesystem;
using namespace Engine::Desktop;
using Engine::RequestPause;
using Engine::SetPauseRequestHandler;
using TestSupport::TempFolder;

TEST(FitWindowSize, ShrinksToTheAvailableAreaKeepingTheShape) {
    struct Case {
        WindowSize wanted, available, fitted;
    };
    const Case cases[] = {
        {{540, 960}, {1920, 1080}, {540, 960}},   // fits: unchanged, never grown
        {{540, 960}, {540, 960}, {540, 960}},     // exactly fits
        {{540, 960}, {1366, 768}, {432, 768}},    // the small laptop screen: 9:16 kept
        {{540, 960}, {1366, 728}, {409, 728}},    // with a panel: rounded down, never over
        {{540, 960}, {400, 2000}, {400, 711}},    // narrow: the width limits
        {{1000, 500}, {800, 600}, {800, 400}},    // a landscape size keeps its own shape
        {{540, 960}, {0, 0}, {1, 1}},             // nothing usable reported: still a window
    };
    for (const Case& c : cases) {
        const WindowSize got = FitWindowSize(c.wanted, c.available);
        EXPECT_EQ(got, c.fitted) << c.wanted.width << "x" << c.wanted.height << " in " << c.available.width << "x" << c.available.height
                                 << " gave " << got.width << "x" << got.height;
        EXPECT_LE(got.width, std::max(1, c.available.width));
        EXPECT_LE(got.height, std::max(1, c.available.height));
    }
}

TEST(VideoDrivers, OnlyDriversThatShowNothingCountAsNoDisplay) {
    for (const char* invisible : {"offscreen", "dummy", "evdev", "Offscreen"}) EXPECT_TRUE(IsInvisibleVideoDriver(invisible)) << invisible;
    for (const char* shown : {"x11", "wayland", "KMSDRM", "windows", "cocoa"}) EXPECT_FALSE(IsInvisibleVideoDriver(shown)) << shown;
}

TEST(ScreenshotFile, OnlyPngNamesAreTaken) {
    struct Case {
        const char* path;
        bool png;
    };
    const Case cases[] = {{"shot.png", true}, {"a/b/Shot.PNG", true}, {"x.Png", true}, {"shot.txt", false}, {"shot", false},
                          {".png", false},    {"/dev/full", false},   {"png", false},   {"shot.png/", false}, {"shot.png.bak", false}};
    for (const Case& c : cases) EXPECT_EQ(HasPngName(c.path), c.png) << c.path;
}

TEST(ScreenshotFile, CheckRefusesWhatCannotTakeTheFileAndLeavesNothingBehind) {
    TempFolder root;
    fs::create_directories(root.Path() / "folder.png");
    struct Case {
        std::string path;
        const char* reason;  // a part of the message, after the option's name
    };
    const Case cases[] = {
        {(root.Path() / "shot.txt").string(), "not a .png"},
        {"/dev/full", "not a .png"},
        {(root.Path() / "folder.png").string(), "is a folder"},
        {(root.Path() / "missing" / "shot.png").string(), "does not exist"},
        {"/proc/shot.png", "cannot write '/proc/shot.png': "},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CheckScreenshotFile(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    const fs::path good = root.Path() / "shot.png";
    EXPECT_TRUE(CheckScreenshotFile(good.string(), error)) << error;
    EXPECT_FALSE(fs::exists(good)) << "the check creates no screenshot";
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root.Path())) ++entries;
    EXPECT_EQ(entries, 1u) << "only folder.png: the scratch file of the check is gone";
}

Engine::FramePixels Pixels(int width, int height) {
    Engine::FramePixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t noise = 12345;  // noise does not compress: the PNG is about as large as the pixels
    for (std::uint8_t& byte : pixels.rgba) {
        noise = noise * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(noise >> 24);
    }
    return pixels;
}

/// Writes a screenshot larger than a 4 KiB file size limit (a write failing part way, as on a full
/// disk); prints the reason and returns 3 when the write reports the failure, 0 when it claims success.
int WriteUnderFileSizeLimit(const fs::path& shot) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string reason;
    const bool written = WriteScreenshotFile(shot.string(), Pixels(256, 256), reason);
    std::fprintf(stderr, "%s\n", reason.c_str());
    return written ? 0 : 3;
}

TEST(ScreenshotFile, WritesAPngAndAFailedWriteKeepsTheEarlierFile) {
    TempFolder root;
    const fs::path shot = root.Path() / "shot.png";
    std::string error;
    ASSERT_TRUE(WriteScreenshotFile(shot.string(), Pixels(64, 32), error)) << error;
    const std::string first = TestSupport::ReadBytes(shot);
    ASSERT_GT(first.size(), 8u);
    EXPECT_EQ(first.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);

    EXPECT_EXIT(std::exit(WriteUnderFileSizeLimit(shot)), ::testing::ExitedWithCode(3),
                "cannot write screenshot '.*shot.png': File too large");
    EXPECT_TRUE(TestSupport::ReadBytes(shot) == first) << "the earlier screenshot is whole";
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root.Path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no scratch file is left beside it";

    EXPECT_FALSE(WriteScreenshotFile(shot.string(), Engine::FramePixels{}, error));
    EXPECT_NE(error.find("no pixels"), std::string::npos) << error;
}

/// One pause request with no handler (0), one that takes it (1) or one that declines (2): 10 when the
/// program is then quitting, else 20, plus the handler's calls.
int PauseRequestOutcome(int handler) {
    int calls = 0;
    const bool takes = handler == 1;
    if (handler != 0) SetPauseRequestHandler([&calls, takes] { ++calls; return takes; });
    RequestPause();
    return (Engine::Application::IsQuitRequested() ? 10 : 20) + calls;
}

// Quitting is a one-way switch of the process, so each case runs in a child of its own.
TEST(PauseRequest, QuitsUnlessAHandlerTakesIt) {
    struct Case {
        const char* name;
        int handler;
        int outcome;
    };
    const Case cases[] = {{"no handler", 0, 10}, {"handler takes it", 1, 21}, {"handler declines", 2, 11}};
    for (const Case& c : cases)
        EXPECT_EXIT(std::exit(PauseRequestOutcome(c.handler)), ::testing::ExitedWithCode(c.outcome), "") << c.name;
}

TEST(DesktopKeys, EscapeAsksForAPauseInTheFrameItIsPressed) {
    EXPECT_EXIT(
        {
            int pauses = 0;
            SetPauseRequestHandler([&pauses] { ++pauses; return true; });
            const int keys = InstallDesktopKeys();
            Engine::Frame::Run(1.0f / 60.0f);
            const int before = pauses;
            Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(Engine::Key::Escape));
            Engine::Frame::Run(1.0f / 60.0f);
            const int pressed = pauses;
            Engine::Frame::Run(1.0f / 60.0f);  // held: no second request
            RemoveDesktopKeys(keys);
            SetPauseRequestHandler({});
            Engine::Input::Enqueue(Engine::InputEvent::KeyReleased(Engine::Key::Escape));
            Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(Engine::Key::Escape));
            Engine::Frame::Run(1.0f / 60.0f);  // keys removed: nothing asks
            std::exit(before == 0 && pressed == 1 && pauses == 1 && !Engine::Application::IsQuitRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DesktopKeys, EscapeQuitsWhileNothingTakesPauses) {
    EXPECT_EXIT(
        {
            InstallDesktopKeys();
            Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(Engine::Key::Escape));
            Engine::Frame::Run(1.0f / 60.0f);
            std::exit(Engine::Application::IsQuitRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace DesktopTests
