#pragma once
// A scene: a named set of root objects. The world has one active scene and one scene of objects kept
// alive across scene loads.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ChildList.h"

namespace Engine {

class SceneObject;

class Scene {
public:
    /// An empty scene.
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The name it was loaded by ("" for the start-up scene).
    const std::string& Name() const { return m_name; }
    /// Number of root objects.
    int RootCount() const { return m_roots.Count(); }
    /// The root object at `index`.
    SceneObject& GetRoot(int index) const { return m_roots.At(index); }
    /// The first root object with that name, or null.
    SceneObject* FindRoot(const std::string& name) const;

private:
    friend class World;
    friend class Transform;
    friend class SceneObject;
    std::string m_name;
    ChildList m_roots;
};

}  // namespace Engine
