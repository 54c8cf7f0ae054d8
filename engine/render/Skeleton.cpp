/*
 * Builds skeleton data and turns it into posed art. A Skeleton copies the set-up bones and slot
 * colours, Apply overwrites the values an animation keys, and UpdateWorldTransform turns the local
 * poses into one matrix per bone. BuildMesh and Bounds read those matrices, so they show a changed
 * pose only after UpdateWorldTransform has run.
 */
#include "engine/render/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace Engine {

SkeletalAnimation& SkeletalAnimation::Add(int target, SkeletonProperty property, std::vector<Keyframe> keys) {
    // Apply needs ascending times. The stable sort keeps keys of equal time in the order given,
    // which makes a jump: with values 5 and then 9 both at 1 s, the curve runs up to 5 and reads 9
    // from 1 s on.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    m_timelines.push_back(SkeletonTimeline{target, property, std::move(keys)});
    return *this;
}

int SkeletonData::AddBone(BoneData bone) {
    // A parent not yet added, or the bone itself, is replaced by -1 and the bone becomes a root.
    // This keeps parents before children, which UpdateWorldTransform relies on.
    if (bone.parent >= static_cast<int>(m_bones.size())) bone.parent = -1;
    m_bones.push_back(std::move(bone));
    return static_cast<int>(m_bones.size()) - 1;
}

int SkeletonData::AddSlot(SlotData slot) {
    // Clamped against the bones present now, so add bones first: with three bones, index 7 becomes
    // 2. The inner max keeps the upper limit from being -1 when there are none.
    slot.bone = std::clamp(slot.bone, 0, std::max(0, static_cast<int>(m_bones.size()) - 1));
    m_slots.push_back(std::move(slot));
    return static_cast<int>(m_slots.size()) - 1;
}

std::shared_ptr<SkeletalAnimation> SkeletonData::AddAnimation(std::string name, float duration) {
    auto animation = std::make_shared<SkeletalAnimation>(std::move(name), std::max(0.0f, duration));
    // The list and the caller share one object, so keys added through the returned pointer reach
    // the data too.
    m_animations.push_back(animation);
    return animation;
}

std::shared_ptr<SkeletalAnimation> SkeletonData::FindAnimation(std::string_view name) const {
    // When names repeat, the animation added first is found.
    for (const auto& animation : m_animations)
        if (animation->Name() == name) return animation;
    return nullptr;
}

int SkeletonData::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name) return static_cast<int>(i);
    return -1;
}

Skeleton::Skeleton(std::shared_ptr<SkeletonData> data) : m_data(std::move(data)) {
    if (!m_data) m_data = std::make_shared<SkeletonData>();
    // Sized just here, so the data's bones must be complete before a Skeleton is made from them.
    m_world.resize(m_data->Bones().size(), glm::mat3(1.0f));
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    // Resets local poses only; the matrices in m_world keep the old pose until
    // UpdateWorldTransform.
    m_pose = m_data->Bones();
    m_slotColors.clear();
    for (const SlotData& slot : m_data->Slots()) m_slotColors.push_back(slot.color);
}

