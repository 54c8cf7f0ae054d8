#pragma once
// Fixture for the graphic, style and goodies tests: a 1080 x 1920 screen with a root canvas, an empty
// mesh cache, and a teardown that clears the world and the cache.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"
#include "packages/procedural_polygon/Runtime/MeshGenerator.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"
#include "tests/packages_polygon/PolygonTestSupport.h"
#include "engine/scope/EngineScope.h"

namespace PolygonTests {

class PolygonSceneTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, kPolygonParts};
    void SetUp() override {
        Engine::Screen::SetSize(1080, 1920);
        canvasObject = Engine::SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
    }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }
    /// A centred element of that size with the given pivot.
    Engine::SceneObject* Box(const std::string& name, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name, &canvasObject->GetTransform());
        object->AddComponent<Engine::InterfaceRect>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, pivot, {0, 0}, size);
        return object;
    }
    /// A procedural polygon on a new centred element.
    Kitwork::ProceduralPolygons::ProceduralPolygon* Polygon(const std::string& name, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
        return Box(name, size, pivot)->AddComponent<Kitwork::ProceduralPolygons::ProceduralPolygon>();
    }

    Engine::SceneObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
};

}  // namespace PolygonTests
