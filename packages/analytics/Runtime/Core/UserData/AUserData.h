#pragma once
// A block of user data that a tracker owns: stored in the preference store as JSON under its own key,
// and added to every event's user data.
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

/// The base of every user-data record. Concrete records derive from UserDataRecord<T>, which supplies
/// the JSON form from the record's VisitMembers (base members first, in declaration order).
class AUserData {
public:
    virtual ~AUserData() = default;

    /// The preference key the record is stored under; stored inside the record too.
    std::string playerPrefsKey;

    /// Fills a new record.
    virtual void InitializeUserData() = 0;
    /// True when a loaded record is usable.
    virtual bool IsValid() const = 0;
    /// Adds the record's entries to a user-data map (DuplicateKeyError for a key already there).
    virtual void Populate(ValueDictionary& map) const = 0;
    /// Runs after the record was read from the store (before IsValid is asked).
    virtual void OnAfterLoad() {}

    /// The record's JSON text.
    virtual std::string ToJsonText() const = 0;
    /// Overwrites the members present in `text`; false (record untouched) when it does not parse.
    virtual bool FromJsonText(std::string_view text) = 0;

    /// Stores the JSON text under playerPrefsKey; the store is not saved to disk.
    void Save() const;

protected:
    AUserData() = default;
    AUserData(const AUserData&) = default;
    AUserData& operator=(const AUserData&) = default;

    /// The base's stored member; concrete records call it first in VisitMembers.
    template <class V>
    void VisitBaseMembers(V& v) {
        v("playerPrefsKey", playerPrefsKey);
    }
};

/// Supplies the JSON form of a concrete record T (which lists its members with VisitMembers).
template <class T>
class UserDataRecord : public AUserData {
public:
    /// The record's JSON text.
    std::string ToJsonText() const override { return Engine::ToJsonText(static_cast<const T&>(*this)); }
    /// Overwrites the members present in `text`; false when it does not parse.
    bool FromJsonText(std::string_view text) override { return Engine::FromJsonText(text, static_cast<T&>(*this)); }
};

/// User data with nothing in it: initialises nothing, always valid, adds nothing.
class EmptyUserData final : public UserDataRecord<EmptyUserData> {
public:
    /// Nothing to fill.
    void InitializeUserData() override {}
    /// Always valid.
    bool IsValid() const override { return true; }
    /// Adds nothing.
    void Populate(ValueDictionary&) const override {}
    /// Only the key is stored.
    template <class V>
    void VisitMembers(V& v) {
        VisitBaseMembers(v);
    }
};

/// True when `text` is empty or only white space.
bool IsNullOrWhiteSpace(std::string_view text);

}  // namespace Kitwork::Analytics
