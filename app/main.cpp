// The desktop program: its steps in order (each is in Program.cpp), inside one engine scope that
// brings the process-wide state up first and down last. An escaped exception becomes exit code 1.
#include <cstdio>
#include <exception>

#include "app/Program.h"
#include "engine/platform/desktop/DesktopScope.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

namespace {

int RunProgram(const std::vector<std::string>& args) {
    Engine::EngineScope scope(Engine::Desktop::DesktopScopeParts(), Orbelle::Dustwain::Run::GameScopeParts());
    Dustwain::App::Program program;
    if (auto stop = program.ReadCommandLine(args)) return *stop;     // options, --help, --version
    if (auto stop = program.CheckFiles()) return *stop;              // outputs writable, the replay read
    program.Configure();                                             // log level, product, seed
    if (auto stop = program.FindContentAndData()) return *stop;      // content folder, data folder
    if (auto stop = program.RegisterGame()) return *stop;            // content, scene, modules
    if (auto stop = program.OpenDevice()) return *stop;              // window or headless, sound, safe area
    program.StartRun();                                              // services, first scene, autoplay, replay
    const std::int64_t frames = program.PlayFrames();                // the frame loop
    const int code = program.WriteOutputs(frames);                   // summary, replay, screenshot
    scope.End();                                                     // quitting notice, world, stored data, device
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return RunProgram(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dustwain: internal error: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "dustwain: internal error\n");
        return 1;
    }
}
