#include "engine/render/FanBands.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float kLargestCoordinate = 16777216.0f;  // 2^24: beyond it whole pixels are no longer exact

bool SameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

int Sign(std::int64_t value) { return (value > 0) - (value < 0); }

// SDL's software renderer draws two triangles in a row that share two corners as one filled rectangle
// when they look like the halves of an upright rectangle in one colour, and that fill blends by other
// arithmetic. This is its test, step for step (SDL 2's SDL_SW_RenderGeometryRaw): `previous` and
// `current` point at three indices each. The rewrite never changes which triangles pass it.
bool DrawnAsRectangle(const std::vector<SDL_Vertex>& vertices, const int* previous, const int* current) {
    int shared = 0;
    for (int j = 0; j < 3; ++j) shared += previous[j] == current[0] || previous[j] == current[1] || previous[j] == current[2];
    if (shared != 2) return false;
    auto at = [&](int index) -> const SDL_FPoint& { return vertices[static_cast<std::size_t>(index)].position; };
    const int k0 = current[0], k1 = current[1], k2 = current[2];
    float x0 = at(k0).x, y0 = at(k0).y, x1 = at(k1).x, y1 = at(k1).y, x2 = at(k2).x, y2 = at(k2).y;
    int a, b;  // the top left and the bottom right corner, as SDL picks them
    if (x0 <= x1 && y0 <= y1) a = (x0 <= x2 && y0 <= y2) ? k0 : k2;
    else a = (x1 <= x2 && y1 <= y2) ? k1 : k2;
    if (x0 >= x1 && y0 >= y1) b = (x0 >= x2 && y0 >= y2) ? k0 : k2;
    else b = (x1 >= x2 && y1 >= y2) ? k1 : k2;
    const int c = (k0 != a && k0 != b) ? k0 : (k1 != a && k1 != b) ? k1 : k2;
    const int c2 = (previous[0] != a && previous[0] != b) ? previous[0] : (previous[1] != a && previous[1] != b) ? previous[1] : previous[2];
    x0 = at(a).x;
    y0 = at(a).y;
    x1 = at(b).x;
    y1 = at(b).y;
    for (const int third : {c, c2}) {
        x2 = at(third).x;
        y2 = at(third).y;
        if (!((x0 == x2 && y1 == y2) || (y0 == y2 && x1 == x2))) return false;
    }
    return SameColour(vertices[static_cast<std::size_t>(a)].color, vertices[static_cast<std::size_t>(b)].color) &&
           SameColour(vertices[static_cast<std::size_t>(a)].color, vertices[static_cast<std::size_t>(c)].color) &&
           SameColour(vertices[static_cast<std::size_t>(a)].color, vertices[static_cast<std::size_t>(c2)].color);
}

// Whether cutting the triangles indices[from, to) saves more than it costs: the rasterizer's work
// follows the sum of their bounding boxes, which bands bring down to about twice the fan's own box.
bool WorthCutting(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, std::size_t from, std::size_t to,
                  float savedPixelsPerTriangle) {
    if (savedPixelsPerTriangle <= 0.0f) return true;
    float boxes = 0.0f;
    float lowX = vertices[static_cast<std::size_t>(indices[from])].position.x, highX = lowX;
    float lowY = vertices[static_cast<std::size_t>(indices[from])].position.y, highY = lowY;
    for (std::size_t t = from; t < to; t += 3) {
        const SDL_FPoint& a = vertices[static_cast<std::size_t>(indices[t])].position;
        const SDL_FPoint& b = vertices[static_cast<std::size_t>(indices[t + 1])].position;
        const SDL_FPoint& c = vertices[static_cast<std::size_t>(indices[t + 2])].position;
        const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
        const float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
        boxes += (x1 - x0) * (y1 - y0);
        lowX = std::min(lowX, x0);
        highX = std::max(highX, x1);
        lowY = std::min(lowY, y0);
        highY = std::max(highY, y1);
    }
    const float triangles = static_cast<float>((to - from) / 3);
    return boxes - 2.0f * (highX - lowX) * (highY - lowY) > savedPixelsPerTriangle * triangles;
}

}  // namespace

