#pragma once
// The tracker types the settings asset can list, by name. The settings name each tracker as
// {"type": "<name>", ...further fields the type reads}.
#include <functional>
#include <memory>
#include <string>

#include "engine/json/Json.h"

namespace Kitwork::Analytics {

class AScriptableTracker;

class TrackerRegistry {
public:
    /// Makes (or hands out a shared) tracker from its entry in the settings; may read further fields
    /// of the entry with the reader (strict: a wrong field throws a JsonError).
    using Factory = std::function<std::shared_ptr<AScriptableTracker>(Engine::JsonReader& entry)>;

    /// Registers a tracker type; a second registration of a name replaces the first. The module's own
    /// "AnalyticsModuleTracker" is always registered. Other modules register theirs before the
    /// analytics module starts. Main thread only.
    static void Register(const std::string& typeName, Factory factory);
    /// Removes a registration (nothing when absent).
    static void Unregister(const std::string& typeName);
    /// True when `typeName` is registered.
    static bool Has(const std::string& typeName);
    /// A tracker of the registered type; a JsonError naming the entry when the type is unknown.
    static std::shared_ptr<AScriptableTracker> Create(const std::string& typeName, Engine::JsonReader& entry);
};

}  // namespace Kitwork::Analytics
