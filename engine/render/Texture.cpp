#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

#include "engine/render/Graphics.h"

namespace Engine {

namespace {
// A failing upload repeats for every texture of every frame: each message is logged once.
void LogOnce(const std::string& message) {
    static std::vector<std::string> logged;
    if (std::find(logged.begin(), logged.end(), message) != logged.end()) return;
    logged.push_back(message);
    Log::Error(message);
}
}  // namespace

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba, bool isWhite) {
    std::shared_ptr<Texture> texture(new Texture());
    texture->SetPixels(width, height, std::move(rgba), isWhite);
    return texture;
}

Texture::~Texture() { Release(); }

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba, bool isWhite) {
    ReleaseOrKeep(width, height);
    m_width = width;
    m_height = height;
    m_isWhite = isWhite;
    m_pixels = std::move(rgba);
    m_pixels.resize(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height) * 4);
}

void Texture::SwapPixels(int width, int height, std::vector<std::uint8_t>& rgba, bool isWhite) {
    ReleaseOrKeep(width, height);
    m_width = width;
    m_height = height;
    m_isWhite = isWhite;
    m_pixels.swap(rgba);
    m_pixels.resize(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height) * 4);
}

void Texture::ReleaseOrKeep(int width, int height) {
    // Pixels of the same size are written into the device texture at the next draw (a text recoloured
    // every frame of a flash allocates nothing); another size needs a new one.
    if (m_device && width == m_width && height == m_height && m_generation == Graphics::Generation() && Graphics::IsOpen()) {
        m_deviceStale = true;
        if (m_silhouette) SDL_DestroyTexture(m_silhouette);
        m_silhouette = nullptr;
        return;
    }
    Release();
}

void Texture::Release() {
    // SDL frees a renderer's textures with the renderer: only textures of the open device are ours to free.
    if (m_generation == Graphics::Generation() && Graphics::IsOpen()) {
        if (m_device) SDL_DestroyTexture(m_device);
        if (m_silhouette) SDL_DestroyTexture(m_silhouette);
    }
    m_device = nullptr;
    m_silhouette = nullptr;
    m_generation = 0;
    m_deviceStale = false;
}

SDL_Texture* Texture::Upload(const std::vector<std::uint8_t>& pixels) {
    SDL_Renderer* renderer = Graphics::Renderer();
    if (!renderer || m_width <= 0 || m_height <= 0) return nullptr;
    // Uploaded in the order of the headless target's pixels (ARGB8888): the software renderer then blends
    // an untinted copy with its fast same-format blitter instead of converting every pixel.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, m_width, m_height);
    if (!texture) {
        LogOnce(std::string("SDL_CreateTexture failed: ") + SDL_GetError());
        return nullptr;
    }
    Write(texture, pixels);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void Texture::Write(SDL_Texture* texture, const std::vector<std::uint8_t>& pixels) const {
    static std::vector<std::uint8_t> converted;  // main thread only; kept so uploads reuse it
    converted.resize(pixels.size());
    if (SDL_ConvertPixels(m_width, m_height, SDL_PIXELFORMAT_RGBA32, pixels.data(), m_width * 4, SDL_PIXELFORMAT_ARGB8888, converted.data(),
                          m_width * 4) != 0)
        LogOnce(std::string("SDL_ConvertPixels failed: ") + SDL_GetError());
    if (SDL_UpdateTexture(texture, nullptr, converted.data(), m_width * 4) != 0) LogOnce(std::string("SDL_UpdateTexture failed: ") + SDL_GetError());
}

SDL_Texture* Texture::DeviceTexture() {
    if (m_generation != Graphics::Generation()) {
        m_device = m_silhouette = nullptr;  // stale: the old renderer freed them
        m_generation = Graphics::Generation();
        m_deviceStale = false;
    }
    if (m_device && m_deviceStale) Write(m_device, m_pixels);
    m_deviceStale = false;
    if (!m_device) m_device = Upload(m_pixels);
    return m_device;
}

SDL_Texture* Texture::SilhouetteTexture() {
    // Must come first: it drops stale handles, including the silhouette, when the renderer has
    // changed.
    if (!DeviceTexture()) return nullptr;
    if (!m_silhouette) {
        // A texture of its own even when the colours are white already: it blends additively.
        if (m_isWhite) {
            m_silhouette = Upload(m_pixels);
        } else {
            std::vector<std::uint8_t> white(m_pixels.size());
            // Sets red, green and blue to 255 and copies alpha, so (10, 20, 30, 128) becomes (255,
            // 255, 255, 128).
            for (std::size_t i = 0; i + 3 < white.size(); i += 4) {
                white[i] = white[i + 1] = white[i + 2] = 255;
                white[i + 3] = m_pixels[i + 3];
            }
            m_silhouette = Upload(white);
        }
        // Replaces the alpha blending that Upload sets on each texture it creates.
        if (m_silhouette) SDL_SetTextureBlendMode(m_silhouette, SDL_BLENDMODE_ADD);
    }
    return m_silhouette;
}

}  // namespace Engine