bool FanBands::AppendBands(const std::vector<SDL_Vertex>& vertices, int centre, SDL_FPoint scale) {
    const std::size_t m = m_ring.size();
    if (m < 3) return false;
    auto toPixel = [&](int index, Point& out) {
        const SDL_FPoint& p = vertices[static_cast<std::size_t>(index)].position;
        const float x = p.x * scale.x, y = p.y * scale.y;
        if (!(std::abs(x) < kLargestCoordinate && std::abs(y) < kLargestCoordinate)) return false;
        out = {static_cast<int>(x), static_cast<int>(y)};  // as the rasterizer takes them: cut towards zero
        return true;
    };
    m_points.resize(m);
    for (std::size_t i = 0; i < m; ++i)
        if (!toPixel(m_ring[i], m_points[i])) return false;
    Point apex = m_points[0];
    if (centre >= 0 && !toPixel(centre, apex)) return false;

    // The fan covers one polygon, each pixel once, when its triangles are wedges round the apex that all
    // turn one way (or have no area, along one ray), never back, and at most once round (exactly once
    // round an inner point). The positions are whole pixels, so these tests are exact.
    const std::size_t firstWedge = centre >= 0 ? 0 : 1, wedges = centre >= 0 ? m : m - 2;
    int turn = 0;
    for (std::size_t w = 0; w < wedges; ++w) {
        const Point& a = m_points[firstWedge + w];
        const Point& b = m_points[(firstWedge + w + 1) % m];
        const std::int64_t ax = a.x - apex.x, ay = a.y - apex.y, bx = b.x - apex.x, by = b.y - apex.y;
        if ((ax == 0 && ay == 0) || (bx == 0 && by == 0)) return false;  // a corner on the apex
        const int s = Sign(ax * by - ay * bx);
        if (s == 0) {
            if (ax * bx + ay * by < 0) return false;  // straight through the apex
            continue;
        }
        if (turn == 0) turn = s;
        else if (s != turn) return false;
    }
    if (turn == 0) return false;  // no area at all
    // How far round: each wedge turns less than half a turn, so measured against the first direction
    // the sweep passes half a turn where that direction falls behind (or lies straight back), and a
    // whole turn where it comes ahead again (or is met once more).
    {
        const std::int64_t fx = m_points[firstWedge].x - apex.x, fy = m_points[firstWedge].y - apex.y;
        bool pastHalf = false, wholeTurn = false;
        for (std::size_t w = 0; w < wedges; ++w) {
            const Point& b = m_points[(firstWedge + w + 1) % m];
            const std::int64_t bx = b.x - apex.x, by = b.y - apex.y;
            const int side = Sign(fx * by - fy * bx);
            const std::int64_t along = fx * bx + fy * by;
            if (wholeTurn) {
                if (side != 0 || along < 0) return false;  // on past a whole turn
            } else if (!pastHalf) {
                pastHalf = side == -turn || (side == 0 && along < 0);
            } else if (side == turn) {
                return false;  // past a whole turn at once
            } else if (side == 0 && along > 0) {
                wholeTurn = true;  // back on the first direction
            }
        }
        // Round an inner point exactly once; from a corner less than once.
        if (centre >= 0 ? !wholeTurn : wholeTurn) return false;
    }

    // The polygon, without points repeated in a row (their triangles have no area), must run down from
    // its top to its bottom on both sides (by y, then x): then it is cut into triangles between its two
    // sides from the top down, each no taller than the steps of the sides.
    m_polygon.clear();
    for (std::size_t i = 0; i < m; ++i)
        if (m_polygon.empty() || m_points[i].x != m_points[m_polygon.back()].x || m_points[i].y != m_points[m_polygon.back()].y)
            m_polygon.push_back(i);
    while (m_polygon.size() > 1 && m_points[m_polygon.back()].x == m_points[m_polygon.front()].x &&
           m_points[m_polygon.back()].y == m_points[m_polygon.front()].y)
        m_polygon.pop_back();
    const std::size_t n = m_polygon.size();
    if (n < 3) return false;
    auto at = [&](std::size_t k) -> const Point& { return m_points[m_polygon[k % n]]; };
    auto before = [](const Point& a, const Point& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); };
    std::size_t top = 0, bottom = 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (before(at(k), at(top))) top = k;
        if (before(at(bottom), at(k))) bottom = k;
    }
    // Side 0 runs forward from the top to the bottom, side 1 backward.
    for (std::size_t k = top; k % n != bottom; ++k)
        if (!before(at(k), at(k + 1))) return false;
    for (std::size_t k = top + n; k % n != bottom; --k)
        if (!before(at(k), at(k - 1))) return false;
    m_order.clear();
    {
        std::size_t forward = (top + 1) % n, backward = (top + n - 1) % n;
        m_order.push_back({top, 0});
        while (forward != bottom || backward != bottom) {
            if (backward == bottom || (forward != bottom && before(at(forward), at(backward)))) {
                m_order.push_back({forward, 0});
                forward = (forward + 1) % n;
            } else {
                if (forward != bottom && !before(at(backward), at(forward))) return false;  // the sides meet
                m_order.push_back({backward, 1});
                backward = (backward + n - 1) % n;
            }
        }
        m_order.push_back({bottom, 0});
    }
    auto cross = [&](std::size_t a, std::size_t b, std::size_t c) {
        const Point &p = at(a), &q = at(b), &r = at(c);
        return Sign((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
    };
    auto emit = [&](std::size_t a, std::size_t b, std::size_t c) {
        m_out.push_back(m_ring[m_polygon[a]]);
        m_out.push_back(m_ring[m_polygon[b]]);
        m_out.push_back(m_ring[m_polygon[c]]);
    };
    // The sweep of a monotone polygon: a stack of the points passed that still wait for triangles.
    m_stack.clear();
    m_stack.push_back(m_order[0]);
    m_stack.push_back(m_order[1]);
    for (std::size_t j = 2; j + 1 < m_order.size(); ++j) {
        const Visit current = m_order[j];
        if (current.side != m_stack.back().side) {
            for (std::size_t k = 0; k + 1 < m_stack.size(); ++k) emit(current.point, m_stack[k].point, m_stack[k + 1].point);
            const Visit previous = m_order[j - 1];
            m_stack.clear();
            m_stack.push_back(previous);
            m_stack.push_back(current);
        } else {
            Visit popped = m_stack.back();
            m_stack.pop_back();
            // A corner that bulges inward towards the current point is cut off while it lasts.
            auto bulges = [&](const Visit& below) {
                return current.side == 0 ? cross(below.point, popped.point, current.point) == turn
                                         : cross(current.point, popped.point, below.point) == turn;
            };
            while (!m_stack.empty() && bulges(m_stack.back())) {
                emit(current.point, popped.point, m_stack.back().point);
                popped = m_stack.back();
                m_stack.pop_back();
            }
            m_stack.push_back(popped);
            m_stack.push_back(current);
        }
    }
    const Visit last = m_order.back();
    for (std::size_t k = 0; k + 1 < m_stack.size(); ++k) emit(last.point, m_stack[k].point, m_stack[k + 1].point);
    return true;
}

bool FanBands::ChangesRectangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, std::size_t fanBegin,
                                 std::size_t fanEnd, std::size_t end, std::size_t bandsAt) const {
    // The triangles before and after, as they stand in the list.
    const int* before = fanBegin >= 3 ? indices.data() + fanBegin - 3 : nullptr;
    const int* beforeBands = bandsAt >= 3 ? m_out.data() + bandsAt - 3 : before;
    const int* after = fanEnd < end ? indices.data() + fanEnd : nullptr;
    auto pairsMight = [&](const int* previous, const int* first, std::size_t count) {
        if (previous && DrawnAsRectangle(vertices, previous, first)) return true;
        for (std::size_t i = 1; i < count; ++i)
            if (DrawnAsRectangle(vertices, first + 3 * (i - 1), first + 3 * i)) return true;
        return after && DrawnAsRectangle(vertices, first + 3 * (count - 1), after);
    };
    return pairsMight(before, indices.data() + fanBegin, (fanEnd - fanBegin) / 3) ||
           pairsMight(beforeBands, m_out.data() + bandsAt, (m_out.size() - bandsAt) / 3);
}

