// The data folder: one named with --data-dir must be usable (else exit 2 with the reason); the
// default one failing is only a warning and the game still runs. A folder another user can change is
// refused, and nothing in it is written through a planted symlink.
#include <sys/stat.h>
#include <unistd.h>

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

// Like SSH with its keys: a folder that others may write into, or that another user owns, could hold
// links or files planted by them, so it is refused before anything is written there.
struct UnsafeCase {
    const char* name;
    const char* subfolder;  // "" for the data folder itself
    mode_t mode;
    bool otherOwner;        // chown to another user (needs root)
    int exitCode;           // 2: refused; 0: the run goes on without analytics
    const char* reason;
};

class UnsafeDataDir : public ::testing::TestWithParam<UnsafeCase> {};

TEST_P(UnsafeDataDir, AFolderOtherUsersCanChangeIsRefused) {
    const UnsafeCase& c = GetParam();
    if (c.otherOwner && ::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    ScratchFolder scratch;
    const std::filesystem::path data = scratch.Path() / "data";
    const std::filesystem::path folder = data / c.subfolder;
    std::filesystem::create_directories(folder);
    ::chmod(data.c_str(), 0700);
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    if (c.otherOwner) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    const RunResult r = RunProgram(scratch, {"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "amplitude.jsonl")) << "nothing is written into it";
    EXPECT_FALSE(std::filesystem::exists(folder / "instance.lock"));
    if (c.exitCode == 2) {
        EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite3"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnsafeDataDir,
    ::testing::Values(UnsafeCase{"WritableByAll", "", 0777, false, 2, "other users can write into the folder"},
                      UnsafeCase{"WritableByTheGroup", "", 0770, false, 2, "(mode 0770)"},
                      UnsafeCase{"SharedLikeTmp", "", 01777, false, 2, "other users can write into the folder"},
                      UnsafeCase{"AnotherUsers", "", 0700, true, 2, "belongs to another user"},
                      UnsafeCase{"AnalyticsWritableByAll", "analytics", 0777, false, 0, "analytics is off"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDir, AFolderTheProgramMakesIsPrivateAndOnlyTheOwnerMayWriteAnExistingOne) {
    ScratchFolder scratch;
    const std::filesystem::path made = scratch.Path() / "new" / "data";
    const std::filesystem::path shared = scratch.Path() / "readable";
    std::filesystem::create_directories(shared);
    ::chmod(shared.c_str(), 0755);
    for (const auto& folder : {made, shared}) {
        const RunResult r = RunProgram(scratch, {"--headless", "--frames", "3", "--data-dir", folder.string()});
        EXPECT_EQ(r.exitCode, 0) << folder << ": " << r.err;
    }
    struct stat info{};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((made / "analytics").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Another user made a file of the data folder a symlink to a file of theirs (or root's): the program
// never writes through it, says so, and the target keeps its bytes.
struct PlantedLinkCase {
    const char* name;
    const char* file;  // inside the data folder
    int exitCode;
    const char* reason;
};

class PlantedLink : public ::testing::TestWithParam<PlantedLinkCase> {};

TEST_P(PlantedLink, IsNeverFollowed) {
    const PlantedLinkCase& c = GetParam();
    ScratchFolder scratch;
    const std::filesystem::path data = scratch.Path() / "data";
    std::filesystem::create_directories(data / "analytics");
    ::chmod(data.c_str(), 0700);
    ::chmod((data / "analytics").c_str(), 0700);
    const std::filesystem::path target = scratch.Path() / "root-owned-file";
    std::ofstream(target) << "precious\n";
    std::filesystem::create_symlink(target, data / c.file);
    const RunResult r = RunProgram(scratch, {"--headless", "--frames", "120", "--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(target), "precious\n");
    EXPECT_TRUE(std::filesystem::is_symlink(data / c.file)) << "the link is left as it is";
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlantedLink,
    ::testing::Values(PlantedLinkCase{"Store", "prefs.sqlite3", 2, "is a symbolic link; the store is not opened through one"},
                      PlantedLinkCase{"InstanceLock", "analytics/instance.lock", 0, "is a symbolic link; it is not opened through one"},
                      PlantedLinkCase{"AmplitudeOutbox", "analytics/amplitude.jsonl", 0, "is a symbolic link; the outbox is not written"},
                      PlantedLinkCase{"AdjustOutbox", "analytics/adjust.jsonl", 0, "is a symbolic link; the outbox is not written"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace AppTests
