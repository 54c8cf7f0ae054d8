#pragma once
// Shared helpers for the consent tests: a fresh data folder per test, the shipped content, the events
// the trackers raise, and frame stepping.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/EventTrackers/AScriptableTracker.h"
#include "packages/analytics/Runtime/Core/IAdvertisingIdentifierProvider.h"
#include "packages/analytics/Runtime/Core/TrackerRegistry.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentModule.h"
#include "engine/scope/EngineScope.h"
#include "tests/support/TempFolder.h"

namespace ConsentTests {

using namespace Kitwork::UserConsent;

/// One event a tracker raised.
struct TrackedEvent {
    std::string name;
    std::vector<std::pair<std::string, Kitwork::Analytics::AnalyticsValue>> data;
    Kitwork::Analytics::AnalyticsValue Get(const std::string& key) const {
        for (const auto& [k, v] : data)
            if (k == key) return v;
        return {};
    }
};

/// The consent module's own process-wide parts: its state and identifier factory, and what it gives
/// the analytics module (the identifier provider).
inline const Engine::ScopePart kConsentParts[] = {
    {"user consent module", nullptr, [] {
         UserConsentModule::Reset();
         UserConsentModule::SetAdvertisingIdentifierFactory({});
         Kitwork::Analytics::SetAdvertisingIdentifierProvider(nullptr);
     }},
};

class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetContentRoot(DUSTWAIN_SOURCE_DIR "/content");
        OpenData();
        Kitwork::Analytics::AScriptableTracker::onEventTracked().Add(
            Kitwork::Analytics::AScriptableTracker::EventTrackedEvent::Listener(this, &ConsentTest::OnEventTracked));
    }

    void TearDown() override {
        Kitwork::Analytics::AScriptableTracker::onEventTracked().Remove(
            Kitwork::Analytics::AScriptableTracker::EventTrackedEvent::Listener(this, &ConsentTest::OnEventTracked));
        engineScope.End();
    }

    /// (Re)opens the store of the test's data folder; what was not saved is lost.
    void OpenData() { Engine::PreferenceStore::OpenMain(m_data.Path()); }

    /// A new run of the program on the same data folder: the store saved and read back, the module
    /// set up afresh.
    void Restart() {
        Engine::PreferenceStore::Main().Save();
        Shutdown();
        UserConsentModule::Reset();
        OpenData();
    }

    static void Shutdown() {
        Engine::World::Instance().Shutdown();
        Engine::TaskScheduler::Main().Reset();
        Engine::SceneLoader::Clear();
        Engine::Time::Reset();
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }

    /// The consent canvases in the active scene.
    static std::vector<Engine::SceneObject*> ConsentCanvases() {
        std::vector<Engine::SceneObject*> found;
        Engine::Scene& scene = Engine::World::Instance().ActiveScene();
        for (int i = 0; i < scene.RootCount(); ++i)
            if (scene.GetRoot(i).Name() == "User Consent Canvas" && !scene.GetRoot(i).IsDestroyPending()) found.push_back(&scene.GetRoot(i));
        return found;
    }

    std::vector<TrackedEvent> events;

public:
    /// The same as ConsentCanvases, for helpers outside the fixture.
    static std::vector<Engine::SceneObject*> ConsentCanvasesForTests() { return ConsentCanvases(); }

private:
    void OnEventTracked(const std::string& name, const Kitwork::Analytics::ValueDictionary* data, Kitwork::Analytics::ETrackingEndpoint) {
        TrackedEvent event{name, {}};
        if (data)
            for (const auto& entry : *data) event.data.emplace_back(entry.key, entry.value);
        events.push_back(std::move(event));
    }

    TestSupport::TempFolder m_data;
    // Every test starts and ends as a fresh process would: it comes up after the data folder above and
    // ends in TearDown, while that folder is still there for the store it saves.
    Engine::EngineScope engineScope{{}, kConsentParts};
};

}  // namespace ConsentTests
