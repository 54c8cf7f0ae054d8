/*
 * Turns a JSON document into a set of template pointers by looking up each field's name among the
 * registered object templates. Load supplies the text from the resource, FromJsonText parses and
 * resolves it, and Shared keeps the result. Failures end in an exception, so a registry that is
 * returned has a template in every field.
 */
#include "game/Plugins/Tinkerdeck/DefaultContainerRegistry.h"

#include <optional>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/json/Json.h"

namespace Tinkerdeck {
namespace {

// The name is resolved to a pointer here, so a template registered under it afterwards is not
// picked up.
void ReadTemplate(Engine::JsonReader& reader, const char* key, Engine::ObjectTemplate*& out) {
    std::string name;
    reader.Required(key, name);
    out = Engine::ObjectTemplates::Find(name);
    if (!out) throw Engine::JsonError(reader.File(), Engine::JsonDetail::MemberPath(reader.Path(), key), "no object template is named '" + name + "'");
}

}  // namespace

std::shared_ptr<DefaultContainerRegistry> DefaultContainerRegistry::FromJsonText(const std::string& text, const std::string& file) {
    const Engine::Json document = Engine::ParseJsonText(text, file);
    Engine::JsonReader reader(document, file);
    auto registry = std::make_shared<DefaultContainerRegistry>();
    DefaultContainerRegistry& r = *registry;
    ReadTemplate(reader, "button", r.button);
    ReadTemplate(reader, "checkBox", r.checkBox);
    ReadTemplate(reader, "toggleButton", r.toggleButton);
    ReadTemplate(reader, "floatSlider", r.floatSlider);
    ReadTemplate(reader, "intSlider", r.intSlider);
    ReadTemplate(reader, "label", r.label);
    ReadTemplate(reader, "labelWithValue", r.labelWithValue);
    ReadTemplate(reader, "dropdown", r.dropdown);
    ReadTemplate(reader, "separator", r.separator);
    ReadTemplate(reader, "emptyContainerIf", r.emptyContainerIf);
    ReadTemplate(reader, "emptyContainerBackground", r.emptyContainerBackground);
    ReadTemplate(reader, "emptyContainerHorizontal", r.emptyContainerHorizontal);
    ReadTemplate(reader, "emptyContainerVertical", r.emptyContainerVertical);
    ReadTemplate(reader, "customCallbacks", r.customCallbacks);
    ReadTemplate(reader, "debugMenuSection", r.debugMenuSection);
    // Comes after the reads above, so that the expected members have been asked for by the time
    // leftovers are rejected.
    reader.RejectUnknownMembers();
    return registry;
}

std::shared_ptr<DefaultContainerRegistry> DefaultContainerRegistry::Load() {
    // The extension serves the error messages; the resource is looked up without it.
    const std::string file = std::string(RESOURCE_NAME) + ".json";
    const std::optional<std::string> text = Engine::Resources::LoadText(RESOURCE_NAME);
    if (!text) throw Engine::JsonError(file, "", "the resource is missing or unreadable");
    return FromJsonText(*text, file);
}

const std::shared_ptr<DefaultContainerRegistry>& DefaultContainerRegistry::Shared() {
    // The holder is allocated and not freed, so the returned reference stays valid during static
    // destruction. If Load throws, the holder is still empty and the next call tries again.
    static auto* shared = new std::shared_ptr<DefaultContainerRegistry>();
    if (!*shared) *shared = Load();
    return *shared;
}

}  // namespace Tinkerdeck
