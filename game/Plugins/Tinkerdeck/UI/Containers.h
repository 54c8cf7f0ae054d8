#pragma once
// The grouping components of the debug menu: a plain group (background, row or column), a group shown
// only while a condition holds, the per-frame callbacks that drive per-item groups, and the menu
// sections with the callbacks that forward a section's life to its menu.
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"

namespace Tinkerdeck {
class ADebugMenu;
}

namespace Tinkerdeck::UI {

/// A group of elements; children go under `content`.
class EmptyContainer : public Engine::Behaviour {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - Empty Container - Generic";
    /// Where the group's children go (set by the template).
    Engine::Ref<Engine::Transform> content;
};

/// A group whose content is shown only while `condition` holds; the layout skips it while hidden.
class EmptyContainerIf final : public EmptyContainer {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - Empty Container - If";
    /// The group's layout element (set by the template).
    Engine::Ref<Engine::LayoutElement> layoutElement;
    /// When the content shows; empty: always.
    std::function<bool()> condition;
    /// Whether the content is shown.
    bool m_isActive = true;

    void Start() override;
    void Update() override;

private:
    void Apply(bool active);
};

/// Raises OnStart before its first frame and OnUpdate every frame.
class CustomCallbacksComponent final : public Engine::Behaviour {
public:
    /// Before the first frame.
    Engine::Event<> OnStart;
    /// Every frame.
    Engine::Event<> OnUpdate;

    void Start() override { OnStart.Invoke(); }
    void Update() override { OnUpdate.Invoke(); }
};

/// Forwards a section's life to its menu: OnShow and OnEnabledChanged(true) when enabled, Update every
/// frame, OnEnabledChanged(false) and OnHide when disabled.
class MenuSectionContentCallbacks final : public Engine::Behaviour {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - Menu Section - Content Callbacks";
    /// The section's menu, or null.
    std::shared_ptr<ADebugMenu> debugMenu;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    // The menu hears a hide only after a show: a section is built open and closed before its menu
    // is attached to its callbacks.
    bool m_shown = false;
};

/// A section: its controls go under `content`, its nested sections under `subSections`.
class MenuSection final : public Engine::Behaviour {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - Menu Section";
    /// Where the section's controls go (set by the template).
    Engine::Ref<Engine::Transform> content;
    /// Where its nested sections go (set by the template).
    Engine::Ref<Engine::Transform> subSections;
    /// The callbacks of the section (set by the template).
    Engine::Ref<MenuSectionContentCallbacks> contentCallbacks;
};

}  // namespace Tinkerdeck::UI
