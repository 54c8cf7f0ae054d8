/*
 * Maps tracker type names to factories in one process-wide table, which all the static methods
 * share without a lock. Create looks the name up, runs its factory on the settings entry and hands
 * on the tracker.
 */
#include "packages/analytics/Runtime/Core/TrackerRegistry.h"

#include <map>

#include "packages/analytics/Runtime/Core/EventTrackers/AnalyticsModuleTracker.h"

namespace Kitwork::Analytics {
namespace {
// Built on first use, so registering during static initialisation works in any order, and never
// deleted, so it outlives static destruction.
std::map<std::string, TrackerRegistry::Factory, std::less<>>& Factories() {
    static auto* factories = [] {
        auto* map = new std::map<std::string, TrackerRegistry::Factory, std::less<>>();
        (*map)["AnalyticsModuleTracker"] = [](Engine::JsonReader&) { return std::make_shared<AnalyticsModuleTracker>(); };
        return map;
    }();
    return *factories;
}
}  // namespace

void TrackerRegistry::Register(const std::string& typeName, Factory factory) { Factories()[typeName] = std::move(factory); }

void TrackerRegistry::Unregister(const std::string& typeName) { Factories().erase(typeName); }

bool TrackerRegistry::Has(const std::string& typeName) { return Factories().count(typeName) != 0; }

std::shared_ptr<AScriptableTracker> TrackerRegistry::Create(const std::string& typeName, Engine::JsonReader& entry) {
    const auto found = Factories().find(typeName);
    // An empty factory counts as unregistered here, though Has reports its name. Fail must throw,
    // because the next line uses found.
    if (found == Factories().end() || !found->second) entry.Fail("type", "'" + typeName + "' is not a registered tracker type");
    std::shared_ptr<AScriptableTracker> tracker = found->second(entry);
    if (!tracker) entry.Fail("type", "the factory of '" + typeName + "' made no tracker");
    return tracker;
}

}  // namespace Kitwork::Analytics
