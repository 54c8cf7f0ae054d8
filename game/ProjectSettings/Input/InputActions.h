#pragma once
// The game's input actions: the asset content/ProjectSettings/Input/InputActions.json with its map
// "Player" and action "Move" (W, A, S, D and the arrow keys as one 2D vector), a light view of the map
// (PlayerActions) and its listener interface (IPlayerActions).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputActionAsset.h"

namespace Orbelle::Dustwain {

/// Listener of the "Player" map.
class IPlayerActions {
public:
    virtual ~IPlayerActions() = default;
    /// The "Move" action started, was performed or was canceled.
    virtual void OnMove(const Engine::CallbackContext& context) = 0;
};

class InputActions;

/// A view of the "Player" map that holds only the wrapper.
class PlayerActions {
public:
    explicit PlayerActions(InputActions& wrapper) : m_Wrapper(&wrapper) {}
    /// The "Move" action.
    Engine::InputAction& Move() const;
    /// The map "Player".
    Engine::InputActionMap& Get() const;
    /// The map "Player".
    operator Engine::InputActionMap&() const { return Get(); }
    /// Enables the map.
    void Enable() const { Get().Enable(); }
    /// Disables the map.
    void Disable() const { Get().Disable(); }
    /// True while the map is enabled.
    bool enabled() const { return Get().Enabled(); }
    /// Registers a listener (null and already registered listeners are ignored) and subscribes its OnMove
    /// to Move's started, performed and canceled.
    void AddCallbacks(IPlayerActions* instance) const;
    /// Unsubscribes the listener's OnMove from the three notifications.
    void UnregisterCallbacks(IPlayerActions* instance) const;
    /// Removes a registered listener and unsubscribes it; others are ignored.
    void RemoveCallbacks(IPlayerActions* instance) const;
    /// Unregisters every listener, empties the list, then adds `instance`.
    void SetCallbacks(IPlayerActions* instance) const;

private:
    InputActions* m_Wrapper;
};

class InputActions {
public:
    /// Where the asset is read from, under the content root.
    static constexpr const char* kAssetPath = "ProjectSettings/Input/InputActions.json";

    /// Reads the asset from the content folder; a broken asset, or one without the map "Player" and its
    /// action "Move", throws Engine::JsonError naming the file and the field.
    InputActions();
    /// Reads the asset from JSON text (`file` names it in errors).
    InputActions(const std::string& json, const std::string& file);
    ~InputActions();
    InputActions(const InputActions&) = delete;
    InputActions& operator=(const InputActions&) = delete;

    /// The "Player" map view.
    PlayerActions Player() { return PlayerActions(*this); }
    /// The asset (null after Dispose).
    Engine::InputActionAsset* asset() const { return m_asset.get(); }
    /// Enables every map.
    void Enable() { m_asset->Enable(); }
    /// Disables every map.
    void Disable() { m_asset->Disable(); }
    /// Destroys the asset.
    void Dispose();

    /// The asset's binding mask.
    const std::optional<Engine::InputBinding>& bindingMask() const { return m_asset->BindingMask(); }
    /// Sets the asset's binding mask.
    void SetBindingMask(std::optional<Engine::InputBinding> mask) { m_asset->SetBindingMask(std::move(mask)); }
    /// The devices the asset reads.
    const std::optional<std::vector<std::string>>& devices() const { return m_asset->Devices(); }
    /// Sets the devices the asset reads.
    void SetDevices(std::optional<std::vector<std::string>> devices) { m_asset->SetDevices(std::move(devices)); }
    /// The asset's control schemes.
    const std::vector<Engine::InputControlScheme>& controlSchemes() const { return m_asset->ControlSchemes(); }
    /// True when the action belongs to the asset.
    bool Contains(const Engine::InputAction* action) const { return m_asset->Contains(action); }
    /// Every action of the asset.
    std::vector<Engine::InputAction*> Actions() const { return m_asset->Actions(); }
    /// Every binding of the asset.
    std::vector<Engine::InputBinding> bindings() const { return m_asset->Bindings(); }
    /// The action by "map/action", name or id.
    Engine::InputAction* FindAction(const std::string& actionNameOrId, bool throwIfNotFound = false) const {
        return m_asset->FindAction(actionNameOrId, throwIfNotFound);
    }
    /// The first binding matching the mask, and its action.
    int FindBinding(const Engine::InputBinding& bindingMask, Engine::InputAction*& action) const {
        return m_asset->FindBinding(bindingMask, action);
    }

private:
    friend class PlayerActions;
    void Load(const std::string& json, const std::string& file);

    std::unique_ptr<Engine::InputActionAsset> m_asset;
    Engine::InputActionMap* m_Player = nullptr;
    Engine::InputAction* m_Player_Move = nullptr;
    std::vector<IPlayerActions*> m_PlayerActionsCallbackInterfaces;
};

}  // namespace Orbelle::Dustwain
