#pragma once
// The desktop program, one step per job, in the order main calls them (see main.cpp), inside the
// engine scope main opens first: whatever a step started goes down with it, on every way out. A step
// returns nothing to go on, or the exit code to stop with: 0 done, 2 bad arguments, broken content or
// no display, 1 internal error.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/input/InputReplay.h"

namespace Dustwain::App {

/// A step's verdict: empty to go on, else the exit code.
using Stop = std::optional<int>;

class Program {
public:
    /// Reads argv[1..]; answers --help and --version.
    Stop ReadCommandLine(const std::vector<std::string>& args);
    /// Checks the files the run writes and reads the replay it plays, before anything starts.
    Stop CheckFiles();
    /// The log level, the product's name and version, the random seed.
    void Configure();
    /// Finds the content folder and opens the data folder.
    Stop FindContentAndData();
    /// Registers the game's content, picks the scene, connects the modules.
    Stop RegisterGame();
    /// Opens the window (or the headless surface) and the sound, and applies the safe area.
    Stop OpenDevice();
    /// Starts the game's services and its first scene, the built-in player and the recording.
    void StartRun();
    /// Runs the frames until a limit, the end of an autoplay, or quit; returns the frames run.
    std::int64_t PlayFrames();
    /// Writes the summary, the recording and the screenshot; returns the exit code.
    int WriteOutputs(std::int64_t frames);

private:
    Options _options;
    Engine::ReplayData _replay;
    std::int64_t _replayFrames = 0;
    std::uint64_t _seed = 0;
    std::string _sceneName;
    std::map<std::string, std::string> _startState;  // the stored values the run starts from (for a recording)
    int _gameKeys = -1;
};

}  // namespace Dustwain::App
