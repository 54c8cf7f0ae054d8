/*
 * Creates named scenes and looks up their roots by a linear, case-sensitive name scan.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace Engine {

Scene::Scene(std::string name) : m_name(std::move(name)) {}

Scene::~Scene() = default;

SceneObject* Scene::FindRoot(const std::string& name) const {
    // Children are not searched, so a nested match gives null.
    for (SceneObject& root : m_roots)
        if (root.Name() == name) return &root;
    return nullptr;
}

}  // namespace Engine
