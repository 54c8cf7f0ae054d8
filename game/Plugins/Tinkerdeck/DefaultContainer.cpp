/*
 * Builds debug menu elements by instantiating the registry's templates under a parent transform
 * and returning the control found on the new object's root. Element methods go through Create,
 * where a missing template or a dead parent ends in std::logic_error before anything is made.
 * Groups hand their constructor a second container with the same section and registry but the
 * group's content as parent. Nested sections are placed together in the owning section's
 * subSections, while the toggles that open them sit among this container's own elements.
 */
#include "game/Plugins/Tinkerdeck/DefaultContainer.h"

#include <stdexcept>
#include <string>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "game/Plugins/Tinkerdeck/ADebugMenu.h"
#include "game/Plugins/Tinkerdeck/DebugMenuController.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultButton.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultCheckBox.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultLabel.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultSlider.h"

namespace Tinkerdeck {

using UI::EmptyContainer;
using UI::EmptyContainerIf;
using UI::MenuSection;

DefaultContainer::DefaultContainer(MenuSection& section, std::shared_ptr<DefaultContainerRegistry> registry)
    : DefaultContainer(section, *section.content.Get(), std::move(registry)) {}

DefaultContainer::DefaultContainer(MenuSection& section, Engine::Transform& content, std::shared_ptr<DefaultContainerRegistry> registry)
    : m_parent(&content), m_section(&section), m_registry(std::move(registry)) {}

// Keeps the section, so Section called inside a group still adds to the same subSections list as
// outside it.
std::unique_ptr<DefaultContainer> DefaultContainer::WithContent(Engine::Transform& content) const {
    return std::make_unique<DefaultContainer>(*m_section.Get(), content, m_registry);
}

Engine::SceneObject& DefaultContainer::Create(Engine::ObjectTemplate* objectTemplate, const char* what) {
    Engine::Transform* parent = m_parent.Get();
    if (!objectTemplate) throw std::logic_error(std::string("the debug menu registry has no ") + what + " template");
    if (!parent) throw std::logic_error("the debug menu container's parent is gone");
    return Engine::Instantiate(*objectTemplate, parent, false);
}

template <class T>
T& DefaultContainer::CreateControl(Engine::ObjectTemplate* objectTemplate, const char* what) {
    Engine::SceneObject& object = Create(objectTemplate, what);
    T* control = object.GetComponent<T>();
    if (!control) throw std::logic_error(std::string("the debug menu's ") + what + " template has no control on its root");
    return *control;
}

ILabel& DefaultContainer::Label(std::string text) {
    auto& label = CreateControl<UI::DefaultLabel>(m_registry->label, "label");
    label.SetText(std::move(text));
    return label;
}

IFloatSlider& DefaultContainer::FloatSlider(float currentValue) {
    auto& slider = CreateControl<UI::DefaultFloatSlider>(m_registry->floatSlider, "float slider");
    slider.SetValue(currentValue);
    return slider;
}

IFloatSlider& DefaultContainer::FloatSlider(std::function<float()> getter) {
    auto& slider = CreateControl<UI::DefaultFloatSlider>(m_registry->floatSlider, "float slider");
    // The getter is kept, not called here, so whatever it captures must stay valid as long as the
    // slider may call it.
    slider.m_valueGetter = std::move(getter);
    return slider;
}

IIntSlider& DefaultContainer::IntSlider(int currentValue) {
    auto& slider = CreateControl<UI::DefaultIntSlider>(m_registry->intSlider, "int slider");
    slider.SetValue(currentValue);
    return slider;
}

IIntSlider& DefaultContainer::IntSlider(std::function<int()> getter) {
    auto& slider = CreateControl<UI::DefaultIntSlider>(m_registry->intSlider, "int slider");
    slider.m_valueGetter = std::move(getter);
    return slider;
}

IButton& DefaultContainer::Button(std::string title) {
    auto& button = CreateControl<UI::DefaultButton>(m_registry->button, "button");
    button.SetTitle(std::move(title));
    button.m_onCloseDebugMenu = [] { DebugMenuController::HideAll(); };
    return button;
}

// Check boxes and toggle buttons share one control class and differ in the template passed in, so
// errors for both say "check box".
UI::DefaultCheckBox& DefaultContainer::NewCheckBox(Engine::ObjectTemplate* objectTemplate, std::string title) {
    auto& box = CreateControl<UI::DefaultCheckBox>(objectTemplate, "check box");
    box.SetTitle(title);
    return box;
}

ICheckBox& DefaultContainer::ToggleButton(std::string title, bool value) {
    auto& box = NewCheckBox(m_registry->toggleButton, std::move(title));
    box.m_value = value;
    return box;
}

ICheckBox& DefaultContainer::ToggleButton(std::string title, std::function<bool()> getter) {
    auto& box = NewCheckBox(m_registry->toggleButton, std::move(title));
    box.m_valueGetter = std::move(getter);
    return box;
}

ICheckBox& DefaultContainer::CheckBox(std::string title, bool value) {
    auto& box = NewCheckBox(m_registry->checkBox, std::move(title));
    box.m_value = value;
    return box;
}

ICheckBox& DefaultContainer::CheckBox(std::string title, std::function<bool()> getter) {
    auto& box = NewCheckBox(m_registry->checkBox, std::move(title));
    box.m_valueGetter = std::move(getter);
    return box;
}

void DefaultContainer::Section(std::shared_ptr<ADebugMenu> debugMenu) {
    // Taken before the move below, because the evaluation order of arguments is not fixed. The
    // pointer stays valid while the constructor runs, as the called overload or the new section
    // then holds the menu. debugMenu must not be null.
    ADebugMenu* menu = debugMenu.get();
    Section(menu->Name(), [menu](IContainer& container) { menu->Construct(container); }, std::move(debugMenu));
}

void DefaultContainer::Section(std::string name, Constructor constructor) { Section(std::move(name), std::move(constructor), nullptr); }

// Builds the section closed, then adds its toggle. The section goes under the owner's subSections
// and the toggle under m_parent, so a section opened from inside a group still appears in the
// shared list.
void DefaultContainer::Section(std::string name, Constructor constructor, std::shared_ptr<ADebugMenu> debugMenu) {
    MenuSection* owner = m_section.Get();
    Engine::Transform* subSections = owner ? owner->subSections.Get() : nullptr;
    if (!subSections) throw std::logic_error("the debug menu section has no place for nested sections");
    if (!m_registry->debugMenuSection) throw std::logic_error("the debug menu registry has no section template");

    Engine::SceneObject& sectionObject = Engine::Instantiate(*m_registry->debugMenuSection, subSections, false);
    auto* section = sectionObject.GetComponent<MenuSection>();
    if (!section) throw std::logic_error("the debug menu's section template has no MenuSection on its root");
    // Where the section has callbacks, it takes ownership of the menu before the constructor runs;
    // plain named sections pass null.
    if (UI::MenuSectionContentCallbacks* callbacks = section->contentCallbacks.Get()) callbacks->debugMenu = std::move(debugMenu);
    DefaultContainer inner(*section, m_registry);
    constructor(inner);
    // Deactivated after the elements exist, so the section starts closed and the toggle's getter
    // reports off.
    sectionObject.SetActive(false);

    // The toggle that opens it: one section of this container's section open at a time.
    const Engine::Ref<Engine::SceneObject> opened(&sectionObject);
    // Refs instead of pointers: the toggle's callbacks may run after these objects are gone, so
    // they test Get() for null.
    const Engine::Ref<Engine::Transform> siblings(subSections);
    const Engine::Ref<MenuSection> container(owner);
    UI::DefaultCheckBox& toggle = NewCheckBox(m_registry->toggleButton, std::move(name));
    // The state is read from the section's own active flag, so a toggle reads as off once a
    // sibling's toggle has closed its section. ActiveSelf ignores the parents, so hiding the whole
    // menu does not count as closing.
    toggle.m_valueGetter = [opened] {
        const Engine::SceneObject* object = opened.Get();
        return object && object->ActiveSelf();
    };
    // With A open, switching B on deactivates A and the other sections in the list before B is
    // activated; switching B off touches B alone. Children without a MenuSection are left as they
    // are.
    toggle.OnValueChanged([opened, siblings](bool on) {
        Engine::SceneObject* object = opened.Get();
        if (!object) return;
        if (on) {
            if (Engine::Transform* list = siblings.Get())
                for (int i = 0; i < list->ChildCount(); ++i) {
                    Engine::SceneObject& other = list->GetChild(i).GetSceneObject();
                    if (&other != object && other.GetComponent<MenuSection>()) other.SetActive(false);
                }
            object->SetActive(true);
        } else {
            object->SetActive(false);
        }
    });
    // Closes the section when its toggle is disabled while the owner is still showing, for example
    // inside a group that was hidden; otherwise it would stay open with no toggle to close it. If
    // the owner itself is inactive, the flag is kept, so the section is open again when the owner
    // returns.
    toggle.onDisable.Add(Engine::Event<>::Listener([opened, container] {
        const MenuSection* section = container.Get();
        Engine::SceneObject* object = opened.Get();
        if (section && object && section->GetSceneObject().ActiveInHierarchy()) object->SetActive(false);
    }));
}

void DefaultContainer::ShowIf(std::function<bool()> condition, Constructor constructor) { ShowIfEx(std::move(condition), std::move(constructor)); }

// The elements are built at once whether or not the condition holds; the condition is just stored
// on the group.
EmptyContainerIf& DefaultContainer::ShowIfEx(std::function<bool()> condition, Constructor constructor) {
    auto& group = CreateControl<EmptyContainerIf>(m_registry->emptyContainerIf, "conditional group");
    group.condition = std::move(condition);
    Engine::Transform* content = group.content.Get();
    if (!content) throw std::logic_error("the debug menu's conditional group template has no content");
    // The container is a temporary that ends with this statement, so the constructor must not keep
    // a reference to it for later.
    constructor(*WithContent(*content));
    return group;
}

void DefaultContainer::Group(Engine::ObjectTemplate* objectTemplate, const char* what, const Constructor& constructor) {
    auto& group = CreateControl<EmptyContainer>(objectTemplate, what);
    Engine::Transform* content = group.content.Get();
    if (!content) throw std::logic_error(std::string("the debug menu's ") + what + " template has no content");
    constructor(*WithContent(*content));
}

void DefaultContainer::Horizontal(Constructor constructor) { Group(m_registry->emptyContainerHorizontal, "row", constructor); }

void DefaultContainer::WithBackground(Constructor constructor) { Group(m_registry->emptyContainerBackground, "background group", constructor); }

// Unlike the row and background groups, the column is returned for the caller to own and fill at
// any later time; once its content is destroyed, adding to it throws.
std::unique_ptr<IContainer> DefaultContainer::EmptyContainerVertical() {
    auto& group = CreateControl<EmptyContainer>(m_registry->emptyContainerVertical, "column");
    Engine::Transform* content = group.content.Get();
    if (!content) throw std::logic_error("the debug menu's column template has no content");
    return WithContent(*content);
}

void DefaultContainer::Separator() { Create(m_registry->separator, "separator"); }

void DefaultContainer::HideMenu() { DebugMenuController::HideAll(); }

UI::DefaultLabelWithValue& DefaultContainer::NewLabelWithValue() {
    return CreateControl<UI::DefaultLabelWithValue>(m_registry->labelWithValue, "key/value label");
}

UI::DefaultDropdown& DefaultContainer::NewDropdown() { return CreateControl<UI::DefaultDropdown>(m_registry->dropdown, "dropdown"); }

UI::CustomCallbacksComponent& DefaultContainer::NewCustomCallbacks() {
    return CreateControl<UI::CustomCallbacksComponent>(m_registry->customCallbacks, "callbacks");
}

}  // namespace Tinkerdeck
