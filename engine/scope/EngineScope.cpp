/*
 * Gathers the engine's process-wide state into one ordered list of parts, so that it can be
 * started and torn down as a unit. The constructor joins four groups into that list and runs each
 * part's optional up function from front to back. End walks the same list from back to front, so a
 * part can still use whatever stands before it while it goes down. The destructor calls End for a
 * scope that was left open. A file-level flag, set and cleared together with the scope's own,
 * keeps two scopes from being open at once.
 */
#include "engine/scope/EngineScope.h"

#include <exception>

#include "engine/audio/Audio.h"
#include "engine/core/DiskWriter.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Precondition.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputReplay.h"
#include "engine/input/VirtualControls.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PauseRequest.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
namespace {

// Process-wide twin of _open: a second scope cannot see the first one's member, so the constructor
// tests this flag.
bool s_open = false;

/// The seed of a fresh process's random source (RandomGenerator's default).
constexpr std::uint64_t kFreshSeed = 0x9E3779B97F4A7C15ull;

// Position is the dependency order. The log stands first and is therefore reset after every other
// foundation, layer and world part, which can still report through it.
const ScopePart kFoundations[] = {
    {"log", nullptr, [] {
         Log::SetSink({});
         Log::SetLevel(LogLevel::Info);
     }},
    {"graphics", nullptr, [] { Graphics::Close(); }},
    {"fonts", nullptr, [] { Font::CloseAll(); }},
    // The disk writer's jobs for the folder (outbox lines, syncs) are done before it is forgotten.
    {"data folder", nullptr, [] {
         DiskWriter::Shared().WaitUntilIdle();
         DataDirectory::Clear();
     }},
    // Saved going down, after the world and every layer above let go of what they store.
    {"preferences", nullptr, [] {
         PreferenceStore::Main().Save();
         PreferenceStore::Main() = PreferenceStore();
     }},
    {"content root", nullptr, [] { Resources::SetContentRoot("content"); }},
    {"clock", nullptr, [] { Clock::UseSystemTime(); }},
    {"screen", nullptr, [] {
         Screen::SetMaxPlayFieldAspect(0.0f);
         Screen::SetSize(540, 960);
         Screen::SetDpi(96.0f);
         Screen::SetRefreshRate(60.0);
         Screen::SetSafeAreaInsets(0, 0, 0, 0);
         Screen::Changed().Clear();
     }},
    {"time", [] { Time::Reset(); }, [] { Time::Reset(); }},
    {"random", [] { Random::InitState(kFreshSeed); }, [] { Random::InitState(kFreshSeed); }},
    {"input", nullptr, [] {
         InputReplay::Stop();
         Input::Reset();
         VirtualControls::Reset();
         EventSystem::Reset();
     }},
    {"physics", nullptr, [] {
         PhysicsWorld2D::Instance().Reset();
         Physics2D::ResetLayerCollisions();
     }},
    {"tweens", nullptr, [] { TweenRunner::StopAll(); }},
    {"scenes and templates", nullptr, [] {
         SceneLoader::Clear();
         ObjectTemplates::Clear();
     }},
    {"interface drawing", nullptr, [] { Canvas::SetBuildGeometryOnlyWhenDrawn(false); }},
};

// These stand after the layers and so go down before them: when the quitting notice is sent, the
// world, the tasks and every layer are still up.
const ScopePart kWorldAndApplication[] = {
    {"tasks", nullptr, [] { TaskScheduler::Main().Reset(); }},
    {"world", nullptr, [] { World::Instance().Shutdown(); }},
    {"pause requests", nullptr, [] { SetPauseRequestHandler({}); }},
    // The quitting notice goes first: its listeners (the analytics session) still find everything.
    {"application", nullptr, [] {
         try {
             Application::NotifyQuitting();
         } catch (...) {
             // A throwing listener must not skip the reset; the rethrow then lets End record the
             // error.
             Application::Reset();
             throw;
         }
         Application::Reset();
     }},
    {"audio device", nullptr, [] { Audio::CloseDevice(); }},
};

}  // namespace

EngineScope::EngineScope(std::span<const ScopePart> platform, std::span<const ScopePart> layers) {
    ENGINE_PRECONDITION(!s_open);
    // The entries are copied, so the caller's arrays may go away afterwards. One platform part and
    // two layers give 1 + 15 + 2 + 5 = 23 entries, with the layers at indices 16 and 17.
    for (std::span<const ScopePart> group : {platform, std::span<const ScopePart>(kFoundations), layers,
                                             std::span<const ScopePart>(kWorldAndApplication)})
        _parts.insert(_parts.end(), group.begin(), group.end());
    // Set before the first up function runs, so a part coming up already sees IsOpen return true.
    s_open = _open = true;
    for (const ScopePart& part : _parts) {
        _names.emplace_back(part.name);
        if (part.up) part.up();
    }
}

EngineScope::~EngineScope() {
    try {
        End();
    } catch (const std::exception& error) {
        Log::Error(std::string("ending the engine scope: ") + error.what());
    } catch (...) {
        Log::Error("ending the engine scope failed");
    }
}

void EngineScope::End() {
    if (!_open) return;
    ENGINE_PRECONDITION(!Frame::IsRunning());
    // Cleared before the loop, so a part that calls End while going down returns at once instead
    // of starting a second pass.
    _open = s_open = false;
    std::exception_ptr first;
    for (auto part = _parts.rbegin(); part != _parts.rend(); ++part) {
        if (!part->down) continue;
        try {
            part->down();
        } catch (...) {
            // If the world and graphics both throw, the world's error is kept, because it goes
            // down earlier.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

bool EngineScope::IsOpen() { return s_open; }

}  // namespace Engine
