/*
 * Builds the road background and the finish banner as scene objects that carry sprites. BuildRoad
 * passes each piece through MakeSprite and stacks them in the Background layer: the road at order
 * 0, then verges, ruts and scrub at 1. BuildFinish assembles its own object at order 2, above
 * them, and hangs a text label under it. Small repeated shapes are gathered into one mesh per
 * kind, so a longer road adds shapes, not objects.
 */
#include "game/Gameplay/Level/RoadScenery.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/Gameplay/Constants/SortingLayers.h"

namespace Orbelle::Dustwain::Gameplay::Level {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Sprite;

SceneObject* RoadScenery::MakeSprite(const std::string& name, const std::shared_ptr<Sprite>& sprite, glm::vec3 at, const char* layer,
                                     int order) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetLocalPosition(at);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>(sprite);
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    return object;
}

void RoadScenery::BuildRoad(float finishY, float decorationMargin, float scrubReach) {
    const float from = -30.0f, to = finishY + 30.0f;
    // The rectangle is placed by its middle: with finishY 100 the road runs from -30 to 130, so
    // middle is 50 and length 160.
    const float middle = (from + to) * 0.5f, length = to - from;
    MakeSprite("Road", Sprite::FromShape(ShapeKind::Rectangle, {RoadHalfWidth * 2, length}, Color::FromHex(0xA07A4C)), {0, middle, 0},
               "Background", 0);
    for (float side : {-1.0f, 1.0f})
        MakeSprite("Verge", Sprite::FromShape(ShapeKind::Rectangle, {0.25f, length}, Color::FromHex(0x8A6A40)),
                   {side * RoadHalfWidth, middle, 0}, "Background", 1);
    // The mesh holds road coordinates itself, so its sprite must sit at the origin; any other
    // position would shift every rut.
    Engine::Mesh ruts;
    for (float y = -decorationMargin; y < finishY + decorationMargin; y += 2.2f)
        for (float x : {-0.9f, 0.9f}) ruts.AddShape(ShapeKind::RoundedRectangle, {x, y}, {0.14f, 1.2f}, Color::FromHex(0x8E6A3E), 8, 0.5f);
    MakeSprite("Ruts", Sprite::FromMesh(std::move(ruts), "ruts"), {0, 0, 0}, "Background", 1);
    Engine::Mesh scrub;
    for (float y = -decorationMargin; y < finishY + decorationMargin; y += 1.7f) {
        // Each row draws three random values in a fixed order: side, distance, shape. Adding or
        // reordering draws changes the layout a given seed produces.
        const float side = Engine::Random::Value() < 0.5f ? -1.0f : 1.0f;
        // The range is in order only while scrubReach is at least 0.5; a reach of 4 gives
        // distances from 3.7 to 7.2.
        const float x = side * Engine::Random::Range(RoadHalfWidth + 0.5f, RoadHalfWidth + scrubReach);
        if (Engine::Random::Value() < 0.5f)
            scrub.AddShape(ShapeKind::Polygon, {x, y}, {0.4f, 0.32f}, Color::FromHex(0x8E7B63), 6);
        else
            scrub.AddShape(ShapeKind::Star, {x, y}, {0.6f, 0.6f}, Color::FromHex(0x7E8A4A), 7, 0.5f);
    }
    MakeSprite("Scrub", Sprite::FromMesh(std::move(scrub), "scrub"), {0, 0, 0}, "Background", 1);
}

SceneObject* RoadScenery::BuildFinish(float y) {
    SceneObject* finish = SceneObject::Create("Finish");
    finish->GetTransform().SetPosition({0, y, 0});
    Engine::Mesh banner;
    // Sixteen columns of 0.4 make 6.4, exactly twice RoadHalfWidth, so a new road width needs a
    // new column count.
    for (int i = 0; i < 16; ++i)
        for (int row = 0; row < 2; ++row)
            banner.AddQuad({-RoadHalfWidth + 0.2f + i * 0.4f, row * 0.4f - 0.2f}, {0.4f, 0.4f},
                           (i + row) % 2 ? Color::FromHex(0x1E1A18) : Color::FromHex(0xF2EBDD));
    auto* renderer = finish->AddComponent<Engine::SpriteRenderer>(Sprite::FromMesh(std::move(banner), "finish"));
    renderer->SetSortingLayerName("Background");
    renderer->SetSortingOrder(2);
    SceneObject* label = SceneObject::Create("Label", &finish->GetTransform());
    label->GetTransform().SetLocalPosition({0, 1.0f, 0});
    auto* text = label->AddComponent<Engine::TextRenderer>("FINISH");
    text->SetCharacterSize(0.8f);
    text->SetColor(Color::FromHex(0x3B2410));
    text->SetSortingLayerID(Constants::SortingLayers::WorldUIId());
    return finish;
}

}  // namespace Orbelle::Dustwain::Gameplay::Level
