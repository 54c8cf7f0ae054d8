/*
 * Tests the program's command line and the frame count of a headless run by calling their
 * functions directly, without starting the program. ParseCommandLine returns an action, fills an
 * Options value and, for a bad line, writes an error text; the tests check all three. Most failure
 * checks look for a fragment of the message, so its wording may change as long as it still names
 * the culprit. Further tests cover the safe-area check, the help text and the conversion of
 * seconds to frames.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/platform/desktop/RunLoops.h"

namespace AppTests {
namespace {

using Dustwain::App::DebugMenuMode;
using Dustwain::App::CommandLineAction;
using Dustwain::App::Options;
using Dustwain::App::ParseCommandLine;

TEST(CommandLine, EveryOptionOfTheProgramIsRead) {
    Options o;
    std::string error;
    // Nearly all values follow their option as a separate argument; --safe-area uses the joined
    // form with an equals sign, so both spellings are covered.
    const std::vector<std::string> args = {"--headless", "--frames", "12", "--autoplay", "--seed", "42", "--screenshot", "a.png",
                                           "--summary", "s.json", "--data-dir", "d", "--content-dir", "c", "--level", "Level1",
                                           "--size", "300x400", "--safe-area=1,2,3,4", "--log-level", "warning"};
    ASSERT_EQ(ParseCommandLine(args, o, error), CommandLineAction::Run) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.screenshotPath, "a.png");
    EXPECT_EQ(o.summaryPath, "s.json");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.level, "Level1");
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 400);
    EXPECT_EQ(o.safeArea, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(o.logLevel, "warning");
    // Tells a size given by the user from the default one; the --record line below has no --size
    // and expects false.
    EXPECT_TRUE(o.sizeGiven);
    EXPECT_TRUE(o.recordPath.empty());

    Options r;
    ASSERT_EQ(ParseCommandLine({"--record", "run.json"}, r, error), CommandLineAction::Run) << error;
    EXPECT_EQ(r.recordPath, "run.json");
    EXPECT_FALSE(r.sizeGiven);
    // A replay needs a command line of its own, since it refuses --seed, --level, --size and
    // --autoplay, which the long list above contains. A frame limit is still allowed with it.
    Options p;
    ASSERT_EQ(ParseCommandLine({"--replay=run.json", "--frames", "3"}, p, error), CommandLineAction::Run) << error;
    EXPECT_EQ(p.replayPath, "run.json");
}

TEST(CommandLine, DebugMenuModes) {
    const std::pair<const char*, DebugMenuMode> modes[] = {{"on", DebugMenuMode::On}, {"off", DebugMenuMode::Off}, {"open", DebugMenuMode::Open}};
    for (const auto& [text, mode] : modes) {
        Options o;
        // Starts from a mode other than the expected one, so the test passes only if the parser
        // really writes the field. Otherwise a mode equal to the build's default would pass even
        // when ignored.
        o.debugMenu = mode == DebugMenuMode::On ? DebugMenuMode::Off : DebugMenuMode::On;
        std::string error;
        EXPECT_EQ(ParseCommandLine({"--debug-menu", text}, o, error), CommandLineAction::Run) << error;
        EXPECT_EQ(o.debugMenu, mode) << text;
    }
    // Players get no debug menu: a Release build starts without it, a Debug build with its button.
#ifdef NDEBUG
    EXPECT_EQ(Options{}.debugMenu, DebugMenuMode::Off);
    EXPECT_NE(Dustwain::App::HelpText().find("(this build: off)"), std::string::npos);
#else
    EXPECT_EQ(Options{}.debugMenu, DebugMenuMode::On);
    EXPECT_NE(Dustwain::App::HelpText().find("(this build: on)"), std::string::npos);
#endif
    // Outside the build switch on purpose: this sentence must be in the help of both builds, while
    // the text in brackets above depends on the build.
    EXPECT_NE(Dustwain::App::HelpText().find("a Release build (./run) starts with off"), std::string::npos);
}

// Each case pairs a command line with the piece of text its error must contain: the option when
// its use is wrong, or the value when that cannot be accepted.
TEST(CommandLine, BadCommandLinesNameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // The insets are left, right, bottom, top. With a size of 320x200, 100 + 100 uses up the whole
    // height, so that case fails only if the check waits until every option is read. Likewise
    // --size is refused both before and after --replay, so the order of the options must not
    // matter.
    const Case cases[] = {
        {{"--fly"}, "--fly"},
        {{"--headless", "extra"}, "extra"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-1"}, "-1"},
        {{"--frames", "ten"}, "ten"},
        {{"--seconds", "nan"}, "nan"},
        {{"--frames", "1", "--seconds", "1"}, "--seconds"},
        {{"--size", "100"}, "100"},
        {{"--size", "10x10"}, "10x10"},
        {{"--safe-area", "1,2,3"}, "1,2,3"},
        {{"--log-level", "loud"}, "loud"},
        {{"--headless=yes"}, "--headless"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--safe-area", "300,300,0,0"}, "--safe-area"},
        {{"--safe-area", "0,0,0,960"}, "--safe-area"},
        {{"--safe-area", "0,0,100,100", "--size", "320x200"}, "--safe-area"},  // checked against the size given later
        {{"--safe-area", "2147483647,2147483647,0,0"}, "--safe-area"},       // sums that overflow an int
        {{"--debug-menu", "maybe"}, "maybe"},
        {{"--debug-menu"}, "--debug-menu"},
        {{"--record", ""}, "--record"},
        {{"--replay"}, "--replay"},
        {{"--replay", "r.json", "--seed", "1"}, "--seed"},  // a replay carries its own seed, scene and size
        {{"--replay", "r.json", "--level", "Demo"}, "--level"},
        {{"--size", "300x400", "--replay", "r.json"}, "--size"},
        {{"--replay", "r.json", "--autoplay"}, "--autoplay"},
        {{"--replay", "r.json", "--record", "s.json"}, "--record"},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so nothing set by an earlier line can cause or hide an
        // error.
        Options o;
        std::string error;
        EXPECT_EQ(ParseCommandLine(c.args, o, error), CommandLineAction::Error) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(CommandLine, SafeAreaInsetsMustLeaveAPixelEachWay) {
    struct Case {
        std::array<int, 4> insets;
        int width, height;
        bool fits;
        const char* named;  // the sum the message names
    };
    // The limit is tested from both sides: 270 + 269 = 539 leaves one of 540 pixels and fits,
    // while 270 + 270 = 540 leaves none and fails. In height, 480 + 479 = 959 of 960 still fits.
    const Case cases[] = {
        {{0, 0, 0, 0}, 540, 960, true, ""},
        {{270, 269, 480, 479}, 540, 960, true, ""},
        {{270, 270, 0, 0}, 540, 960, false, "left + right insets (540 px)"},
        {{0, 0, 0, 961}, 540, 960, false, "bottom + top insets (961 px)"},
        {{0, 0, 100, 100}, 320, 200, false, "on a 320x200 screen"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Dustwain::App::CheckSafeAreaFits(c.insets, c.width, c.height, error), c.fits) << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        if (!c.fits) {
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the option's name.
            EXPECT_EQ(error.rfind("option --safe-area", 0), 0u) << error;
        }
    }
}

TEST(CommandLine, HelpAndVersionWinOverRunning) {
    Options o;
    std::string error;
    // Help is asked for after another valid option and still decides the action.
    EXPECT_EQ(ParseCommandLine({"--headless", "--help"}, o, error), CommandLineAction::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}, o, error), CommandLineAction::Version);
    // No arguments at all is a valid line and runs the program with its defaults.
    EXPECT_EQ(ParseCommandLine({}, o, error), CommandLineAction::Run);
}

TEST(CommandLine, HelpListsEveryOptionAndTheLevelOptionsSayWhatTheyDo) {
    const std::string help = Dustwain::App::HelpText();
    for (const char* option : {"--headless", "--frames", "--seconds", "--autoplay", "--seed", "--screenshot", "--summary", "--data-dir",
                               "--content-dir", "--level", "--size", "--safe-area", "--log-level", "--help", "--version", "--record", "--replay"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    const struct {
        const char* option;
        const char* says;
    } levelOptions[] = {{"--autoplay", "simulated input"}, {"--summary", "JSON"}};
    for (const auto& c : levelOptions) {
        // The two leading spaces find the option's own entry in the list and not a mention of it
        // inside another option's description.
        const std::size_t at = help.find(std::string("  ") + c.option);
        // Has to stop the test here, because substr throws when it is given npos as its start.
        ASSERT_NE(at, std::string::npos);
        // Cuts out the one line, so the words must stand beside this option and not just somewhere
        // in the help. On a last line without a line break the length becomes huge, and substr
        // then stops at the end of the text.
        const std::string line = help.substr(at, help.find('\n', at) - at);
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        // Guards against help that still calls a working option unfinished.
        EXPECT_EQ(line.find("no effect yet"), std::string::npos) << line;
    }
}

TEST(HeadlessRunner, SecondsBecomeWholeFramesOfTheFixedFrameTime) {
    using Engine::Desktop::HeadlessFrameCount;
    using Engine::RunLimits;
    struct Case {
        RunLimits limits;
        std::int64_t frames;
    };
    // At 60 frames a second, 6 s gives 360 frames. 0.01 s is only 0.6 of a frame but still gives
    // 1, while 0 s gives none. Seven sixtieths may come out slightly off 7 in floating point and
    // must be neither cut to 6 nor raised to 8. A frame limit is used as it is, and with no limit
    // the default count applies.
    const Case cases[] = {
        {{std::nullopt, 6.0, false, {}}, 360},
        {{std::nullopt, 0.01, false, {}}, 1},
        {{std::nullopt, 0.0, false, {}}, 0},
        {{std::nullopt, 1.0 / 60.0 * 7, false, {}}, 7},
        {{25, std::nullopt, false, {}}, 25},
        {{std::nullopt, std::nullopt, false, {}}, Engine::Desktop::DefaultHeadlessFrames},
    };
    for (const Case& c : cases) EXPECT_EQ(HeadlessFrameCount(c.limits), c.frames);
}

}  // namespace
}  // namespace AppTests
