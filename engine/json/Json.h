#pragma once
// JSON for the engine: documents (nlohmann, with members kept in written order), a strict reader for
// settings assets that names the file and the field of every fault, and a lenient serializer for the
// plain records that modules keep in the preference store.
//
// Strict reading rules (JsonReader):
//   - integers must be written as JSON integers: 3 loads into an int field, 3.0 and 3.5 do not; a value
//     outside the field's range is an error;
//   - a float or double field accepts any JSON number; a value beyond the float range is an error;
//   - vectors are objects {"x": .., "y": .., "z": .., "w": ..} with exactly the vector's members;
//     colours are objects {"r", "g", "b", "a"} read by RequiredColor/OptionalColor, "a" may be left out
//     and is then 1, no other members;
//   - enums are stored as numbers and only the numbers of the enum's members load;
//   - null is a value of the wrong type, not an absent member;
//   - members the loader does not ask for are ignored unless it calls RejectUnknownMembers().
//
// Strict reading from a record's field list (ReadRecord): a record that lists its fields once through
// VisitMembers (see the serializer below) is read strictly from that list: every listed field is
// required (an older name listed beside it is accepted in its place), nested records and lists of
// records are read the same way, enums load only from their members' numbers, members the list does not
// name are refused, and then the record's own check runs when it has one:
//
//     template <class V> void VisitMembers(V& v) { v("health", health); v("wagons", wagons); }
//     void CheckMembers(Engine::JsonReader& reader) const {   // optional
//         if (wagons.empty()) reader.Fail("wagons", "the convoy needs at least one wagon");
//     }
//
// Records whose fields are private befriend Engine::JsonAccess and keep both members private.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/EnumNames.h"

