// Writes the game's icon as PNG files at the sizes of a desktop icon theme, laid out as the theme
// expects (<dir>/<N>x<N>/apps/<name>.png). Run by the build; `cmake --install` copies the result into
// share/icons/hicolor. The same drawing is the window's icon (game/Run/GameIcon.h).
//   dustwain_icons <dir> <name>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/desktop/ScreenshotFile.h"
#include "game/Run/GameIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dustwain_icons DIR NAME\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::string name = argv[2];
    for (int size : Orbelle::Dustwain::Run::GameIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::error_code ec;
        std::filesystem::create_directories(root / folder / "apps", ec);
        Engine::FramePixels pixels;
        pixels.width = size;
        pixels.height = size;
        pixels.rgba = Orbelle::Dustwain::Run::GameIconPixels(size);
        std::string error;
        if (!Engine::Desktop::WriteScreenshotFile((root / folder / "apps" / (name + ".png")).string(), pixels, error)) {
            std::fprintf(stderr, "dustwain_icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
