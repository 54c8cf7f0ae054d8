#pragma once
// Fixture for interface tests: a 1080 × 1920 screen, a root canvas, helpers to add elements, and a
// teardown that clears the world, input and pointer state.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/scope/EngineScope.h"

namespace UiTests {

class UiTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope;
    void SetUp() override {
        Engine::Screen::SetSize(1080, 1920);
        canvasObject = Engine::SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
    }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }
    /// A child element with a rectangle set from anchors, pivot, anchored position and size delta.
    static Engine::SceneObject* Element(const std::string& name, Engine::Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                        glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name, &parent);
        object->AddComponent<Engine::InterfaceRect>()->Set(anchorMin, anchorMax, pivot, position, sizeDelta);
        return object;
    }
    /// A centred element of a fixed size at a position relative to the parent's centre.
    static Engine::SceneObject* Box(const std::string& name, Engine::Transform& parent, glm::vec2 center, glm::vec2 size) {
        return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, center, size);
    }
    Engine::Transform& Root() { return canvasObject->GetTransform(); }

    Engine::SceneObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
};

}  // namespace UiTests