bool FanBands::CutParts(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, std::size_t fanBegin, std::size_t fanEnd,
                        std::size_t end, SDL_FPoint scale) {
    // One colour blended twice gives the same pixel whichever triangle comes first, so what counts is
    // how often each pixel is covered: the wedges that turn back (rounding near the apex makes them)
    // stay as they are, and each stretch between them that turns one way is cut on its own.
    const int apex = indices[fanBegin];
    auto toPixel = [&](int index, Point& out) {
        const SDL_FPoint& p = vertices[static_cast<std::size_t>(index)].position;
        const float x = p.x * scale.x, y = p.y * scale.y;
        if (!(std::abs(x) < kLargestCoordinate && std::abs(y) < kLargestCoordinate)) return false;
        out = {static_cast<int>(x), static_cast<int>(y)};
        return true;
    };
    Point centre{};
    if (!toPixel(apex, centre)) {
        m_out.insert(m_out.end(), indices.begin() + static_cast<std::ptrdiff_t>(fanBegin), indices.begin() + static_cast<std::ptrdiff_t>(fanEnd));
        return false;
    }
    // The way each wedge turns: -1, 0 or 1, or 2 for one that cannot join a stretch.
    auto wedgeTurn = [&](std::size_t triangle) {
        Point a{}, b{};
        if (!toPixel(indices[triangle + 1], a) || !toPixel(indices[triangle + 2], b)) return 2;
        const std::int64_t ax = a.x - centre.x, ay = a.y - centre.y, bx = b.x - centre.x, by = b.y - centre.y;
        if ((ax == 0 && ay == 0) || (bx == 0 && by == 0)) return 2;
        const int s = Sign(ax * by - ay * bx);
        return s == 0 && ax * bx + ay * by < 0 ? 2 : s;
    };
    bool cut = false;
    auto closeStretch = [&](std::size_t from, std::size_t to) {
        if (to - from < 6 || !WorthCutting(vertices, indices, from, to, m_savedPixelsPerTriangle)) {
            m_out.insert(m_out.end(), indices.begin() + static_cast<std::ptrdiff_t>(from), indices.begin() + static_cast<std::ptrdiff_t>(to));
            return;
        }
        m_ring.clear();
        m_ring.push_back(apex);
        m_ring.push_back(indices[from + 1]);
        for (std::size_t k = from; k < to; k += 3) m_ring.push_back(indices[k + 2]);
        const std::size_t bandsAt = m_out.size();
        if (AppendBands(vertices, -1, scale) && !ChangesRectangles(vertices, indices, from, to, end, bandsAt)) {
            cut = true;
            ++m_rewritten;
        } else {
            m_out.resize(bandsAt);
            m_out.insert(m_out.end(), indices.begin() + static_cast<std::ptrdiff_t>(from), indices.begin() + static_cast<std::ptrdiff_t>(to));
        }
    };
    std::size_t start = fanBegin;
    int stretchTurn = 0;
    for (std::size_t k = fanBegin; k < fanEnd; k += 3) {
        const int turn = wedgeTurn(k);
        if (turn == 2) {
            closeStretch(start, k);
            m_out.insert(m_out.end(), indices.begin() + static_cast<std::ptrdiff_t>(k), indices.begin() + static_cast<std::ptrdiff_t>(k + 3));
            start = k + 3;
            stretchTurn = 0;
        } else if (turn != 0 && stretchTurn != 0 && turn != stretchTurn) {
            closeStretch(start, k);
            start = k;
            stretchTurn = turn;
        } else if (turn != 0) {
            stretchTurn = turn;
        }
    }
    closeStretch(start, fanEnd);
    return cut;
}

