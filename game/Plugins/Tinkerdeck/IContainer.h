#pragma once
// What a debug menu builds its controls with. Every element is made from its registry template under
// the container's parent, in call order, so a menu lays out top to bottom.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/EnumNames.h"
#include "game/Plugins/Tinkerdeck/UI/Controls.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultDropdown.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultLabelWithValue.h"

namespace Tinkerdeck {

class ADebugMenu;

namespace UI {
class CustomCallbacksComponent;
class EmptyContainerIf;
template <class T>
class ShowForEachOf;
}  // namespace UI

class IContainer {
public:
    /// Builds the contents of a group.
    using Constructor = std::function<void(IContainer&)>;

    virtual ~IContainer() = default;

    /// A label with that text.
    virtual ILabel& Label(std::string text) = 0;
    /// A key/value label with a fixed value.
    template <class T>
    ILabelWithValue<T>& LabelValue(std::string key, T value) {
        return MakeLabelValue<T>(std::move(key), std::move(value), {});
    }
    /// A key/value label that follows the getter.
    template <class T>
    ILabelWithValue<T>& LabelValue(std::string key, std::function<T()> getter) {
        return MakeLabelValue<T>(std::move(key), T{}, std::move(getter));
    }
    /// A float slider starting at the value.
    virtual IFloatSlider& FloatSlider(float currentValue) = 0;
    /// A float slider following the getter.
    virtual IFloatSlider& FloatSlider(std::function<float()> getter) = 0;
    /// A whole-number slider starting at the value.
    virtual IIntSlider& IntSlider(int currentValue) = 0;
    /// A whole-number slider following the getter.
    virtual IIntSlider& IntSlider(std::function<int()> getter) = 0;
    /// A button; its close-menu action is this container's HideMenu.
    virtual IButton& Button(std::string title) = 0;
    /// A check box that looks like a toggle button, with a fixed start value.
    virtual ICheckBox& ToggleButton(std::string title, bool value) = 0;
    /// A toggle button following the getter.
    virtual ICheckBox& ToggleButton(std::string title, std::function<bool()> getter) = 0;
    /// A check box with a fixed start value.
    virtual ICheckBox& CheckBox(std::string title, bool value) = 0;
    /// A check box following the getter.
    virtual ICheckBox& CheckBox(std::string title, std::function<bool()> getter) = 0;

    /// A dropdown over every member of the enumeration T, starting at `value`.
    template <class T>
        requires std::is_enum_v<T>
    IDropdown<T>& Dropdown(T value) {
        return MakeDropdown<T>(std::move(value), EnumMembers<T>(), {});
    }
    /// A dropdown over every member of the enumeration T, following the getter.
    template <class T>
        requires std::is_enum_v<T>
    IDropdown<T>& Dropdown(std::function<T()> getter) {
        return MakeDropdown<T>(T{}, EnumMembers<T>(), std::move(getter));
    }
    /// A dropdown over the given options, starting at `value`.
    template <class T>
    IDropdown<T>& Dropdown(T value, std::vector<T> options) {
        return MakeDropdown<T>(std::move(value), std::move(options), {});
    }
    /// A dropdown over the given options, following the getter.
    template <class T>
    IDropdown<T>& Dropdown(std::function<T()> getter, std::vector<T> options) {
        return MakeDropdown<T>(T{}, std::move(options), std::move(getter));
    }

    /// Section(menu.Name(), menu.Construct, menu).
    virtual void Section(std::shared_ptr<ADebugMenu> debugMenu) = 0;
    /// A section without a menu: a toggle button that opens a group built by `constructor` (one section
    /// of a container open at a time).
    virtual void Section(std::string name, Constructor constructor) = 0;
    /// One group per item, built with `constructor`, and a dropdown that picks the one shown.
    template <class T>
    IShowForEach<T>& ShowForEach(std::vector<T> values, std::function<void(IContainer&, const T&)> constructor, bool withBackground);
    /// A group built now, shown only while `condition` holds.
    virtual void ShowIf(std::function<bool()> condition, Constructor constructor) = 0;
    /// As ShowIf, returning the group.
    virtual UI::EmptyContainerIf& ShowIfEx(std::function<bool()> condition, Constructor constructor) = 0;
    /// A horizontal row filled by `constructor`.
    virtual void Horizontal(Constructor constructor) = 0;
    /// A group with a background filled by `constructor`.
    virtual void WithBackground(Constructor constructor) = 0;
    /// A new vertical column; the returned container adds to it.
    virtual std::unique_ptr<IContainer> EmptyContainerVertical() = 0;
    /// A separator line.
    virtual void Separator() = 0;
    /// Closes every debug menu controller in the scene.
    virtual void HideMenu() = 0;

protected:
    /// A new key/value label under the parent.
    virtual UI::DefaultLabelWithValue& NewLabelWithValue() = 0;
    /// A new dropdown under the parent.
    virtual UI::DefaultDropdown& NewDropdown() = 0;
    /// New per-frame callbacks under the parent.
    virtual UI::CustomCallbacksComponent& NewCustomCallbacks() = 0;

private:
    template <class T>
    static std::vector<T> EnumMembers() {
        std::vector<T> members;
        for (const auto& entry : Engine::EnumTable<T>) members.push_back(entry.value);
        return members;
    }
    template <class T>
    ILabelWithValue<T>& MakeLabelValue(std::string key, T value, std::function<T()> getter) {
        UI::DefaultLabelWithValue& label = NewLabelWithValue();
        auto* typed = label.GetSceneObject().AddComponent<UI::LabelWithValue<T>>();
        typed->Bind(label, std::move(key), std::move(value), std::move(getter));
        return *typed;
    }
    template <class T>
    IDropdown<T>& MakeDropdown(T value, std::vector<T> options, std::function<T()> getter) {
        UI::DefaultDropdown& dropdown = NewDropdown();
        auto* typed = dropdown.GetSceneObject().AddComponent<UI::DropdownOf<T>>();
        typed->Bind(dropdown, std::move(value), std::move(options), std::move(getter));
        return *typed;
    }
};

}  // namespace Tinkerdeck

#include "game/Plugins/Tinkerdeck/UI/ShowForEach.h"
