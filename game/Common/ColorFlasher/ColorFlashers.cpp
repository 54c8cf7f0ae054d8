#include "game/Common/ColorFlasher/MeshColorFlasher.h"
#include "game/Common/ColorFlasher/SpriteColorFlasher.h"

namespace Orbelle::Common::ColorFlasher {
namespace {

/// The flash: half the duration from start to end, linear, then back (two cycles in yoyo), on
/// scaled time; every step sets the colour. It belongs to the flasher, so it stops with it.
template <typename F>
Engine::Tween StartFlash(Engine::Object* owner, Engine::Color start, Engine::Color end, float duration, F setColor) {
    return Engine::Tween::Custom(Engine::Ref<Engine::Object>(owner), glm::vec4(start.r, start.g, start.b, start.a),
                                 glm::vec4(end.r, end.g, end.b, end.a), duration * 0.5f,
                                 [setColor](glm::vec4 c) { setColor(Engine::Color(c.r, c.g, c.b, c.a)); }, Engine::Ease::Linear)
        .SetCycles(2, Engine::CycleMode::Yoyo);
}

}  // namespace

void MeshColorFlasher::Awake() { _colorPropertyId = Engine::Shader::PropertyToID(colorPropertyName); }

void MeshColorFlasher::Flash(Engine::Color startColor, Engine::Color endColor, float duration) {
    _tween.Complete();  // a running flash jumps to its end, its start colour
    _tween = StartFlash(this, startColor, endColor, duration, [this](Engine::Color color) { SetColor(color); });
}

void MeshColorFlasher::SetColor(Engine::Color color) {
    for (const auto& handle : meshRenderers) {
        Engine::MeshRenderer* renderer = handle.Get();
        if (!renderer) continue;
        renderer->GetPropertyBlock(_materialPropertyBlock);
        _materialPropertyBlock.SetColor(_colorPropertyId, color);
        renderer->SetPropertyBlock(_materialPropertyBlock);
    }
}

void MeshColorFlasher::OnDisable() { _tween.Complete(); }

int SpriteColorFlasher::AddColor() {
    static const int id = Engine::Shader::PropertyToID("_AddColor");
    return id;
}

void SpriteColorFlasher::Flash(Engine::Color startColor, Engine::Color endColor, float duration) {
    _tween.Complete();  // a running flash jumps to its end, its start colour
    _tween = StartFlash(this, startColor, endColor, duration, [this](Engine::Color color) { SetColor(color); });
}

void SpriteColorFlasher::SetColor(Engine::Color color) {
    for (const auto& handle : spriteRenderers) {
        Engine::SpriteRenderer* renderer = handle.Get();
        if (!renderer) continue;
        renderer->GetPropertyBlock(_materialPropertyBlock);
        _materialPropertyBlock.SetColor(AddColor(), color);
        renderer->SetPropertyBlock(_materialPropertyBlock);
    }
}

void SpriteColorFlasher::OnDisable() { _tween.Complete(); }

}  // namespace Orbelle::Common::ColorFlasher