void FanBands::Rewrite(const std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, std::size_t first, SDL_FPoint scale) {
    const std::size_t end = indices.size() - (indices.size() - first) % 3;
    if (end < first + 6) return;  // fewer than two triangles
    m_out.clear();
    bool changed = false;
    auto colourOf = [&](int index) -> const SDL_Color& { return vertices[static_cast<std::size_t>(index)].color; };
    std::size_t t = first;
    while (t < end) {
        const int apex = indices[t];
        const SDL_Color& colour = colourOf(apex);
        // The run: (apex, a1, a2), (apex, a2, a3), ... all in the apex's colour.
        std::size_t next = t;
        m_ring.clear();
        if (SameColour(colourOf(indices[t + 1]), colour) && SameColour(colourOf(indices[t + 2]), colour)) {
            m_ring.push_back(indices[t + 1]);
            m_ring.push_back(indices[t + 2]);
            next = t + 3;
            while (next < end && indices[next] == apex && indices[next + 1] == indices[next - 1] &&
                   SameColour(colourOf(indices[next + 2]), colour)) {
                m_ring.push_back(indices[next + 2]);
                next += 3;
            }
        }
        if (next < t + 6) {
            // Not a fan of two or more triangles: kept as it is.
            m_out.insert(m_out.end(), indices.begin() + static_cast<std::ptrdiff_t>(t), indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
            t += 3;
            continue;
        }
        // Closed round an inner point when it ends where it began; else the apex is a corner.
        int centre = -1;
        if (m_ring.back() == m_ring.front()) {
            m_ring.pop_back();
            centre = apex;
        } else {
            m_ring.insert(m_ring.begin(), apex);
        }
        const std::size_t bandsAt = m_out.size();
        if (!WorthCutting(vertices, indices, t, next, m_savedPixelsPerTriangle)) {
            m_out.insert(m_out.end(), indices.begin() + static_cast<std::ptrdiff_t>(t), indices.begin() + static_cast<std::ptrdiff_t>(next));
        } else if (AppendBands(vertices, centre, scale) && !ChangesRectangles(vertices, indices, t, next, end, bandsAt)) {
            changed = true;
            ++m_rewritten;
        } else if (centre < 0 && next - t >= 9) {
            m_out.resize(bandsAt);
            changed = CutParts(vertices, indices, t, next, end, scale) || changed;
        } else {
            m_out.resize(bandsAt);
            m_out.insert(m_out.end(), indices.begin() + static_cast<std::ptrdiff_t>(t), indices.begin() + static_cast<std::ptrdiff_t>(next));
        }
        t = next;
    }
    if (!changed) return;
    m_out.insert(m_out.end(), indices.begin() + static_cast<std::ptrdiff_t>(end), indices.end());  // a trailing partial triangle
    indices.resize(first);
    indices.insert(indices.end(), m_out.begin(), m_out.end());
}

}  // namespace Engine
