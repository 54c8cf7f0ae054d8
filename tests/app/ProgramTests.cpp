// The built program as a user runs it: exit codes, messages, headless runs and screenshots.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ProgramRunner.h"

namespace AppTests {
namespace {

// Exit code 2 stands for a command line or setup refused up front, while a run that starts and
// then fails exits with 1. The bad option follows a good one, so stopping at the first known
// option would not pass.
TEST(Program, UnknownOptionExitsWithTwoAndNamesIt) {
    ScratchFolder scratch;
    const RunResult r = RunProgram(scratch, {"--headless", "--warp-speed"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--warp-speed"), std::string::npos) << r.err;
}

TEST(Program, BadValuesAndMissingThingsExitWithTwo) {
    ScratchFolder scratch;
    // Each inner list is a complete command line. In the last one both values parse on their own,
    // but with 0 frames there is no drawn frame for the screenshot to hold, so the pair is
    // refused.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--frames", "x"},
        {"--headless", "--level", "NoSuchScene"},
        {"--headless", "--content-dir", "no/such/folder"},
        {"--headless", "--screenshot", "no/such/folder/shot.png"},
        {"--headless", "--frames", "0", "--screenshot", "shot.png"},
    };
    for (const auto& args : cases) {
        const RunResult r = RunProgram(scratch, args);
        // The last argument labels a failure, since it differs in all five cases: x, NoSuchScene,
        // the folder, the path in it and shot.png.
        EXPECT_EQ(r.exitCode, 2) << args.back() << ": " << r.err;
        EXPECT_NE(r.err.find("dustwain: "), std::string::npos) << r.err;
    }
}

// Without --headless the window must show on a display: SDL's fallbacks that show nothing are refused
// at once instead of running invisibly (--frames keeps a regression from running forever).
TEST(Program, NoDisplayIsAnErrorThatSaysWhatToDo) {
    ScratchFolder scratch;
    struct Case {
        const char* environment;
        const char* detail;
    };
    const Case cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "DISPLAY is not set"},
        {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4321", "DISPLAY ':4321' names no X server"},
        {"env SDL_VIDEODRIVER=dummy", "SDL_VIDEODRIVER=dummy shows no window"},
        {"env SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=offscreen shows no window"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunProgram(scratch, {"--frames", "3"}, std::string(c.environment) + " " + NoLeakChecksForVideo);
        EXPECT_EQ(r.exitCode, 2) << c.environment << ": " << r.err;
        EXPECT_NE(r.err.find("dustwain: no display: run with --headless, or set DISPLAY ("), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.detail), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("ran "), std::string::npos) << "no frame runs: " << r.err;
    }
    // SDL's own reason for each display driver comes with it, as the one line the program prints: the
    // Wayland client library's complaint about a missing XDG_RUNTIME_DIR never reaches the terminal.
    const RunResult unset =
        RunProgram(scratch, {"--frames", "3"}, std::string(cases[0].environment) + " -u XDG_RUNTIME_DIR " + NoLeakChecksForVideo);
    EXPECT_NE(unset.err.find("x11 not available"), std::string::npos) << unset.err;
    EXPECT_EQ(unset.err.find("XDG_RUNTIME_DIR is invalid"), std::string::npos) << unset.err;
    EXPECT_EQ(std::count(unset.err.begin(), unset.err.end(), '\n'), 1) << unset.err;
    // Headless needs no display.
    const RunResult headless = RunProgram(scratch, {"--headless", "--frames", "3"}, cases[0].environment);
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
}

TEST(Program, ScreenshotThatCannotBeWrittenStopsBeforeTheRun) {
    ScratchFolder scratch;
    // The folder has a valid .png name, so its case gets past the check of the ending and reaches
    // the one for folders. The runs resolve relative names against the scratch folder, which is
    // why it is made there.
    std::filesystem::create_directories(scratch.Path() / "folder.png");
    struct Case {
        const char* path;
        const char* reason;
    };
    // The first three fail on the name alone, /dev/full included, although that device exists and
    // can be opened. /proc/x.png has the right ending but Linux lets nobody create a file there,
    // not even root, so the case does not depend on who runs the tests.
    const Case cases[] = {
        {"/dev/full", "'/dev/full' is not a .png file name"},
        {"shot.txt", "'shot.txt' is not a .png file name"},
        {"shot", "'shot' is not a .png file name"},
        {"/proc/x.png", "cannot write '/proc/x.png': No such file or directory"},
        {"folder.png", "'folder.png' is a folder"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunProgram(scratch, {"--headless", "--frames", "30", "--screenshot", c.path});
        EXPECT_EQ(r.exitCode, 2) << c.path << ": " << r.err;
        EXPECT_NE(r.err.find(std::string("dustwain: option --screenshot: ") + c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("ran "), std::string::npos) << "refused before any frame: " << r.err;
    }
    // A refused name must leave nothing behind, not even an empty file from trying whether it can
    // be written.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "shot.txt"));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "shot"));
    // The ending is matched regardless of case, and the file keeps the spelling that was asked
    // for.
    const RunResult upper = RunProgram(scratch, {"--headless", "--frames", "2", "--screenshot", "SHOT.PNG"});
    EXPECT_EQ(upper.exitCode, 0) << upper.err;
    int w = 0, h = 0;
    EXPECT_TRUE(PngSize(scratch.Path() / "SHOT.PNG", w, h));
}

TEST(Program, ScreenshotWriteThatFailsAtTheEndExitsWithOneAndTheReason) {
    ScratchFolder scratch;
    // These few bytes stand for a screenshot from an earlier run and let the end of the test tell
    // whether the file was touched.
    TestSupport::WriteBytes(scratch.Path() / "s.png", "earlier");
    // Files may grow to 44 KB (88 blocks of 512 bytes, as /bin/sh counts them): the check passes, the
    // drawn PNG (about 47 KB) is larger, as on a disk that fills up. The data folder's store opens
    // within that (a named data folder whose store cannot open would stop the run before it starts).
    const RunResult r =
        RunProgram(scratch, {"--headless", "--seconds", "6", "--seed", "5", "--level", "PolygonGallery", "--screenshot", "s.png", "--log-level", "error"}, "trap '' XFSZ; ulimit -f 88;");
    // With XFSZ ignored, a write beyond the limit returns an error instead of killing the process
    // with a signal, so the program lives to give its reason. The code is 1 and not 2 because the
    // run had already started.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("dustwain: cannot write screenshot 's.png': File too large"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(scratch.Path() / "s.png"), "earlier") << "the earlier file is left whole";
    // No half-written temporary file may stay beside the kept one. Any name containing ".part"
    // counts, in the scratch folder itself but not in its subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST(Program, LevelNamesMatchRegardlessOfCaseAndUnknownOnesListTheScenes) {
    ScratchFolder scratch;
    const RunResult lower = RunProgram(scratch, {"--headless", "--frames", "2", "--level", "polygongallery"});
    EXPECT_EQ(lower.exitCode, 0) << lower.err;
    // The report gives the scene's own spelling, not the one typed, which shows that the name was
    // resolved and not merely passed through.
    EXPECT_NE(lower.err.find("ran 2 frames of scene 'PolygonGallery'"), std::string::npos) << lower.err;
    const RunResult unknown = RunProgram(scratch, {"--headless", "--frames", "2", "--level", "Saloon"});
    EXPECT_EQ(unknown.exitCode, 2) << unknown.err;
    EXPECT_NE(unknown.err.find("dustwain: option --level: no scene named 'Saloon'; the scenes are: "), std::string::npos) << unknown.err;
    // Only these three are required, so adding a scene does not break the test, but renaming or
    // removing one of them does.
    for (const char* scene : {"ActorsSandbox", "Level1", "PolygonGallery"}) EXPECT_NE(unknown.err.find(scene), std::string::npos) << unknown.err;
}

TEST(Program, SafeAreaThatLeavesNoRoomIsRefused) {
    ScratchFolder scratch;
    // The default surface is 540x960. 270 + 270 uses up the whole width and 900 + 60 the whole
    // height, so exactly no room is refused as well as too little; 9999 goes far past the edge.
    for (const char* insets : {"270,270,0,0", "0,0,900,60", "9999,0,0,0"}) {
        const RunResult r = RunProgram(scratch, {"--headless", "--frames", "2", "--safe-area", insets});
        EXPECT_EQ(r.exitCode, 2) << insets << ": " << r.err;
        EXPECT_NE(r.err.find("dustwain: option --safe-area: "), std::string::npos) << r.err;
    }
    // These insets leave 540 - 20 - 20 = 500 by 960 - 40 - 80 = 840, so the same option is
    // accepted.
    const RunResult fits = RunProgram(scratch, {"--headless", "--frames", "2", "--safe-area", "20,20,40,80"});
    EXPECT_EQ(fits.exitCode, 0) << fits.err;
}

// The game's own content comes before a content/ folder in the current folder, and the one beside the
// program before the source tree's.
TEST(Program, ContentBesideTheProgramWinsOverTheCurrentFolder) {
    ScratchFolder scratch;
    // The file is deliberately not valid JSON: had the program read this folder, the run below
    // could not exit with 0.
    TestSupport::WriteBytes(scratch.Path() / "content" / "Settings" / "GameSettings.json", "{ another project's file");
    const RunResult fromOtherFolder = RunProgram(scratch, {"--headless", "--frames", "2"});
    EXPECT_EQ(fromOtherFolder.exitCode, 0) << fromOtherFolder.err;

    // A copy of the program with a broken content folder beside it reads that one (and says so).
    const auto bin = scratch.Path() / "bin";
    // The folder has to exist before the copy, as copy_file does not create missing parents.
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(DUSTWAIN_BINARY, bin / "dustwain");
    // Without the recursive option the copy would leave out the contents of subfolders such as
    // Settings, and the run could fail for the wrong reason.
    std::filesystem::copy(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content", bin / "content", std::filesystem::copy_options::recursive);
    // Done after the copy, which would otherwise bring the good file. "[]" is valid JSON but an
    // array, so this one file is the only fault in an otherwise complete folder.
    TestSupport::WriteBytes(bin / "content" / "Settings" / "GameSettings.json", "[]");
    const RunResult beside = RunBinary((bin / "dustwain").string(), scratch, {"--headless", "--frames", "2"});
    EXPECT_EQ(beside.exitCode, 2) << beside.err;
    // Exit code 2 alone could have other causes; the folder's path in the message proves which
    // content was read.
    EXPECT_NE(beside.err.find((bin / "content").string()), std::string::npos) << beside.err;
    // --content-dir still wins.
    const RunResult asked = RunBinary((bin / "dustwain").string(), scratch,
                                      {"--headless", "--frames", "2", "--content-dir", std::string(DUSTWAIN_SOURCE_DIR) + "/content"});
    // The broken folder still lies beside the program, so success means that it was passed over.
    EXPECT_EQ(asked.exitCode, 0) << asked.err;
}

TEST(Program, Level1IsTheDefaultSceneTheSandboxesStayReachableAndTheOldDemoIsGone) {
    ScratchFolder scratch;
    const RunResult byDefault = RunProgram(scratch, {"--headless", "--frames", "3", "--seed", "1"});
    EXPECT_EQ(byDefault.exitCode, 0) << byDefault.err;
    // Matched without the frame count, as only the choice of scene matters here.
    EXPECT_NE(byDefault.err.find("of scene 'Level1'"), std::string::npos) << byDefault.err;
    const RunResult named = RunProgram(scratch, {"--headless", "--frames", "3", "--level", "ActorsSandbox"});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    const RunResult demo = RunProgram(scratch, {"--headless", "--frames", "3", "--level", "Demo"});
    EXPECT_EQ(demo.exitCode, 2);
    EXPECT_NE(demo.err.find("no scene named 'Demo'"), std::string::npos) << demo.err;
}

TEST(Program, HelpAndVersion) {
    ScratchFolder scratch;
    // Help and version are answers the user asked for, so they are looked for on stdout, unlike
    // errors and run reports, which go to stderr.
    const RunResult help = RunProgram(scratch, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: dustwain"), std::string::npos);
    EXPECT_NE(help.out.find("Exit codes"), std::string::npos);
    EXPECT_NE(help.out.find("Escape"), std::string::npos) << "how to quit from the keyboard";
    EXPECT_NE(help.out.find("F11"), std::string::npos);
    const RunResult version = RunProgram(scratch, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can only match at the very start, so the result is 0
    // when the output begins with the name and npos otherwise.
    EXPECT_EQ(version.out.rfind("dustwain ", 0), 0u) << version.out;
}

TEST(Program, HeadlessRunsTheFramesAskedFor) {
    ScratchFolder scratch;
    const RunResult frames = RunProgram(scratch, {"--headless", "--frames", "7", "--seed", "1"});
    EXPECT_EQ(frames.exitCode, 0) << frames.err;
    EXPECT_NE(frames.err.find("ran 7 frames"), std::string::npos) << frames.err;
    const RunResult seconds = RunProgram(scratch, {"--headless", "--seconds", "0.5", "--seed", "1"});
    EXPECT_EQ(seconds.exitCode, 0) << seconds.err;
    // Headless time advances in fixed steps of 1/60 s, so 0.5 s gives 30 frames however fast the
    // machine is.
    EXPECT_NE(seconds.err.find("ran 30 frames"), std::string::npos) << seconds.err;
}

// The browser's benchmark compares its frame step with this line: the frames it counts must be the
// frames run, and it stays out of the default log.
TEST(Program, HeadlessFrameLoopTimeIsLoggedAtDebugLevelOnly) {
    ScratchFolder scratch;
    const RunResult debug = RunProgram(scratch, {"--headless", "--frames", "7", "--seed", "1", "--log-level", "debug"});
    EXPECT_EQ(debug.exitCode, 0) << debug.err;
    const std::size_t at = debug.err.find("frame loop: 7 frames in ");
    ASSERT_NE(at, std::string::npos) << debug.err;
    const double milliseconds = std::atof(debug.err.c_str() + at + std::strlen("frame loop: 7 frames in "));
    EXPECT_GT(milliseconds, 0.0) << debug.err;
    const RunResult plain = RunProgram(scratch, {"--headless", "--frames", "7", "--seed", "1"});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.err.find("frame loop:"), std::string::npos) << plain.err;
}

TEST(Program, HeadlessScreenshotIsAPortraitPngOfTheLastFrame) {
    ScratchFolder scratch;
    const RunResult r = RunProgram(scratch, {"--headless", "--seconds", "6", "--screenshot", "s.png", "--seed", "5"});
    // Fatal, because without a successful run there is no file for the checks below to measure.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(scratch.Path() / "s.png", w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_GT(std::filesystem::file_size(scratch.Path() / "s.png"), 10000u);  // drawn, not a flat fill
}

TEST(Program, SameSeedDrawsTheSameFrame) {
    ScratchFolder scratch;
    // Each from fresh stored data: a first run shows its hints, a later one in the same folder does not.
    for (const char* name : {"a", "b", "c"}) {
        const std::string seed = std::string(name) == "c" ? "10" : "9";
        ASSERT_EQ(RunProgram(scratch, {"--headless", "--frames", "90", "--screenshot", std::string(name) + ".png", "--seed", seed, "--data-dir",
                                       (scratch.Path() / (std::string("data-") + name)).string()})
                      .exitCode,
                  0);
    }
    EXPECT_EQ(ReadAll(scratch.Path() / "a.png"), ReadAll(scratch.Path() / "b.png"));
    EXPECT_NE(ReadAll(scratch.Path() / "a.png"), ReadAll(scratch.Path() / "c.png"));
}

// The debug button is drawn only where asked for: a Release build draws the same frame as with
// --debug-menu off, a Debug build the same as with --debug-menu on.
TEST(Program, TheDebugButtonShowsByDefaultOnlyInADebugBuild) {
    ScratchFolder scratch;
    const std::vector<std::string> run = {"--headless", "--frames", "30", "--seed", "4"};
    const auto shot = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = run;
        args.insert(args.end(), extra.begin(), extra.end());
        // Each run on a fresh data folder: what a first run shows once (the hints) must not tell them apart.
        args.insert(args.end(), {"--screenshot", name, "--data-dir", (scratch.Path() / (name + "-data")).string()});
        const RunResult r = RunProgram(scratch, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return ReadAll(scratch.Path() / name);
    };
    const std::string byDefault = shot("default.png", {});
    const std::string off = shot("off.png", {"--debug-menu", "off"});
    const std::string on = shot("on.png", {"--debug-menu", "on"});
    EXPECT_NE(on, off) << "the button is drawn when asked for";
#ifdef NDEBUG
    EXPECT_EQ(byDefault, off) << "a Release build starts without the debug button";
#else
    EXPECT_EQ(byDefault, on) << "a Debug build starts with the debug button";
#endif
}

TEST(Program, SizeOptionSetsTheSurface) {
    ScratchFolder scratch;
    // A wide size, unlike the upright default, so swapped sides or an ignored option would both
    // show.
    const RunResult r = RunProgram(scratch, {"--headless", "--frames", "2", "--size", "320x200", "--screenshot", "small.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(scratch.Path() / "small.png", w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

}  // namespace
}  // namespace AppTests
