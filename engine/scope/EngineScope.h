#pragma once
// The one owner of the process-wide state: an EngineScope brings every singleton up in a fixed order
// and down in the reverse, so a program and every test fixture start and end the same way and a
// second scope in the same process finds nothing of the first.
//
// The order, bottom first (each part comes up after the ones before it and goes down before them):
//   1. the platform's own parts, given by the program (a desktop: SDL, the display, fullscreen)
//   2. the engine's foundations: log, graphics, fonts, data folder, preferences (saved going down),
//      content root, clock, screen, time, random source, input, physics, tweens, scenes and templates,
//      the interface's drawing mode
//   3. the parts of the layers above the engine, given by them in their order (modules, then the game)
//   4. tasks and the world (going down: the world's objects and their handlers go first)
//   5. the application: pause requests, the quitting notice (sent first going down), the audio device
// Most parts are made on first use and come up with nothing to do; going down each is emptied or
// reset to the state of a fresh process. Scopes do not nest.
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// One process-wide part an EngineScope owns.
struct ScopePart {
    const char* name;  ///< what it is, for docs and tests
    void (*up)();      ///< brings it up (null: made on first use, nothing to do)
    void (*down)();    ///< takes it down (null: nothing to release)
};

class EngineScope {
public:
    /// Brings the parts up: `platform`, the engine's foundations, `layers`, the world, the application.
    /// One scope at a time (a checked precondition).
    explicit EngineScope(std::span<const ScopePart> platform = {}, std::span<const ScopePart> layers = {});
    /// Ends the scope if End was not called; an error going down is logged, never thrown.
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

    /// Takes every part down in the reverse order, once. A part that throws does not keep the others
    /// from going down; the first error is rethrown once all ran. Not during a frame (a checked
    /// precondition).
    void End();
    /// The names of the parts in the order they come up.
    const std::vector<std::string>& PartNames() const { return _names; }
    /// True while a scope is open.
    static bool IsOpen();

private:
    std::vector<ScopePart> _parts;
    std::vector<std::string> _names;
    bool _open = false;
};

}  // namespace Engine