namespace Engine {

/// A JSON document whose objects keep their members in the order they were written.
using Json = nlohmann::ordered_json;

/// A fault in a JSON file: unreadable, malformed, or a field that is missing or wrong.
class JsonError : public std::runtime_error {
public:
    /// Builds the message "FILE: FIELD: PROBLEM" ("FILE: PROBLEM" when the field is empty), with the
    /// bytes a terminal would not show as themselves escaped (PrintableText).
    JsonError(std::string file, std::string field, std::string problem);
    /// The file (or other source name) the JSON came from.
    const std::string& File() const noexcept { return m_file; }
    /// The dotted, indexed path of the field, e.g. "convoySettings.wagons[2].health"; empty for the whole file.
    const std::string& Field() const noexcept { return m_field; }
    /// What is wrong, without the file and field.
    const std::string& Problem() const noexcept { return m_problem; }

private:
    std::string m_file;
    std::string m_field;
    std::string m_problem;
};

/// Parses JSON text; a syntax error becomes a JsonError naming `file`, the line, column and byte.
Json ParseJsonText(std::string_view text, const std::string& file);
/// Reads and parses a file; a missing or unreadable file is a JsonError too.
Json LoadJsonFile(const std::filesystem::path& path);

namespace JsonDetail {

/// Conversions shared by the strict reader and the record serializer: "" on success, else what is
/// wrong ("expected an integer", ...). `out` is only written on success.
std::string Convert(const Json& value, bool& out);
std::string Convert(const Json& value, float& out);
std::string Convert(const Json& value, double& out);
std::string Convert(const Json& value, std::string& out);
std::string ConvertInteger(const Json& value, std::int64_t& out, std::int64_t min, std::int64_t max);
std::string ConvertUnsigned(const Json& value, std::uint64_t& out, std::uint64_t max);

/// Any integer type (not bool): must be a JSON integer within the type's range.
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
std::string Convert(const Json& value, T& out) {
    std::string problem;
    if constexpr (std::is_signed_v<T>) {
        std::int64_t wide = 0;
        problem = ConvertInteger(value, wide, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        if (problem.empty()) out = static_cast<T>(wide);
    } else {
        std::uint64_t wide = 0;
        problem = ConvertUnsigned(value, wide, std::numeric_limits<T>::max());
        if (problem.empty()) out = static_cast<T>(wide);
    }
    return problem;
}

/// A short description of a value for messages: `the string "abc"`, `the number 3.5`, `an object`.
std::string Describe(const Json& value);
/// "path.key", or "key" when the path is empty.
std::string MemberPath(const std::string& path, std::string_view key);
/// "path[index]".
std::string IndexPath(const std::string& path, std::size_t index);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
inline constexpr bool IsGlmVector = std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;
template <class T>
inline constexpr bool AlwaysFalse = false;

}  // namespace JsonDetail

namespace JsonDetail {
struct RecordWriter;
struct RecordReader;
}  // namespace JsonDetail

class JsonReader;

/// Lets the JSON layer reach a record's field list and check when they are private: a record declares
/// `friend struct Engine::JsonAccess;`.
struct JsonAccess {
    /// Calls the record's VisitMembers with `visitor`.
    template <class R, class V>
    static auto Visit(R& record, V& visitor) -> decltype(record.VisitMembers(visitor)) {
        return record.VisitMembers(visitor);
    }
    /// Runs the record's CheckMembers after a strict read, when it has one.
    template <class R>
    static void Check(const R& record, JsonReader& reader) {
        if constexpr (requires { record.CheckMembers(reader); }) record.CheckMembers(reader);
    }
};

/// A type that lists its stored members through `template <class V> void VisitMembers(V&)`.
template <class R>
concept JsonRecord = requires(R& record, JsonDetail::RecordWriter& writer, JsonDetail::RecordReader& reader) {
    JsonAccess::Visit(record, writer);
    JsonAccess::Visit(record, reader);
};

/// Reads the object `reader` looks at into `out` strictly from out's field list (see the file comment).
template <JsonRecord R>
void ReadRecord(JsonReader& reader, R& out);

/// Strict reader over one JSON object of a settings asset. Every fault throws a JsonError that names
/// the file and the full path of the field. Readers are cheap views: the document must outlive them.
class JsonReader {
public:
    /// Reads `node`, which came from `file` and sits at `path` in it ("" for the document's root).
    JsonReader(const Json& node, std::string file, std::string path = {});
    /// A reader keeps a pointer to its node, so it cannot be built on a temporary document.
    JsonReader(const Json&& node, std::string file, std::string path = {}) = delete;

    /// The JSON value this reader looks at.
    const Json& Node() const { return *m_node; }
    /// The source file named in errors.
    const std::string& File() const { return m_file; }
    /// The path of this node in the file ("" for the root).
    const std::string& Path() const { return m_path; }

    /// True when the object has the member `key` (a null member counts as present).
    bool Has(const char* key);

    /// Reads the member `key` into `out`; a missing member or a value of the wrong type or range throws.
    /// Enums load from their members' numbers, records strictly from their field lists.
    template <class T>
    void Required(const char* key, T& out) {
        ReadValue(Member(key), JsonDetail::MemberPath(m_path, key), out);
    }

    /// Reads the member `key` when present; a missing member keeps `out`, a wrong one throws.
    template <class T>
    void Optional(const char* key, T& out) {
        if (const Json* value = Find(key)) ReadValue(*value, JsonDetail::MemberPath(m_path, key), out);
    }

    /// A reader for the member `key`, which must be an object.
    JsonReader Child(const char* key);

    /// Reads an enum stored as a number; only the numbers of E's members (its EnumTable) load.
    template <class E>
    void RequiredEnum(const char* key, E& out) {
        ReadEnum(Member(key), JsonDetail::MemberPath(m_path, key), out);
    }

    /// Like RequiredEnum, but a missing member keeps `out`.
    template <class E>
    void OptionalEnum(const char* key, E& out) {
        if (const Json* value = Find(key)) ReadEnum(*value, JsonDetail::MemberPath(m_path, key), out);
    }

