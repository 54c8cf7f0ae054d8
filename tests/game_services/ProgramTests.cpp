// The built program on a copy of content/: shipped settings run, one broken field stops it with exit
// code 2 and a message naming the file and the field.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/json/Json.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the built program as a child process and judges it by its exit code and printed text. Each
// test gets its own copy of the content folder, so a settings file can be damaged without touching
// the source tree. The tests that expect a failure load one JSON file, change one field, write the
// file back and then start the program with its folders pointed at the copy. RunProgram gathers
// the output until the child closes it and only then collects the exit status.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

/// Runs the program with `arguments` (already quoted), capturing stdout and stderr together.
RunResult RunProgram(const std::string& arguments) {
    const std::string command = std::string("'") + DUSTWAIN_BINARY + "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), read);
    // Waits for the child to end and returns its wait status, which must be unpacked before use.
    const int status = ::pclose(pipe);
    // A child killed by a signal has no exit code, so the result keeps its -1 and matches neither
    // 0 nor 2.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

class ProgramContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_root = fs::temp_directory_path() / ("dustwain-services-program-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        // Creates the root as well, which must exist before the content is copied into it.
        fs::create_directories(m_root / "data");
        fs::copy(fs::path(DUSTWAIN_SOURCE_DIR) / "content", m_root / "content", fs::copy_options::recursive);
    }
    void TearDown() override {
        // The error_code overload reports a failed removal without throwing, so clean-up cannot
        // fail the test.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    fs::path Content() const { return m_root / "content"; }
    std::string Arguments() const {
        // The frame limit makes a healthy run end by itself.
        return "--headless --frames 3 --log-level error --content-dir '" + Content().string() + "' --data-dir '" +
               (m_root / "data").string() + "'";
    }

private:
    fs::path m_root;
};

TEST_F(ProgramContentTest, RunsOnACopyOfTheShippedContent) {
    const RunResult run = RunProgram(Arguments());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(ProgramContentTest, OneBrokenFieldStopsTheProgramWithExitCodeTwo) {
    const fs::path file = Content() / "Settings" / "GameSettings.json";
    Engine::Json document = Engine::LoadJsonFile(file);
    document["convoySettingsData"]["maxSpeed"] = "fast";
    // The stream is a temporary, destroyed at the end of this statement. The file is therefore
    // flushed and closed before the program reads it.
    std::ofstream(file, std::ios::trunc) << document.dump(4);

    const RunResult run = RunProgram(Arguments());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr(file.string()));
    EXPECT_THAT(run.output, HasSubstr("convoySettingsData.maxSpeed"));
}

TEST_F(ProgramContentTest, AnEmptyLevelCurveStopsTheProgramWithExitCodeTwo) {
    const fs::path file = Content() / "Settings" / "GameSettings.json";
    Engine::Json document = Engine::LoadJsonFile(file);
    // The field is still present and still an array, so this checks the rule on its contents
    // rather than on its type.
    document["experienceSettingsData"]["levelExperience"] = Engine::Json::array();
    std::ofstream(file, std::ios::trunc) << document.dump(4);

    const RunResult run = RunProgram(Arguments());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr("experienceSettingsData.levelExperience"));
}

TEST_F(ProgramContentTest, ABrokenLayerMatrixStopsTheProgramWithExitCodeTwo) {
    const fs::path file = Content() / "ProjectSettings" / "Physics2D.json";
    Engine::Json document = Engine::LoadJsonFile(file);
    // Replaces one entry with a name that no layer has. The indexes count from zero and reappear
    // in the expected message as layers[1].meets[0].
    document["layers"][1]["meets"][0] = "Enitites";
    std::ofstream(file, std::ios::trunc) << document.dump(4);

    const RunResult run = RunProgram(Arguments());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr(file.string()));
    EXPECT_THAT(run.output, HasSubstr("layers[1].meets[0]: unknown layer 'Enitites'"));
}

}  // namespace
