#pragma once
// The window the player left: its size and whether it was fullscreen, kept in the preference store and
// restored at the next start of a windowed run (a --size on the command line wins; headless runs
// neither read nor write them).
struct SDL_Window;

namespace Engine::Desktop {

/// What is stored.
struct WindowSettingsValues {
    int width = 0, height = 0;  ///< 0: never stored
    bool fullscreen = false;
};

class WindowSettings {
public:
    /// Preference keys.
    static constexpr const char* WidthKey = "Settings_WindowWidth";
    static constexpr const char* HeightKey = "Settings_WindowHeight";
    static constexpr const char* FullscreenKey = "Settings_Fullscreen";

    /// The stored values; a size outside 64..8192 reads as never stored.
    static WindowSettingsValues Load();
    /// Stores the window's state: fullscreen or not, and its size when it is not fullscreen (the size
    /// to come back to). Saved at once.
    static void Store(SDL_Window* window);
};

}  // namespace Engine::Desktop
