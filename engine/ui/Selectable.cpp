/*
 * Implements the button, toggle, slider and dropdown controls. Their pointer handlers check
 * IsInteractable and then go through the same setters that code calls, so limits, visuals and
 * notification are handled in one place. The slider and the dropdown each route values through
 * Set, which stores the value and refreshes the display before telling listeners, or skips telling
 * them for the silent setters. An open dropdown is a separate tree of scene objects, built by Show
 * and torn down by Hide.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    // Worked out on each call, so a change in a group above counts at the next input without any
    // notice to this control. The groups are consulted last, only when the control's own state
    // allows input.
    return m_interactable && IsActiveAndEnabled() && InterfaceGroup::AllowsInteraction(GetSceneObject());
}

Graphic* Selectable::TargetGraphic() const {
    // An explicitly assigned graphic wins over the one on the same object.
    if (Graphic* g = m_targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

// ---- Button ----

void Button::Press() {
    if (IsInteractable()) OnClick();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

// ---- Toggle ----

void Toggle::SetIsOn(bool value) {
    // Since the new value is stored before OnValueChanged runs, a listener that sets the same
    // value again stops here instead of recursing.
    if (m_isOn == value) return;
    m_isOn = value;
    UpdateCheck();
    OnValueChanged(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    // No early return: the check graphic is brought in line even when the value stays the same.
    m_isOn = value;
    UpdateCheck();
}

Graphic* Toggle::CheckGraphic() const { return m_check.Get(); }

void Toggle::SetCheckGraphic(Graphic* graphic) {
    m_check = graphic;
    UpdateCheck();
}

void Toggle::UpdateCheck() {
    if (Graphic* check = m_check.Get()) check->SetEnabled(m_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!m_isOn);
}

// ---- Slider ----

void Slider::Set(float value, bool notify) {
    // The limits are sorted first because std::clamp needs them in order, and a slider may run
    // from 10 down to 0.
    float v = std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
    if (m_wholeNumbers) v = std::round(v);
    const bool changed = v != m_value;
    m_value = v;
    // Runs even for an unchanged value, since the limits may have moved: 5 in 0..10 sits at 0.5,
    // but at 0.25 once the maximum is 20.
    UpdateVisuals();
    if (changed && notify) OnValueChanged(v);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Reversed limits work, as both signs flip: 4 on a slider
    // from 10 to 0 gives -6 / -10 = 0.6.
    if (m_max == m_min) return 0.0f;
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(m_min + (m_max - m_min) * std::clamp(value, 0.0f, 1.0f)); }

void Slider::SetMinValue(float value) {
    m_min = value;
    // Applies the new limit to the current value and notifies if that moves it. Changing both
    // limits in turn can notify twice: 0.5 in 0..1, taken to 10..20 minimum first, becomes 1 and
    // then 10.
    Set(m_value, true);
}

void Slider::SetMaxValue(float value) {
    m_max = value;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
}

void Slider::SetDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(InterfaceRect* rect) {
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(InterfaceRect* rect) {
    m_handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    // Both parts are placed by anchors alone, so they follow when the parent rectangle is resized.
    // At 0.25 the fill spans 0..0.25, or 0.75..1 when reversed.
    const float n = NormalizedValue();
    const bool vertical = m_direction == Direction::BottomToTop || m_direction == Direction::TopToBottom;
    const bool reversed = m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (InterfaceRect* fill = m_fillRect.Get()) {
        glm::vec2 lo{0.0f}, hi{1.0f};
        if (reversed) lo[axis] = 1.0f - n;
        else hi[axis] = n;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (InterfaceRect* handle = m_handleRect.Get()) {
        glm::vec2 lo{0.0f}, hi{1.0f};
        // Both anchors meet at one point, so the handle's length along the axis comes only from
        // its size delta; across the axis it stretches with the parent.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::SetFromPointer(glm::vec2 position) {
    const InterfaceRect* rect = GetComponent<InterfaceRect>();
    if (!rect || !IsInteractable()) return;
    // In local space the rectangle's own edges can be used whatever the slider's position or
    // scale. With r.x at -50 and a length of 100, a local x of 25 gives 0.75, or 0.25 from right
    // to left. A drag past either end is clamped by SetNormalizedValue.
    const glm::vec3 local = GetTransform().InverseTransformPoint({position, 0.0f});
    const RectF r = rect->Rect();
    const bool vertical = m_direction == Direction::BottomToTop || m_direction == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0.0f) return;
    float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    if (m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) { SetFromPointer(data.position); }
void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data.position); }

// ---- Dropdown ----

void Dropdown::ClearOptions() {
    m_options.clear();
    // The selection returns to the first index without calling OnValueChanged.
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    for (const std::string& text : options) m_options.push_back({text});
    RefreshShownValue();
}

void Dropdown::Set(int index, bool notify) {
    // With no options the upper limit is 0 and not -1, which keeps the clamp's range valid; index
    // 0 is then stored although nothing is there, and RefreshShownValue shows an empty caption.
    const int last = std::max(static_cast<int>(m_options.size()) - 1, 0);
    index = std::clamp(index, 0, last);
    const bool changed = index != m_value;
    m_value = index;
    RefreshShownValue();
    if (changed && notify) OnValueChanged(index);
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

Text* Dropdown::CaptionText() const { return m_caption.Get(); }

void Dropdown::SetCaptionText(Text* text) {
    m_caption = text;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = m_caption.Get();
    if (!caption) return;
    const bool valid = m_value >= 0 && m_value < static_cast<int>(m_options.size());
    caption->SetText(valid ? m_options[static_cast<std::size_t>(m_value)].text : std::string());
}

// The list reference is itself the open state, so there is no separate flag to keep in step.
bool Dropdown::IsExpanded() const { return m_list.Get() != nullptr; }

void Dropdown::Show() {
    if (IsExpanded() || m_options.empty()) return;
    const InterfaceRect* own = GetComponent<InterfaceRect>();
    float itemWidth = own ? own->Width() : 200.0f;
    float itemHeight = own && own->Height() > 0 ? own->Height() : 60.0f;
    const float count = static_cast<float>(m_options.size());
    Canvas* canvas = GetComponentInParent<Canvas>();
    InterfaceRect* rootRect = canvas ? canvas->RootCanvas().GetComponent<InterfaceRect>() : nullptr;
    SceneObject* list = nullptr;
    if (own && rootRect) {
        // The open list hangs under the control but belongs to the root canvas as its last child, so
        // it draws over everything there (the controls below it included), takes their clicks and is
        // cut by no mask.
        glm::vec3 corners[4];
        own->GetWorldCorners(corners);
        const Transform& root = rootRect->GetTransform();
        // Measuring the corners in the root's space takes in the scaling of the parents between: a
        // control 100 wide under a parent scaled by 2 needs a list 200 wide.
        const glm::vec2 bottomLeft(root.InverseTransformPoint(corners[0]));
        const glm::vec2 topLeft(root.InverseTransformPoint(corners[1]));
        const glm::vec2 bottomRight(root.InverseTransformPoint(corners[3]));
        itemWidth = glm::length(bottomRight - bottomLeft);
        if (own->Height() > 0) itemHeight = glm::length(topLeft - bottomLeft);
        list = SceneObject::Create("Dropdown List", &rootRect->GetTransform());
        // Local coordinates start at the root's pivot, so anchoring there lets bottomLeft serve
        // directly as the anchored position. The list's own pivot (0, 1) then puts its top-left
        // corner on that point.
        const glm::vec2 origin = rootRect->Pivot();
        list->AddComponent<InterfaceRect>()->Set(origin, origin, {0.0f, 1.0f}, bottomLeft, {itemWidth, itemHeight * count});
    } else {
        list = SceneObject::Create("Dropdown List", &GetTransform());
        // Without a root rectangle the list is a child of the control: anchored along the bottom
        // edge at full width, with its pivot on top so that it hangs below.
        list->AddComponent<InterfaceRect>()->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, itemHeight * count});
    }
    m_list = list;
    list->AddComponent<Image>()->SetColor(Color(0.15f, 0.15f, 0.15f, 0.95f));
    list->AddComponent<VerticalLayoutGroup>();
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        SceneObject* item = SceneObject::Create("Item " + std::to_string(i) + ": " + m_options[i].text, &list->GetTransform());
        auto* itemRect = item->AddComponent<InterfaceRect>();
        // The items' heights add up to exactly the list's height, 180 for three of 60, so the
        // layout group has no free height to share out.
        itemRect->SetSizeDelta({itemWidth, itemHeight});
        item->AddComponent<Image>()->SetColor(static_cast<int>(i) == m_value ? Color(0.35f, 0.35f, 0.35f, 1.0f) : Color(0.25f, 0.25f, 0.25f, 1.0f));
        auto* button = item->AddComponent<Button>();
        const int index = static_cast<int>(i);
        // The index is captured by value, as each button needs its own. Listeners hear of the
        // choice before the list closes; picking the current option only closes it.
        button->OnClick += [this, index] {
            Set(index, true);
            Hide();
        };
        SceneObject* label = SceneObject::Create("Label", &item->GetTransform());
        // The size delta of -20 leaves a margin of 10 units on either side of the text.
        label->AddComponent<InterfaceRect>()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-20.0f, 0.0f});
        auto* text = label->AddComponent<Text>();
        text->SetText(m_options[i].text);
        text->SetFontSize(itemHeight * 0.6f);
        text->SetAlignment(TextAnchor::MiddleLeft);
    }
    // Places the items now; otherwise they would keep their initial positions until the canvas
    // next runs its layout groups.
    if (HorizontalOrVerticalLayoutGroup* layout = list->GetComponent<VerticalLayoutGroup>()) layout->SetLayout();
}

void Dropdown::Hide() {
    if (SceneObject* list = m_list.Get()) {
        // Deactivating first takes the list out of use at once, without relying on when Destroy
        // removes it.
        list->SetActive(false);
        Destroy(list);
    }
    m_list = nullptr;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    // While not interactable, a click neither opens nor closes the list.
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

// The open list usually sits under the root canvas and not under this control, so disabling the
// control would otherwise leave it on screen.
void Dropdown::OnDisable() { Hide(); }

}  // namespace Engine
