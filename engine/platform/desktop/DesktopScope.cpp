/*
 * Supplies the desktop's entries for an EngineScope, each a name and a function that releases
 * state. Their order matters: the display has to close before SDL quits.
 */
#include "engine/platform/desktop/DesktopScope.h"

#include "engine/platform/desktop/DesktopDisplay.h"
#include "engine/platform/desktop/FullscreenToggle.h"
#include "engine/platform/desktop/SdlProcess.h"

namespace Engine::Desktop {
namespace {

const ScopePart kParts[] = {
    {"SDL", nullptr, [] { ReleaseSdl(); }},
    {"display", nullptr, [] { DesktopDisplay::Close(); }},
    {"fullscreen", nullptr, [] { FullscreenToggle::Reset(); }},
};

}  // namespace

std::span<const ScopePart> DesktopScopeParts() { return kParts; }

}  // namespace Engine::Desktop
