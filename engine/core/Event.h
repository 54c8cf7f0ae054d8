#pragma once
// Event: an ordered list of listeners (Delegate<void(Args...)>) called in the order they were added.
//
// Changes during a delivery:
// - a listener added while Invoke runs waits for the next Invoke (a nested Invoke started after the
//   add is a new delivery and does call it);
// - a listener removed (or cleared) while Invoke runs is not called from then on, not even by the
//   running Invoke when its turn comes: whoever removed it may already have freed its target.
// How: the list lives in a shared block. Invoke holds the block (a reference-count bump, no
// allocation) and walks the entries present when it started, by index. While any Invoke runs on the
// block, Remove and Clear only mark entries as removed, and Add appends behind the walked range; the
// marked entries are swept when the outermost Invoke ends. The Event itself may even be destroyed by
// one of its listeners; the running Invoke then finishes on the block it holds.
// Invoke with no listeners touches nothing and never allocates.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"

namespace Engine {

/// A multicast callback; see the delivery rules above.
template <typename... Args>
class Event {
public:
    /// The listener type.
    using Listener = Delegate<void(Args...)>;

    /// An event without listeners.
    Event() = default;
    /// An independent event with the same listeners.
    Event(const Event& other) { CopyFrom(other); }
    /// Replaces the listeners with a copy of `other`'s; a running Invoke of this event sees its own
    /// entries as removed.
    Event& operator=(const Event& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    /// Takes the other's listeners.
    Event(Event&&) noexcept = default;
    /// Takes the other's listeners.
    Event& operator=(Event&&) noexcept = default;

    /// Appends `listener`; an empty delegate is ignored. The same listener may be added more than once.
    void Add(Listener listener) {
        if (!listener) return;
        if (!m_block) m_block = std::make_shared<Block>();
        m_block->entries.push_back(Entry{std::move(listener), false});
        ++m_block->live;
    }

    /// Removes the most recently added entry equal to `listener`; false when there is none.
    bool Remove(const Listener& listener) {
        if (!listener || !m_block) return false;
        std::vector<Entry>& entries = m_block->entries;
        for (std::size_t i = entries.size(); i-- > 0;) {
            if (entries[i].removed || !(entries[i].listener == listener)) continue;
            Drop(i);
            return true;
        }
        return false;
    }

    /// Same as Add.
    Event& operator+=(Listener listener) {
        Add(std::move(listener));
        return *this;
    }

    /// Same as Remove.
    Event& operator-=(const Listener& listener) {
        Remove(listener);
        return *this;
    }

    /// Calls every listener present when the call starts and not removed before its turn, in order.
    /// A listener's exception ends the call and propagates.
    void Invoke(Args... args) const {
        if (!m_block || m_block->live == 0) return;
        const std::shared_ptr<Block> block = m_block;  // keeps the list alive whatever listeners do
        struct Walk {
            Block& block;
            explicit Walk(Block& b) : block(b) { ++block.invoking; }
            ~Walk() {
                if (--block.invoking == 0 && block.hasRemoved) block.Sweep();
            }
        } walk(*block);
        const std::size_t count = block->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (block->entries[i].removed) continue;
            // A copy: a listener that adds listeners may move the entries while it runs.
            const Listener listener = block->entries[i].listener;
            listener(args...);
        }
    }

    /// Same as Invoke.
    void operator()(Args... args) const { Invoke(args...); }

    /// The number of entries (a listener added twice counts twice).
    std::size_t Count() const noexcept { return m_block ? m_block->live : 0; }

    /// True when there is at least one entry.
    bool HasListeners() const noexcept { return Count() != 0; }

    /// Removes every entry; a running Invoke calls none of them from then on.
    void Clear() noexcept {
        if (!m_block) return;
        if (m_block->invoking == 0) {
            m_block->entries.clear();
            m_block->live = 0;
            return;
        }
        for (std::size_t i = 0; i < m_block->entries.size(); ++i)
            if (!m_block->entries[i].removed) Drop(i);
    }

private:
    struct Entry {
        Listener listener;
        bool removed;
    };
    struct Block {
        std::vector<Entry> entries;
        std::size_t live = 0;     // entries not removed
        int invoking = 0;         // Invokes walking the entries now
        bool hasRemoved = false;  // some entries are marked and wait for the sweep
        void Sweep() noexcept {
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
            hasRemoved = false;
        }
    };

    void Drop(std::size_t index) noexcept {
        Block& block = *m_block;
        --block.live;
        if (block.invoking == 0) {
            block.entries.erase(block.entries.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        }
        block.entries[index].removed = true;
        block.entries[index].listener = nullptr;  // releases its target now
        block.hasRemoved = true;
    }

    void CopyFrom(const Event& other) {
        if (!other.m_block || other.m_block->live == 0) return;
        m_block = std::make_shared<Block>();
        for (const Entry& entry : other.m_block->entries)
            if (!entry.removed) m_block->entries.push_back(Entry{entry.listener, false});
        m_block->live = m_block->entries.size();
    }

    std::shared_ptr<Block> m_block;
};

}  // namespace Engine