    /// Reads a colour {"r","g","b","a"}; "a" may be left out and is then 1.
    void RequiredColor(const char* key, glm::vec4& out);
    /// Like RequiredColor, but a missing member keeps `out`.
    void OptionalColor(const char* key, glm::vec4& out);
    /// Reads this reader's own node (an array element, say) as a colour.
    void ColorValue(glm::vec4& out) { ReadColor(*m_node, m_path, out); }

    /// Calls `eachElement(JsonReader& element, std::size_t index)` for every element of the array `key`.
    template <class Fn>
    void RequiredArray(const char* key, Fn&& eachElement) {
        ReadArray(Member(key), JsonDetail::MemberPath(m_path, key), eachElement);
    }

    /// Like RequiredArray, but a missing member calls nothing.
    template <class Fn>
    void OptionalArray(const char* key, Fn&& eachElement) {
        if (const Json* value = Find(key)) ReadArray(*value, JsonDetail::MemberPath(m_path, key), eachElement);
    }

    /// Reads this reader's own node (an array element that is a plain value, say) into `out`.
    template <class T>
    void Value(T& out) {
        ReadValue(*m_node, m_path, out);
    }

    /// Throws if the object has a member that none of this reader's calls asked for (a misspelt name).
    void RejectUnknownMembers();

    /// Throws a JsonError for the member `key` (nullptr or "" for this node itself).
    [[noreturn]] void Fail(const char* key, std::string what) const;

    /// Throws for the member `key` unless min <= value <= max: the loaders' range checks, so that no
    /// setting reaches arithmetic it would overflow or rules it would make meaningless.
    template <class T>
    void CheckRange(const char* key, T value, T min, T max) const {
        if (!(value >= min && value <= max))
            Fail(key, "must be from " + NumberText(min) + " to " + NumberText(max) + ", not " + NumberText(value));
    }

private:
    template <class T>
    static std::string NumberText(T value) {
        return Json(value).dump();
    }
    const Json& Object();
    const Json* Find(const char* key);
    const Json& Member(const char* key);
    [[noreturn]] void FailAt(const std::string& field, std::string what) const;
    void ReadColor(const Json& value, const std::string& field, glm::vec4& out);
    void ReadEnumNumber(const Json& value, const std::string& field, std::int64_t& out);

    template <class T>
    void ReadValue(const Json& value, const std::string& field, T& out) {
        if constexpr (JsonDetail::IsGlmVector<T>) {
            if (!value.is_object()) FailAt(field, "expected an object {\"x\", \"y\", ...}, got " + JsonDetail::Describe(value));
            JsonReader components(value, m_file, field);
            static constexpr const char* kNames[] = {"x", "y", "z", "w"};
            T result{};
            for (int i = 0; i < T::length(); ++i) components.Required(kNames[i], result[i]);
            components.RejectUnknownMembers();
            out = result;
        } else if constexpr (JsonDetail::IsVector<T>::value) {
            if (!value.is_array()) FailAt(field, "expected an array, got " + JsonDetail::Describe(value));
            T result;
            result.reserve(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                typename T::value_type element{};
                ReadValue(value[i], JsonDetail::IndexPath(field, i), element);
                result.push_back(std::move(element));
            }
            out = std::move(result);
        } else if constexpr (std::is_enum_v<T>) {
            ReadEnum(value, field, out);
        } else if constexpr (JsonRecord<T>) {
            if (!value.is_object()) FailAt(field, "expected an object, got " + JsonDetail::Describe(value));
            JsonReader members(value, m_file, field);
            ReadRecord(members, out);
        } else {
            if (std::string problem = JsonDetail::Convert(value, out); !problem.empty())
                FailAt(field, problem + ", got " + JsonDetail::Describe(value));
        }
    }

