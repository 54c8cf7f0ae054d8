#pragma once
// The container the debug menu builds with: elements from the registry's templates under a parent
// transform of a menu section.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Plugins/Tinkerdeck/DefaultContainerRegistry.h"
#include "game/Plugins/Tinkerdeck/IContainer.h"
#include "game/Plugins/Tinkerdeck/UI/Containers.h"

namespace Engine {
class ObjectTemplate;
class SceneObject;
}  // namespace Engine

namespace Tinkerdeck {

namespace UI {
class DefaultCheckBox;
}

class DefaultContainer final : public IContainer {
public:
    /// A container on `section` whose elements go under the section's content.
    DefaultContainer(UI::MenuSection& section, std::shared_ptr<DefaultContainerRegistry> registry);
    /// A container on `section` whose elements go under `content`.
    DefaultContainer(UI::MenuSection& section, Engine::Transform& content, std::shared_ptr<DefaultContainerRegistry> registry);
    /// A container on the same section and registry with another parent.
    std::unique_ptr<DefaultContainer> WithContent(Engine::Transform& content) const;

    ILabel& Label(std::string text) override;
    IFloatSlider& FloatSlider(float currentValue) override;
    IFloatSlider& FloatSlider(std::function<float()> getter) override;
    IIntSlider& IntSlider(int currentValue) override;
    IIntSlider& IntSlider(std::function<int()> getter) override;
    IButton& Button(std::string title) override;
    ICheckBox& ToggleButton(std::string title, bool value) override;
    ICheckBox& ToggleButton(std::string title, std::function<bool()> getter) override;
    ICheckBox& CheckBox(std::string title, bool value) override;
    ICheckBox& CheckBox(std::string title, std::function<bool()> getter) override;
    void Section(std::shared_ptr<ADebugMenu> debugMenu) override;
    void Section(std::string name, Constructor constructor) override;
    /// The full form: a section of `debugMenu` (may be null) titled `name`.
    void Section(std::string name, Constructor constructor, std::shared_ptr<ADebugMenu> debugMenu);
    void ShowIf(std::function<bool()> condition, Constructor constructor) override;
    UI::EmptyContainerIf& ShowIfEx(std::function<bool()> condition, Constructor constructor) override;
    void Horizontal(Constructor constructor) override;
    void WithBackground(Constructor constructor) override;
    std::unique_ptr<IContainer> EmptyContainerVertical() override;
    void Separator() override;
    void HideMenu() override;

protected:
    UI::DefaultLabelWithValue& NewLabelWithValue() override;
    UI::DefaultDropdown& NewDropdown() override;
    UI::CustomCallbacksComponent& NewCustomCallbacks() override;

private:
    Engine::SceneObject& Create(Engine::ObjectTemplate* objectTemplate, const char* what);
    template <class T>
    T& CreateControl(Engine::ObjectTemplate* objectTemplate, const char* what);
    UI::DefaultCheckBox& NewCheckBox(Engine::ObjectTemplate* objectTemplate, std::string title);
    void Group(Engine::ObjectTemplate* objectTemplate, const char* what, const Constructor& constructor);

    Engine::Ref<Engine::Transform> m_parent;
    Engine::Ref<UI::MenuSection> m_section;
    std::shared_ptr<DefaultContainerRegistry> m_registry;
};

}  // namespace Tinkerdeck
