/*
 * Keeps a tree of local positions, rotations and scales, and works out world values from it on
 * demand. A local setter stores its value and marks the subtree dirty; the next LocalToWorld
 * rebuilds the matrix after asking the parent for its own. World-space setters convert into the
 * parent's space and then go through the local ones. Edits of the tree first raise the shared
 * hierarchy revision and then stamp the transforms concerned with it.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
glm::quat AngleToQuat(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }
/// True when both hold the very same bits: setting such a value changes nothing, not even the sign of a
/// zero, so the cached matrices (and what is cached from them) stay right.
template <typename T>
bool SameBits(const T& a, const T& b) {
    // Compares bytes where == compares values: 0.0 and -0.0 count as different, and a NaN matches
    // itself when its bits are the same.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
float QuatToAngle(const glm::quat& q) {
    // Angle about z of the rotation's x axis; exact for rotations about z, a sensible 2D reading otherwise.
    const glm::vec3 right = q * glm::vec3(1.0f, 0.0f, 0.0f);
    // atan2 gives -180 to 180 degrees, so an angle set as 270 reads back as about -90.
    return glm::degrees(std::atan2(right.y, right.x));
}
}  // namespace

void Transform::MarkDirty() {
    if (m_dirty) return;  // descendants of a dirty transform are dirty already
    m_dirty = true;
    for (SceneObject& child : m_children) child.GetTransform().MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
    if (m_dirty) {
        // The rightmost factor acts first: scale, then rotation, then translation. With scale 2,
        // 90 degrees about z and position (5,0,0), the local point (1,0,0) goes to (2,0,0),
        // (0,2,0) and finally (5,2,0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation);
        local = glm::scale(local, m_localScale);
        // The recursion cleans every dirty ancestor before this transform becomes clean.
        // MarkDirty's early return depends on that order.
        m_localToWorld = m_parent ? m_parent->LocalToWorld() * local : local;
        m_dirty = false;
        ++m_worldRevision;
    }
    return m_localToWorld;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    if (SameBits(position, m_localPosition)) return;  // animations and visuals often set what is there
    m_localPosition = position;
    m_dirty = false;  // force the walk: the cached flag alone does not say the children know
    MarkDirty();
}

void Transform::SetPosition(const glm::vec3& position) {
    if (!m_parent) return SetLocalPosition(position);
    // w = 1 makes the parent's translation count. Under an unrotated parent at (10,0,0) with scale
    // 2, world (14,0,0) becomes local (2,0,0).
    SetLocalPosition(glm::vec3(glm::inverse(m_parent->LocalToWorld()) * glm::vec4(position, 1.0f)));
}

glm::quat Transform::Rotation() const { return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation; }

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Normalized before the comparison, because the stored value is normalized too.
    const glm::quat normalized = glm::normalize(rotation);
    if (SameBits(normalized, m_localRotation)) return;
    m_localRotation = normalized;
    m_dirty = false;
    MarkDirty();
}

void Transform::SetRotation(const glm::quat& rotation) {
    // Undoes the parent's rotation first: under a parent at 30 degrees about z, a wanted 90 is
    // stored as 60.
    SetLocalRotation(m_parent ? glm::inverse(m_parent->Rotation()) * rotation : rotation);
}

float Transform::Angle() const { return QuatToAngle(Rotation()); }
void Transform::SetAngle(float degrees) { SetRotation(AngleToQuat(degrees)); }
float Transform::LocalAngle() const { return QuatToAngle(m_localRotation); }
void Transform::SetLocalAngle(float degrees) { SetLocalRotation(AngleToQuat(degrees)); }

void Transform::SetLocalScale(const glm::vec3& scale) {
    if (SameBits(scale, m_localScale)) return;
    m_localScale = scale;
    m_dirty = false;
    MarkDirty();
}

// Multiplies axis by axis and ignores rotation: parent (2,1,1) and child (3,1,1) give (6,1,1) even
// when the child is turned by 90 degrees.
glm::vec3 Transform::LossyScale() const { return m_parent ? m_parent->LossyScale() * m_localScale : m_localScale; }

glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(point, 1.0f));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

Transform& Transform::GetChild(int index) const { return m_children.At(index).GetTransform(); }

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const SceneObject& child : m_children) {
        if (child.Name() != head) continue;
        if (slash == std::string_view::npos) return &child.GetTransform();
        // A miss below one child goes on to the next sibling of the same name, so "a/b" is found
        // even if only the second "a" has a "b".
        if (Transform* found = child.GetTransform().Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::StampDescendantsChanged() {
    // Stamps the counter's present value, so callers raise s_hierarchyRevision first.
    for (Transform* t = this; t; t = t->m_parent) t->m_descendantsRevision = s_hierarchyRevision;
}

std::uint64_t Transform::AncestryRevision() const {
    std::uint64_t revision = 0;
    // Re-parenting stamps just the moved transform, so the answer is gathered upwards: stamps 3
    // here, 7 on the parent and 5 on the root give 7.
    for (const Transform* t = this; t; t = t->m_parent) revision = std::max(revision, t->m_reparentedRevision);
    return revision;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

ChildList& Transform::SiblingList() {
    if (m_parent) return m_parent->m_children;
    // A root relies on its object's m_scene, which SetParent clears for children and sets for
    // roots.
    return GetSceneObject().m_scene->m_roots;
}

int Transform::GetSiblingIndex() const { return const_cast<Transform*>(this)->SiblingList().IndexOf(GetSceneObject()); }

void Transform::SetSiblingIndex(int index) {
    ChildList& siblings = SiblingList();
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, siblings.Count() - 1);
    // Leaves before the revision is raised, so a move to the same place keeps cached walks valid.
    if (from < 0 || from == to) return;
    ++s_hierarchyRevision;
    if (m_parent) m_parent->StampDescendantsChanged();
    siblings.Move(GetSceneObject(), to);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // IsChildOf also holds for the transform itself, so self-parenting is refused too. A cycle
    // would make the loops up the parent chain endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform::SetParent: '" + GetSceneObject().Name() + "' cannot become a child of its own descendant");
        return;
    }
    SceneObject& object = GetSceneObject();
    glm::vec3 worldPosition{0.0f}, worldScale{1.0f};
    glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Read before the move, since these values are worked out through the old parent.
    if (worldPositionStays) {
        worldPosition = Position();
        worldRotation = Rotation();
        worldScale = LossyScale();
    }
    Scene* scene = object.GetScene();
    ++s_hierarchyRevision;
    m_reparentedRevision = s_hierarchyRevision;
    if (m_parent) m_parent->StampDescendantsChanged();
    if (parent) parent->StampDescendantsChanged();
    const bool wasLive = object.IsLiveInHierarchy();

    // Must run while m_parent is still the old one, because SiblingList picks the list from it.
    // The pointer keeps the object alive while it is in neither list.
    std::unique_ptr<SceneObject> owned = SiblingList().Take(object);

    if (parent) {
        m_parent = parent;
        object.m_scene = nullptr;
        parent->m_children.Append(std::move(owned));
    } else {
        m_parent = nullptr;
        object.m_scene = scene;
        scene->m_roots.Append(std::move(owned));
    }

    if (worldPositionStays) {
        const glm::vec3 parentScale = m_parent ? m_parent->LossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: world 6 under parent 2 gives local 3. An axis where
        // the parent's scale is 0 takes the world scale unchanged.
        m_localScale = glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                                 parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                                 parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
        m_localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->Rotation()) * worldRotation) : worldRotation;
        m_dirty = false;
        // Needed before SetPosition, which marks nothing when the local position comes out with
        // the same bits, although rotation or scale may have changed.
        MarkDirty();
        SetPosition(worldPosition);
    } else {
        m_dirty = false;
        // The local values stay, but the matrix now builds on another parent, so the whole subtree
        // has to be worked out again.
        MarkDirty();
    }

    // Moving in or out of an inactive hierarchy, or of one being destroyed, changes whether the
    // object's components may be live.
    if (m_parent)
        object.RefreshHierarchyState(m_parent->GetSceneObject().m_activeInHierarchy, m_parent->GetSceneObject().m_inDyingHierarchy);
    else
        object.RefreshHierarchyState(true, false);
    // Compares with the state taken before the move, after the refresh above; the world hears of
    // it when liveness really changed.
    if (wasLive != object.IsLiveInHierarchy()) World::Instance().OnHierarchyActivityChanged(object, object.IsLiveInHierarchy());
}

}  // namespace Engine
