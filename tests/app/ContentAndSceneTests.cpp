// The desktop program's own pieces: the scene --level picks and where the content is found.
#include <gtest/gtest.h>

#include "app/ContentLocation.h"
#include "app/SceneChoice.h"
#include "tests/support/TempFolder.h"

namespace AppTests {
namespace {

namespace fs = std::filesystem;
using namespace Dustwain::App;
using TestSupport::TempFolder;

// Checks two lookups that turn a request and a list of options into one result, or into an error
// text for the player. ChooseScene is given scene names directly, while FindContentRoot runs
// against real folders built in a temporary one. Both return a bool and fill output parameters, so
// the tests check the chosen value on success and the wording of the error on failure.
TEST(SceneChoice, ExactNameFirstThenTheOneNameRegardlessOfCase) {
    const std::vector<std::string> names = {"Demo", "PolygonGallery", "Level", "level"};
    struct Case {
        const char* asked;
        const char* chosen;
    };
    const Case cases[] = {{"Demo", "Demo"}, {"demo", "Demo"}, {"POLYGONGALLERY", "PolygonGallery"}, {"Level", "Level"}, {"level", "level"}};
    for (const Case& c : cases) {
        std::string chosen, error;
        EXPECT_TRUE(ChooseScene(c.asked, names, chosen, error)) << c.asked << ": " << error;
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST(SceneChoice, UnknownOrAmbiguousNamesListTheScenes) {
    const std::vector<std::string> names = {"PolygonGallery", "Demo", "Level", "level"};
    // The preset value shows that a failed choice leaves the output alone.
    std::string chosen = "unchanged", error;
    EXPECT_FALSE(ChooseScene("Nope", names, chosen, error));
    EXPECT_EQ(chosen, "unchanged");
    EXPECT_NE(error.find("--level"), std::string::npos) << error;
    EXPECT_NE(error.find("'Nope'"), std::string::npos) << error;
    // The order is by character code, capitals first, so "level" comes after "PolygonGallery".
    EXPECT_NE(error.find("Demo, Level, PolygonGallery, level"), std::string::npos) << error;  // every scene, sorted
    // Cleared so that text left from the previous failure cannot satisfy the next search.
    error.clear();
    // "LEVEL" equals neither name exactly and matches both "Level" and "level" once case is
    // ignored, so no single scene can be picked.
    EXPECT_FALSE(ChooseScene("LEVEL", names, chosen, error));
    EXPECT_NE(error.find("Level, level"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(ChooseScene("x", {}, chosen, error));
    EXPECT_NE(error.find("none"), std::string::npos) << error;
}

/// A folder that looks like the game's content.
void MakeContent(const fs::path& folder) { TestSupport::WriteBytes(folder / ContentMarkerFile, "{}"); }

TEST(ContentLocation, BesideTheProgramComesBeforeTheCurrentFolder) {
    const auto candidates = ContentCandidates("/opt/game/bin", "/home/me/other-project");
    // Stops the test here if the list is short, since reading candidates[1] would then be out of
    // bounds; with three or more, the entries checked below are distinct positions.
    ASSERT_GE(candidates.size(), 3u);
    EXPECT_EQ(candidates.front(), fs::path("/opt/game/bin/content"));
    EXPECT_EQ(candidates[1], fs::path("/opt/game/share/dustwain/content"));
    EXPECT_EQ(candidates.back(), fs::path("/home/me/other-project/content"));
}

TEST(ContentLocation, TheFirstFolderThatHoldsTheGamesContentWins) {
    TempFolder root;
    const fs::path beside = root.Path() / "bin" / "content", other = root.Path() / "cwd" / "content";
    fs::create_directories(beside / "Settings");  // a content folder without the game's settings
    MakeContent(other);
    fs::path found;
    std::string error;
    ASSERT_TRUE(FindContentRoot("", {beside, other}, found, error)) << error;
    EXPECT_EQ(found, other);
    // Now both folders hold the marker file, so only their order in the list decides.
    MakeContent(beside);
    ASSERT_TRUE(FindContentRoot("", {beside, other}, found, error)) << error;
    EXPECT_EQ(found, beside);
    // --content-dir wins over every candidate and needs only to be a folder.
    ASSERT_TRUE(FindContentRoot(root.Path().string(), {beside, other}, found, error)) << error;
    // The root has no marker file directly inside it, yet it is accepted because it was named
    // explicitly.
    EXPECT_EQ(found, root.Path());
}

TEST(ContentLocation, NothingFoundNamesTheFoldersLookedAt) {
    TempFolder root;
    fs::path found;
    std::string error;
    EXPECT_FALSE(FindContentRoot("", {root.Path() / "a", root.Path() / "b"}, found, error));
    EXPECT_NE(error.find((root.Path() / "a").string()), std::string::npos) << error;
    EXPECT_NE(error.find((root.Path() / "b").string()), std::string::npos) << error;
    EXPECT_NE(error.find("--content-dir"), std::string::npos) << error;
    error.clear();
    // A named folder that does not exist is an error of its own, reported against the option.
    EXPECT_FALSE(FindContentRoot((root.Path() / "missing").string(), {}, found, error));
    EXPECT_NE(error.find("option --content-dir"), std::string::npos) << error;
}

}  // namespace
}  // namespace AppTests
