// The data folder: one named with --data-dir must be usable (else exit 2 with the reason); the
// default one failing is only a warning and the game still runs.
#include "ProgramRunner.h"

namespace AppTests {
namespace {

// One folder the program must refuse, with a part of the reason it must print.
struct UnusableCase {
    const char* name;
    const char* folder;  // relative to the scratch folder, or absolute
    const char* reason;
};

// Holds no state of its own; it only lets TEST_P receive a row through GetParam().
class UnusableDataDir : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableDataDir, ANamedFolderThatCannotBeUsedIsABadArgument) {
    ScratchFolder scratch;
    // Serves two rows: as the named folder itself, and as the parent in a-file/data, where no
    // folder can be made.
    std::ofstream(scratch.Path() / "a-file") << "not a folder";
    // A folder stands where the store's file belongs, so the data folder passes its own checks and
    // only opening the store fails.
    std::filesystem::create_directories(scratch.Path() / "store-is-a-folder" / "prefs.sqlite3");
    const std::filesystem::path folder = std::filesystem::path(GetParam().folder).is_absolute()
                                             ? std::filesystem::path(GetParam().folder)
                                             : scratch.Path() / GetParam().folder;
    // Naming --data-dir keeps RunBinary from adding its own, and the frame limit ends the run even
    // if the folder is wrongly accepted.
    const RunResult r = RunProgram(scratch, {"--headless", "--frames", "3", "--data-dir", folder.string()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("option --data-dir: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("ran "), std::string::npos) << "nothing runs: " << r.err;
    // Cuts off what was logged before the option's message, so only the text from there on is
    // searched.
    const std::string reason = r.err.substr(r.err.find("option --data-dir: "));
    EXPECT_EQ(reason.find("kept in memory"), std::string::npos) << "the run stops rather than going on in memory: " << reason;
}

// The last argument turns each row's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableDataDir,
    ::testing::Values(UnusableCase{"AFile", "a-file", "is not a folder"},
                      UnusableCase{"InsideAFile", "a-file/data", "cannot create the folder"},
                      // Not writable even for root: /proc takes no new files.
                      UnusableCase{"NotWritable", "/proc", "cannot write in the folder"},
                      UnusableCase{"StoreCannotOpen", "store-is-a-folder", "cannot open"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDir, ANamedFolderIsMadeAndHoldsTheStore) {
    ScratchFolder scratch;
    // Neither level exists yet, so the parent has to be created as well.
    const std::filesystem::path folder = scratch.Path() / "new" / "data";
    const RunResult r = RunProgram(scratch, {"--headless", "--frames", "3", "--data-dir", folder.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.sqlite3"));
}

TEST(DataDir, TheDefaultFolderFailingIsAWarningAndTheGameRuns) {
    ScratchFolder scratch;
    // A file in place of the parent folder blocks creation whatever the user's rights, so this
    // also holds for root.
    const std::filesystem::path blocker = scratch.Path() / "not-a-folder";
    std::ofstream(blocker) << "x";
    // No --data-dir: the default folder lies under XDG_DATA_HOME, which here is a file.
    const std::string command = "cd " + Quote(scratch.Path().string()) + " && XDG_DATA_HOME=" + Quote(blocker.string()) + " " +
                                Quote(DUSTWAIN_BINARY) + " --headless --frames 3 >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    const std::string err = ReadAll(scratch.Path() / "err.txt");
    // The exit code can be read from the status only if the program ended normally rather than by
    // a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("[warning] the data folder"), std::string::npos) << err;
    EXPECT_NE(err.find("ran 3 frames"), std::string::npos) << err;
    // The program runs with the scratch folder as its current folder, so a fallback to a relative
    // path would show up here.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "analytics")) << "nothing written anywhere else";
}

}  // namespace
}  // namespace AppTests
