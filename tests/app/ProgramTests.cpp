// The built program as a user runs it: exit codes, messages, headless runs and screenshots.
#include "ProgramRunner.h"

namespace AppTests {
namespace {

TEST(Program, UnknownOptionExitsWithTwoAndNamesIt) {
    ScratchFolder scratch;
    const RunResult r = RunProgram(scratch, {"--headless", "--warp-speed"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--warp-speed"), std::string::npos) << r.err;
}

TEST(Program, BadValuesAndMissingThingsExitWithTwo) {
    ScratchFolder scratch;
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--frames", "x"},
        {"--headless", "--level", "NoSuchScene"},
        {"--headless", "--content-dir", "no/such/folder"},
        {"--headless", "--screenshot", "no/such/folder/shot.png"},
        {"--headless", "--frames", "0", "--screenshot", "shot.png"},
    };
    for (const auto& args : cases) {
        const RunResult r = RunProgram(scratch, args);
        EXPECT_EQ(r.exitCode, 2) << args.back() << ": " << r.err;
        EXPECT_NE(r.err.find("dustwain: "), std::string::npos) << r.err;
    }
}

TEST(Program, TheActorsSandboxIsTheDefaultSceneAndTheOldDemoIsGone) {
    ScratchFolder scratch;
    const RunResult byDefault = RunProgram(scratch, {"--headless", "--frames", "3", "--seed", "1"});
    EXPECT_EQ(byDefault.exitCode, 0) << byDefault.err;
    EXPECT_NE(byDefault.err.find("of scene 'ActorsSandbox'"), std::string::npos) << byDefault.err;
    const RunResult named = RunProgram(scratch, {"--headless", "--frames", "3", "--level", "ActorsSandbox"});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    const RunResult demo = RunProgram(scratch, {"--headless", "--frames", "3", "--level", "Demo"});
    EXPECT_EQ(demo.exitCode, 2);
    EXPECT_NE(demo.err.find("no scene named 'Demo'"), std::string::npos) << demo.err;
}

TEST(Program, HelpAndVersion) {
    ScratchFolder scratch;
    const RunResult help = RunProgram(scratch, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: dustwain"), std::string::npos);
    EXPECT_NE(help.out.find("Exit codes"), std::string::npos);
    const RunResult version = RunProgram(scratch, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("dustwain ", 0), 0u) << version.out;
}

TEST(Program, HeadlessRunsTheFramesAskedFor) {
    ScratchFolder scratch;
    const RunResult frames = RunProgram(scratch, {"--headless", "--frames", "7", "--seed", "1"});
    EXPECT_EQ(frames.exitCode, 0) << frames.err;
    EXPECT_NE(frames.err.find("ran 7 frames"), std::string::npos) << frames.err;
    const RunResult seconds = RunProgram(scratch, {"--headless", "--seconds", "0.5", "--seed", "1"});
    EXPECT_EQ(seconds.exitCode, 0) << seconds.err;
    EXPECT_NE(seconds.err.find("ran 30 frames"), std::string::npos) << seconds.err;
}

TEST(Program, HeadlessScreenshotIsAPortraitPngOfTheLastFrame) {
    ScratchFolder scratch;
    const RunResult r = RunProgram(scratch, {"--headless", "--seconds", "6", "--screenshot", "s.png", "--seed", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(scratch.Path() / "s.png", w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_GT(std::filesystem::file_size(scratch.Path() / "s.png"), 10000u);  // drawn, not a flat fill
}

TEST(Program, SameSeedDrawsTheSameFrame) {
    ScratchFolder scratch;
    ASSERT_EQ(RunProgram(scratch, {"--headless", "--frames", "90", "--screenshot", "a.png", "--seed", "9"}).exitCode, 0);
    ASSERT_EQ(RunProgram(scratch, {"--headless", "--frames", "90", "--screenshot", "b.png", "--seed", "9"}).exitCode, 0);
    ASSERT_EQ(RunProgram(scratch, {"--headless", "--frames", "90", "--screenshot", "c.png", "--seed", "10"}).exitCode, 0);
    EXPECT_EQ(ReadAll(scratch.Path() / "a.png"), ReadAll(scratch.Path() / "b.png"));
    EXPECT_NE(ReadAll(scratch.Path() / "a.png"), ReadAll(scratch.Path() / "c.png"));
}

TEST(Program, SizeOptionSetsTheSurface) {
    ScratchFolder scratch;
    const RunResult r = RunProgram(scratch, {"--headless", "--frames", "2", "--size", "320x200", "--screenshot", "small.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(scratch.Path() / "small.png", w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

}  // namespace
}  // namespace AppTests
