// Replays: a recorded stream of input played back gives the same input state frame by frame, the
// file keeps every field exactly, and broken files are refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/input/InputReplay.h"

namespace {

using Engine::Input;
using Engine::InputEvent;
using Engine::InputEventType;
using Engine::InputReplay;
using Engine::Key;

/// What a frame's input looks like, for comparing two runs.
std::string Snapshot() {
    // GetKey is asked first, so 'H' wins over 'u', and 'u' marks a key that is no longer held but
    // was reported released. Space is listed although LiveInput never presses it: the playback
    // loop presses it live, and a leak would turn its '.' into 'H'. std::to_string prints six
    // decimals, so smaller differences in x or the axis pass unseen here.
    std::string s;
    for (Key k : {Key::W, Key::D, Key::Space}) s += Input::GetKey(k) ? 'H' : Input::GetKeyUp(k) ? 'u' : '.';
    for (const Engine::Touch& t : Input::Touches())
        s += " t" + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" + std::to_string(t.position.x);
    s += " pad" + std::to_string(Input::GetGamepadButton(Engine::GamepadButton::A)) + std::to_string(Input::GetGamepadAxis(Engine::GamepadAxis::LeftX));
    return s;
}

/// Live input for frame `f`: keys, a quick tap (held back a frame inside Input), a pad.
void LiveInput(int f) {
    if (f == 1) Input::Enqueue(InputEvent::KeyPressed(Key::W));
    // Down and up arrive in one frame and differ in x, the one coordinate Snapshot prints, so the
    // string tells the two events apart. D is never released, which leaves it down when the live
    // run ends.
    if (f == 3) {
        Input::Enqueue(InputEvent::Touch(InputEventType::TouchDown, 5, {10.5f, 20.25f}));
        Input::Enqueue(InputEvent::Touch(InputEventType::TouchUp, 5, {11.0f, 20.25f}));
        Input::Enqueue(InputEvent::KeyPressed(Key::D));
    }
    if (f == 4) Input::Enqueue(InputEvent::Gamepad(InputEventType::GamepadButtonDown, 2, 0));
    if (f == 5) Input::Enqueue(InputEvent::Gamepad(InputEventType::GamepadAxis, 2, 0, 0.123456789f));
    if (f == 6) Input::Enqueue(InputEvent::KeyReleased(Key::W));
}

// Both loops go through the same steps: queue events, call FrameSeconds, call ProcessFrame, take a
// Snapshot. LiveInput feeds the first run only; in the second the recording has to supply the
// events. Nine frames leave 7 and 8 without new events, so what stays held at the end is compared
// too.
TEST(Replay, PlayingBackARecordingGivesTheSameInputEveryFrame) {
    Input::Reset();
    InputReplay::StartRecording({"build", 1, "Scene", 10, 10, {}, {}, {}});
    std::vector<std::string> live;
    for (int f = 0; f < 9; ++f) {
        LiveInput(f);
        // The steps run 0.01, 0.02 up to 0.09. As no two are alike, a playback shifted by one
        // frame fails at once.
        InputReplay::FrameSeconds(0.01f * (f + 1));
        Input::ProcessFrame();
        live.push_back(Snapshot());
    }
    Engine::ReplayData recorded;
    std::string error;
    // Through the file format, so every number survives writing and reading.
    ASSERT_TRUE(Engine::ReplayFromText(Engine::ReplayToText(InputReplay::Data()), recorded, error)) << error;
    // The data is turned into text before the recording is stopped, and `recorded` is parsed from
    // that text, so playback has its own copy to work from.
    InputReplay::Stop();
    // One entry per frame is expected here, whereas the file stores runs of equal steps.
    ASSERT_EQ(recorded.frameSeconds.size(), 9u);
    EXPECT_EQ(recorded.frameSeconds[4], 0.01f * 5) << "each step exactly as it was";

    // D is still held from the live run; without this reset frame 0 would start with it down and
    // differ from live[0].
    Input::Reset();
    InputReplay::StartPlayback(recorded);
    for (int f = 0; f < 9; ++f) {
        // Live input during playback is not part of the run.
        if (f == 2) Input::Enqueue(InputEvent::KeyPressed(Key::Space));
        // The live step passed in, 1.0, must be replaced by the recorded one. The comparison is
        // exact because both sides evaluate the same float expression.
        EXPECT_EQ(InputReplay::FrameSeconds(1.0f), 0.01f * (f + 1));
        Input::ProcessFrame();
        EXPECT_EQ(Snapshot(), live[static_cast<std::size_t>(f)]) << "frame " << f;
    }
    // The nine recorded steps are used up by now, so this tenth call has to hand back its own
    // argument.
    EXPECT_EQ(InputReplay::FrameSeconds(0.5f), 0.5f) << "past the end the live step";
    InputReplay::Stop();
}

TEST(Replay, QuittingStillWorksDuringPlayback) {
    Input::Reset();
    InputReplay::StartPlayback({"build", 1, "Scene", 10, 10, {0.1f}, {}, {}});
    Input::Enqueue(InputEvent::Of(InputEventType::Quit));
    Input::Enqueue(InputEvent::KeyPressed(Key::W));
    // The key press is queued behind the Quit for the same frame. The replay holds no events, so W
    // has to stay up.
    Input::ProcessFrame();
    EXPECT_FALSE(Input::GetKey(Key::W));
    // Playback is state shared by the whole process; left running, it would feed the tests that
    // follow.
    InputReplay::Stop();
}

// `name` becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores only. `reason` is a piece of the expected message, not the whole of it.
struct BrokenCase {
    const char* name;
    std::string text;
    const char* reason;
};

class ReplayRefused : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ReplayRefused, WithAReason) {
    Engine::ReplayData out;
    // A marker set beforehand. Cases built on Head carry a valid scene "S" and break later, so a
    // parser that filled `out` as it went would overwrite it.
    out.scene = "untouched";
    std::string error;
    EXPECT_FALSE(Engine::ReplayFromText(GetParam().text, out, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(out.scene, "untouched") << "nothing is taken from a broken file";
}

// Left open after a comma: each case appends the remaining keys and the closing brace.
const std::string Head = R"({"format":"dustwain-replay","version":1,"build":"b","seed":3,"scene":"S","width":10,"height":10,)";

// A pair in "frameSeconds" is a run: [2,0.1] means two frames of 0.1, which falls short of 3
// frames and overshoots 1. An event starts with its frame, counted from 0, then its type, so frame
// 1 is already past the end of a one-frame replay. The big numbers catch narrowing: 4294967297 is
// 2^32 + 1 and would become version 1 in 32 bits, and 18446744073709551615 would become -1 as a
// signed 64-bit frame.
INSTANTIATE_TEST_SUITE_P(
    Files, ReplayRefused,
    ::testing::Values(
        BrokenCase{"NotJson", "{\"format\":", "not JSON"},
        BrokenCase{"OtherFormat", R"({"format":"png","version":1})", "not a replay"},
        BrokenCase{"OtherVersion", R"({"format":"dustwain-replay","version":7})", "version 7"},
        // The version is the exact whole number written: none of these is version 1.
        BrokenCase{"VersionBeyond32Bits", R"({"format":"dustwain-replay","version":4294967297})", "version 4294967297"},
        BrokenCase{"FractionalVersion", R"({"format":"dustwain-replay","version":1.7})", "\"version\" is not a whole number"},
        BrokenCase{"VersionBeyondAnyInteger", R"({"format":"dustwain-replay","version":1e10})", "\"version\" is not a whole number"},
        BrokenCase{"VersionAsText", R"({"format":"dustwain-replay","version":"1"})", "\"version\" is not a whole number"},
        // Outside text quoted in a message is escaped and cut.
        BrokenCase{"FormatWithControlBytes", "{\"format\":\"\\u001b[2J" + std::string(300, 'x') + "\",\"version\":1}",
                   "\\x1B[2Jxxxx"},
        BrokenCase{"MissingSeed", R"({"format":"dustwain-replay","version":1,"build":"b","scene":"S"})", "\"seed\" is not"},
        BrokenCase{"StepsShort", Head + R"("frames":3,"frameSeconds":[[2,0.1]],"events":[]})", "covers 2 frames, not 3"},
        BrokenCase{"StepsLong", Head + R"("frames":1,"frameSeconds":[[2,0.1]],"events":[]})", "out of range"},
        BrokenCase{"NegativeStep", Head + R"("frames":1,"frameSeconds":[[1,-0.1]],"events":[]})", "out of range"},
        BrokenCase{"EventPastTheEnd", Head + R"("frames":1,"frameSeconds":[[1,0.1]],"events":[[1,0,1,0,0,0,0,0]]})", "past the last frame"},
        BrokenCase{"EventsOutOfOrder", Head + R"("frames":3,"frameSeconds":[[3,0.1]],"events":[[2,0,1,0,0,0,0,0],[1,0,1,0,0,0,0,0]]})",
                   "out of order"},
        BrokenCase{"UnknownType", Head + R"("frames":1,"frameSeconds":[[1,0.1]],"events":[[0,99,1,0,0,0,0,0]]})", "unknown event type"},
        BrokenCase{"UnknownKey", Head + R"("frames":1,"frameSeconds":[[1,0.1]],"events":[[0,0,9999,0,0,0,0,0]]})", "unknown key"},
        BrokenCase{"ShortEvent", Head + R"("frames":1,"frameSeconds":[[1,0.1]],"events":[[0,0]]})", "list of 8 numbers"},
        BrokenCase{"EndlessRun", Head + R"("frames":100000000000,"frameSeconds":[[100000000000,0.1]],"events":[]})", "\"frames\" is out of range"},
        BrokenCase{"FractionalSize", R"({"format":"dustwain-replay","version":1,"build":"b","seed":3,"scene":"S","width":1e300,"height":10,"frames":0})",
                   "\"width\" is not a whole number"},
        BrokenCase{"NegativeSeed", R"({"format":"dustwain-replay","version":1,"build":"b","scene":"S","seed":-3})", "\"seed\""},
        BrokenCase{"HugeEventFrame", Head + R"("frames":1,"frameSeconds":[[1,0.1]],"events":[[18446744073709551615,0,1,0,0,0,0,0]]})",
                   "whole number"},
        BrokenCase{"ZeroSize", R"({"format":"dustwain-replay","version":1,"build":"b","seed":3,"scene":"S","width":0,"height":10,"frames":0})",
                   "\"width\" is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Replay, AMissingFileIsNamed) {
    Engine::ReplayData out;
    std::string error;
    EXPECT_FALSE(Engine::ReadReplayFile("/no/such/replay.json", out, error));
    EXPECT_NE(error.find("/no/such/replay.json"), std::string::npos) << error;
}

TEST(Replay, AQuotedFormatIsEscapedAndCut) {
    Engine::ReplayData out;
    std::string error;
    // The doubled backslash leaves the escape to the JSON parser, so the control byte exists only
    // in the parsed value. That value is over 5000 characters long, yet the message quoting it
    // must stay under 200.
    const std::string text = "{\"format\":\"\\u001b]0;" + std::string(5000, 'y') + "\",\"version\":1}";
    ASSERT_FALSE(Engine::ReplayFromText(text, out, error));
    EXPECT_LT(error.size(), 200u) << error;
    EXPECT_NE(error.find("..."), std::string::npos) << error;
    // Printable ASCII only: a raw control byte could be acted on by the terminal that shows the
    // message.
    for (unsigned char byte : error) EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << static_cast<int>(byte);
}

// Only a regular file of bounded size is read: a device gives bytes for ever, a FIFO would block the
// program until something writes to it, a folder is not a replay.
TEST(Replay, OnlyARegularFileOfBoundedSizeIsRead) {
    // The process id keeps test runs going on at the same time apart. Leftovers under the same
    // name are removed first, since mkfifo fails on a path that exists.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("replay-kinds-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path fifo = folder / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path huge = folder / "huge.json";
    {
        // The block closes the stream, so the text is written out before the file is resized. One
        // byte above the limit is the smallest size that must be refused.
        std::ofstream file(huge, std::ios::binary);
        file << R"({"format":"dustwain-replay","version":1})";
    }
    std::filesystem::resize_file(huge, Engine::MaxReplayBytes + 1);  // sparse: costs no disk

    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    const Case cases[] = {
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
        {folder, "not a regular file"},
        {huge, "larger than 256 MiB"},
    };
    // The message has to name the path as well as the reason, so that a user can tell which file
    // was refused.
    for (const Case& c : cases) {
        Engine::ReplayData out;
        std::string error;
        EXPECT_FALSE(Engine::ReadReplayFile(c.path, out, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
    }
    // EXPECT does not leave the test, so a failing case above still reaches this removal.
    std::filesystem::remove_all(folder);
}

}  // namespace
