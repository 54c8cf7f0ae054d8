#pragma once
// Interactive controls. A Selectable reacts to pointers only while it is interactable: its own flag is
// on and every enclosing InterfaceGroup is interactable. Its target graphic (the one on its object
// unless set) takes the pointer hits; controls on one object share it.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

class Graphic;
class InterfaceRect;
class Text;

class Selectable : public Behaviour {
public:
    /// The control's own interactable flag (true for a new control).
    bool Interactable() const { return m_interactable; }
    /// Sets the control's own interactable flag.
    void SetInteractable(bool value) { m_interactable = value; }
    /// True when the control reacts: enabled, its flag on and every enclosing group interactable.
    bool IsInteractable() const;
    /// The graphic that shows the control (the one on its object unless set).
    Graphic* TargetGraphic() const;
    /// Sets the graphic that shows the control.
    void SetTargetGraphic(Graphic* graphic) { m_targetGraphic = graphic; }

private:
    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
};

/// A control that raises OnClick when clicked.
class Button : public Selectable, public IPointerClickHandler {
public:
    /// Raised on each click while interactable.
    Event<> OnClick;
    /// Clicks the button as a pointer would (nothing when not interactable).
    void Press();
    /// The pointer clicked the button.
    void OnPointerClick(const PointerEventData& data) override;
};

/// A check box: a click flips IsOn; its check graphic is enabled while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Raised with the new value when IsOn changes (not by SetIsOnWithoutNotify).
    Event<bool> OnValueChanged;
    /// Whether the toggle is on.
    bool IsOn() const { return m_isOn; }
    /// Sets the value; raises OnValueChanged when it changes.
    void SetIsOn(bool value);
    /// Sets the value without raising OnValueChanged.
    void SetIsOnWithoutNotify(bool value);
    /// The graphic shown while on (the check mark), or null.
    Graphic* CheckGraphic() const;
    /// Sets the check mark graphic.
    void SetCheckGraphic(Graphic* graphic);
    /// The pointer clicked the toggle: flips it.
    void OnPointerClick(const PointerEventData& data) override;

private:
    void UpdateCheck();
    bool m_isOn = true;
    Ref<Graphic> m_check;
};

/// A value between a minimum and a maximum, set by pressing or dragging along the slider's rectangle.
/// Its fill rectangle's anchors follow the value (0 to the normalised value along the direction), its
/// handle's anchors sit at the value.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    /// Which way the value grows.
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    /// Raised with the new value when it changes (not by SetValueWithoutNotify).
    Event<float> OnValueChanged;
    /// The current value.
    float Value() const { return m_value; }
    /// Sets the value (clamped, rounded for whole numbers); raises OnValueChanged when it changes.
    void SetValue(float value);
    /// Sets the value without raising OnValueChanged.
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    /// Sets the value from a fraction of the range.
    void SetNormalizedValue(float value);
    /// The lower end (0 for a new slider).
    float MinValue() const { return m_min; }
    /// Sets the lower end; the value is clamped again (raising OnValueChanged when it moves).
    void SetMinValue(float value);
    /// The upper end (1 for a new slider).
    float MaxValue() const { return m_max; }
    /// Sets the upper end; the value is clamped again.
    void SetMaxValue(float value);
    /// Whether values are whole numbers.
    bool WholeNumbers() const { return m_wholeNumbers; }
    /// Sets whether values are whole numbers.
    void SetWholeNumbers(bool value);
    /// The direction.
    Direction GetDirection() const { return m_direction; }
    /// Sets the direction.
    void SetDirection(Direction direction);
    /// The rectangle stretched to show the value, or null.
    void SetFillRect(InterfaceRect* rect);
    /// The rectangle placed at the value, or null.
    void SetHandleRect(InterfaceRect* rect);

    /// A press sets the value at the pointer.
    void OnPointerDown(const PointerEventData& data) override;
    /// A drag follows the pointer.
    void OnDrag(const PointerEventData& data) override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 position);
    float m_min = 0.0f, m_max = 1.0f, m_value = 0.0f;
    bool m_wholeNumbers = false;
    Direction m_direction = Direction::LeftToRight;
    Ref<InterfaceRect> m_fillRect;
    Ref<InterfaceRect> m_handleRect;
};

/// A choice among text options. A click opens a list of the options under the control (one button
/// per option, as children of a "Dropdown List" object, which is the last child of the root canvas so
/// that it draws over and takes the clicks of what lies below the control); picking one sets Value
/// and closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    /// One option.
    struct OptionData {
        std::string text;  ///< the option's text
    };

    /// Raised with the new index when Value changes (not by SetValueWithoutNotify).
    Event<int> OnValueChanged;
    /// The options.
    const std::vector<OptionData>& Options() const { return m_options; }
    /// Removes every option.
    void ClearOptions();
    /// Appends options.
    void AddOptions(const std::vector<std::string>& options);
    /// The selected index.
    int Value() const { return m_value; }
    /// Selects an index (clamped into the options); raises OnValueChanged when it changes.
    void SetValue(int index);
    /// Selects without raising OnValueChanged.
    void SetValueWithoutNotify(int index);
    /// The text showing the selected option, or null.
    Text* CaptionText() const;
    /// Sets the caption text.
    void SetCaptionText(Text* text);
    /// Writes the selected option's text into the caption.
    void RefreshShownValue();
    /// Opens the option list.
    void Show();
    /// Closes the option list.
    void Hide();
    /// True while the list is open.
    bool IsExpanded() const;
    /// The pointer clicked the control: opens or closes the list.
    void OnPointerClick(const PointerEventData& data) override;
    /// Closes the list.
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    std::vector<OptionData> m_options;
    int m_value = 0;
    Ref<Text> m_caption;
    Ref<SceneObject> m_list;
};

}  // namespace Engine
