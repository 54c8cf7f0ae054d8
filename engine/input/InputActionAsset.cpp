/*
 * Loads action maps from JSON and turns held keys into action values and notifications. FromJson
 * resolves each binding into key lists held by its action, so the per-frame work reads keys and
 * compares group names without parsing paths again. Enabling a map puts it in a shared registry. A
 * frame system walks that registry, and each action recomputes its value, compares it with the
 * stored one and raises started, performed or canceled on a change. Disabling or destroying a map
 * takes it out of the registry, which holds plain pointers and owns nothing.
 */
#include "engine/input/InputActionAsset.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/EnumNames.h"
#include "engine/core/Frame.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"

namespace Engine {

template <>
inline constexpr auto EnumTable<InputActionType> = std::to_array<EnumEntry<InputActionType>>({
    {InputActionType::Value, "Value"},
    {InputActionType::Button, "Button"},
    {InputActionType::PassThrough, "PassThrough"},
});

namespace {
// Enabled maps, evaluated once per frame after the input state was updated.
struct ActionRegistry {
    // Non-owning, in the order the maps were enabled. Enable adds a map at most once, and both
    // Disable and the map's destructor erase it, so no entry outlives its map.
    std::vector<InputActionMap*> enabled;
    std::vector<InputActionMap*> evaluating;  // the frame's copy of `enabled`, kept to reuse its storage
    bool installed = false;
};
ActionRegistry& Registry() {
    static ActionRegistry r;
    return r;
}
void EvaluateEnabledMaps() {
    // A listener may enable or disable maps; walk a copy, in storage kept from frame to frame so a
    // steady frame allocates nothing. Frame systems do not nest, so one copy serves.
    ActionRegistry& r = Registry();
    r.evaluating.assign(r.enabled.begin(), r.enabled.end());
    // The second lookup skips a map that a listener disabled or destroyed earlier in this walk;
    // its pointer is compared but not followed. A map enabled during the walk is not in the copy,
    // so this loop first reaches it next frame.
    for (InputActionMap* map : r.evaluating)
        if (std::find(r.enabled.begin(), r.enabled.end(), map) != r.enabled.end()) map->Evaluate();
}
// Runs on every map's Enable, but the flag lets only the first call through; a second AddSystem
// would evaluate every map twice a frame.
void Install() {
    ActionRegistry& r = Registry();
    if (r.installed) return;
    r.installed = true;
    Input::Install();
    Frame::AddSystem(FramePhase::PlatformEvents, EvaluateEnabledMaps, 10);
}

// Compares whole entries of a semicolon-separated list, so "Keyboard" is found in "Pad;Keyboard"
// but "Key" is not. An empty list counts as one empty entry and matches no named group.
bool ContainsGroup(const std::string& groups, const std::string& group) {
    std::size_t start = 0;
    while (start <= groups.size()) {
        const std::size_t end = groups.find(';', start);
        if (groups.substr(start, end == std::string::npos ? std::string::npos : end - start) == group) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

Key ParseKeyPath(JsonReader& binding, const std::string& path) {
    static constexpr std::string_view kPrefix = "<Keyboard>/";
    Key key = Key::None;
    // rfind at position 0 is a starts-with test. It has to come first, because substr throws its
    // own exception when the path is shorter than the prefix. A name that parses to Key::None is
    // refused too, so a stored binding names a real key.
    if (path.rfind(kPrefix, 0) != 0 || !TryParse(std::string_view(path).substr(kPrefix.size()), key) || key == Key::None)
        binding.Fail("path", "\"" + path + "\" is not a keyboard control path such as \"<Keyboard>/w\"");
    return key;
}
}  // namespace

// ---- InputAction ----

bool InputAction::Enabled() const { return m_map && m_map->Enabled(); }

// Reads the keys afresh without touching m_value. The largest composite wins, and plain keys count
// only when the composites give zero.
glm::vec2 InputAction::ComputeValue() const {
    const InputActionAsset* asset = m_map ? m_map->m_asset : nullptr;
    if (asset && asset->Devices()) {
        const auto& devices = *asset->Devices();
        // Every resolved binding is a keyboard key, so a device list without "Keyboard", an empty
        // one included, makes the action read zero. With no list set, the keys are read.
        if (std::find(devices.begin(), devices.end(), "Keyboard") == devices.end()) return glm::vec2(0.0f);
    }
    auto any = [](const std::vector<Key>& keys) {
        for (Key k : keys)
            if (Input::GetKey(k)) return true;
        return false;
    };
    // Only the groups field of the mask matters here. A mask whose groups are empty filters
    // nothing, just as if no mask were set.
    const std::string* maskGroups = asset && asset->BindingMask() && !asset->BindingMask()->groups.empty() ? &asset->BindingMask()->groups : nullptr;
    auto masked = [&](const std::string& groups) { return maskGroups && !ContainsGroup(groups, *maskGroups); };
    glm::vec2 value(0.0f);
    for (const Composite& c : m_composites) {
        if (masked(c.groups)) continue;
        // Opposite directions cancel: left and right together give x = 0. Up with right gives (1,
        // 1), which is not scaled back to length one.
        const glm::vec2 v{(any(c.right) ? 1.0f : 0.0f) - (any(c.left) ? 1.0f : 0.0f), (any(c.up) ? 1.0f : 0.0f) - (any(c.down) ? 1.0f : 0.0f)};
        // Compares squared lengths, so a diagonal (2) replaces a single direction (1). On a tie
        // the earlier composite stays.
        if (glm::dot(v, v) > glm::dot(value, value)) value = v;
    }
    if (value == glm::vec2(0.0f))
        for (const KeyBinding& k : m_keys)
            if (!masked(k.groups) && Input::GetKey(k.key)) value = {1.0f, 0.0f};
    return value;
}

void InputAction::Notify(Event<const CallbackContext&>& event, InputActionPhase phase) {
    // Set before the listeners run, so Phase() read inside a callback agrees with the context's
    // phase.
    m_phase = phase;
    CallbackContext context{this, phase, m_value};
    event(context);
}

// Works on the change since the last call. Going from zero to (1, 0) raises started then
// performed, going on to (1, 1) raises performed alone, and going back to zero raises canceled.
void InputAction::Evaluate() {
    if (!Enabled()) return;
    const glm::vec2 value = ComputeValue();
    // Exact comparison is enough because the components are only -1, 0 or 1. A key that stays held
    // raises nothing more.
    if (value == m_value) return;
    // Must be taken before m_value is overwritten, or started could not be told from a later
    // change.
    const bool wasZero = m_value == glm::vec2(0.0f);
    m_value = value;
    if (value == glm::vec2(0.0f)) {
        Notify(canceled, InputActionPhase::Canceled);
        // Canceled lasts only while the listeners run; afterwards the action waits for the next
        // press.
        m_phase = InputActionPhase::Waiting;
        return;
    }
    if (wasZero) Notify(started, InputActionPhase::Started);
    Notify(performed, InputActionPhase::Performed);
}

// Brings the action to zero without reading keys. The value is cleared before notifying, so
// listeners see zero, and an action already at zero stays silent.
void InputAction::Reset() {
    if (m_value != glm::vec2(0.0f)) {
        m_value = glm::vec2(0.0f);
        Notify(canceled, InputActionPhase::Canceled);
    }
    m_value = glm::vec2(0.0f);
}

// ---- InputActionMap ----

InputAction* InputActionMap::FindAction(const std::string& nameOrId) const {
    for (const auto& action : m_actions)
        if (action->Name() == nameOrId || action->Id() == nameOrId) return action.get();
    return nullptr;
}

void InputActionMap::Enable() {
    if (m_enabled) return;
    Install();
    // Set before the loop below, because InputAction::Evaluate returns at once while its map is
    // not enabled.
    m_enabled = true;
    Registry().enabled.push_back(this);
    for (const auto& action : m_actions) {
        action->m_phase = InputActionPhase::Waiting;
        // A key already held raises started and performed from inside Enable. Actions without the
        // check are left for the next evaluation.
        if (action->InitialStateCheck()) action->Evaluate();
    }
}

// The map leaves the registry first, then actions not at zero raise canceled. The enabled flag is
// still true while those listeners run, so a call to Enable from one of them returns early and the
// map ends up disabled.
void InputActionMap::Disable() {
    if (!m_enabled) return;
    std::erase(Registry().enabled, this);
    for (const auto& action : m_actions) action->Reset();
    m_enabled = false;
    // Done after the resets, since Reset leaves the phase at Canceled for an action that was held.
    for (const auto& action : m_actions) action->m_phase = InputActionPhase::Disabled;
}

void InputActionMap::Evaluate() {
    for (const auto& action : m_actions) action->Evaluate();
}

// Prevents the frame system from following a dangling pointer. No canceled notification is raised
// here.
InputActionMap::~InputActionMap() { std::erase(Registry().enabled, this); }

// ---- InputActionAsset ----

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text, const std::string& file) {
    const Json document = ParseJsonText(text, file);
    JsonReader root(document, file);
    auto asset = std::make_unique<InputActionAsset>();
    root.Required("name", asset->m_name);
    root.RequiredArray("maps", [&](JsonReader& m, std::size_t) {
        auto map = std::make_unique<InputActionMap>();
        // The map keeps a plain pointer back to its asset. It stays valid when the unique_ptr is
        // returned, since the asset itself does not move.
        map->m_asset = asset.get();
        m.Required("name", map->m_name);
        m.Required("id", map->m_id);
        for (const auto& other : asset->m_maps)
            if (other->m_name == map->m_name) m.Fail("name", "a second map named \"" + map->m_name + "\"");
        m.RequiredArray("actions", [&](JsonReader& a, std::size_t) {
            auto action = std::make_unique<InputAction>();
            action->m_map = map.get();
            a.Required("name", action->m_name);
            std::string type;
            a.Required("type", type);
            if (!TryParse(type, action->m_type)) a.Fail("type", "\"" + type + "\" is not Value, Button or PassThrough");
            a.Required("id", action->m_id);
            a.Required("expectedControlType", action->m_expectedControlType);
            a.Required("processors", action->m_processors);
            a.Required("interactions", action->m_interactions);
            a.Required("initialStateCheck", action->m_initialStateCheck);
            a.RejectUnknownMembers();
            // FindAction also looks at ids, so a name equal to an earlier action's id is refused
            // as well.
            if (map->FindAction(action->m_name)) a.Fail("name", "a second action named \"" + action->m_name + "\"");
            map->m_actions.push_back(std::move(action));
        });
        // Declared per map, so a composite cannot carry over into the next map. Actions are read
        // before bindings because each binding looks up its action in the map.
        InputAction* compositeOwner = nullptr;  // the action of the composite the parts belong to
        m.RequiredArray("bindings", [&](JsonReader& b, std::size_t) {
            InputBinding binding;
            b.Required("name", binding.name);
            b.Required("id", binding.id);
            b.Required("path", binding.path);
            b.Required("interactions", binding.interactions);
            b.Required("processors", binding.processors);
            b.Required("groups", binding.groups);
            b.Required("action", binding.action);
            b.Required("isComposite", binding.isComposite);
            b.Required("isPartOfComposite", binding.isPartOfComposite);
            b.RejectUnknownMembers();
            InputAction* action = map->FindAction(binding.action);
            if (!action) b.Fail("action", "\"" + binding.action + "\" is not an action of map \"" + map->m_name + "\"");
            if (binding.isComposite && binding.isPartOfComposite) b.Fail("isPartOfComposite", "a composite cannot be a part of one");
            if (binding.isComposite) {
                if (binding.path != "2DVector") b.Fail("path", "\"" + binding.path + "\" is not a known composite (2DVector)");
                // Starts with no keys; the parts that follow fill the directions. Masking uses the
                // groups of this head binding, while the groups of the parts stay only in the
                // binding lists.
                action->m_composites.push_back({{}, {}, {}, {}, binding.groups});
                compositeOwner = action;
            } else if (binding.isPartOfComposite) {
                // A run of parts ends at a plain binding: composite, up, plain binding, left is
                // refused at left. A part naming another action than its head is refused too,
                // which makes back() below the right composite.
                if (!compositeOwner || compositeOwner != action) b.Fail("isPartOfComposite", "a part must follow a composite of the same action");
                InputAction::Composite& c = action->m_composites.back();
                const Key key = ParseKeyPath(b, binding.path);
                // A part may repeat, for example two "up" bindings with different keys; either key
                // then drives the direction.
                if (binding.name == "up") c.up.push_back(key);
                else if (binding.name == "down") c.down.push_back(key);
                else if (binding.name == "left") c.left.push_back(key);
                else if (binding.name == "right") c.right.push_back(key);
                else b.Fail("name", "\"" + binding.name + "\" is not a part of a 2DVector (up, down, left, right)");
            } else {
                compositeOwner = nullptr;
                action->m_keys.push_back({ParseKeyPath(b, binding.path), binding.groups});
            }
            // The action gets a copy and the map takes the original, so the move has to come
            // second.
            action->m_bindings.push_back(binding);
            map->m_bindings.push_back(std::move(binding));
        });
        m.RejectUnknownMembers();
        asset->m_maps.push_back(std::move(map));
    });
    root.RequiredArray("controlSchemes", [&](JsonReader& s, std::size_t) {
        InputControlScheme scheme;
        s.Required("name", scheme.name);
        s.Required("bindingGroup", scheme.bindingGroup);
        s.RejectUnknownMembers();
        asset->m_controlSchemes.push_back(std::move(scheme));
    });
    root.RejectUnknownMembers();
    return asset;
}

std::vector<InputBinding> InputActionAsset::Bindings() const {
    std::vector<InputBinding> out;
    for (const auto& map : m_maps) out.insert(out.end(), map->Bindings().begin(), map->Bindings().end());
    return out;
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> out;
    for (const auto& map : m_maps)
        for (const auto& action : map->Actions()) out.push_back(action.get());
    return out;
}

// Compares addresses only, so a null pointer simply gives false.
bool InputActionAsset::Contains(const InputAction* action) const {
    for (const auto& map : m_maps)
        for (const auto& own : map->Actions())
            if (own.get() == action) return true;
    return false;
}

InputActionMap* InputActionAsset::FindActionMap(const std::string& nameOrId, bool throwIfNotFound) const {
    for (const auto& map : m_maps)
        if (map->Name() == nameOrId || map->Id() == nameOrId) return map.get();
    if (throwIfNotFound) throw std::out_of_range("Cannot find action map '" + nameOrId + "' in '" + m_name + "'");
    return nullptr;
}

// Splits at the first slash: "Player/Move" looks for Move in the map Player alone. Without a slash
// the maps are searched in asset order and the first hit wins.
InputAction* InputActionAsset::FindAction(const std::string& actionNameOrId, bool throwIfNotFound) const {
    const std::size_t slash = actionNameOrId.find('/');
    if (slash != std::string::npos) {
        // Called without the throw flag, so an unknown map ends in the exception below, which
        // names the full text asked for.
        if (InputActionMap* map = FindActionMap(actionNameOrId.substr(0, slash)))
            if (InputAction* action = map->FindAction(actionNameOrId.substr(slash + 1))) return action;
    } else {
        for (const auto& map : m_maps)
            if (InputAction* action = map->FindAction(actionNameOrId)) return action;
    }
    if (throwIfNotFound) throw std::out_of_range("Cannot find action '" + actionNameOrId + "' in '" + m_name + "'");
    return nullptr;
}

int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    int index = 0;
    for (const auto& map : m_maps)
        for (const InputBinding& b : map->Bindings()) {
            // An empty mask field accepts anything, so a wholly empty mask matches the first
            // binding. Groups match by list entry, the other fields by equality.
            const bool match = (mask.path.empty() || mask.path == b.path) && (mask.name.empty() || mask.name == b.name) &&
                               (mask.id.empty() || mask.id == b.id) && (mask.action.empty() || mask.action == b.action) &&
                               (mask.groups.empty() || ContainsGroup(b.groups, mask.groups));
            if (match) {
                action = map->FindAction(b.action);
                return index;
            }
            // Runs on across maps, in the order Bindings() returns: after a first map with 3
            // bindings, the second binding of the next map has index 4.
            ++index;
        }
    return -1;
}

void InputActionAsset::Enable() {
    for (const auto& map : m_maps) map->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& map : m_maps) map->Disable();
}

}  // namespace Engine