    template <class E>
    void ReadEnum(const Json& value, const std::string& field, E& out) {
        static_assert(std::is_enum_v<E>, "RequiredEnum reads enumerations");
        static_assert(EnumTable<E>.size() > 0, "specialize Engine::EnumTable<E> so that its members are known");
        std::int64_t number = 0;
        ReadEnumNumber(value, field, number);
        if (!IsEnumValue<E>(number)) {
            std::string known;
            for (const auto& entry : EnumTable<E>) {
                if (!known.empty()) known += ", ";
                known += std::string(entry.name) + " = " +
                         std::to_string(static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(entry.value)));
            }
            FailAt(field, std::to_string(number) + " is not a known value (known: " + known + ")");
        }
        out = static_cast<E>(static_cast<std::underlying_type_t<E>>(number));
    }

    template <class Fn>
    void ReadArray(const Json& value, const std::string& field, Fn& eachElement) {
        if (!value.is_array()) FailAt(field, "expected an array, got " + JsonDetail::Describe(value));
        for (std::size_t i = 0; i < value.size(); ++i) {
            JsonReader element(value[i], m_file, JsonDetail::IndexPath(field, i));
            eachElement(element, i);
        }
    }

    const Json* m_node;
    std::string m_file;
    std::string m_path;
    std::vector<std::string> m_asked;  // member names asked for, for RejectUnknownMembers
};

// ---------------------------------------------------------------------------------------------------
// Plain-record serializer.
//
// A record lists its stored members once, in declaration order (a derived record calls its base's
// VisitMembers first), optionally with older names that reading also accepts:
//
//     struct QueuedEvent {
//         std::string eventName;
//         std::vector<std::string> m_eventDataKeys;
//         Endpoint endPoint = Endpoint::Amplitude;
//         template <class V> void VisitMembers(V& v) {
//             v("eventName", eventName);
//             v("m_eventDataKeys", m_eventDataKeys, {"eventDataKeys"});
//             v("endPoint", endPoint);
//         }
//     };
//
// Members may be bool, any integer, float, double, std::string, enums (stored as their number),
// nested records, std::vector of these and std::map<std::string, T>. Writing gives the members in the
// declared order. Reading is lenient about shape and strict about types: unknown members are ignored,
// missing ones keep the value already in the record, and a member of the wrong type (or an integer out
// of range) makes the whole read fail with the record untouched. Floats are written in their shortest
// form (0.1f as 0.1); NaN and infinities, which JSON cannot hold, are written as the strings "NaN",
// "Infinity" and "-Infinity" and read back. Text that is not valid UTF-8 is written with U+FFFD in
// place of the bad bytes. Enums take any number their underlying type holds (stored data may carry
// values this build does not name).
// ---------------------------------------------------------------------------------------------------

namespace JsonDetail {

Json WriteFloat(double value, bool isFloat);
bool ReadFloat(const Json& value, double& out, bool isFloat);

template <class T>
Json WriteValue(const T& value);
template <class T>
bool ReadValue(const Json& value, T& out);

/// Visitor that appends each member to a JSON object.
struct RecordWriter {
    Json& object;
    template <class T>
    void operator()(const char* name, T& member, std::initializer_list<const char*> /*olderNames*/ = {}) {
        object[name] = WriteValue(member);
    }
};

/// Visitor that reads each member that is present; `ok` drops to false at the first wrong one.
struct RecordReader {
    const Json& object;
    bool ok = true;
    template <class T>
    void operator()(const char* name, T& member, std::initializer_list<const char*> olderNames = {}) {
        if (!ok) return;
        auto found = object.find(name);
        for (auto older = olderNames.begin(); found == object.end() && older != olderNames.end(); ++older)
            found = object.find(*older);
        if (found != object.end() && !ReadValue(*found, member)) ok = false;
    }
};

template <class T>
Json WriteValue(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_floating_point_v<T>) {
        return WriteFloat(static_cast<double>(value), std::is_same_v<T, float>);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const typename T::value_type& element : value) array.push_back(WriteValue(element));
        return array;
    } else if constexpr (IsStringMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, element] : value) object[key] = WriteValue(element);
        return object;
    } else if constexpr (JsonRecord<T>) {
        Json object = Json::object();
        RecordWriter writer{object};
        // The writer only reads the members; VisitMembers is non-const so one list serves both ways.
        JsonAccess::Visit(const_cast<T&>(value), writer);
        return object;
    } else {
        static_assert(AlwaysFalse<T>, "type not supported by the record serializer");
    }
}

