#pragma once
// The framework's own look: the object templates of every debug menu element, and the
// "DefaultDebugMenu" template (a canvas with the floating debug button, the backdrop and the list).
// Dark translucent panels with amber accents, drawn with the procedural polygon module; sizes in
// interface units of the 1080-wide reference canvas.
namespace Tinkerdeck {

class DefaultTemplates {
public:
    /// The menu template's name.
    static constexpr const char* DEFAULT_DEBUG_MENU = "DefaultDebugMenu";
    /// Registers every template (again: replaces their builders).
    static void Register();
};

}  // namespace Tinkerdeck
