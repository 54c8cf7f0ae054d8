#pragma once
// The record of which properties of an interface rectangle a layout component drives (the editor shows
// them as read-only). It only records; it does not stop anyone from writing them.
#include <cstdint>

#include "engine/core/Ref.h"

namespace Engine {
class Component;
class InterfaceRect;
}  // namespace Engine

namespace Kitwork::SafeArea {

/// Rectangle properties, as flags.
enum class DrivenRectProperties : std::uint32_t {
    None = 0,
    AnchoredPosition = 1 << 0,
    Rotation = 1 << 1,
    AnchorMin = 1 << 2,
    AnchorMax = 1 << 3,
    Pivot = 1 << 4,
    SizeDelta = 1 << 5,
};

class DrivenRectTracker {
public:
    /// Forgets every record.
    void Clear() {
        m_properties = 0;
        m_rect = nullptr;
        m_driver = nullptr;
        m_adds = 0;
    }
    /// Records that `driver` drives `properties` of `rect`.
    void Add(const Engine::Component* driver, Engine::InterfaceRect* rect, DrivenRectProperties properties) {
        m_driver = driver;
        m_rect = rect;
        m_properties |= static_cast<std::uint32_t>(properties);
        ++m_adds;
    }
    /// True when the property is recorded as driven.
    bool IsDriven(DrivenRectProperties property) const { return (m_properties & static_cast<std::uint32_t>(property)) != 0; }
    /// Number of Add calls since the last Clear.
    int AddCount() const { return m_adds; }
    /// The driven rectangle, or null.
    Engine::InterfaceRect* Rect() const { return m_rect; }

private:
    const Engine::Component* m_driver = nullptr;
    Engine::InterfaceRect* m_rect = nullptr;
    std::uint32_t m_properties = 0;
    int m_adds = 0;
};

}  // namespace Kitwork::SafeArea
