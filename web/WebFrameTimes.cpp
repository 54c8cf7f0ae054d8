/*
 * Collects frame step times in three capped lists and turns each into summary figures on request,
 * sorting a copy so the recorded lists stay as they are.
 */
#include "web/WebFrameTimes.h"

#include <algorithm>
#include <numeric>

namespace Dustwain::Web {
namespace {
/// A bound on the kept samples (about an hour at 60 frames per second for drawn frames).
constexpr std::size_t MaxSamples = 250000;

Engine::Json Figures(std::vector<double> times) {
    Engine::Json figures = Engine::Json::object();
    figures["count"] = times.size();
    // With no samples only the count is given; below, size() - 1 would wrap around and the mean
    // would divide by zero.
    if (times.empty()) return figures;
    std::sort(times.begin(), times.end());
    // Nearest rank, without interpolation: for four samples the median index is 0.5 * 3 + 0.5 = 2,
    // the upper middle one.
    const auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<std::size_t>(q * (times.size() - 1) + 0.5))]; };
    figures["mean"] = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    figures["median"] = at(0.5);
    figures["p95"] = at(0.95);
    figures["p99"] = at(0.99);
    figures["max"] = times.back();
    return figures;
}
}  // namespace

void WebFrameTimes::Add(double milliseconds, bool drawn) {
    // Each list stops at its own cap and drops later samples, so "all" can count fewer than
    // "drawn" and "undrawn" together.
    if (m_all.size() < MaxSamples) m_all.push_back(milliseconds);
    std::vector<double>& kind = drawn ? m_drawn : m_undrawn;
    if (kind.size() < MaxSamples) kind.push_back(milliseconds);
}

Engine::Json WebFrameTimes::Summary() const {
    Engine::Json summary = Engine::Json::object();
    summary["drawn"] = Figures(m_drawn);
    summary["undrawn"] = Figures(m_undrawn);
    summary["all"] = Figures(m_all);
    return summary;
}

}  // namespace Dustwain::Web
