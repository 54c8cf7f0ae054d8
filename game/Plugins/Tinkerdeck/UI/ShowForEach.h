#pragma once
// Per-item groups: a dropdown over the items (hidden while everything is shown) and, below it, one
// group per item built with the menu's constructor, shown when everything is shown or the item is the
// selected one. Each frame a changed item list (count or any element) drops the groups of vanished
// items and adds groups for new ones.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Plugins/Tinkerdeck/IContainer.h"
#include "game/Plugins/Tinkerdeck/UI/Containers.h"

namespace Tinkerdeck::UI {

template <class T>
class ShowForEachOf final : public Engine::Component, public IShowForEach<T> {
public:
    /// Builds the dropdown and the groups in `container`, driven by `callbacks`.
    void Bind(IContainer& container, CustomCallbacksComponent& callbacks, std::vector<T> items,
              std::function<void(IContainer&, const T&)> constructor, bool withBackground) {
        m_items = std::move(items);
        m_constructor = std::move(constructor);
        m_withBackground = withBackground;
        if (!m_items.empty()) m_selected = m_items.front();
        container.ShowIf([this] { return !m_showEverything; }, [this](IContainer& inner) {
            IDropdown<T>& dropdown = inner.Dropdown<T>(std::function<T()>([this] { return m_selected; }), m_items);
            m_dropdown = dynamic_cast<DropdownOf<T>*>(&dropdown);
            dropdown.OnValueChanged([this](const T& item) {
                m_selected = item;
                if (m_onChanged) m_onChanged(item);
            });
        });
        m_column = container.EmptyContainerVertical();
        Sync();
        callbacks.OnUpdate.Add(Engine::Event<>::Listener(this, &ShowForEachOf::Sync));
    }

    IShowForEach<T>& ProvideNewOptions(std::vector<T> items) override {
        m_items = std::move(items);
        if (DropdownOf<T>* dropdown = m_dropdown.Get()) dropdown->ProvideNewOptions(m_items);
        Sync();
        return *this;
    }
    IShowForEach<T>& CustomNaming(std::function<std::string(const T&)> naming) override {
        if (DropdownOf<T>* dropdown = m_dropdown.Get()) dropdown->CustomNaming(std::move(naming));
        return *this;
    }
    IShowForEach<T>& OnValueChanged(std::function<void(const T&)> action) override {
        m_onChanged = std::move(action);
        return *this;
    }
    IShowForEach<T>& ShowEverything(bool everything) override {
        m_showEverything = everything;
        return *this;
    }

    /// The item whose group shows when not everything is shown.
    const T& Selected() const { return m_selected; }

private:
    // Rebuilds the groups when the item list differs from the one they were built for.
    void Sync() {
        if (m_built && m_items == m_builtItems) return;
        m_built = true;
        m_builtItems = m_items;
        for (auto it = m_groups.begin(); it != m_groups.end();) {
            if (std::find(m_items.begin(), m_items.end(), it->first) == m_items.end()) {
                if (EmptyContainerIf* group = it->second.Get()) Engine::World::Instance().Destroy(&group->GetSceneObject());
                it = m_groups.erase(it);
            } else {
                ++it;
            }
        }
        for (const T& item : m_items) {
            const bool present = std::any_of(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g.first == item; });
            if (!present) AddGroup(item);
        }
        if (!m_items.empty() && std::find(m_items.begin(), m_items.end(), m_selected) == m_items.end()) m_selected = m_items.front();
    }

    void AddGroup(const T& item) {
        T copy = item;
        auto build = [this, copy](IContainer& inner) {
            if (m_withBackground)
                inner.WithBackground([this, copy](IContainer& framed) { m_constructor(framed, copy); });
            else
                m_constructor(inner, copy);
        };
        EmptyContainerIf& group = m_column->ShowIfEx([this, copy] { return m_showEverything || m_selected == copy; }, build);
        m_groups.emplace_back(item, Engine::Ref<EmptyContainerIf>(&group));
    }

    std::vector<T> m_items;
    std::vector<T> m_builtItems;
    bool m_built = false;
    T m_selected{};
    bool m_showEverything = false;
    bool m_withBackground = false;
    std::function<void(IContainer&, const T&)> m_constructor;
    std::function<void(const T&)> m_onChanged;
    Engine::Ref<DropdownOf<T>> m_dropdown;
    std::unique_ptr<IContainer> m_column;
    std::vector<std::pair<T, Engine::Ref<EmptyContainerIf>>> m_groups;
};

}  // namespace Tinkerdeck::UI

namespace Tinkerdeck {

template <class T>
IShowForEach<T>& IContainer::ShowForEach(std::vector<T> values, std::function<void(IContainer&, const T&)> constructor, bool withBackground) {
    UI::CustomCallbacksComponent& callbacks = NewCustomCallbacks();
    auto* typed = callbacks.GetSceneObject().AddComponent<UI::ShowForEachOf<T>>();
    typed->Bind(*this, callbacks, std::move(values), std::move(constructor), withBackground);
    return *typed;
}

}  // namespace Tinkerdeck
