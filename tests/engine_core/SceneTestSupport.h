#pragma once
// Shared helpers for scene tests: a journal components write their handler calls to, and a fixture
// that steps frames with the fixed frame time and tears the world down afterwards.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scope/EngineScope.h"

namespace EngineTests {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// Writes "<tag>.<Handler>" for every handler the engine calls.
class Recorder : public Engine::Behaviour {
public:
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}
    void Awake() override { Journal().push_back(m_tag + ".Awake"); }
    void OnEnable() override { Journal().push_back(m_tag + ".OnEnable"); }
    void Start() override { Journal().push_back(m_tag + ".Start"); }
    void Update() override { Journal().push_back(m_tag + ".Update"); }
    void LateUpdate() override { Journal().push_back(m_tag + ".LateUpdate"); }
    void OnDisable() override { Journal().push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(m_tag + ".OnDestroy"); }
    const std::string& Tag() const { return m_tag; }

private:
    std::string m_tag;
};

/// A recorder whose type runs before the default order.
class EarlyRecorder : public Recorder {
public:
    static constexpr int kExecutionOrder = -1;
    using Recorder::Recorder;
};

class SceneTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope;
    void SetUp() override { Journal().clear(); }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }
    static std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(Journal());
        return out;
    }
};

}  // namespace EngineTests
