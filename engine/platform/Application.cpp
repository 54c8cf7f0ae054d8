/*
 * Keeps the process-wide pause and quit state and turns changes in it into events: a call is
 * compared with the stored flag, and only a real change is stored and passed on to the listeners
 * held in one lazily made record.
 */
#include "engine/platform/Application.h"

namespace Engine {
namespace {
struct AppInfo {
    std::string name = "Dustwain";
    std::string version = "0.0.0";
    Event<bool> focusPaused;
    Event<> quitting;
};
AppInfo& Info() {
    static auto* info = new AppInfo();
    return *info;
}
}  // namespace

const std::string& Application::ProductName() { return Info().name; }
const std::string& Application::Version() { return Info().version; }
void Application::SetProductInfo(std::string name, std::string version) {
    Info().name = std::move(name);
    Info().version = std::move(version);
}
Event<bool>& Application::FocusPaused() { return Info().focusPaused; }
Event<>& Application::Quitting() { return Info().quitting; }

void Application::SetPaused(bool paused) {
    if (paused == s_paused) return;
    // Stored before the event is raised, so a listener that asks IsPaused sees the new value, and
    // one that repeats the call returns at once.
    s_paused = paused;
    Info().focusPaused.Invoke(paused);
}

void Application::NotifyQuitting() {
    if (s_quitNotified) return;
    s_quitNotified = true;
    Info().quitting.Invoke();
}

void Application::Reset() {
    s_quitRequested = false;
    s_paused = false;
    s_quitNotified = false;
    Info().focusPaused.Clear();
    Info().quitting.Clear();
}

}  // namespace Engine
