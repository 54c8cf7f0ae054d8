#pragma once
// A texture kept as RGBA pixels in memory and uploaded to the drawing device when first drawn (again
// after the device was reopened). Its "silhouette" is the same alpha in white, used to add a flat
// colour over a textured draw.
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Texture;

namespace Engine {

/// What a texture shows beyond its edges (texture coordinates outside 0..1): the texture again
/// (Repeat, the default, so tiling values work as given) or its edge texels stretched (Clamp).
enum class TextureWrap : int { Repeat = 0, Clamp = 1 };

class Texture {
public:
    /// A texture from RGBA pixels (top row first); `isWhite` when every colour is white already
    /// (text), so the texture is its own silhouette.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba, bool isWhite = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Width in pixels.
    int Width() const { return m_width; }
    /// Height in pixels.
    int Height() const { return m_height; }
    /// The pixels, RGBA, top row first.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    /// Replaces the pixels; the device copy is written again at the next draw (made anew when the size
    /// changed).
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba, bool isWhite = false);
    /// Replaces the pixels with those of `rgba` and hands the previous pixel storage back in `rgba`, so a
    /// caller that redraws the texture again and again (text) reuses two buffers instead of allocating.
    void SwapPixels(int width, int height, std::vector<std::uint8_t>& rgba, bool isWhite = false);
    /// What the texture shows beyond its edges (Repeat for a new texture).
    TextureWrap WrapMode() const { return m_wrap; }
    /// Sets what the texture shows beyond its edges.
    void SetWrapMode(TextureWrap wrap) { m_wrap = wrap; }
    /// The device texture, built on demand; null without an open device.
    SDL_Texture* DeviceTexture();
    /// The white-silhouette device texture (additive blending), built on demand.
    SDL_Texture* SilhouetteTexture();

private:
    Texture() = default;
    void Release();
    // Before new pixels: keeps the device texture (to be written again) when the size stays, else releases.
    void ReleaseOrKeep(int width, int height);
    SDL_Texture* Upload(const std::vector<std::uint8_t>& pixels);
    // Writes RGBA pixels of this texture's size into a device texture (in the device's pixel order).
    void Write(SDL_Texture* texture, const std::vector<std::uint8_t>& pixels) const;

    int m_width = 0;
    int m_height = 0;
    bool m_isWhite = false;
    TextureWrap m_wrap = TextureWrap::Repeat;
    std::vector<std::uint8_t> m_pixels;
    SDL_Texture* m_device = nullptr;
    SDL_Texture* m_silhouette = nullptr;
    std::uint32_t m_generation = 0;  // device generation the SDL textures belong to
    bool m_deviceStale = false;      // the device texture holds older pixels of the same size
};

}  // namespace Engine
