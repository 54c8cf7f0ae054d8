#include "engine/core/ObjectTemplate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

std::unordered_map<std::string, std::unique_ptr<ObjectTemplate>>& ObjectTemplates::Table() {
    static auto* table = new std::unordered_map<std::string, std::unique_ptr<ObjectTemplate>>();
    return *table;
}

ObjectTemplate& ObjectTemplates::Register(const std::string& name, ObjectTemplate::Builder builder) {
    auto& slot = Table()[name];
    if (slot) {
        // Keep the template object (and so its id and every handle to it); only the builder changes.
        slot->SetBuilder(std::move(builder));
    } else {
        slot = std::make_unique<ObjectTemplate>(name, std::move(builder));
    }
    return *slot;
}

ObjectTemplate* ObjectTemplates::Find(const std::string& name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

void ObjectTemplates::Clear() { Table().clear(); }

SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent, bool keepWorldPosition) {
    World::Batch batch;
    // Built at the scene root, then moved under the parent: the template's placement is then either
    // kept as world placement or taken as local placement under the parent.
    SceneObject* root = SceneObject::Create(objectTemplate.Name());
    objectTemplate.Build(*root);
    if (parent) root->GetTransform().SetParent(parent, keepWorldPosition);
    return *root;
}

}  // namespace Engine