void Skeleton::Apply(const SkeletalAnimation& animation, float time) {
    // Offsets start from the set-up pose, not the current one, so repeated calls don't add up: a
    // set-up rotation of 30 with a key value of 10 gives 40 each time.
    const auto& setup = m_data->Bones();
    for (const SkeletonTimeline& timeline : animation.Timelines()) {
        const float v = timeline.keys.empty() ? 0.0f : [&] {
            const auto& keys = timeline.keys;
            // Times outside the keys hold the first or last value.
            if (time <= keys.front().time) return keys.front().value;
            if (time >= keys.back().time) return keys.back().value;
            for (std::size_t i = 1; i < keys.size(); ++i)
                if (time < keys[i].time) {
                    const float span = keys[i].time - keys[i - 1].time;
                    // Linear between neighbouring keys: 10 at 0 s and 30 at 2 s give 10 + 20 *
                    // 0.25 = 15 at 0.5 s.
                    return span > 0 ? keys[i - 1].value + (keys[i].value - keys[i - 1].value) * ((time - keys[i - 1].time) / span) : keys[i].value;
                }
            return keys.back().value;
        }();
        const std::size_t t = static_cast<std::size_t>(timeline.target);
        // Relies on the enum listing the slot colours last; a bone property added after SlotColorR
        // would be taken for a slot's.
        const bool slot = timeline.property >= SkeletonProperty::SlotColorR;
        // A negative target has become a huge unsigned number, so this one test skips it as well.
        if (slot ? t >= m_slotColors.size() : t >= m_pose.size()) continue;
        switch (timeline.property) {
            case SkeletonProperty::Rotate: m_pose[t].rotation = setup[t].rotation + v; break;
            case SkeletonProperty::TranslateX: m_pose[t].position.x = setup[t].position.x + v; break;
            case SkeletonProperty::TranslateY: m_pose[t].position.y = setup[t].position.y + v; break;
            case SkeletonProperty::ScaleX: m_pose[t].scale.x = setup[t].scale.x * v; break;
            case SkeletonProperty::ScaleY: m_pose[t].scale.y = setup[t].scale.y * v; break;
            // Colour keys replace the channel outright; the set-up colour plays no part.
            case SkeletonProperty::SlotColorR: m_slotColors[t].r = v; break;
            case SkeletonProperty::SlotColorG: m_slotColors[t].g = v; break;
            case SkeletonProperty::SlotColorB: m_slotColors[t].b = v; break;
            case SkeletonProperty::SlotColorA: m_slotColors[t].a = v; break;
        }
    }
}

void Skeleton::UpdateWorldTransform() {
    constexpr float DegToRad = 3.14159265358979f / 180.0f;
    for (std::size_t i = 0; i < m_pose.size(); ++i) {
        const BoneData& b = m_pose[i];
        const float c = std::cos(b.rotation * DegToRad), s = std::sin(b.rotation * DegToRad);
        // The columns are the scaled x axis, the scaled y axis and the position, so scale acts
        // before rotation. At 90 degrees with scale.x 2, the point (1,0) lands at (0,2) from the
        // bone's position.
        const glm::mat3 local(glm::vec3(c * b.scale.x, s * b.scale.x, 0.0f), glm::vec3(-s * b.scale.y, c * b.scale.y, 0.0f),
                              glm::vec3(b.position, 1.0f));
        // The parent's matrix is already this pass's, because its index is lower.
        m_world[i] = b.parent >= 0 ? m_world[static_cast<std::size_t>(b.parent)] * local : local;
    }
}

bool Skeleton::ShowsSlot(std::size_t slot) const {
    const SlotData& data = m_data->Slots()[slot];
    return data.attachment && m_slotColors[slot].a > 0.0f;
}

void Skeleton::BuildMesh(Mesh& mesh) const {
    const auto& slots = m_data->Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!ShowsSlot(i)) continue;
        // Appends in slot order, so later slots lie after earlier ones in the mesh. Nothing is
        // cleared here; the caller empties the mesh first.
        mesh.Append(slots[i].attachment->GetMesh(), m_world[static_cast<std::size_t>(slots[i].bone)], m_slotColors[i]);
    }
}

Bounds2D Skeleton::Bounds() const {
    Bounds2D bounds = Bounds2D::Empty();
    const auto& slots = m_data->Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!ShowsSlot(i) || slots[i].attachment->GetMesh().IsEmpty()) continue;
        const Bounds2D& local = slots[i].attachment->Bounds();
        const glm::mat3& m = m_world[static_cast<std::size_t>(slots[i].bone)];
        for (const glm::vec2 corner : {local.min, glm::vec2(local.max.x, local.min.y), local.max, glm::vec2(local.min.x, local.max.y)})
            bounds.Encapsulate(glm::vec2(m * glm::vec3(corner, 1.0f)));
    }
    return bounds;
}

}  // namespace Engine
