/*
 * Captures a run's input events and time steps in memory, turns them to and from JSON text, and
 * feeds them back into later frames. One process-wide state holds the replay and the cursors; the
 * tap handed to Input moves the event side and FrameSeconds moves the time-step side, so a loop
 * has to drive both once per frame to keep them aligned. Writing goes from that state through
 * ReplayToText to a file. Reading goes from a file through ReplayFromText, which checks each value
 * it uses before handing the replay over, and the caller then passes the result to StartPlayback.
 */
#include "engine/input/InputReplay.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/PrintableText.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

enum class Mode { Off, Recording, PlayingBack };

// Shared by the taps and the InputReplay methods. Stop resets the mode and the three cursors but
// leaves `data` in place, so a finished recording can still be fetched and written.
struct ReplayState {
    Mode mode = Mode::Off;
    ReplayData data;
    std::int64_t tapFrame = 0;     // frames whose events were taken
    std::size_t nextEvent = 0;     // playback: the first event not yet fed
    std::size_t nextStep = 0;      // playback: the next time step
};

// The state is allocated on first use and never deleted, so it stays valid even for calls made
// while other static objects are being destroyed.
ReplayState& R() {
    static auto* state = new ReplayState();
    return *state;
}

// The highest type number ReadEvent accepts. It has to name the last enumerator, and since files
// store the types as plain numbers, new types belong at the end: reordering would change what
// existing replays mean.
constexpr int LastEventType = static_cast<int>(InputEventType::GamepadRemoved);

// Copies the events and leaves `incoming` as it is, so the game sees its live input unchanged. The
// counter moves on even when a frame has no events, which is what makes `frame` a frame number and
// not a count of busy frames.
void RecordTap(std::vector<InputEvent>& incoming) {
    ReplayState& r = R();
    for (const InputEvent& e : incoming) r.data.events.push_back({r.tapFrame, e});
    ++r.tapFrame;
}

void PlaybackTap(std::vector<InputEvent>& incoming) {
    ReplayState& r = R();
    // Live input is not part of the run; only a request to quit (the window closing) goes through.
    std::erase_if(incoming, [](const InputEvent& e) { return e.type != InputEventType::Quit; });
    // The match on `frame` works because the events are in frame order. With events in frames 0, 0
    // and 3, the first call feeds two, the next two calls feed none and the fourth feeds the last.
    // An event with a frame already passed would never match and would hold back all those after
    // it.
    const auto& events = r.data.events;
    while (r.nextEvent < events.size() && events[r.nextEvent].frame == r.tapFrame) incoming.push_back(events[r.nextEvent++].event);
    ++r.tapFrame;
}

using Json = nlohmann::ordered_json;

// Relies on the library's get throwing on a mismatched type. It would convert a float to an
// integer without complaint, so whole numbers go through IntegerMember instead.
template <typename T>
bool Member(const Json& j, const char* name, T& out, std::string& error) {
    if (!j.contains(name)) {
        error = std::string("missing \"") + name + "\"";
        return false;
    }
    try {
        out = j.at(name).get<T>();
    } catch (const std::exception&) {
        error = std::string("\"") + name + "\" has the wrong type";
        return false;
    }
    return true;
}

/// A whole number within [min, max]; floats and out-of-range numbers are refused, never cast.
bool IntegerMember(const Json& j, const char* name, std::int64_t min, std::int64_t max, std::int64_t& out, std::string& error) {
    if (!j.contains(name)) {
        error = std::string("missing \"") + name + "\"";
        return false;
    }
    const Json& v = j.at(name);
    // The library counts unsigned values as integers too, so those above INT64_MAX are refused
    // here; converted to a signed type they would turn negative and could pass as a different
    // number.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
        error = std::string("\"") + name + "\" is not a whole number";
        return false;
    }
    out = v.get<std::int64_t>();
    // `out` is already set when the range check fails, so a caller must not use it after a false
    // return.
    if (out < min || out > max) {
        error = std::string("\"") + name + "\" is out of range";
        return false;
    }
    return true;
}

