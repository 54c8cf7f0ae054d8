// --record and --replay in the built program: a run with input repeats byte for byte from its
// replay, the recording holds what the run needs, and replays from another build or broken ones are
// refused with exit 2 and a reason.
#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "app/BuildIdentity.h"
#include "engine/input/InputReplay.h"

namespace AppTests {
namespace {

using Engine::InputEvent;
using Engine::InputEventType;
using Engine::Key;

/// A replay of the actors' sandbox with a rider steered by keys and a few clicks and taps.
Engine::ReplayData SandboxWithInput() {
    // Tests take copies of this and change one field or drop the events, so a difference in the
    // outcome comes from that change alone. Every field must therefore stay acceptable to the
    // program.
    Engine::ReplayData r;
    // Has to be this build's own identity: a replay that names another build is refused before a
    // frame runs.
    r.build = Dustwain::App::BuildIdentity();
    r.seed = 11;
    r.scene = "ActorsSandbox";
    r.width = 270;
    r.height = 480;
    // One entry per frame, so the list's length is the run's length: 90 entries of 1/60 s make 1.5
    // seconds, reported as "ran 90 frames".
    r.frameSeconds.assign(90, 1.0f / 60.0f);
    // The numbers rise and stay below 90, so the events fall within the run. D is still held
    // during the click at 20 to 22, and W is never released, so it stays down to the end.
    r.events = {{5, InputEvent::KeyPressed(Key::D)},
                {20, InputEvent::Mouse(InputEventType::MouseButtonDown, {60.0f, 300.0f})},
                {22, InputEvent::Mouse(InputEventType::MouseButtonUp, {60.0f, 300.0f})},
                {40, InputEvent::KeyReleased(Key::D)},
                {41, InputEvent::KeyPressed(Key::W)},
                {60, InputEvent::Touch(InputEventType::TouchDown, 3, {200.0f, 100.0f})},
                {61, InputEvent::Touch(InputEventType::TouchUp, 3, {200.0f, 100.0f})}};
    return r;
}

// The stream is a temporary, closed at the end of its statement, so the text is on disk before the
// program is started on the returned path. Writing a name again replaces the file.
std::string Write(const ScratchFolder& scratch, const std::string& name, const std::string& text) {
    const auto path = scratch.Path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(ReplayProgram, AReplayRepeatsItsRunExactlyAndItsInputMatters) {
    ScratchFolder scratch;
    const Engine::ReplayData withInput = SandboxWithInput();
    Engine::ReplayData without = withInput;
    without.events.clear();
    const std::string a = Write(scratch, "a.json", Engine::ReplayToText(withInput));
    const std::string b = Write(scratch, "b.json", Engine::ReplayToText(without));
    // The first replay runs twice to show that it repeats, the one without events once to show
    // that input has an effect.
    for (const auto& [file, shot] : {std::pair{a, "a1.png"}, std::pair{a, "a2.png"}, std::pair{b, "b.png"}}) {
        const RunResult r = RunProgram(scratch, {"--headless", "--replay", file, "--screenshot", shot});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("ran 90 frames of scene 'ActorsSandbox'"), std::string::npos) << "the replay's own length: " << r.err;
    }
    const std::string first = ReadAll(scratch.Path() / "a1.png");
    // Two empty results would compare equal below and prove nothing.
    ASSERT_FALSE(first.empty());
    // Compared inside EXPECT_TRUE so that a failure doesn't print the bytes of two PNGs.
    EXPECT_TRUE(first == ReadAll(scratch.Path() / "a2.png")) << "the same replay gives the same frame";
    EXPECT_TRUE(first != ReadAll(scratch.Path() / "b.png")) << "the recorded input changed the run";
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(scratch.Path() / "a1.png", w, h));
    // No --size was passed, and a plain headless run draws 540 x 960, so 270 x 480 can only come
    // from the replay.
    EXPECT_EQ(w, 270) << "the replay's screen size";
    EXPECT_EQ(h, 480);
}

// The bug-report path: a short autoplay run of the level, recorded with its summary, replays (without the
// built-in player) to the same summary, byte for byte.
TEST(ReplayProgram, AReplayedAutoplayRunGivesTheSameSummary) {
    ScratchFolder scratch;
    const RunResult recorded = RunProgram(scratch, {"--headless", "--autoplay", "--seed", "3", "--frames", "900", "--record", "run.json",
                                                    "--summary", "recorded.json"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // Seed, length and player input are not given again here; they have to come out of run.json.
    const RunResult played = RunProgram(scratch, {"--headless", "--replay", "run.json", "--summary", "played.json"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string first = ReadAll(scratch.Path() / "recorded.json");
    // Shows that the summary was written and covers the full run, before the comparison relies on
    // it.
    ASSERT_NE(first.find("\"frames\": 900"), std::string::npos) << first;
    EXPECT_EQ(first, ReadAll(scratch.Path() / "played.json"));
}

TEST(ReplayProgram, ARecordedRunPlaysBackToTheSameFrame) {
    ScratchFolder scratch;
    const RunResult recorded = RunProgram(scratch, {"--headless", "--frames", "75", "--size", "270x480", "--record", "run.json",
                                                    "--screenshot", "recorded.png"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    Engine::ReplayData replay;
    std::string error;
    // Reads the recording with the engine's own reader first, so a wrong field is reported by
    // itself and not only as a differing picture.
    ASSERT_TRUE(Engine::ReadReplayFile(scratch.Path() / "run.json", replay, error)) << error;
    EXPECT_EQ(replay.build, Dustwain::App::BuildIdentity());
    EXPECT_EQ(replay.scene, "Level1");
    EXPECT_EQ(replay.frameSeconds.size(), 75u);
    EXPECT_EQ(replay.width, 270);

    const RunResult played = RunProgram(scratch, {"--headless", "--replay", "run.json", "--screenshot", "played.png"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(ReadAll(scratch.Path() / "recorded.png") == ReadAll(scratch.Path() / "played.png"))
        << "the seed chosen for the recording came with it";
}

TEST(ReplayProgram, ReplaysThatCannotRepeatTheirRunAreRefused) {
    ScratchFolder scratch;
    Engine::ReplayData other = SandboxWithInput();
    other.build = "dustwain 0.0.1 0123456789ab g++1.0 Debug";
    Engine::ReplayData noScene = SandboxWithInput();
    noScene.scene = "NoSuchScene";
    Engine::ReplayData noisyBuild = SandboxWithInput();
    // Escape and bell bytes plus 4000 letters: the message has to show the control bytes as \x1B
    // and \x07 and cut the rest.
    noisyBuild.build = "\x1b[31mdustwain\x07" + std::string(4000, 'z');
    std::string good = Engine::ReplayToText(SandboxWithInput());
    struct Case {
        std::string file;
        std::vector<std::string> extra;
        const char* reason;
    };
    // Each row has one reason to be refused. Half of the good text is no longer complete JSON,
    // /dev/zero would never reach an end if read whole, and the last three rows pair a valid
    // replay with an option that conflicts with it.
    const std::vector<Case> cases = {
        {Write(scratch, "other.json", Engine::ReplayToText(other)), {}, "was made by another build (dustwain 0.0.1"},
        {Write(scratch, "cut.json", good.substr(0, good.size() / 2)), {}, "is corrupt: not JSON"},
        {Write(scratch, "image.json", "\x89PNG\r\n"), {}, "is corrupt"},
        {(scratch.Path() / "missing.json").string(), {}, "cannot read the replay"},
        {Write(scratch, "scene.json", Engine::ReplayToText(noScene)), {}, "scene.json: no scene named 'NoSuchScene'"},
        {Write(scratch, "noisy.json", Engine::ReplayToText(noisyBuild)), {}, "another build (\\x1B[31mdustwain\\x07zzz"},
        {"/dev/zero", {}, "not a regular file"},
        {Write(scratch, "good.json", good), {"--seed", "4"}, "cannot be combined with --seed"},
        {Write(scratch, "good.json", good), {"--size", "100x100"}, "cannot be combined with --size"},
        {Write(scratch, "good.json", good), {"--record", "again.json"}, "cannot be combined with --record"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--replay", c.file};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = RunProgram(scratch, args);
        EXPECT_EQ(r.exitCode, 2) << c.file << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.file << ": " << r.err;
        EXPECT_EQ(r.err.find("ran "), std::string::npos) << "no frame runs: " << r.err;
        // An unknown scene given on the command line is reported as "option --level: ...", which
        // would mislead here, where the name came from the file.
        EXPECT_EQ(r.err.find("--level"), std::string::npos) << "a replay's own fault is not blamed on an option: " << r.err;
        EXPECT_LT(r.err.size(), 1000u) << "quoted text is cut: " << r.err;
        // Only newline and 0x20 to 0x7E may reach the terminal. The unsigned type makes a byte
        // such as 0x89 print as 137 on failure, not as a negative number.
        for (unsigned char byte : r.err) EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << static_cast<int>(byte);
    }
}

TEST(ReplayProgram, ARecordingThatCannotBeWrittenStopsBeforeTheRun) {
    ScratchFolder scratch;
    // A folder in the recording's place can't be opened for writing whatever the user's
    // permissions, so this also holds when the tests run as root.
    std::filesystem::create_directories(scratch.Path() / "folder.json");
    const RunResult r = RunProgram(scratch, {"--headless", "--frames", "5", "--record", "folder.json"});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("--record cannot write"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("ran "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace AppTests
