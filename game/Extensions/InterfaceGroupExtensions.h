#pragma once
// Interface group helpers of the in-house library: showing and hiding by group alpha, and switching
// interaction and raycast blocking together.
#include "engine/ui/InterfaceGroup.h"

namespace Emberly::Extensions {

class InterfaceGroupExtensions {
public:
    /// Group alpha 1.
    static void Show(Engine::InterfaceGroup& group) { group.SetAlpha(1.0f); }
    /// Group alpha 0.
    static void Hide(Engine::InterfaceGroup& group) { group.SetAlpha(0.0f); }
    /// Interactable and raycast blocking both on.
    static void Enable(Engine::InterfaceGroup& group) {
        group.SetInteractable(true);
        group.SetBlocksRaycasts(true);
    }
    /// Interactable and raycast blocking both off.
    static void Disable(Engine::InterfaceGroup& group) {
        group.SetInteractable(false);
        group.SetBlocksRaycasts(false);
    }
    /// Show and Enable.
    static void ShowAndEnable(Engine::InterfaceGroup& group) {
        Show(group);
        Enable(group);
    }
    /// Hide and Disable.
    static void HideAndDisable(Engine::InterfaceGroup& group) {
        Hide(group);
        Disable(group);
    }
};

}  // namespace Emberly::Extensions
