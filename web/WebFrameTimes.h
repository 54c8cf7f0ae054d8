#pragma once
// Wall-clock times of the engine's frame step in the page, for the benchmarks' figures: count, mean,
// median, 95th and 99th percentile and worst, of drawn frames, of undrawn frames (the work a headless
// desktop run does per frame, so the two compare) and of all frames.
#include <vector>

#include "engine/json/Json.h"

namespace Dustwain::Web {

class WebFrameTimes {
public:
    /// Adds one frame's step time in milliseconds.
    void Add(double milliseconds, bool drawn);
    /// The figures as JSON: {"drawn": {...}, "undrawn": {...}, "all": {...}}.
    Engine::Json Summary() const;

private:
    std::vector<double> m_drawn;
    std::vector<double> m_undrawn;
    std::vector<double> m_all;
};

}  // namespace Dustwain::Web