template <class T>
bool ReadValue(const Json& value, T& out) {
    if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (!Convert(value, number).empty()) return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double number = 0;
        if (!ReadFloat(value, number, std::is_same_v<T, float>)) return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string>) {
        return Convert(value, out).empty();
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) return false;
        T result;
        result.reserve(value.size());
        for (const Json& item : value) {
            typename T::value_type element{};
            if (!ReadValue(item, element)) return false;
            result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (!value.is_object()) return false;
        T result;
        for (const auto& [key, item] : value.items()) {
            typename T::mapped_type element{};
            if (!ReadValue(item, element)) return false;
            result.insert_or_assign(key, std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (JsonRecord<T>) {
        if (!value.is_object()) return false;
        RecordReader reader{value};
        JsonAccess::Visit(out, reader);
        return reader.ok;
    } else {
        static_assert(AlwaysFalse<T>, "type not supported by the record serializer");
    }
}

/// Parses record text without throwing; a discarded value when the text is not JSON.
Json ParseRecordText(std::string_view text);
/// Writes a document compactly or indented by four spaces, replacing invalid UTF-8.
std::string DumpRecord(const Json& document, bool pretty);

}  // namespace JsonDetail

/// The record as a JSON object, members in declaration order.
template <JsonRecord R>
Json ToJson(const R& record) {
    return JsonDetail::WriteValue(record);
}

/// The record as JSON text: compact, or indented by four spaces when `pretty`.
template <JsonRecord R>
std::string ToJsonText(const R& record, bool pretty = false) {
    return JsonDetail::DumpRecord(ToJson(record), pretty);
}

/// Reads the members present in `object` into `out`; false (out untouched) on a member of the wrong type.
template <JsonRecord R>
bool FromJson(const Json& object, R& out) {
    R result = out;
    if (!JsonDetail::ReadValue(object, result)) return false;
    out = std::move(result);
    return true;
}

/// Reads record text into `out`; false (out untouched) when the text is not a JSON object or a member
/// has the wrong type. Unknown members are ignored and missing ones keep their values in `out`.
template <JsonRecord R>
bool FromJsonText(std::string_view text, R& out) {
    const Json document = JsonDetail::ParseRecordText(text);
    return document.is_object() && FromJson(document, out);
}


namespace JsonDetail {

/// Visitor of a strict read: each listed field is required, under its name or an older one.
struct StrictRecordReader {
    JsonReader& reader;
    template <class T>
    void operator()(const char* name, T& member, std::initializer_list<const char*> olderNames = {}) {
        const char* key = name;
        for (auto older = olderNames.begin(); !reader.Has(key) && older != olderNames.end(); ++older)
            if (reader.Has(*older)) key = *older;
        reader.Required(key, member);
    }
};

}  // namespace JsonDetail

template <JsonRecord R>
void ReadRecord(JsonReader& reader, R& out) {
    if (!reader.Node().is_object())
        reader.Fail(nullptr, "expected an object, got " + JsonDetail::Describe(reader.Node()));
    R result;
    JsonDetail::StrictRecordReader visitor{reader};
    JsonAccess::Visit(result, visitor);
    JsonAccess::Check(result, reader);
    reader.RejectUnknownMembers();
    out = std::move(result);
}

/// The record read strictly from the object `reader` looks at.
template <JsonRecord R>
R ReadRecord(JsonReader& reader) {
    R record;
    ReadRecord(reader, record);
    return record;
}

/// The record read strictly from a parsed document; `file` names it in errors.
template <JsonRecord R>
R ReadRecord(const Json& document, const std::string& file) {
    JsonReader reader(document, file);
    return ReadRecord<R>(reader);
}

}  // namespace Engine
