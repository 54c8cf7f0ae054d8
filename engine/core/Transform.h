#pragma once
// Position, rotation and scale of a scene object, relative to its parent. The transform also owns the
// object's children. World matrices are cached and recomputed lazily: a change marks the transform and
// its descendants dirty, and a descendant is never clean while an ancestor is dirty. Setting a local
// value to the very value it has (the same bits) is no change and marks nothing.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ChildList.h"
#include "engine/core/Component.h"

namespace Engine {

class Transform final : public Component {
public:
    /// World position.
    glm::vec3 Position() const { return glm::vec3(LocalToWorld()[3]); }
    /// Moves the object so that its world position is `position`.
    void SetPosition(const glm::vec3& position);
    /// Position relative to the parent.
    const glm::vec3& LocalPosition() const { return m_localPosition; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(const glm::vec3& position);
    /// World rotation.
    glm::quat Rotation() const;
    /// Sets the world rotation.
    void SetRotation(const glm::quat& rotation);
    /// Rotation relative to the parent.
    const glm::quat& LocalRotation() const { return m_localRotation; }
    /// Sets the rotation relative to the parent.
    void SetLocalRotation(const glm::quat& rotation);
    /// World rotation about z in degrees (the 2D angle).
    float Angle() const;
    /// Sets the world rotation to `degrees` about z.
    void SetAngle(float degrees);
    /// Local rotation about z in degrees.
    float LocalAngle() const;
    /// Sets the local rotation to `degrees` about z.
    void SetLocalAngle(float degrees);
    /// Scale relative to the parent.
    const glm::vec3& LocalScale() const { return m_localScale; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(const glm::vec3& scale);
    /// Approximate world scale (exact without skew).
    glm::vec3 LossyScale() const;

    /// The object's x axis in world space.
    glm::vec3 Right() const;
    /// The object's y axis in world space.
    glm::vec3 Up() const;
    /// Local point to world space.
    glm::vec3 TransformPoint(const glm::vec3& point) const { return glm::vec3(LocalToWorld() * glm::vec4(point, 1.0f)); }
    /// World point to local space.
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    /// Local direction to world space (rotation only).
    glm::vec3 TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }
    /// Local to world matrix, recomputed if dirty.
    const glm::mat4& LocalToWorld() const;
    /// A number that changes each time the local-to-world matrix is worked out anew (this transform or
    /// an ancestor moved), so that what is cached from the matrix (a renderer's world bounds) knows when
    /// to work it out again. Brings the matrix up to date first.
    std::uint64_t WorldRevision() const {
        LocalToWorld();
        return m_worldRevision;
    }

    /// The parent transform, or null for a root.
    Transform* Parent() const { return m_parent; }
    /// Re-parents; `worldPositionStays` keeps world position, rotation and scale, else the local values
    /// are kept. Null makes the object a root of its current scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// The topmost ancestor (self for a root).
    Transform& Root();
    /// Number of direct children.
    int ChildCount() const { return m_children.Count(); }
    /// The child at `index` (0 ≤ index < ChildCount()).
    Transform& GetChild(int index) const;
    /// The direct child with that name, or a path "a/b" through children; null if none.
    Transform* Find(std::string_view path) const;
    /// Index among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    /// Moves the transform to `index` among its siblings (clamped).
    void SetSiblingIndex(int index);
    /// True when this is `ancestor` or below it.
    bool IsChildOf(const Transform& ancestor) const;
    /// Counts re-parentings and sibling moves of every transform, so that a cached walk of a hierarchy
    /// (the canvas's drawing order) knows when to walk again.
    static std::uint64_t HierarchyRevision() { return s_hierarchyRevision; }
    /// The HierarchyRevision at which a transform below this one was last added, removed or moved among
    /// its siblings: a cached walk of this subtree is stale when it differs from the one it was made at.
    std::uint64_t DescendantsRevision() const { return m_descendantsRevision; }
    /// The latest HierarchyRevision at which this transform or one of its ancestors was re-parented: a
    /// cached answer about the ancestors (is there a canvas above?) is stale when this passed it.
    std::uint64_t AncestryRevision() const;

private:
    friend class SceneObject;
    friend class World;
    void MarkDirty();
    // Stamps the current revision on this transform and every ancestor as a changed subtree.
    void StampDescendantsChanged();
    ChildList& SiblingList();

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable glm::mat4 m_localToWorld{1.0f};
    mutable bool m_dirty = true;
    mutable std::uint64_t m_worldRevision = 0;  // counts recomputations of m_localToWorld
    Transform* m_parent = nullptr;
    ChildList m_children;
    std::uint64_t m_descendantsRevision = 0;
    std::uint64_t m_reparentedRevision = 0;
    static inline std::uint64_t s_hierarchyRevision = 0;
};

}  // namespace Engine