// Reads one event in the order ReplayToText writes it. `lastFrame` is the previous event's frame,
// and `out` may be partly filled when this returns false.
bool ReadEvent(const Json& e, std::int64_t frames, std::int64_t lastFrame, ReplayEvent& out, std::string& error) {
    if (!e.is_array() || e.size() != 8) {
        error = "an event is not a list of 8 numbers";
        return false;
    }
    // Positions may be written as whole numbers or floats. A position that was not finite when
    // saved is refused here, because the library writes such values as null.
    for (const Json& n : e)
        if (!n.is_number()) {
            error = "an event is not a list of 8 numbers";
            return false;
        }
    for (int i = 0; i < 6; ++i)
        if (!e[i].is_number_integer() || (e[i].is_number_unsigned() && e[i].get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
            error = "an event's frame, type, key, button, source or control is not a whole number";
            return false;
        }
    out.frame = e[0].get<std::int64_t>();
    const auto type = e[1].get<std::int64_t>();
    const auto key = e[2].get<std::int64_t>();
    const auto button = e[3].get<std::int64_t>();
    // Several events may share a frame, so only a step backwards is refused: after frame 5 in a
    // replay of 10 frames, 5 to 9 are accepted. The upper bound also means a recording reads back
    // only if FrameSeconds was called for each frame that has events.
    if (out.frame < lastFrame || out.frame >= frames) {
        error = "event frame " + std::to_string(out.frame) + " is out of order or past the last frame";
        return false;
    }
    if (type < 0 || type > LastEventType) {
        error = "unknown event type " + std::to_string(type);
        return false;
    }
    if (key < 0 || key >= static_cast<std::int64_t>(Key::Count)) {
        error = "unknown key " + std::to_string(key);
        return false;
    }
    if (button < 0 || button > 2) {
        error = "unknown mouse button " + std::to_string(button);
        return false;
    }
    const double x = e[6].get<double>(), y = e[7].get<double>();
    // The bound is far inside the range of float, so the narrowing casts below stay well defined.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9) {
        error = "an event position is out of range";
        return false;
    }
    InputEvent& ev = out.event;
    ev.type = static_cast<InputEventType>(type);
    ev.key = static_cast<Key>(key);
    ev.button = static_cast<MouseButton>(button);
    ev.touchId = e[4].get<std::int64_t>();
    const auto control = e[5].get<std::int64_t>();
    if (control < INT32_MIN || control > INT32_MAX) {
        error = "an event control is out of range";
        return false;
    }
    ev.control = static_cast<std::int32_t>(control);
    ev.position = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

}  // namespace

std::string ReplayToText(const ReplayData& replay) {
    Json j;
    j["format"] = ReplayFormat;
    j["version"] = ReplayVersion;
    j["build"] = replay.build;
    j["seed"] = replay.seed;
    j["scene"] = replay.scene;
    j["width"] = replay.width;
    j["height"] = replay.height;
    j["frames"] = replay.frameSeconds.size();
    Json steps = Json::array();
    // Equal neighbouring steps become one entry: 0.5, 0.5, 0.25 is written as [2, 0.5], [1, 0.25].
    // The comparison is exact, because merging steps that are merely close would change the run.
    // `i` advances by the run's length, which is at least 1, so the loop ends.
    for (std::size_t i = 0; i < replay.frameSeconds.size();) {
        std::size_t run = 1;
        while (i + run < replay.frameSeconds.size() && replay.frameSeconds[i + run] == replay.frameSeconds[i]) ++run;
        steps.push_back(Json::array({run, replay.frameSeconds[i]}));
        i += run;
    }
    j["frameSeconds"] = std::move(steps);
    Json events = Json::array();
    for (const ReplayEvent& r : replay.events) {
        const InputEvent& e = r.event;
        events.push_back(Json::array({r.frame, static_cast<int>(e.type), static_cast<int>(e.key), static_cast<int>(e.button), e.touchId,
                                      e.control, e.position.x, e.position.y}));
    }
    j["events"] = std::move(events);
    if (!replay.storedState.empty()) {
        Json stored = Json::object();
        for (const auto& [key, value] : replay.storedState) stored[key] = value;
        j["storedState"] = std::move(stored);
    }
    return j.dump() + "\n";
}

