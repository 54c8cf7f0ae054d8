#include "engine/render/CopyQuads.h"

#include <array>
#include <cmath>

namespace Engine {
namespace {

bool SameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A coordinate whose product with `size` is within the noise of a whole number k becomes the float
// nearest k / size whose product SDL's float arithmetic cuts to exactly k.
float SnapToTexel(float uv, int size) {
    const float texels = uv * static_cast<float>(size);
    const float whole = std::round(texels);
    if (std::abs(texels - whole) > kTexelNoise) return uv;
    float snapped = whole / static_cast<float>(size);
    for (int step = 0; step < 4 && snapped * static_cast<float>(size) < whole; ++step) snapped = std::nextafter(snapped, 2.0f);
    return snapped * static_cast<float>(size) >= whole ? snapped : uv;
}

}  // namespace

int AlignCopyQuads(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, std::size_t first, int texW, int texH) {
    if (texW <= 0 || texH <= 0) return 0;
    int aligned = 0;
    const std::size_t count = vertices.size();
    for (std::size_t i = first; i + 5 < indices.size();) {
        // The four distinct corners of the pair, when the two triangles share exactly one edge.
        std::array<int, 6> k{};
        bool valid = true;
        for (std::size_t j = 0; j < 6; ++j) {
            k[j] = indices[i + j];
            valid = valid && k[j] >= 0 && static_cast<std::size_t>(k[j]) < count;
        }
        std::array<int, 4> corners{};
        int distinct = 0;
        for (std::size_t j = 0; j < 6 && valid; ++j) {
            bool seen = false;
            for (int c = 0; c < distinct; ++c) seen = seen || corners[static_cast<std::size_t>(c)] == k[j];
            if (seen) continue;
            if (distinct == 4) {
                valid = false;
                break;
            }
            corners[static_cast<std::size_t>(distinct++)] = k[j];
        }
        // Both triangles proper (three distinct corners each) and four corners in all.
        valid = valid && distinct == 4 && k[0] != k[1] && k[1] != k[2] && k[0] != k[2] && k[3] != k[4] && k[4] != k[5] && k[3] != k[5];
        if (!valid) {
            i += 3;
            continue;
        }
        // An upright rectangle: two distinct x and two distinct y, each corner one of the four.
        float xs[2] = {vertices[static_cast<std::size_t>(corners[0])].position.x, 0}, ys[2] = {vertices[static_cast<std::size_t>(corners[0])].position.y, 0};
        bool haveX = false, haveY = false, upright = true;
        for (int c = 1; c < 4 && upright; ++c) {
            const SDL_FPoint& p = vertices[static_cast<std::size_t>(corners[static_cast<std::size_t>(c)])].position;
            if (p.x != xs[0]) {
                if (haveX && p.x != xs[1]) upright = false;
                xs[1] = p.x;
                haveX = true;
            }
            if (p.y != ys[0]) {
                if (haveY && p.y != ys[1]) upright = false;
                ys[1] = p.y;
                haveY = true;
            }
        }
        upright = upright && haveX && haveY;
        int tl = -1, tr = -1, br = -1, bl = -1;
        if (upright) {
            const float left = std::fmin(xs[0], xs[1]), right = std::fmax(xs[0], xs[1]);
            const float top = std::fmin(ys[0], ys[1]);
            for (int c : corners) {
                const SDL_FPoint& p = vertices[static_cast<std::size_t>(c)].position;
                int& slot = p.y == top ? (p.x == left ? tl : tr) : (p.x == left ? bl : br);
                if (p.x != left && p.x != right) upright = false;
                if (slot != -1) upright = false;
                slot = c;
            }
        }
        // The pair must also split the rectangle along a diagonal (not overlap), be one colour, and its
        // texture must run with the screen: u grows to the right, v downwards, each along one axis only.
        if (upright) {
            const bool alongTlBr = (k[0] == tl || k[1] == tl || k[2] == tl) && (k[0] == br || k[1] == br || k[2] == br) &&
                                   (k[3] == tl || k[4] == tl || k[5] == tl) && (k[3] == br || k[4] == br || k[5] == br);
            const bool alongTrBl = (k[0] == tr || k[1] == tr || k[2] == tr) && (k[0] == bl || k[1] == bl || k[2] == bl) &&
                                   (k[3] == tr || k[4] == tr || k[5] == tr) && (k[3] == bl || k[4] == bl || k[5] == bl);
            const SDL_Vertex &a = vertices[static_cast<std::size_t>(tl)], &b = vertices[static_cast<std::size_t>(tr)],
                             &c = vertices[static_cast<std::size_t>(br)], &d = vertices[static_cast<std::size_t>(bl)];
            const bool oneColour = SameColour(a.color, b.color) && SameColour(a.color, c.color) && SameColour(a.color, d.color);
            const bool runsWithScreen = a.tex_coord.x == d.tex_coord.x && b.tex_coord.x == c.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
                                        d.tex_coord.y == c.tex_coord.y && a.tex_coord.x < b.tex_coord.x && a.tex_coord.y < d.tex_coord.y;
            upright = (alongTlBr || alongTrBl) && oneColour && runsWithScreen;
        }
        if (!upright) {
            i += 3;
            continue;
        }
        for (int c : {tl, tr, br, bl}) {
            SDL_FPoint& uv = vertices[static_cast<std::size_t>(c)].tex_coord;
            uv.x = SnapToTexel(uv.x, texW);
            uv.y = SnapToTexel(uv.y, texH);
        }
        const int order[6] = {tl, tr, br, tl, br, bl};
        for (std::size_t j = 0; j < 6; ++j) indices[i + j] = order[j];
        ++aligned;
        i += 6;
    }
    return aligned;
}

}  // namespace Engine
