/*
 * Carries the window's size and fullscreen state between runs through the main preference store.
 * Load and Store apply the same SizeFits range, so an implausible size is neither written nor
 * returned.
 */
#include "engine/platform/desktop/WindowSettings.h"

#include <SDL.h>

#include "engine/platform/desktop/FullscreenToggle.h"
#include "engine/prefs/PreferenceStore.h"

namespace Engine::Desktop {
namespace {

bool SizeFits(int w, int h) { return w >= 64 && w <= 8192 && h >= 64 && h <= 8192; }

}  // namespace

WindowSettingsValues WindowSettings::Load() {
    const auto& store = Engine::PreferenceStore::Main();
    WindowSettingsValues v;
    v.width = store.GetInt(WidthKey, 0);
    v.height = store.GetInt(HeightKey, 0);
    // One bad side discards both: 1280 x 20 becomes 0 x 0.
    if (!SizeFits(v.width, v.height)) v.width = v.height = 0;
    v.fullscreen = store.GetInt(FullscreenKey, 0) != 0;
    return v;
}

void WindowSettings::Store(SDL_Window* window) {
    if (!window) return;
    auto& store = Engine::PreferenceStore::Main();
    const bool fullscreen = FullscreenToggle::IsFullscreen(window);
    store.SetInt(FullscreenKey, fullscreen ? 1 : 0);
    // While fullscreen, the stored size stays as it was, so the earlier windowed size survives.
    if (!fullscreen) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (SizeFits(w, h)) {
            store.SetInt(WidthKey, w);
            store.SetInt(HeightKey, h);
        }
    }
    store.RequestSave();
}

}  // namespace Engine::Desktop