// Everything is parsed into a local replay and moved to `out` at the very end, so a failure leaves
// `out` untouched. Format and version are checked first, so a file of another version is reported
// as such and not as having some wrong member.
bool ReplayFromText(const std::string& text, ReplayData& out, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, tested on the
    // next line.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not JSON text";
        return false;
    }
    std::string format;
    std::int64_t version = 0;
    if (!Member(j, "format", format, error)) return false;
    if (format != ReplayFormat) {
        error = "not a replay (format \"" + PrintableExcerpt(format) + "\")";
        return false;
    }
    // The version is compared as the exact whole number written: 1.7 or 4294967297 is not version 1.
    if (!IntegerMember(j, "version", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), version, error))
        return false;
    if (version != ReplayVersion) {
        error = "replay format version " + std::to_string(version) + ", this build reads version " + std::to_string(ReplayVersion);
        return false;
    }
    ReplayData r;
    std::int64_t frames = 0, width = 0, height = 0;
    if (!Member(j, "build", r.build, error) || !Member(j, "scene", r.scene, error)) return false;
    // A seed may use all 64 bits, more than IntegerMember allows. The parser stores non-negative
    // whole numbers as unsigned, so this test refuses both -1 and 1.0.
    if (!j.contains("seed") || !j.at("seed").is_number_unsigned()) {
        error = "\"seed\" is not a whole number >= 0";
        return false;
    }
    r.seed = j.at("seed").get<std::uint64_t>();
    if (!IntegerMember(j, "width", 1, 16384, width, error) || !IntegerMember(j, "height", 1, 16384, height, error) ||
        !IntegerMember(j, "frames", 0, MaxReplayFrames, frames, error))
        return false;
    r.width = static_cast<int>(width);
    r.height = static_cast<int>(height);
    // A missing member becomes null, which then fails the array test, so absent and wrongly typed
    // share one message.
    const Json steps = j.value("frameSeconds", Json());
    if (!steps.is_array()) {
        error = "missing \"frameSeconds\"";
        return false;
    }
    for (const Json& step : steps) {
        if (!step.is_array() || step.size() != 2 || !step[0].is_number_unsigned() || !step[1].is_number()) {
            error = "a frameSeconds entry is not [count, seconds]";
            return false;
        }
        const auto count = step[0].get<std::uint64_t>();
        const double seconds = step[1].get<double>();
        // The count is compared with the frames still uncovered before anything is inserted, which
        // bounds the allocation by `frames`. With 100 frames and 90 covered, 10 is accepted and 11
        // refused. The subtraction cannot wrap, since the size never passes `frames`, whereas
        // adding a huge count to the size could.
        if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 10.0 || count > static_cast<std::uint64_t>(frames) - r.frameSeconds.size()) {
            error = "a frameSeconds entry is out of range";
            return false;
        }
        r.frameSeconds.insert(r.frameSeconds.end(), count, static_cast<float>(seconds));
    }
    // The loop already refuses too many steps, so this catches too few.
    if (static_cast<std::int64_t>(r.frameSeconds.size()) != frames) {
        error = "frameSeconds covers " + std::to_string(r.frameSeconds.size()) + " frames, not " + std::to_string(frames);
        return false;
    }
    const Json events = j.value("events", Json());
    if (!events.is_array()) {
        error = "missing \"events\"";
        return false;
    }
    std::int64_t lastFrame = 0;
    for (const Json& e : events) {
        ReplayEvent event;
        if (!ReadEvent(e, frames, lastFrame, event, error)) return false;
        lastFrame = event.frame;
        r.events.push_back(event);
    }
    if (j.contains("storedState")) {
        const Json& stored = j.at("storedState");
        if (!stored.is_object() || stored.size() > MaxReplayStoredValues) {
            error = "\"storedState\" is not an object of at most " + std::to_string(MaxReplayStoredValues) + " texts";
            return false;
        }
        for (const auto& [key, value] : stored.items()) {
            if (!value.is_string() || value.get_ref<const std::string&>().size() > MaxReplayStoredValueBytes) {
                error = "\"storedState\" value \"" + key + "\" is not a text of at most " + std::to_string(MaxReplayStoredValueBytes) + " bytes";
                return false;
            }
            r.storedState[key] = value.get<std::string>();
        }
    }
    out = std::move(r);
    return true;
}

bool CanWriteReplayFile(const std::string& path, std::string& error) {
    // Append mode creates a missing file, so a successful check can leave an empty one behind.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    std::fclose(file);
    return true;
}

