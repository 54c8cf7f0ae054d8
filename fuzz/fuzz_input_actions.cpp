// Fuzz target for the input-action asset (content/ProjectSettings/Input/InputActions.json) through the
// game's wrapper, which also asks for the "Player" map and its "Move" action. Only Engine::JsonError may
// come out, naming the file. An asset that loads finds each of its actions and bindings, and can be
// enabled, evaluated with no key held (every value stays zero) and disabled.
#include "engine/input/InputActionAsset.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/ProjectSettings/Input/InputActions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string kFile = "InputActions.json";
    try {
        Orbelle::Dustwain::InputActions actions(std::string(FuzzSupport::Text(data, size)), kFile);
        Engine::InputActionAsset& asset = *actions.asset();
        for (const auto& map : asset.ActionMaps()) {
            FuzzSupport::Check(asset.FindActionMap(map->Name()) != nullptr, "a map is not found by its name");
            for (const auto& action : map->Actions()) {
                FuzzSupport::Check(map->FindAction(action->Name()) != nullptr, "an action is not found by its name");
                FuzzSupport::Check(asset.Contains(action.get()), "an action of a map is not in its asset");
            }
            for (const Engine::InputBinding& binding : map->Bindings()) {
                Engine::InputBinding mask;
                mask.id = binding.id;
                mask.path = binding.path;
                Engine::InputAction* owner = nullptr;
                FuzzSupport::Check(asset.FindBinding(mask, owner) >= 0 && owner != nullptr, "a binding is not found by its id and path");
            }
        }
        actions.Enable();
        for (Engine::InputAction* action : actions.Actions()) {
            action->Evaluate();
            FuzzSupport::Check(!action->IsPressed(), "an action reads a value while no key is held");
        }
        actions.Disable();
    } catch (const Engine::JsonError& error) {
        FuzzSupport::Check(error.File() == kFile, "an input-action error does not name the file");
    }
    return 0;
}
