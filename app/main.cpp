#include <SDL.h>

#include <cstdio>
#include <exception>

#include "app/Program.h"

namespace {
/// Runs the program and turns an escaped exception into exit code 1.
int Run(int argc, char** argv) {
    try {
        return Dustwain::App::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dustwain: internal error: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "dustwain: internal error\n");
        return 1;
    }
}
}  // namespace

int main(int argc, char** argv) {
    const int code = Run(argc, argv);
    // What SDL keeps for the whole process (its D-Bus connection, for one) goes with SDL_Quit, on
    // every way out, including the early ones before a window opened.
    SDL_Quit();
    return code;
}