bool WriteReplayFile(const std::filesystem::path& path, const ReplayData& replay, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << ReplayToText(replay);
    // Closing flushes what is still buffered, so the single test after it covers a failed open,
    // write or flush.
    file.close();
    if (!file) {
        error = "cannot write the replay " + path.string();
        return false;
    }
    return true;
}

bool ReadReplayFile(const std::filesystem::path& path, ReplayData& out, std::string& error) {
    const std::string shown = PrintableText(path.string());
    // Opened without blocking, so a FIFO is refused rather than waited on; the kind and size are taken
    // from the open file itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the replay " + shown + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    std::string text;
    // If this fails, the checks and the read loop below are skipped and errno is kept for the
    // message at the end.
    bool readable = ::fstat(fd, &info) == 0;
    if (readable && !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "the replay " + shown + " is not a regular file";
        return false;
    }
    if (readable && static_cast<std::uint64_t>(info.st_size) > MaxReplayBytes) {
        ::close(fd);
        error = "the replay " + shown + " is larger than " + std::to_string(MaxReplayBytes >> 20) + " MiB";
        return false;
    }
    // Read to the end, but never past the cap: the file may grow while it is read.
    char buffer[1 << 16];
    while (readable) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) readable = false;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        // Tested after each append, so the text can pass the cap by at most one buffer, 64 KiB,
        // before reading stops.
        if (text.size() > MaxReplayBytes) {
            ::close(fd);
            error = "the replay " + shown + " is larger than " + std::to_string(MaxReplayBytes >> 20) + " MiB";
            return false;
        }
    }
    // Saved first because close may overwrite errno. It is used only when `readable` is false.
    const int readError = errno;
    ::close(fd);
    if (!readable) {
        error = "cannot read the replay " + shown + ": " + std::strerror(readError);
        return false;
    }
    if (!ReplayFromText(text, out, error)) {
        error = "the replay " + shown + " is corrupt: " + error;
        return false;
    }
    return true;
}

void InputReplay::StartRecording(const ReplayData& header) {
    // Ends any earlier run and sets the cursors to zero, so the new recording numbers its frames
    // from 0.
    Stop();
    ReplayState& r = R();
    r.data = header;
    r.data.frameSeconds.clear();
    r.data.events.clear();
    r.mode = Mode::Recording;
    Input::Install();  // a headless run may have no other reason to process input
    Input::SetFrameTap(RecordTap);
}

void InputReplay::StartPlayback(ReplayData replay) {
    Stop();
    ReplayState& r = R();
    r.data = std::move(replay);
    r.mode = Mode::PlayingBack;
    Input::Install();
    Input::SetFrameTap(PlaybackTap);
}

void InputReplay::Stop() {
    ReplayState& r = R();
    // The tap is removed only if a recording or playback set it, so stopping while idle does not
    // disturb a tap set elsewhere.
    if (r.mode != Mode::Off) Input::SetFrameTap(nullptr);
    r.mode = Mode::Off;
    r.tapFrame = 0;
    r.nextEvent = r.nextStep = 0;
}

bool InputReplay::Recording() { return R().mode == Mode::Recording; }
bool InputReplay::PlayingBack() { return R().mode == Mode::PlayingBack; }

// Call it exactly once per frame: each call appends a step or uses one up, so an extra call would
// shift all later steps against the events.
float InputReplay::FrameSeconds(float liveSeconds) {
    ReplayState& r = R();
    switch (r.mode) {
        case Mode::Recording: r.data.frameSeconds.push_back(liveSeconds); return liveSeconds;
        // Running out of steps does not end playback: with three recorded steps the fourth call
        // returns `liveSeconds`, while PlaybackTap goes on dropping live events until Stop is
        // called.
        case Mode::PlayingBack: return r.nextStep < r.data.frameSeconds.size() ? r.data.frameSeconds[r.nextStep++] : liveSeconds;
        case Mode::Off: return liveSeconds;
    }
    return liveSeconds;
}

// Refers to the shared state itself, so the contents change as recording goes on and are replaced
// by the next start; copy it to keep a snapshot.
const ReplayData& InputReplay::Data() { return R().data; }

}  // namespace Engine
