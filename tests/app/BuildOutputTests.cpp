// The filter behind ./run and ./test (tools/build-output) on build output as make prints it: quiet
// when nothing was built, one line while building, every diagnostic in full.
#include <gtest/gtest.h>

#include "ProgramRunner.h"

namespace AppTests {
namespace {

/// What the filter shows (its stderr) for `input`; its stdout must stay empty.
std::string Filtered(const ScratchFolder& scratch, const std::string& input) {
    TestSupport::WriteBytes(scratch.Path() / "build.log", input);
    // The shell changes into the scratch folder first, so the redirections can name the three
    // files without a path. Both paths are quoted because either may hold characters the shell
    // would split or expand.
    const std::string command = "cd " + Quote(scratch.Path().string()) + " && " + Quote(std::string(DUSTWAIN_SOURCE_DIR) + "/tools/build-output") +
                                " <build.log >out.txt 2>shown.txt";
    // The status is the shell's, which is the filter's own. It must be 0 for the failed build
    // below too: the filter reports errors as text, not through its exit code.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadAll(scratch.Path() / "out.txt"), "");
    // The redirections truncate shown.txt and out.txt on each call, so one scratch folder can
    // serve many inputs in turn.
    return ReadAll(scratch.Path() / "shown.txt");
}

TEST(BuildOutput, ShowsOnlyWhatMatters) {
    struct Case {
        const char* name;
        std::string input;
        std::string shown;
    };
    // A percentage or a "Built target" line alone does not count as building, since make prints
    // both when every target is current.
    const std::string upToDate =
        "Consolidate compiler generated dependencies of target engine_core\n"
        "[  7%] Built target engine_core\n"
        "[ 52%] Built target game\n"
        "[100%] Built target dustwain\n";
    // One compile and two links, yet the expected output holds the notice once.
    const std::string building =
        "Consolidate compiler generated dependencies of target app_lib\n"
        "[ 91%] Building CXX object app/CMakeFiles/app_lib.dir/SceneChoice.cpp.o\n"
        "[ 91%] Linking CXX static library libapp_lib.a\n"
        "[ 91%] Built target app_lib\n"
        "[ 98%] Linking CXX executable ../dustwain\n"
        "[100%] Built target dustwain\n";
    // The source line and the caret line carry no "warning" word of their own, but must come
    // through with the first line.
    const std::string warning =
        "/src/app/X.cpp:3:5: warning: unused variable 'y' [-Wunused-variable]\n"
        "    3 | int y;\n"
        "      |     ^\n";
    const std::string error =
        "/src/app/X.cpp:9:14: error: expected primary-expression before ';' token\n"
        "gmake[2]: *** [app/CMakeFiles/app_lib.dir/build.make:202: app/CMakeFiles/app_lib.dir/X.cpp.o] Error 1\n";
    // In the warning case more build steps follow the diagnostic, and the notice must not be
    // printed again after it.
    const Case cases[] = {
        {"nothing changed", upToDate, ""},
        {"nothing changed, configured again", "-- Configuring done\n-- Generating done\n-- Build files have been written to: /b\n" + upToDate, ""},
        {"building", building, "building (changed sources) ...\n"},
        {"a warning while building", "[ 10%] Building CXX object app/CMakeFiles/app_lib.dir/X.cpp.o\n" + warning + building,
         "building (changed sources) ...\n" + warning},
        {"an error", "[ 10%] Building CXX object app/CMakeFiles/app_lib.dir/X.cpp.o\n" + error, "building (changed sources) ...\n" + error},
        {"a CMake error", "CMake Error at app/CMakeLists.txt:2 (find_package):\n", "CMake Error at app/CMakeLists.txt:2 (find_package):\n"},
        {"ninja", "[3/40] Building CXX object app/CMakeFiles/app_lib.dir/X.cpp.o\n[40/40] Linking CXX executable dustwain\n",
         "building (changed sources) ...\n"},
        {"ninja, nothing changed", "ninja: no work to do.\n", ""},
    };
    ScratchFolder scratch;
    // The whole text is compared, so an extra blank line or a changed order fails as well.
    for (const Case& c : cases) EXPECT_EQ(Filtered(scratch, c.input), c.shown) << c.name;
}

}  // namespace
}  // namespace AppTests
