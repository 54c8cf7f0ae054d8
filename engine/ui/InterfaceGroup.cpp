/*
 * Answers what the nested groups around an object add up to. Each query starts at the object
 * itself and climbs the parents through ForEachGroup, passing a callback that returns false to end
 * the climb early. Nothing is cached, so a changed setting shows in the next query.
 */
#include "engine/ui/InterfaceGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void InterfaceGroup::OnEnable() { Canvas::NotifyTreeChanged(*this); }

void InterfaceGroup::OnDisable() { Canvas::NotifyTreeChanged(*this); }

void InterfaceGroup::SetAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

namespace {
// Walks the enabled groups from the object upward until one ignores its parents.
template <typename F>
void ForEachGroup(const SceneObject& object, F&& f) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (const auto& component : t->GetSceneObject().Components()) {
            auto* group = dynamic_cast<const InterfaceGroup*>(component.get());
            // A disabled group is passed over entirely, so its ignore flag does not stop the climb
            // either.
            if (!group || !group->IsActiveAndEnabled()) continue;
            if (!f(*group)) return;
            // Only noted here, so other groups on the same object still count.
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

float InterfaceGroup::CombinedAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const InterfaceGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool InterfaceGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    // The assignment is also the return value: the first refusal ends the walk.
    ForEachGroup(object, [&](const InterfaceGroup& g) { return allowed = g.Interactable(); });
    return allowed;
}

bool InterfaceGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const InterfaceGroup& g) { return allowed = g.BlocksRaycasts(); });
    return allowed;
}

}  // namespace Engine
