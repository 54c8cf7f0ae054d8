#pragma once
// Shared pieces of the object-manager tests: a journal, pooled components and plain objects that write
// their callbacks to it, and a scene fixture that steps frames and resets the pool, the locator and the
// world afterwards.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "packages/object-manager/Runtime/InstanceLocator/InstanceLocator.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"
#include "engine/scope/EngineScope.h"

namespace ObjectManagerTests {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
inline void Note(std::string line) { Journal().push_back(std::move(line)); }

/// A pooled component that writes its engine handlers and pool callbacks as "<tag>.<Handler>"; the
/// recycle callbacks also note where the object is: "active"/"inactive", "pooled" when isInPool, and
/// "underPool" when parented to the pool's root.
class Effect : public Kitwork::ObjectManager::PoolableComponent {
public:
    Effect() : m_tag(std::string("fx").append(std::to_string(++Serial()))) {}
    static int& Serial() {
        static int serial = 0;
        return serial;
    }
    const std::string& Tag() const { return m_tag; }

    void Awake() override { Note(m_tag + ".Awake"); }
    void OnEnable() override { Note(m_tag + ".OnEnable"); }
    void OnDisable() override { Note(m_tag + ".OnDisable"); }
    void OnDestroy() override { Note(m_tag + ".OnDestroy"); }
    void OnCreated() override { Note(m_tag + ".OnCreated"); }
    void OnInstantiated() override { Note(m_tag + ".OnInstantiated"); }
    void OnBeforeRecycle() override { Note(m_tag + ".OnBeforeRecycle " + Where()); }
    void OnAfterRecycle() override { Note(m_tag + ".OnAfterRecycle " + Where()); }

private:
    std::string Where() const {
        const Engine::Transform* parent = GetTransform().Parent();
        const bool underPool = parent == &Kitwork::ObjectManager::ObjectPool::PoolObject().GetTransform();
        return std::string(GetSceneObject().ActiveSelf() ? "active" : "inactive") + (isInPool ? " pooled" : "") +
               (underPool ? " underPool" : "");
    }
    std::string m_tag;
};

/// A second pooled component type, for templates that carry another kind.
class Spark : public Kitwork::ObjectManager::PoolableComponent {};

/// The object manager's own process-wide parts: the pool and the instance locator.
inline const Engine::ScopePart kObjectManagerParts[] = {
    {"object pool", nullptr, [] { Kitwork::ObjectManager::ObjectPool::Clear(); }},
    {"instance locator", nullptr, [] { Kitwork::ObjectManager::InstanceLocator::Clear(); }},
};

class ObjectManagerTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, kObjectManagerParts};
    void SetUp() override {
        Journal().clear();
        Effect::Serial() = 0;
        m_effect = &Engine::ObjectTemplates::Register("Effect", [](Engine::SceneObject& root) {
            root.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
            root.AddComponent<Effect>();
        });
    }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }
    static std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(Journal());
        return out;
    }
    /// Collects error messages until the end of the test.
    std::vector<std::string>& CaptureErrors() {
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            if (level == Engine::LogLevel::Error) m_errors.emplace_back(message);
        });
        return m_errors;
    }

    const Engine::ObjectTemplate* m_effect = nullptr;
    std::vector<std::string> m_errors;
};

}  // namespace ObjectManagerTests
