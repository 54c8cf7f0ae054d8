#pragma once
// Skeletal 2D animation data and pose. A skeleton is a tree of bones (each placed relative to its
// parent) and an ordered list of slots, each showing a piece of procedural art on a bone. Animations
// are keyed curves on bones (rotation and translation added to the set-up pose, scale multiplied) and
// on slot colours. Data are shared assets; each Skeleton is one posed instance.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/AnimationClip.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace Engine {

/// A bone's set-up pose.
struct BoneData {
    std::string name;
    int parent = -1;              ///< index of the parent bone, -1 for the root
    glm::vec2 position{0.0f};     ///< relative to the parent
    float rotation = 0.0f;        ///< degrees
    glm::vec2 scale{1.0f};
};

/// A slot: art on a bone, drawn in slot order.
struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::White();
    std::shared_ptr<Sprite> attachment;  ///< null: the slot shows nothing
};

/// What a timeline drives.
enum class SkeletonProperty : int { Rotate, TranslateX, TranslateY, ScaleX, ScaleY, SlotColorR, SlotColorG, SlotColorB, SlotColorA };

/// Keys for one bone (or slot, for the colour properties).
struct SkeletonTimeline {
    int target = 0;
    SkeletonProperty property = SkeletonProperty::Rotate;
    std::vector<Keyframe> keys;
};

/// A named animation of a skeleton; compared by identity (the same object is the same animation).
class SkeletalAnimation {
public:
    /// An empty animation of that length in seconds.
    SkeletalAnimation(std::string name, float duration) : m_name(std::move(name)), m_duration(duration) {}
    /// The animation's name.
    const std::string& Name() const { return m_name; }
    /// Length in seconds.
    float Duration() const { return m_duration; }
    /// Adds keys for a bone or slot (chainable).
    SkeletalAnimation& Add(int target, SkeletonProperty property, std::vector<Keyframe> keys);
    /// The timelines.
    const std::vector<SkeletonTimeline>& Timelines() const { return m_timelines; }

private:
    std::string m_name;
    float m_duration;
    std::vector<SkeletonTimeline> m_timelines;
};

class SkeletonData {
public:
    /// Adds a bone and returns its index (the parent must come first).
    int AddBone(BoneData bone);
    /// Adds a slot and returns its index.
    int AddSlot(SlotData slot);
    /// Adds an animation and returns it.
    std::shared_ptr<SkeletalAnimation> AddAnimation(std::string name, float duration);
    /// The animation of that name, or null.
    std::shared_ptr<SkeletalAnimation> FindAnimation(std::string_view name) const;
    /// The bone index of that name, or -1.
    int FindBone(std::string_view name) const;
    /// The bones, parents before children.
    const std::vector<BoneData>& Bones() const { return m_bones; }
    /// The slots in drawing order.
    const std::vector<SlotData>& Slots() const { return m_slots; }
    /// The animations.
    const std::vector<std::shared_ptr<SkeletalAnimation>>& Animations() const { return m_animations; }

private:
    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<std::shared_ptr<SkeletalAnimation>> m_animations;
};

/// A posed instance of skeleton data.
class Skeleton {
public:
    /// A skeleton in its set-up pose.
    explicit Skeleton(std::shared_ptr<SkeletonData> data);
    /// The data.
    const std::shared_ptr<SkeletonData>& Data() const { return m_data; }
    /// Back to the set-up pose.
    void SetToSetupPose();
    /// Poses the bones and slots an animation keys at a time (others keep their current pose).
    void Apply(const SkeletalAnimation& animation, float time);
    /// Computes every bone's placement in the skeleton's space.
    void UpdateWorldTransform();
    /// A bone's current local pose.
    BoneData& Bone(int index) { return m_pose[static_cast<std::size_t>(index)]; }
    /// A bone's placement in the skeleton's space (after UpdateWorldTransform).
    const glm::mat3& BoneMatrix(int index) const { return m_world[static_cast<std::size_t>(index)]; }
    /// A slot's current colour.
    Color& SlotColor(int index) { return m_slotColors[static_cast<std::size_t>(index)]; }
    /// Appends the posed art of every slot to `mesh`.
    void BuildMesh(Mesh& mesh) const;
    /// The rectangle around the posed art in the skeleton's space (after UpdateWorldTransform), found
    /// without building it: each shown slot's attachment rectangle under its bone's placement. It holds
    /// every vertex BuildMesh appends (a little larger where a bone turns the art); Empty() when BuildMesh
    /// would append no triangle.
    Bounds2D Bounds() const;

private:
    bool ShowsSlot(std::size_t slot) const;  // has art and is not fully transparent
    std::shared_ptr<SkeletonData> m_data;
    std::vector<BoneData> m_pose;
    std::vector<glm::mat3> m_world;
    std::vector<Color> m_slotColors;
};

}  // namespace Engine
