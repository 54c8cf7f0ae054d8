/*
 * Each object stores its own slot number, so finding or removing an entry needs no search. Removal
 * can leave a null slot, counted in m_holes, and code that needs slot and index to agree calls
 * Compact first. Whatever shifts an entry must rewrite its slot, and whatever adds or drops a null
 * must keep m_holes exact, because Count subtracts it from the vector's size.
 */
#include "engine/core/ChildList.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace Engine {
namespace {
// Holes are closed once they reach this many and outnumber the entries: short lists never bother.
constexpr std::size_t kMinHolesToCompact = 16;
}  // namespace

ChildList::ChildList() = default;
ChildList::~ChildList() = default;

void ChildList::SetSlot(SceneObject& object, std::size_t slot) { object.m_listSlot = static_cast<std::uint32_t>(slot); }
std::size_t ChildList::SlotOf(const SceneObject& object) { return object.m_listSlot; }

// Works in place, since write never passes read: [A, null, B] becomes [A, B] and B's slot goes
// from 2 to 1. The tail cut off by the resize holds only nulls, so no object is destroyed.
void ChildList::Compact() const {
    if (m_holes == 0) return;
    std::size_t write = 0;
    for (std::size_t read = 0; read < m_slots.size(); ++read) {
        if (!m_slots[read]) continue;
        if (write != read) m_slots[write] = std::move(m_slots[read]);
        SetSlot(*m_slots[write], write);
        ++write;
    }
    m_slots.resize(write);
    m_holes = 0;
}

// Although const, this may shift entries, so it must not be called during a walk; the same goes
// for IndexOf.
SceneObject& ChildList::At(int index) const {
    Compact();
    return *m_slots[static_cast<std::size_t>(index)];
}

int ChildList::IndexOf(const SceneObject& object) const {
    Compact();
    return static_cast<int>(SlotOf(object));
}

void ChildList::Append(std::unique_ptr<SceneObject> object) {
    SetSlot(*object, m_slots.size());
    m_slots.push_back(std::move(object));
}

std::unique_ptr<SceneObject> ChildList::Take(SceneObject& object) {
    const std::size_t slot = SlotOf(object);
    std::unique_ptr<SceneObject> owned = std::move(m_slots[slot]);
    if (slot + 1 == m_slots.size()) {
        // The last entry: the list shrinks, and so do the holes just before it.
        m_slots.pop_back();
        // Taking B from [A, null, B] leaves [A] and m_holes drops from 1 to 0. B's own slot was
        // never counted as a hole.
        while (!m_slots.empty() && !m_slots.back()) {
            m_slots.pop_back();
            --m_holes;
        }
    } else {
        ++m_holes;
        // With 40 slots this waits for the 21st hole, as 20 * 2 is not above 40.
        if (m_holes >= kMinHolesToCompact && m_holes * 2 > m_slots.size()) Compact();
    }
    return owned;
}

void ChildList::Move(SceneObject& object, int index) {
    Compact();
    const std::size_t from = SlotOf(object);
    const std::size_t to = static_cast<std::size_t>(index);
    if (from == to) return;
    std::unique_ptr<SceneObject> owned = std::move(m_slots[from]);
    // The shift direction keeps overlapping moves from overwriting unread entries. Moving A to 2
    // in [A, B, C, D] gives [B, C, A, D], and only slots 0 to 2 need renumbering.
    if (from < to)
        std::move(m_slots.begin() + static_cast<std::ptrdiff_t>(from) + 1, m_slots.begin() + static_cast<std::ptrdiff_t>(to) + 1,
                  m_slots.begin() + static_cast<std::ptrdiff_t>(from));
    else
        std::move_backward(m_slots.begin() + static_cast<std::ptrdiff_t>(to), m_slots.begin() + static_cast<std::ptrdiff_t>(from),
                           m_slots.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    m_slots[to] = std::move(owned);
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i) SetSlot(*m_slots[i], i);
}

void ChildList::Clear() {
    m_slots.clear();
    m_holes = 0;
}

// Out of line, where SceneObject is complete: the list's resizing destroys owned entries (a compiler may
// instantiate that wherever the header is read).
void ChildList::ExtractIf(bool (*doomed)(const SceneObject&), std::vector<std::unique_ptr<SceneObject>>& out) {
    // Closes existing holes in the same pass. Extracted objects stay alive in `out`, with a stale
    // slot number until they are appended to a list again.
    std::size_t write = 0;
    for (std::size_t read = 0; read < m_slots.size(); ++read) {
        if (!m_slots[read]) continue;
        if (doomed(*m_slots[read])) {
            out.push_back(std::move(m_slots[read]));
        } else {
            if (write != read) m_slots[write] = std::move(m_slots[read]);
            SetSlot(*m_slots[write], write);
            ++write;
        }
    }
    m_slots.resize(write);
    m_holes = 0;
}

}  // namespace Engine
