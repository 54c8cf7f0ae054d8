#include "engine/render/FanBands.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float kLargestCoordinate = 16777216.0f;  // 2^24: beyond it whole pixels are no longer exact

bool SameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

int Sign(std::int64_t value) { return (value > 0) - (value < 0); }

// The number of times the non-zero steps of `delta(i)` (i = 0 .. count-1, cyclic) change sign.
template <typename Delta>
int DirectionChanges(std::size_t count, Delta delta) {
    int first = 0, previous = 0, changes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int s = Sign(delta(i));
        if (s == 0) continue;
        if (first == 0) first = s;
        else if (s != previous) ++changes;
        previous = s;
    }
    if (first != 0 && previous != first) ++changes;
    return changes;
}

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

}  // namespace

bool FanBands::AppendBands(const std::vector<SDL_Vertex>& vertices, int centre, SDL_FPoint scale) {
    const std::size_t m = m_ring.size();
    if (m < 3) return false;
    m_points.clear();
    for (const int index : m_ring) {
        const SDL_FPoint& p = vertices[static_cast<std::size_t>(index)].position;
        const float x = p.x * scale.x, y = p.y * scale.y;
        if (!(std::abs(x) < kLargestCoordinate && std::abs(y) < kLargestCoordinate)) return false;
        // As the rasterizer takes them: cut towards zero. A point on the one before it is left out of the
        // checks, or it would hide the turn there.
        const Point point{static_cast<int>(x), static_cast<int>(y)};
        if (m_points.empty() || point.x != m_points.back().x || point.y != m_points.back().y) m_points.push_back(point);
    }
    while (m_points.size() > 1 && m_points.back().x == m_points.front().x && m_points.back().y == m_points.front().y) m_points.pop_back();
    const std::size_t n = m_points.size();
    if (n < 3) return false;
    auto cross = [](const Point& o, const Point& a, const Point& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // Convex: every turn one way or straight on (never straight back, a spike with no width that a fan
    // still covers a sliver beside), and once round: x and y each turn back exactly twice.
    int turn = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = m_points[(i + n - 1) % n];
        const Point& b = m_points[i];
        const Point& c = m_points[(i + 1) % n];
        const int s = Sign(cross(a, b, c));
        if (s == 0) {
            if ((b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0) return false;
            continue;
        }
        if (turn == 0) turn = s;
        else if (s != turn) return false;
    }
    if (turn == 0) return false;  // no area at all
    if (DirectionChanges(n, [&](std::size_t i) { return m_points[(i + 1) % n].x - m_points[i].x; }) != 2) return false;
    if (DirectionChanges(n, [&](std::size_t i) { return m_points[(i + 1) % n].y - m_points[i].y; }) != 2) return false;
    if (centre >= 0) {
        // A fan around an inner point covers the polygon only when that point is strictly inside.
        const SDL_FPoint& c = vertices[static_cast<std::size_t>(centre)].position;
        const float x = c.x * scale.x, y = c.y * scale.y;
        if (!(std::abs(x) < kLargestCoordinate && std::abs(y) < kLargestCoordinate)) return false;
        const Point inner{static_cast<int>(x), static_cast<int>(y)};
        for (std::size_t i = 0; i < n; ++i)
            if (Sign(cross(inner, m_points[i], m_points[(i + 1) % n])) != turn) return false;
    }
    // Bands from the top down: the topmost point and its two neighbours, then each next point of the two
    // sides, whichever is higher, joined to the edge that crosses the polygon.
    auto y = [&](std::size_t i) { return vertices[static_cast<std::size_t>(m_ring[i])].position.y; };
    auto x = [&](std::size_t i) { return vertices[static_cast<std::size_t>(m_ring[i])].position.x; };
    std::size_t top = 0;
    for (std::size_t i = 1; i < m; ++i)
        if (y(i) < y(top) || (y(i) == y(top) && x(i) < x(top))) top = i;
    std::size_t left = (top + 1) % m, right = (top + m - 1) % m;
    auto emit = [&](std::size_t a, std::size_t b, std::size_t c) {
        m_out.push_back(m_ring[a]);
        m_out.push_back(m_ring[b]);
        m_out.push_back(m_ring[c]);
    };
    emit(top, left, right);
    for (std::size_t remaining = m - 3; remaining > 0; --remaining) {
        const std::size_t nextLeft = (left + 1) % m, nextRight = (right + m - 1) % m;
        if (y(nextLeft) <= y(nextRight)) {
            emit(left, right, nextLeft);
            left = nextLeft;
        } else {
            emit(left, right, nextRight);
            right = nextRight;
        }
    }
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
        if (AppendBands(vertices, centre, scale) && !ChangesRectangles(vertices, indices, t, next, end, bandsAt)) {
            changed = true;
            ++m_rewritten;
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
