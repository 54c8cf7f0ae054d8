/*
 * Shuts down every SDL subsystem at once, whichever were started.
 */
#include "engine/platform/desktop/SdlProcess.h"

#include <SDL.h>

namespace Engine::Desktop {

void ReleaseSdl() { SDL_Quit(); }

}  // namespace Engine::Desktop
