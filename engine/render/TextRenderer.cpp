#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Font.h"

namespace Engine {
namespace {
// Texts are measured at one reference size; drawing picks one of a few pixel sizes, so a text that
// scales (damage numbers popping in) is not rasterized again every frame.
constexpr int ReferencePixelSize = 64;
constexpr int PixelSizes[] = {12, 16, 24, 32, 48, 64, 96, 128};

int PickPixelSize(float wanted) {
    for (int size : PixelSizes)
        if (static_cast<float>(size) >= wanted * 0.9f) return size;
    return PixelSizes[std::size(PixelSizes) - 1];
}
}  // namespace

void TextRenderer::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    m_measured = false;
    m_rasterDirty = true;
}

void TextRenderer::SetCharacterSize(float size) {
    if (!(size > 0.0f) || !std::isfinite(size)) return;
    m_characterSize = size;
}

void TextRenderer::SetAlignment(TextAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    m_rasterDirty = true;
}

void TextRenderer::Measure() const {
    if (m_measured) return;
    m_measured = true;
    int w = 0, h = 0;
    m_size = glm::vec2(0.0f);
    if (m_text.empty() || !Font::Measure(m_text, ReferencePixelSize, w, h)) return;
    const int line = std::max(1, Font::LineHeight(ReferencePixelSize));
    m_size = glm::vec2(static_cast<float>(w), static_cast<float>(h)) / static_cast<float>(line);
}

glm::vec2 TextRenderer::Size() const {
    Measure();
    return m_size * m_characterSize;
}

Bounds2D TextRenderer::LocalBox() const {
    const glm::vec2 size = Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return Bounds2D::Empty();
    const int a = static_cast<int>(m_anchor);
    const float fx = (a % 3) * 0.5f;        // 0 left, 0.5 centre, 1 right
    const float fy = 1.0f - (a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    const glm::vec2 min(-fx * size.x, -fy * size.y);
    return {min, min + size};
}

Bounds2D TextRenderer::WorldBounds() const { return TransformBounds(LocalBox()); }

void TextRenderer::Draw(DrawContext& context) {
    const Bounds2D box = LocalBox();
    if (!box.IsValid()) return;
    const glm::mat4 model = GetTransform().LocalToWorld();
    const glm::mat4 toPixel = context.WorldToPixel() * model;
    const float pixelsPerUnit = glm::length(glm::vec2(toPixel[1]));
    const int wanted = PickPixelSize(m_characterSize * pixelsPerUnit);
    if (m_rasterDirty || wanted != m_rasterSize) {
        // A text that scales in (a damage number popping from nothing) is rasterized at ever larger
        // sizes: its buffer takes room for the largest raster drawn so far (up to a bound) at once, so
        // the steps up allocate nothing.
        static std::size_t largestRaster = 0;
        constexpr std::size_t kReservedRasterBound = 64 * 1024;
        if (m_pixels.capacity() < std::min(largestRaster, kReservedRasterBound)) m_pixels.reserve(std::min(largestRaster, kReservedRasterBound));
        int w = 0, h = 0;
        if (!Font::Rasterize(m_text, wanted, static_cast<int>(m_alignment), m_pixels, w, h)) return;
        largestRaster = std::max(largestRaster, m_pixels.size());
        // The texture's pixels and the kept buffer trade places: a new text allocates nothing once
        // both have grown to the texts shown.
        if (!m_texture) {
            std::vector<std::uint8_t> pixels;
            pixels.reserve(m_pixels.capacity());
            pixels.assign(m_pixels.begin(), m_pixels.end());
            m_texture = Texture::FromPixels(w, h, std::move(pixels), true);
        } else {
            m_texture->SwapPixels(w, h, m_pixels, true);
        }
        m_rasterSize = wanted;
        m_rasterDirty = false;
        m_quad.texture = m_texture;
    }
    m_quad.Clear();  // keeps its capacity: no allocation once drawn
    m_quad.AddQuad((box.min + box.max) * 0.5f, box.max - box.min, Color::White());
    context.DrawMesh(m_quad, model, m_color * MultiplyColor(), AddColor());
}

}  // namespace Engine
