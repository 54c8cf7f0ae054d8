// The built program shows the InterfaceSandbox scene through all of its stages at phone sizes, and a
// broken interface style stops it with exit code 2 naming the file.
#include "tests/app/ProgramRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

TEST(InterfaceSandboxProgram, RunsThroughEveryStageAtPhoneSizes) {
    for (const char* size : {"540x960", "1080x1920", "1080x2340"}) {
        AppTests::ScratchFolder scratch;
        const auto shot = scratch.Path() / "sandbox.png";
        // 17.5 s: the sixth stage (the pause panel) is on screen.
        const AppTests::RunResult run = AppTests::RunProgram(
            scratch, {"--headless", "--level", "InterfaceSandbox", "--seconds", "17.5", "--size", size, "--safe-area", "0,0,40,80",
                      "--screenshot", shot.string()});
        EXPECT_EQ(run.exitCode, 0) << size << "\n" << run.err;
        EXPECT_GT(AppTests::ReadAll(shot).size(), 1000u) << size;
    }
}

TEST(InterfaceSandboxProgram, ABrokenInterfaceStyleStopsTheProgramNamingTheFile) {
    AppTests::ScratchFolder scratch;
    const auto content = scratch.Path() / "content";
    std::filesystem::copy(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content", content, std::filesystem::copy_options::recursive);
    TestSupport::WriteBytes(content / "Resources" / "Styles" / "Hud Pill.json", "{\"style\": \"ProceduralPolygonStyle\"}");
    const AppTests::RunResult run =
        AppTests::RunProgram(scratch, {"--headless", "--frames", "1", "--level", "InterfaceSandbox", "--content-dir", content.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("Hud Pill.json"));
}

}  // namespace
