// Fuzz target for the replay reader: arbitrary bytes as a replay file. Reading never throws or crashes;
// a replay that reads writes text that reads back to the same text (nothing is lost or invented).
//
// Built with the other fuzz targets (tools/fuzz); by hand, from the project root with clang:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. fuzz/fuzz_replay_reader.cpp
//           engine/input/InputReplay.cpp engine/input/Input.cpp ... (the engine_input library) -o fuzz_replay_reader
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/InputReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine::ReplayData replay;
    std::string error;
    if (!Engine::ReplayFromText(text, replay, error)) return 0;
    // A replay only loads at its exact frame bound and with the events it can play.
    if (static_cast<std::int64_t>(replay.frameSeconds.size()) > Engine::MaxReplayFrames) std::abort();
    const std::string written = Engine::ReplayToText(replay);
    Engine::ReplayData again;
    if (!Engine::ReplayFromText(written, again, error) || Engine::ReplayToText(again) != written) std::abort();
    return 0;
}
