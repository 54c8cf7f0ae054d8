#include "packages/object-manager/Runtime/InstanceLocator/InstanceLocator.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Kitwork::ObjectManager {
namespace {

/// One registered instance.
struct Entry {
    IUniqueInstance* instance = nullptr;
    bool isEngineObject = false;                // components: alive only while the handle is
    Engine::Ref<Engine::Object> engineObject;   // reads null once the component is destroyed
    std::shared_ptr<IUniqueInstance> owned;     // plain objects the locator constructed

    bool Alive() const { return !isEngineObject || static_cast<bool>(engineObject); }
};

struct LocatorState {
    const Type& componentType = Type::Of<Engine::Component>();
    std::unordered_map<std::type_index, Engine::Ref<const Engine::ObjectTemplate>> uniqueInstanceTemplates;
    std::unordered_map<std::type_index, Entry> uniqueInstances;

    LocatorState() {
        uniqueInstanceTemplates.reserve(10);
        uniqueInstances.reserve(10);
    }
};

LocatorState& State() {
    static auto* state = new LocatorState();  // process-wide, never destroyed
    return *state;
}

/// The live entry under `key`, or null; a destroyed component's entry is dropped on the way.
Entry* FindLive(const std::type_index& key) {
    auto& instances = State().uniqueInstances;
    auto it = instances.find(key);
    if (it == instances.end()) return nullptr;
    if (!it->second.Alive()) {
        instances.erase(it);
        return nullptr;
    }
    return &it->second;
}

}  // namespace

IUniqueInstance* InstanceLocator::FindInstance(const std::type_index& key) {
    Entry* entry = FindLive(key);
    return entry ? entry->instance : nullptr;
}

bool InstanceLocator::StoreInstance(const std::type_index& key, IUniqueInstance* instance, std::shared_ptr<IUniqueInstance> owned) {
    if (!instance || FindLive(key)) return false;
    Entry entry;
    entry.instance = instance;
    if (Engine::Object* object = dynamic_cast<Engine::Object*>(instance)) {
        entry.isEngineObject = true;
        entry.engineObject = object;
    }
    entry.owned = std::move(owned);
    State().uniqueInstances.insert_or_assign(key, std::move(entry));
    return true;
}

const Engine::ObjectTemplate* InstanceLocator::FindTemplate(const std::type_index& key) {
    auto& templates = State().uniqueInstanceTemplates;
    auto it = templates.find(key);
    return it == templates.end() ? nullptr : it->second.Get();
}

bool InstanceLocator::StoreTemplate(const std::type_index& key, const Engine::ObjectTemplate& objectTemplate) {
    auto& templates = State().uniqueInstanceTemplates;
    auto [it, inserted] = templates.try_emplace(key, &objectTemplate);
    if (inserted) return true;
    if (it->second) return false;  // the first one stays
    it->second = &objectTemplate;   // the stored one was destroyed: as good as none
    return true;
}

bool InstanceLocator::RemoveTemplate(const std::type_index& key) { return State().uniqueInstanceTemplates.erase(key) != 0; }

bool InstanceLocator::DestroyInstance(const Type& type) {
    const std::type_index key = type.Index();
    Entry* live = FindLive(key);
    if (!live) return false;
    const Entry entry = *live;  // keeps an owned instance alive through its callback
    entry.instance->OnDestroyed();
    // Unregistered unless the callback already replaced or removed it.
    auto& instances = State().uniqueInstances;
    auto it = instances.find(key);
    if (it != instances.end() && it->second.instance == entry.instance) instances.erase(it);
    return true;
}

void InstanceLocator::Clear() {
    auto& instances = State().uniqueInstances;
    std::vector<std::pair<std::type_index, Entry>> snapshot(instances.begin(), instances.end());
    for (auto& [key, entry] : snapshot) {
        // Skipped when gone meanwhile (destroyed, or dropped by an earlier callback).
        auto it = instances.find(key);
        if (it == instances.end() || it->second.instance != entry.instance || !entry.Alive()) continue;
        entry.instance->OnDestroyed();
    }
    instances.clear();
    State().uniqueInstanceTemplates.clear();
    snapshot.clear();  // owned instances end here, after every callback ran
}

bool InstanceLocator::IsSameOrSubclass(const Type& potentialBase, const Type& potentialDescendant) {
    return potentialDescendant.IsSameOrSubclassOf(potentialBase);
}

const Type& InstanceLocator::ComponentType() { return State().componentType; }

void InstanceLocator::ReportMissingComponent(const Engine::ObjectTemplate& objectTemplate, const Type& type) {
    Engine::Log::Error("InstanceLocator: template '" + objectTemplate.Name() + "' has no " + type.FullName() + " on its root");
}

void InstanceLocator::ReportNoConstructor(const Type& type) {
    Engine::Log::Error("InstanceLocator: " + type.FullName() + " has no template and no parameterless constructor");
}

}  // namespace Kitwork::ObjectManager
