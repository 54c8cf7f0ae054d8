#include <cstdio>
#include <exception>

#include "app/Program.h"

int main(int argc, char** argv) {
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
