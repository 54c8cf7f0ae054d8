#pragma once
// The base of every debug menu. The debug menu controller makes one instance of each registered menu
// class at start-up, sorts them by Name() (ordinal), and calls Construct once to build the menu's
// controls. While the menu's section is open: OnShow, then OnEnabledChanged(true); Update every frame;
// on closing OnEnabledChanged(false), then OnHide.
#include <string>

namespace Tinkerdeck {

class IContainer;

class ADebugMenu {
public:
    virtual ~ADebugMenu() = default;
    /// Builds the menu's controls (once).
    virtual void Construct(IContainer& container) = 0;
    /// The menu's title; also its sort key.
    virtual std::string Name() const = 0;
    /// Every frame while the menu's section is open.
    virtual void Update() {}
    /// When the section opens.
    virtual void OnShow() {}
    /// When the section closes.
    virtual void OnHide() {}
    /// After OnShow with true, before OnHide with false.
    virtual void OnEnabledChanged(bool enabled) {}
};

}  // namespace Tinkerdeck
