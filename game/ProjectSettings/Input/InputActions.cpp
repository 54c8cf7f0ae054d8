/*
 * Loads the input asset, looks up its one map and action, and connects listeners to that action.
 * Load fills the cached pointers, which the asset owns, and PlayerActions reads them through its
 * wrapper, so a view is usable only until Dispose. The wrapper's listener list records who is
 * subscribed, which keeps a listener from being added twice.
 */
#include "game/ProjectSettings/Input/InputActions.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/json/Json.h"

namespace Orbelle::Dustwain {

InputActions::InputActions() {
    const std::filesystem::path path = Engine::Resources::ContentRoot() / kAssetPath;
    const std::optional<std::string> text = Engine::Resources::ReadFile(path);
    if (!text) throw Engine::JsonError(path.string(), "", "the input-action asset cannot be read");
    Load(*text, path.string());
}

InputActions::InputActions(const std::string& json, const std::string& file) { Load(json, file); }

InputActions::~InputActions() { Dispose(); }

void InputActions::Load(const std::string& json, const std::string& file) {
    // If a lookup below throws during construction, the destructor does not run, but the
    // unique_ptr member still frees the asset.
    m_asset = Engine::InputActionAsset::FromJson(json, file);
    m_Player = m_asset->FindActionMap("Player");
    if (!m_Player) throw Engine::JsonError(file, "maps", "the action map \"Player\" is missing");
    m_Player_Move = m_Player->FindAction("Move");
    if (!m_Player_Move) throw Engine::JsonError(file, "maps.Player.actions", "the action \"Move\" is missing");
}

void InputActions::Dispose() {
    // Makes a second call harmless, such as the destructor's after an explicit Dispose.
    if (!m_asset) return;
    m_asset->Disable();
    m_asset.reset();
    // These pointed into the asset just destroyed, so they must not outlive it.
    m_Player = nullptr;
    m_Player_Move = nullptr;
    m_PlayerActionsCallbackInterfaces.clear();
}

Engine::InputAction& PlayerActions::Move() const { return *m_Wrapper->m_Player_Move; }

Engine::InputActionMap& PlayerActions::Get() const { return *m_Wrapper->m_Player; }

void PlayerActions::AddCallbacks(IPlayerActions* instance) const {
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    Engine::InputAction& move = Move();
    move.started += Engine::MakeDelegate(instance, &IPlayerActions::OnMove);
    move.performed += Engine::MakeDelegate(instance, &IPlayerActions::OnMove);
    move.canceled += Engine::MakeDelegate(instance, &IPlayerActions::OnMove);
}

void PlayerActions::UnregisterCallbacks(IPlayerActions* instance) const {
    // Leaves the listener list alone, which is what lets SetCallbacks call it while looping over
    // that list.
    Engine::InputAction& move = Move();
    move.started -= Engine::MakeDelegate(instance, &IPlayerActions::OnMove);
    move.performed -= Engine::MakeDelegate(instance, &IPlayerActions::OnMove);
    move.canceled -= Engine::MakeDelegate(instance, &IPlayerActions::OnMove);
}

void PlayerActions::RemoveCallbacks(IPlayerActions* instance) const {
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    list.erase(it);
    UnregisterCallbacks(instance);
}

void PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    for (IPlayerActions* existing : list) UnregisterCallbacks(existing);
    list.clear();
    // A null instance is ignored here, so SetCallbacks(nullptr) just removes every listener.
    AddCallbacks(instance);
}

}  // namespace Orbelle::Dustwain
