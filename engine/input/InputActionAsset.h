#pragma once
// The input-action system: an asset of action maps read from JSON text, each map a list of actions and
// bindings. A binding names a control path ("<Keyboard>/w") or, as a composite ("2DVector"), heads the
// bindings after it that are parts of it ("up", "down", "left", "right"). Enabled actions are evaluated
// once per frame after the input state is updated (platform-events phase) and raise started, performed
// and canceled as their value leaves zero, changes, and returns to zero.
//
// JSON form (strict: every member below is required, unknown members are refused):
//   { "name": "...", "maps": [ { "name", "id", "actions": [ { "name", "type" ("Value", "Button" or
//     "PassThrough"), "id", "expectedControlType", "processors", "interactions", "initialStateCheck" } ],
//     "bindings": [ { "name", "id", "path", "interactions", "processors", "groups", "action",
//     "isComposite", "isPartOfComposite" } ] } ], "controlSchemes": [ { "name", "bindingGroup" } ] }
// A binding's "action" must name an action of its map; a part must follow a composite; a composite
// "2DVector" takes the parts up, down, left and right; a control path must be "<Keyboard>/<key>".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/input/Key.h"

namespace Engine {

class InputAction;
class InputActionMap;

/// The kind of an action.
enum class InputActionType : int { Value = 0, Button = 1, PassThrough = 2 };

/// Where an action stands in its started / performed / canceled cycle.
enum class InputActionPhase : int { Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Canceled = 4 };

/// One binding of an action, as written in the asset.
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

/// A control scheme of the asset.
struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
};

/// What a listener of an action is told.
struct CallbackContext {
    InputAction* action = nullptr;         ///< the action
    InputActionPhase phase = InputActionPhase::Waiting;  ///< the phase just entered
    glm::vec2 value{0.0f};                 ///< the action's value at the notification
    /// The value as a 2D vector.
    glm::vec2 ReadValue() const { return value; }
};

class InputAction {
public:
    /// Raised when the value leaves zero.
    Event<const CallbackContext&> started;
    /// Raised when the value leaves zero (after started) and whenever it changes while not zero.
    Event<const CallbackContext&> performed;
    /// Raised when the value returns to zero, and when the action is disabled while not zero.
    Event<const CallbackContext&> canceled;

    /// The action's name.
    const std::string& Name() const { return m_name; }
    /// The action's id.
    const std::string& Id() const { return m_id; }
    /// The kind of action.
    InputActionType Type() const { return m_type; }
    /// The control type its value has ("Vector2", "Button", ...).
    const std::string& ExpectedControlType() const { return m_expectedControlType; }
    /// Processors text as written.
    const std::string& Processors() const { return m_processors; }
    /// Interactions text as written.
    const std::string& Interactions() const { return m_interactions; }
    /// Whether the value is checked when the action is enabled.
    bool InitialStateCheck() const { return m_initialStateCheck; }
    /// The bindings of this action, in asset order.
    const std::vector<InputBinding>& Bindings() const { return m_bindings; }
    /// The map the action belongs to.
    InputActionMap& ActionMap() const { return *m_map; }

    /// True while the action's map is enabled.
    bool Enabled() const;
    /// The current phase.
    InputActionPhase Phase() const { return m_phase; }
    /// The current value: a 2D vector (a button reads (1, 0) while held).
    glm::vec2 ReadValue() const { return m_value; }
    /// True while the value is not zero.
    bool IsPressed() const { return m_value != glm::vec2(0.0f); }
    /// Reads the bound keys now (the frame does this for enabled actions); raises the notifications.
    void Evaluate();

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    glm::vec2 ComputeValue() const;
    void Notify(Event<const CallbackContext&>& event, InputActionPhase phase);
    void Reset();

    std::string m_name, m_id, m_expectedControlType, m_processors, m_interactions;
    InputActionType m_type = InputActionType::Value;
    bool m_initialStateCheck = false;
    std::vector<InputBinding> m_bindings;
    // Resolved bindings: plain keys and 2D composites (keys per direction).
    struct Composite {
        std::vector<Key> up, down, left, right;
        std::string groups;
    };
    struct KeyBinding {
        Key key;
        std::string groups;
    };
    std::vector<KeyBinding> m_keys;
    std::vector<Composite> m_composites;
    InputActionMap* m_map = nullptr;
    InputActionPhase m_phase = InputActionPhase::Disabled;
    glm::vec2 m_value{0.0f};
};

class InputActionMap {
public:
    /// The map's name.
    const std::string& Name() const { return m_name; }
    /// The map's id.
    const std::string& Id() const { return m_id; }
    /// The actions, in asset order.
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return m_actions; }
    /// Every binding of the map, in asset order.
    const std::vector<InputBinding>& Bindings() const { return m_bindings; }
    /// The action with that name or id, or null.
    InputAction* FindAction(const std::string& nameOrId) const;
    /// Starts evaluating the map's actions every frame.
    void Enable();
    /// Stops evaluating; actions not at zero raise canceled.
    void Disable();
    /// True while enabled.
    bool Enabled() const { return m_enabled; }
    /// Evaluates every action now.
    void Evaluate();
    ~InputActionMap();

private:
    friend class InputActionAsset;
    friend class InputAction;
    std::string m_name, m_id;
    std::vector<std::unique_ptr<InputAction>> m_actions;
    std::vector<InputBinding> m_bindings;
    bool m_enabled = false;
    const class InputActionAsset* m_asset = nullptr;
};

class InputActionAsset {
public:
    /// Reads an asset from JSON text; faults throw JsonError naming `file` and the field.
    static std::unique_ptr<InputActionAsset> FromJson(const std::string& text, const std::string& file);

    /// The asset's name.
    const std::string& Name() const { return m_name; }
    /// The action maps.
    const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return m_maps; }
    /// The control schemes.
    const std::vector<InputControlScheme>& ControlSchemes() const { return m_controlSchemes; }
    /// Every binding of every map, in order.
    std::vector<InputBinding> Bindings() const;
    /// Every action of every map, in order.
    std::vector<InputAction*> Actions() const;
    /// True when the action belongs to this asset.
    bool Contains(const InputAction* action) const;
    /// The map with that name or id; null, or std::out_of_range when `throwIfNotFound`.
    InputActionMap* FindActionMap(const std::string& nameOrId, bool throwIfNotFound = false) const;
    /// The action by "map/action", name or id; null, or std::out_of_range when `throwIfNotFound`.
    InputAction* FindAction(const std::string& actionNameOrId, bool throwIfNotFound = false) const;
    /// Index of the first binding (over all maps) whose non-empty fields of `mask` match (path, name,
    /// groups, id, action); -1 when none. `action` receives its action.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;
    /// Enables every map.
    void Enable();
    /// Disables every map.
    void Disable();

    /// The binding mask: a binding whose groups do not contain the mask's groups is ignored.
    const std::optional<InputBinding>& BindingMask() const { return m_bindingMask; }
    /// Sets the binding mask.
    void SetBindingMask(std::optional<InputBinding> mask) { m_bindingMask = std::move(mask); }
    /// The devices the asset reads (names such as "Keyboard"); none: every device.
    const std::optional<std::vector<std::string>>& Devices() const { return m_devices; }
    /// Sets the devices the asset reads.
    void SetDevices(std::optional<std::vector<std::string>> devices) { m_devices = std::move(devices); }

private:
    std::string m_name;
    std::vector<std::unique_ptr<InputActionMap>> m_maps;
    std::vector<InputControlScheme> m_controlSchemes;
    std::optional<InputBinding> m_bindingMask;
    std::optional<std::vector<std::string>> m_devices;
};

}  // namespace Engine
