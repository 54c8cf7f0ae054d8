#pragma once
// The object templates every element of the debug menu is made from, one per element. The registry is
// a data asset: the resource "Tinkerdeck/DefaultContainerRegistry" names a template for each field,
// and the shipped one names the framework's own templates (DefaultTemplates), so another look is a
// matter of registering other templates and naming them there.
#include <memory>
#include <string>

namespace Engine {
class ObjectTemplate;
}

namespace Tinkerdeck {

class DefaultContainerRegistry {
public:
    /// The resource the registry is read from.
    static constexpr const char* RESOURCE_NAME = "Tinkerdeck/DefaultContainerRegistry";

    Engine::ObjectTemplate* button = nullptr;                    ///< DefaultButton
    Engine::ObjectTemplate* checkBox = nullptr;                  ///< DefaultCheckBox
    Engine::ObjectTemplate* toggleButton = nullptr;              ///< DefaultCheckBox that looks like a button
    Engine::ObjectTemplate* floatSlider = nullptr;               ///< DefaultFloatSlider
    Engine::ObjectTemplate* intSlider = nullptr;                 ///< DefaultIntSlider
    Engine::ObjectTemplate* label = nullptr;                     ///< DefaultLabel
    Engine::ObjectTemplate* labelWithValue = nullptr;            ///< DefaultLabelWithValue
    Engine::ObjectTemplate* dropdown = nullptr;                  ///< DefaultDropdown
    Engine::ObjectTemplate* separator = nullptr;                 ///< a plain line
    Engine::ObjectTemplate* emptyContainerIf = nullptr;          ///< EmptyContainerIf
    Engine::ObjectTemplate* emptyContainerBackground = nullptr;  ///< EmptyContainer with a background
    Engine::ObjectTemplate* emptyContainerHorizontal = nullptr;  ///< EmptyContainer, a row
    Engine::ObjectTemplate* emptyContainerVertical = nullptr;    ///< EmptyContainer, a column
    Engine::ObjectTemplate* customCallbacks = nullptr;           ///< CustomCallbacksComponent
    Engine::ObjectTemplate* debugMenuSection = nullptr;          ///< MenuSection

    /// Reads a registry from JSON text (`file` names the source in errors): every field names a
    /// registered template of the kind the field asks for. Strict: a missing or unknown field, a wrong
    /// type, a name no template is registered under, or a template whose root lacks the field's control
    /// (checked by building it once, asleep) throws Engine::JsonError naming the file and the field.
    static std::shared_ptr<DefaultContainerRegistry> FromJsonText(const std::string& text, const std::string& file);
    /// Loads the resource; Engine::JsonError when it is missing or broken. The templates it names must
    /// be registered first (DefaultTemplates::Register for the framework's own).
    static std::shared_ptr<DefaultContainerRegistry> Load();
    /// The registry loaded once and kept for the run (loaded now on first use).
    static const std::shared_ptr<DefaultContainerRegistry>& Shared();
    /// Drops the kept registry (the engine scope's end, when the templates it points at go); the next
    /// Shared() loads it again.
    static void ForgetShared();
};

}  // namespace Tinkerdeck
