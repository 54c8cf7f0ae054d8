// Upright textured quads reach SDL's software renderer in the order it draws as one copy: the pairs it
// would otherwise rasterize as two textured triangles are rewritten, everything else is left alone, and
// the copy puts every texel on its own pixel.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/CopyQuads.h"

namespace RenderTests {
namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};

// The corners of an upright quad: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left (y down).
std::vector<SDL_Vertex> Corners(float x0, float y0, float x1, float y1, SDL_FPoint uvLow = {0, 0}, SDL_FPoint uvHigh = {1, 1}) {
    return {{{x0, y0}, kWhite, {uvLow.x, uvLow.y}},
            {{x1, y0}, kWhite, {uvHigh.x, uvLow.y}},
            {{x1, y1}, kWhite, {uvHigh.x, uvHigh.y}},
            {{x0, y1}, kWhite, {uvLow.x, uvHigh.y}}};
}

TEST(CopyQuadsTest, EitherDiagonalInAnyOrderBecomesTheOrderSdlCopies) {
    const std::vector<std::vector<int>> triangulations = {
        {3, 0, 1, 1, 2, 3},  // an interface quad (bottom-left first, y down): the other diagonal
        {0, 1, 2, 2, 3, 0},  {0, 1, 2, 0, 2, 3}, {2, 1, 0, 0, 3, 2}, {1, 3, 0, 1, 2, 3}, {0, 2, 1, 3, 2, 0},
    };
    for (const std::vector<int>& order : triangulations) {
        std::vector<SDL_Vertex> vertices = Corners(10, 20, 50, 40);
        std::vector<int> indices = order;
        EXPECT_EQ(Engine::AlignCopyQuads(vertices, indices, 0, 40, 20), 1);
        EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    }
}

