/*
 * Turns a JSON resource into the set of object templates from which the debug menu builds its
 * controls. Load fetches the text and FromJsonText resolves each named template, rejects unknown
 * keys and then test-builds the templates to confirm their kinds. Any failure throws a JsonError,
 * so a caller gets a complete registry or none. Shared keeps one loaded registry for reuse until
 * ForgetShared drops it. Object templates must be registered before loading, because names are
 * resolved at once.
 */
#include "game/Plugins/Tinkerdeck/DefaultContainerRegistry.h"

#include <optional>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "game/Plugins/Tinkerdeck/UI/Containers.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultButton.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultCheckBox.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultDropdown.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultLabel.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultLabelWithValue.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultSlider.h"

namespace Tinkerdeck {
namespace {

// Looks up the template named under `key`. An unknown name throws with the member's path, so the
// message points at the entry to correct.
void ReadTemplate(Engine::JsonReader& reader, const char* key, Engine::ObjectTemplate*& out) {
    std::string name;
    reader.Required(key, name);
    out = Engine::ObjectTemplates::Find(name);
    if (!out) throw Engine::JsonError(reader.File(), Engine::JsonDetail::MemberPath(reader.Path(), key), "no object template is named '" + name + "'");
}

/// Builds each template once, asleep under an inactive holder, and looks at what its root carries: a
/// registry entry naming a template of the wrong kind (a label where a button belongs) would otherwise
/// surface only when the menu is built, as a fault the program cannot recover from.
class TemplateKindCheck {
public:
    // The holder is made inactive before Expect puts an instance under it; otherwise the test
    // copies would wake and run their start-up code.
    explicit TemplateKindCheck(const std::string& file) : m_file(file) {
        m_holder = Engine::SceneObject::Create("DebugMenuTemplateCheck");
        m_holder->SetActive(false);
    }
    // Destroying the holder takes the test instances with it, also when a failed check throws out
    // of CheckTemplateKinds.
    ~TemplateKindCheck() { Engine::Destroy(m_holder); }
    TemplateKindCheck(const TemplateKindCheck&) = delete;
    TemplateKindCheck& operator=(const TemplateKindCheck&) = delete;

    /// The root of `objectTemplate` must carry a T; `check` may ask more of it (a content transform).
    template <class T, class Check>
    void Expect(Engine::ObjectTemplate* objectTemplate, const char* field, const char* kind, Check check) {
        if (!objectTemplate) return;
        Engine::SceneObject& root = Engine::Instantiate(*objectTemplate, &m_holder->GetTransform(), false);
        T* component = root.GetComponent<T>();
        if (!component)
            throw Engine::JsonError(m_file, field, "the template '" + objectTemplate->Name() + "' is not a " + kind + " (its root has no " + kind + ")");
        // `check` returns null when satisfied, or else the name of the missing part, which ends
        // the message, as in "has no content".
        if (const char* missing = check(*component))
            throw Engine::JsonError(m_file, field, "the template '" + objectTemplate->Name() + "' has no " + missing);
    }
    template <class T>
    void Expect(Engine::ObjectTemplate* objectTemplate, const char* field, const char* kind) {
        Expect<T>(objectTemplate, field, kind, [](T&) -> const char* { return nullptr; });
    }

private:
    // Held by reference, so the string passed to the constructor must outlive this object.
    const std::string& m_file;
    Engine::SceneObject* m_holder = nullptr;
};

// Tests the resolved entries one after another and stops at the first mismatch. The separator is
// not examined, so any existing template is accepted for it.
void CheckTemplateKinds(const DefaultContainerRegistry& r, const std::string& file) {
    TemplateKindCheck check(file);
    // Takes the base group type, so it serves the conditional group as well as the plain ones.
    const auto withContent = [](UI::EmptyContainer& group) -> const char* { return group.content.Get() ? nullptr : "content"; };
    check.Expect<UI::DefaultButton>(r.button, "button", "button");
    check.Expect<UI::DefaultCheckBox>(r.checkBox, "checkBox", "check box");
    // Toggle buttons and check boxes share one component type; only their templates differ.
    check.Expect<UI::DefaultCheckBox>(r.toggleButton, "toggleButton", "check box");
    check.Expect<UI::DefaultFloatSlider>(r.floatSlider, "floatSlider", "float slider");
    check.Expect<UI::DefaultIntSlider>(r.intSlider, "intSlider", "int slider");
    check.Expect<UI::DefaultLabel>(r.label, "label", "label");
    check.Expect<UI::DefaultLabelWithValue>(r.labelWithValue, "labelWithValue", "key/value label");
    check.Expect<UI::DefaultDropdown>(r.dropdown, "dropdown", "dropdown");
    check.Expect<UI::EmptyContainerIf>(r.emptyContainerIf, "emptyContainerIf", "conditional group", withContent);
    check.Expect<UI::EmptyContainer>(r.emptyContainerBackground, "emptyContainerBackground", "group", withContent);
    check.Expect<UI::EmptyContainer>(r.emptyContainerHorizontal, "emptyContainerHorizontal", "group", withContent);
    check.Expect<UI::EmptyContainer>(r.emptyContainerVertical, "emptyContainerVertical", "group", withContent);
    check.Expect<UI::CustomCallbacksComponent>(r.customCallbacks, "customCallbacks", "callbacks component");
    check.Expect<UI::MenuSection>(r.debugMenuSection, "debugMenuSection", "menu section", [](UI::MenuSection& section) -> const char* {
        // Content is tested first, so a section lacking both parts is reported for its content
        // alone.
        if (!section.content.Get()) return "content";
        return section.subSections.Get() ? nullptr : "subSections";
    });
}

}  // namespace

// `file` names the source in errors; the text itself comes from `text`.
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
    // This has to follow the reads above: a new entry needs its own ReadTemplate before this call,
    // or its key counts as unknown.
    reader.RejectUnknownMembers();
    // Comes last because it needs the resolved pointers and instantiates templates, which is
    // wasted work for a document that fails earlier.
    CheckTemplateKinds(r, file);
    return registry;
}

std::shared_ptr<DefaultContainerRegistry> DefaultContainerRegistry::Load() {
    const std::string file = std::string(RESOURCE_NAME) + ".json";
    const std::optional<std::string> text = Engine::Resources::LoadText(RESOURCE_NAME);
    // The member path is empty because the error concerns the whole resource, not one entry.
    if (!text) throw Engine::JsonError(file, "", "the resource is missing or unreadable");
    return FromJsonText(*text, file);
}

namespace {
// Holds the shared registry, null until the first load. The slot is never deleted, so it stays
// usable during program exit.
std::shared_ptr<DefaultContainerRegistry>& SharedSlot() {
    static auto* shared = new std::shared_ptr<DefaultContainerRegistry>();
    return *shared;
}
}  // namespace

// Returns a reference to the slot itself, so ForgetShared empties what the caller sees through it;
// copy the pointer to keep the registry.
const std::shared_ptr<DefaultContainerRegistry>& DefaultContainerRegistry::Shared() {
    std::shared_ptr<DefaultContainerRegistry>& shared = SharedSlot();
    // If Load throws, the slot stays null and the next call tries again.
    if (!shared) shared = Load();
    return shared;
}

// Releases only the slot's share: holders of a copy keep the old registry, while the next Shared
// call loads a new one.
void DefaultContainerRegistry::ForgetShared() { SharedSlot().reset(); }

}  // namespace Tinkerdeck
