#pragma once
// What the page (and the browser tests driving it) can read of the running program: frames, storage
// and outbox state, the screen and its safe area, the run's facts as the summary states them, where the
// level-up popup's perk cards are, and the frame-time figures. Read-only.
#include <cstdint>

#include "engine/json/Json.h"
#include "web/WebFrameTimes.h"

namespace Dustwain::Web {

/// The status as JSON (see the header comment; rectangles in CSS pixels from the page's top left).
Engine::Json StatusJson(std::int64_t frames, bool playing, const WebFrameTimes& frameTimes);

}  // namespace Dustwain::Web
