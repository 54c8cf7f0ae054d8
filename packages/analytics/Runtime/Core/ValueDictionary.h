#pragma once
// The string-keyed map of values that events and user data travel in.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "packages/analytics/Runtime/Core/AnalyticsValue.h"

namespace Kitwork::Analytics {

/// Thrown by ValueDictionary::Add for a key that is already present.
class DuplicateKeyError : public std::invalid_argument {
public:
    /// Names the key.
    explicit DuplicateKeyError(std::string_view key)
        : std::invalid_argument("An item with the same key has already been added. Key: " + std::string(key)) {}
};

/// An insertion-ordered map from text keys to values, built to be emptied and refilled for every
/// event: Clear keeps the entries' storage, so refilling with keys and values of similar sizes
/// allocates nothing. Enumeration follows insertion order. Lookups walk the entries (maps here hold a
/// few dozen entries at most).
class ValueDictionary {
public:
    /// One entry.
    struct Entry {
        /// The key.
        std::string key;
        /// The value.
        AnalyticsValue value;
    };

    /// An empty map with room for `capacity` entries.
    explicit ValueDictionary(std::size_t capacity = 0) { m_entries.reserve(capacity); }

    /// Adds an entry; DuplicateKeyError when the key is present.
    void Add(std::string_view key, AnalyticsValue value) {
        if (Find(key)) throw DuplicateKeyError(key);
        Append(key, std::move(value));
    }
    /// Adds a string entry, reusing the storage of a spent entry's text; DuplicateKeyError when the key
    /// is present.
    void AddText(std::string_view key, std::string_view text) {
        if (Find(key)) throw DuplicateKeyError(key);
        if (m_count < m_entries.size()) {
            Entry& slot = m_entries[m_count];
            slot.key.assign(key.data(), key.size());
            if (std::string* held = std::get_if<std::string>(&slot.value))
                held->assign(text.data(), text.size());
            else
                slot.value = std::string(text);
            ++m_count;
        } else {
            Append(key, std::string(text));
        }
    }
    /// Adds an entry or replaces the value of the present one.
    void Set(std::string_view key, AnalyticsValue value) {
        if (AnalyticsValue* present = FindMutable(key))
            *present = std::move(value);
        else
            Append(key, std::move(value));
    }
    /// The value under `key`, or null when absent.
    const AnalyticsValue* Find(std::string_view key) const {
        for (std::size_t i = 0; i < m_count; ++i)
            if (m_entries[i].key == key) return &m_entries[i].value;
        return nullptr;
    }
    /// True when `key` is present.
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    /// Removes every entry, keeping their storage for reuse.
    void Clear() noexcept { m_count = 0; }
    /// Number of entries.
    std::size_t Count() const noexcept { return m_count; }
    /// True when there are no entries.
    bool Empty() const noexcept { return m_count == 0; }
    /// Makes room for `capacity` entries.
    void Reserve(std::size_t capacity) {
        if (capacity > m_entries.size()) m_entries.reserve(capacity);
    }
    /// Empties this map and adds `other`'s entries in order.
    void CopyFrom(const ValueDictionary& other) {
        Clear();
        for (const Entry& entry : other) Append(entry.key, entry.value);
    }

    /// First entry.
    const Entry* begin() const noexcept { return m_entries.data(); }
    /// Past the last entry.
    const Entry* end() const noexcept { return m_entries.data() + m_count; }
    /// Entry `index` in insertion order.
    const Entry& operator[](std::size_t index) const { return m_entries[index]; }

    /// Same keys and values in the same order.
    friend bool operator==(const ValueDictionary& a, const ValueDictionary& b) {
        if (a.m_count != b.m_count) return false;
        for (std::size_t i = 0; i < a.m_count; ++i)
            if (a.m_entries[i].key != b.m_entries[i].key || a.m_entries[i].value != b.m_entries[i].value) return false;
        return true;
    }

private:
    AnalyticsValue* FindMutable(std::string_view key) {
        for (std::size_t i = 0; i < m_count; ++i)
            if (m_entries[i].key == key) return &m_entries[i].value;
        return nullptr;
    }
    void Append(std::string_view key, AnalyticsValue value) {
        if (m_count < m_entries.size()) {
            Entry& slot = m_entries[m_count];
            slot.key.assign(key.data(), key.size());
            slot.value = std::move(value);
        } else {
            m_entries.push_back(Entry{std::string(key), std::move(value)});
        }
        ++m_count;
    }

    std::vector<Entry> m_entries;  // [0, m_count) live; the rest kept for reuse
    std::size_t m_count = 0;
};

}  // namespace Kitwork::Analytics
