#pragma once
// Recording and playing back a run's input. A replay holds what a run depends on from outside: the
// build that made it, the random seed, the scene and screen size, each frame's time step and every
// input event with the frame it entered in. Playing it back feeds the same events into the same
// frames with the same time steps, so a deterministic build repeats the run exactly.
//
// Recording and playback hook into Input's frame tap: recording copies each frame's new events;
// playback drops live events (except quitting, so a window can still be closed) and puts the
// recorded ones in their place. The loops ask FrameSeconds for the time step of the frame they run.
//
// File (JSON): { "format": "dustwain-replay", "version": 1, "build": "...", "seed": N, "scene": "...",
//   "width": W, "height": H, "frames": N, "frameSeconds": [[count, seconds], ...],
//   "events": [[frame, type, key, button, source, control, x, y], ...] }
// frameSeconds is run-length coded (a headless run is one entry). Reading is strict: a wrong member,
// an out-of-range value or events out of frame order make the file corrupt, and nothing is played.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace Engine {

/// One recorded event and the frame it entered in.
struct ReplayEvent {
    std::int64_t frame = 0;
    InputEvent event;
};

/// A whole replay.
struct ReplayData {
    std::string build;                ///< identity of the build that recorded it
    std::uint64_t seed = 0;           ///< the engine's random seed
    std::string scene;                ///< the scene that ran
    int width = 0, height = 0;        ///< the screen size in pixels
    std::vector<float> frameSeconds;  ///< the time step of every frame, in order
    std::vector<ReplayEvent> events;  ///< in frame order
    /// Stored values the run started from that change how it plays (key to text; optional, so a replay
    /// without them reads as before): a playback starts from them instead of the player's own data.
    std::map<std::string, std::string> storedState;
};
/// The most stored values a replay carries, and the longest one (bytes): a damaged file must not make
/// the reader allocate without bound.
inline constexpr std::size_t MaxReplayStoredValues = 64;
inline constexpr std::size_t MaxReplayStoredValueBytes = 65536;

/// The format name written in every replay.
inline constexpr const char* ReplayFormat = "dustwain-replay";
/// The format version this build reads and writes.
inline constexpr int ReplayVersion = 1;
/// The longest replay read (about 46 hours at 60 frames a second): a damaged frame count must not
/// make the reader allocate without bound.
inline constexpr std::int64_t MaxReplayFrames = 10'000'000;
/// The largest replay file read (an hour of play in a window is a few megabytes): a damaged or hostile
/// file, or a device like /dev/zero, must not make the reader take memory without bound.
inline constexpr std::uint64_t MaxReplayBytes = 256ull << 20;

/// The replay as JSON text.
std::string ReplayToText(const ReplayData& replay);
/// Parses JSON text; false with `error` saying what is wrong (nothing else is checked, see CheckBuild).
bool ReplayFromText(const std::string& text, ReplayData& out, std::string& error);
/// Checks before a run that `path` can take its replay at the end (opened for appending, never
/// truncated), so a run is never lost for want of a file; false with `error` ("cannot write PATH").
bool CanWriteReplayFile(const std::string& path, std::string& error);
/// Writes the file; false with `error` when it cannot be written.
bool WriteReplayFile(const std::filesystem::path& path, const ReplayData& replay, std::string& error);
/// Reads and parses the file; false with `error` naming the file and the problem. Only a regular file
/// of at most MaxReplayBytes is read (a FIFO or a device is refused without blocking on it).
bool ReadReplayFile(const std::filesystem::path& path, ReplayData& out, std::string& error);

class InputReplay {
public:
    /// Starts recording into a replay that begins with `header` (its frames and events are cleared).
    static void StartRecording(const ReplayData& header);
    /// Starts playing `replay` back from its first frame.
    static void StartPlayback(ReplayData replay);
    /// Stops recording or playback and removes the tap.
    static void Stop();
    /// True while recording.
    static bool Recording();
    /// True while playing back.
    static bool PlayingBack();
    /// The time step for the next frame: while recording, `liveSeconds` (and it is recorded); while
    /// playing back, the recorded one (`liveSeconds` past the end); otherwise `liveSeconds`.
    static float FrameSeconds(float liveSeconds);
    /// The replay recorded so far (or being played).
    static const ReplayData& Data();
};

}  // namespace Engine
