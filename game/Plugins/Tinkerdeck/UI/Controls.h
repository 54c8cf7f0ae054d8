#pragma once
// The debug menu's control interfaces, as menu code sees them. Every operation returns the same
// object, so calls chain: container.IntSlider(5).MinMax(1, 10).OnValueChanged(...).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tinkerdeck {

/// A getter of text that may have none (then the control's stored text shows).
using TextGetter = std::function<std::optional<std::string>()>;

/// A label.
class ILabel {
public:
    virtual ~ILabel() = default;
};

/// A button.
class IButton {
public:
    virtual ~IButton() = default;
    /// Shows a fixed title (and forgets any title getter).
    virtual IButton& SetTitle(std::string title) = 0;
    /// Empties the stored title and shows the getter's text (the stored title when it has none).
    virtual IButton& SetTitle(TextGetter getter) = 0;
    /// The action a click runs.
    virtual IButton& OnClick(std::function<void()> action) = 0;
    /// A click also closes the debug menu, after the action.
    virtual IButton& HideMenuOnClick() = 0;
};

/// A check box or toggle button.
class ICheckBox {
public:
    virtual ~ICheckBox() = default;
    /// The action a user change runs with the new value.
    virtual ICheckBox& OnValueChanged(std::function<void(bool)> action) = 0;
};

/// A slider of real numbers.
class IFloatSlider {
public:
    virtual ~IFloatSlider() = default;
    /// Moves the slider to `value` (clamped; reported when it differs).
    virtual IFloatSlider& SetValue(float value) = 0;
    /// Shows or hides the value text, with `digits` digits after the point.
    virtual IFloatSlider& ShowValue(bool show, int digits) = 0;
    /// The action a change runs with the new value.
    virtual IFloatSlider& OnValueChanged(std::function<void(float)> action) = 0;
    /// The range, given in either order.
    virtual IFloatSlider& MinMax(float minValue, float maxValue) = 0;
};

/// A slider of whole numbers.
class IIntSlider {
public:
    virtual ~IIntSlider() = default;
    /// Moves the slider to `value` (clamped; reported when it differs).
    virtual IIntSlider& SetValue(int value) = 0;
    /// Shows or hides the value text.
    virtual IIntSlider& ShowValue(bool show) = 0;
    /// The action a change runs with the new value.
    virtual IIntSlider& OnValueChanged(std::function<void(int)> action) = 0;
    /// The range, given in either order.
    virtual IIntSlider& MinMax(int minValue, int maxValue) = 0;
};

/// A key and a value side by side.
template <class T>
class ILabelWithValue {
public:
    virtual ~ILabelWithValue() = default;
    /// How the value is written (default: its standard text form).
    virtual ILabelWithValue& CustomNaming(std::function<std::string(const T&)> naming) = 0;
};

/// A choice among values of T.
template <class T>
class IDropdown {
public:
    virtual ~IDropdown() = default;
    /// Replaces the options (rebuilding the entries at once once built).
    virtual IDropdown& ProvideNewOptions(std::vector<T> options) = 0;
    /// How entries are written (default: the value's standard text form).
    virtual IDropdown& CustomNaming(std::function<std::string(const T&)> naming) = 0;
    /// The action a change of value runs.
    virtual IDropdown& OnValueChanged(std::function<void(const T&)> action) = 0;
};

/// One group of controls per item, with a dropdown that picks the one shown.
template <class T>
class IShowForEach {
public:
    virtual ~IShowForEach() = default;
    /// Replaces the items (groups of vanished items go, groups of new items are added).
    virtual IShowForEach& ProvideNewOptions(std::vector<T> items) = 0;
    /// How the dropdown writes items.
    virtual IShowForEach& CustomNaming(std::function<std::string(const T&)> naming) = 0;
    /// The action picking an item runs.
    virtual IShowForEach& OnValueChanged(std::function<void(const T&)> action) = 0;
    /// Shows every item's group at once (and hides the dropdown) when true.
    virtual IShowForEach& ShowEverything(bool everything) = 0;
};

}  // namespace Tinkerdeck
