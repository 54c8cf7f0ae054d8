#pragma once
// Object templates: named C++ builders that make a fresh hierarchy each time they are instantiated
// (the engine's stand-in for prefabs). Each template is an engine object with a stable instance id.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"

namespace Engine {

class SceneObject;
class Transform;

class ObjectTemplate final : public Object {
public:
    /// Fills a new root object (named after the template) with components and children.
    using Builder = std::function<void(SceneObject& root)>;

    ObjectTemplate(std::string name, Builder builder) : m_name(std::move(name)), m_builder(std::move(builder)) {}
    /// The name the template is registered under.
    const std::string& Name() const { return m_name; }
    /// Replaces the builder (the template keeps its id).
    void SetBuilder(Builder builder) { m_builder = std::move(builder); }
    /// Runs the builder on `root`.
    void Build(SceneObject& root) const { m_builder(root); }

private:
    std::string m_name;
    Builder m_builder;
};

/// The registry of templates by name.
class ObjectTemplates {
public:
    /// Registers (or replaces the builder of) the template `name`; the returned template keeps its id.
    static ObjectTemplate& Register(const std::string& name, ObjectTemplate::Builder builder);
    /// The template registered under `name`, or null.
    static ObjectTemplate* Find(const std::string& name);
    /// Forgets every template (tests).
    static void Clear();

private:
    static std::unordered_map<std::string, std::unique_ptr<ObjectTemplate>>& Table();
};

/// Builds a fresh instance of `objectTemplate` under `parent` (null: the active scene's root). With
/// `keepWorldPosition` the template's own placement is taken as world placement, else as local to the
/// parent. Every component is created before any Awake runs (one instantiation batch).
SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr, bool keepWorldPosition = false);

}  // namespace Engine
