#pragma once
// SDL's software renderer draws two triangles in a row that make an upright rectangle in one colour as
// one copy of the texture (a blit: about a tenth of the cost of rasterizing the two textured triangles),
// but it only recognises the pair when the second triangle holds the rectangle's top-left and
// bottom-right corners, and it takes the source rectangle from those two corners' texture coordinates
// cut towards zero. An interface quad (a text's, an image's) is triangulated along the other diagonal,
// and a coordinate such as 431.99997 texels picks the texel before the one meant.
//
// AlignCopyQuads rewrites such pairs so that SDL copies them: the two triangles become (top-left,
// top-right, bottom-right) and (top-left, bottom-right, bottom-left), and a corner's texture coordinate
// within kTexelNoise of a whole texel is moved onto it. Only upright quads whose texture runs the same
// way as the screen (no rotation, no mirroring) are touched, so the copy shows what the triangles did.
#include <cstddef>
#include <vector>

#include <SDL.h>

namespace Engine {

/// How far (in texels) a corner's texture coordinate may be from a whole texel to be moved onto it.
constexpr float kTexelNoise = 1e-2f;

/// Rewrites the triangles `indices[first..]` (into `vertices`, a texture of `texW` x `texH` texels) as
/// described above; returns how many quads it aligned. Texture coordinates may be changed in place.
int AlignCopyQuads(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, std::size_t first, int texW, int texH);

}  // namespace Engine
