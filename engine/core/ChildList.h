#pragma once
// The ordered list of a transform's children or of a scene's roots, owning its entries. Entries keep
// their order; taking one out leaves a hole that walks skip, so that removal costs the same however
// long the list is (an object pool hands thousands of effects back to a root list every second). Holes
// are closed, in order, once they are as many as the entries, or before an entry is read by index.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class SceneObject;

class ChildList {
public:
    ChildList();
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    /// Number of entries.
    int Count() const { return static_cast<int>(m_slots.size() - m_holes); }
    /// True without entries.
    bool Empty() const { return Count() == 0; }
    /// The entry at `index` (0 <= index < Count()).
    SceneObject& At(int index) const;
    /// Index of `object`, which is in this list.
    int IndexOf(const SceneObject& object) const;
    /// Adds `object` at the end.
    void Append(std::unique_ptr<SceneObject> object);
    /// Takes `object`, which is in this list, out and hands over its ownership.
    std::unique_ptr<SceneObject> Take(SceneObject& object);
    /// Moves `object`, which is in this list, to `index` (0 <= index < Count()); the others keep their order.
    void Move(SceneObject& object, int index);
    /// Deletes every entry, first to last.
    void Clear();
    /// Moves every entry that `doomed` picks to the end of `out`; the others keep their order.
    void ExtractIf(bool (*doomed)(const SceneObject&), std::vector<std::unique_ptr<SceneObject>>& out);

    /// Walks the entries in order (skipping holes). The list must not change during the walk.
    class Iterator {
    public:
        Iterator(const std::unique_ptr<SceneObject>* at, const std::unique_ptr<SceneObject>* end) : m_at(at), m_end(end) { Skip(); }
        SceneObject& operator*() const { return **m_at; }
        SceneObject* operator->() const { return m_at->get(); }
        Iterator& operator++() {
            ++m_at;
            Skip();
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_at == b.m_at; }

    private:
        void Skip() {
            while (m_at != m_end && !*m_at) ++m_at;
        }
        const std::unique_ptr<SceneObject>* m_at;
        const std::unique_ptr<SceneObject>* m_end;
    };
    Iterator begin() const { return Iterator(m_slots.data(), m_slots.data() + m_slots.size()); }
    Iterator end() const { return Iterator(m_slots.data() + m_slots.size(), m_slots.data() + m_slots.size()); }

private:
    // Closes the holes, keeping the order, and renumbers the entries.
    void Compact() const;
    static void SetSlot(SceneObject& object, std::size_t slot);
    static std::size_t SlotOf(const SceneObject& object);

    mutable std::vector<std::unique_ptr<SceneObject>> m_slots;  // entries in order, null for holes
    mutable std::size_t m_holes = 0;
};

}  // namespace Engine