TEST(CopyQuadsTest, WhatACopyWouldDrawDifferentlyIsLeftAlone) {
    struct Case {
        const char* what;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Case> cases;
    cases.push_back({"texture turned a quarter", Corners(0, 0, 10, 10), {0, 1, 2, 2, 3, 0}});
    for (SDL_Vertex& v : cases.back().vertices) std::swap(v.tex_coord.x, v.tex_coord.y);
    cases.push_back({"texture mirrored", Corners(0, 0, 10, 10, {1, 0}, {0, 1}), {0, 1, 2, 2, 3, 0}});
    cases.push_back({"texture upside down", Corners(0, 0, 10, 10, {0, 1}, {1, 0}), {0, 1, 2, 2, 3, 0}});
    cases.push_back({"not upright", Corners(0, 0, 10, 10), {0, 1, 2, 2, 3, 0}});
    cases.back().vertices[1].position.y = 1;
    cases.push_back({"two colours", Corners(0, 0, 10, 10), {0, 1, 2, 2, 3, 0}});
    cases.back().vertices[3].color = {255, 0, 0, 255};
    cases.push_back({"overlapping triangles", Corners(0, 0, 10, 10), {0, 1, 2, 0, 2, 1}});
    cases.push_back({"a triangle with a repeated corner", Corners(0, 0, 10, 10), {0, 1, 1, 1, 2, 3}});
    cases.push_back({"an index outside", Corners(0, 0, 10, 10), {0, 1, 2, 2, 7, 0}});
    cases.push_back({"one triangle", Corners(0, 0, 10, 10), {0, 1, 2}});
    for (Case& c : cases) {
        const std::vector<int> before = c.indices;
        EXPECT_EQ(Engine::AlignCopyQuads(c.vertices, c.indices, 0, 16, 16), 0) << c.what;
        EXPECT_EQ(c.indices, before) << c.what;
    }
}

TEST(CopyQuadsTest, PairsAreFoundAfterAStrayTriangleAndFromTheFirstIndexOn) {
    std::vector<SDL_Vertex> vertices = Corners(0, 0, 10, 10);
    const std::vector<SDL_Vertex> second = Corners(20, 0, 30, 10);
    vertices.insert(vertices.end(), second.begin(), second.end());
    // A quad left before `first`, then a lone triangle, then the second quad.
    std::vector<int> indices = {3, 0, 1, 1, 2, 3, 0, 1, 2, 7, 4, 5, 5, 6, 7};
    EXPECT_EQ(Engine::AlignCopyQuads(vertices, indices, 6, 8, 8), 1);
    EXPECT_EQ(indices, (std::vector<int>{3, 0, 1, 1, 2, 3, 0, 1, 2, 4, 5, 6, 4, 6, 7}));
}

TEST(CopyQuadsTest, CornersJustShortOfAWholeTexelAreMovedOntoIt) {
    // A second run packed at texel 432 of 778: 432 / 778 * 778 in floats may come out just below 432.
    const float u0 = 431.99997f / 778.0f, u1 = 1.0f;
    std::vector<SDL_Vertex> vertices = Corners(97, 10, 443, 34, {u0, 0}, {u1, 1});
    std::vector<int> indices = {3, 0, 1, 1, 2, 3};
    ASSERT_EQ(Engine::AlignCopyQuads(vertices, indices, 0, 778, 24), 1);
    EXPECT_EQ(static_cast<int>(vertices[0].tex_coord.x * 778.0f), 432);
    EXPECT_EQ(static_cast<int>(vertices[2].tex_coord.x * 778.0f - 432.0f), 778 - 432);
    // A coordinate between texels is a choice of the caller's and stays.
    std::vector<SDL_Vertex> between = Corners(0, 0, 10, 10, {0.25f, 0}, {1, 1});
    indices = {3, 0, 1, 1, 2, 3};
    ASSERT_EQ(Engine::AlignCopyQuads(between, indices, 0, 10, 10), 1);
    EXPECT_EQ(between[0].tex_coord.x, 0.25f);
}

// A software device over its own surface, with something varied under what is drawn.
struct Device {
    static constexpr int kSize = 48;
    Device() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) pixels[y * surface->pitch / 4 + x] = 0xFF000000u | static_cast<std::uint32_t>(x * 5) << 16 | static_cast<std::uint32_t>(y * 5) << 8 | 0x40u;
    }
    ~Device() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::uint32_t At(int x, int y) const { return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x]; }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST(CopyQuadsTest, ATexturedQuadAtItsOwnSizeIsDrawnTexelForPixel) {
    // A text-like texture: clear, half and full coverage in a few colours, packed at texel 3 of a wider
    // atlas (as a second run is).
    constexpr int kAtlasW = 16, kW = 13, kH = 7, kStart = 3;
    std::vector<std::uint8_t> rgba(kAtlasW * kH * 4);
    for (int i = 0; i < kAtlasW * kH; ++i) {
        rgba[i * 4] = static_cast<std::uint8_t>(i * 37);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(i * 91);
        rgba[i * 4 + 2] = 200;
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : 128);
    }
    // Placed at whole and at half pixels (a centred text's left edge often falls on one), untinted and
    // tinted.
    for (float left : {10.0f, 10.5f})
        for (SDL_Color colour : {kWhite, SDL_Color{200, 120, 40, 180}}) {
            SCOPED_TRACE(::testing::Message() << "left " << left << " alpha " << int(colour.a));
            Device drawn, expected;
            SDL_Texture* texture = SDL_CreateTexture(drawn.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlasW, kH);
            ASSERT_NE(texture, nullptr);
            SDL_UpdateTexture(texture, nullptr, rgba.data(), kAtlasW * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            std::vector<SDL_Vertex> vertices =
                Corners(left, 9.0f, left + kW, 9.0f + kH, {static_cast<float>(kStart) / kAtlasW, 0}, {static_cast<float>(kStart + kW) / kAtlasW, 1});
            for (SDL_Vertex& v : vertices) v.color = colour;
            std::vector<int> indices = {3, 0, 1, 1, 2, 3};
            ASSERT_EQ(Engine::AlignCopyQuads(vertices, indices, 0, kAtlasW, kH), 1);
            ASSERT_EQ(SDL_RenderGeometry(drawn.renderer, texture, vertices.data(), 4, indices.data(), 6), 0);
            SDL_RenderPresent(drawn.renderer);

            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kAtlasW, kH, 32, kAtlasW * 4, SDL_PIXELFORMAT_ABGR8888);
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(source, colour.r, colour.g, colour.b);
            SDL_SetSurfaceAlphaMod(source, colour.a);
            SDL_Rect from{kStart, 0, kW, kH}, to{10, 9, kW, kH};
            SDL_BlitSurface(source, &from, expected.surface, &to);
            SDL_FreeSurface(source);
            int differing = 0;
            for (int y = 0; y < Device::kSize; ++y)
                for (int x = 0; x < Device::kSize; ++x) differing += drawn.At(x, y) != expected.At(x, y);
            EXPECT_EQ(differing, 0);
            SDL_DestroyTexture(texture);
        }
}

}  // namespace
}  // namespace RenderTests
