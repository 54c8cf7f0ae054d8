#pragma once
// The application as the platform sees it: product name and version, pause and resume (window focus
// on a desktop), quitting. The program's loop raises these; modules listen.
#include <string>

#include "engine/core/Event.h"

namespace Engine {

class Application {
public:
    /// The product name ("Dustwain").
    static const std::string& ProductName();
    /// The program's version text.
    static const std::string& Version();
    /// Sets name and version (the program does, at start-up).
    static void SetProductInfo(std::string name, std::string version);

    /// Raised with true when the application loses focus (pauses) and false when it regains it.
    static Event<bool>& FocusPaused();
    /// Raised once when the application is about to quit.
    static Event<>& Quitting();
    /// True once a quit was asked for.
    static bool IsQuitRequested() { return s_quitRequested; }
    /// Asks the program's loop to stop after this frame.
    static void Quit() { s_quitRequested = true; }
    /// True while paused by focus loss.
    static bool IsPaused() { return s_paused; }
    /// Reports focus loss (true) or gain (false); raises FocusPaused on a change.
    static void SetPaused(bool paused);
    /// Raises Quitting once (the program calls it before it shuts down).
    static void NotifyQuitting();
    /// Back to the state of a fresh process: no quit asked for or notified, not paused, no listeners
    /// (the engine scope's end, so that a later scope in the same process starts clean).
    static void Reset();

private:
    static inline bool s_quitRequested = false;
    static inline bool s_paused = false;
    static inline bool s_quitNotified = false;
};

}  // namespace Engine
