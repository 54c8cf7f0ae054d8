/*
 * Turns JSON text into documents and documents into checked C++ values. LoadJsonFile reads a
 * file's bytes and hands them to ParseJsonText, where nlohmann's parser drives a DocumentBuilder
 * that grows the tree event by event. A JsonReader then points into that tree, so the document
 * must stay alive and unmoved while it is read. The conversions in JsonDetail return a problem
 * text instead of throwing, and the reader adds the file and field path and throws a JsonError. A
 * reader also remembers each name it was asked for, so RejectUnknownMembers belongs after the
 * other reads.
 */
#include "engine/json/Json.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/PrintableText.h"

namespace Engine {
namespace {

/// The message quotes the file's own bytes at times (a misspelt member, a wrong value, the text near a
/// syntax error), so it is made printable: the message goes to a terminal.
std::string ErrorMessage(const std::string& file, const std::string& field, const std::string& problem) {
    std::string message = file;
    message += ": ";
    if (!field.empty()) {
        message += field;
        message += ": ";
    }
    message += problem;
    return PrintableText(message);
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1, column 2: ";
// keep only the description after the position, which we report ourselves.
std::string ParseErrorDetail(const char* what) {
    // The colon is searched for from "column " onwards, so an earlier ": " in the message can't
    // end the prefix too soon. A message without a position loses just its bracketed tag, and one
    // without either is returned whole.
    std::string_view text(what);
    if (auto column = text.find("column "); column != std::string_view::npos)
        if (auto colon = text.find(": ", column); colon != std::string_view::npos) return std::string(text.substr(colon + 2));
    if (auto bracket = text.find("] "); bracket != std::string_view::npos) return std::string(text.substr(bracket + 2));
    return std::string(text);
}

// Works out line and column by counting newlines before the fault. For the text "{\n  x" and byte
// 5, `end` is 4, the newline at index 1 sets `line` to 2 and `lineStart` to 2, and the column is 4
// - 2 + 1 = 3. The clamp keeps byte 0 from wrapping round and a fault at the end of input from
// reading past the text.
std::string SyntaxProblem(std::string_view text, std::size_t byte, const char* what) {
    // `byte` is the 1-based index of the last character read when the fault was found.
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    // Counts bytes, not characters, so a multi-byte UTF-8 letter earlier in the line moves the
    // column by more than one.
    const std::size_t column = end - lineStart + 1;
    return "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
           std::to_string(byte) + "): " + ParseErrorDetail(what);
}

std::string StripExceptionPrefix(const char* what) {
    std::string_view text(what);
    if (auto bracket = text.find("] "); bracket != std::string_view::npos) return std::string(text.substr(bracket + 2));
    return std::string(text);
}

}  // namespace

// The base class is initialised first and only reads the strings, so moving them into the members
// afterwards is fine. Only what() holds the printable form; the three members keep the text as it
// was given.
JsonError::JsonError(std::string file, std::string field, std::string problem)
    : std::runtime_error(ErrorMessage(file, field, problem)),
      m_file(std::move(file)),
      m_field(std::move(field)),
      m_problem(std::move(problem)) {}

namespace {

/// Builds a document from the parser's events. Two things the stock builder does not: an object that
/// names a member twice is refused (the stock builder keeps the last value silently, so a doubled
/// "health" in a settings file would hide the first), and members are appended without the stock
/// builder's search of the object for an equal name, which made an object of n members cost n² (a file
/// of 100,000 event tokens took most of a minute). The path of the container being read names the field.
class DocumentBuilder {
public:
    // Keeps a view and a reference, so both the text and the file name must outlive the builder.
    DocumentBuilder(std::string_view text, const std::string& file) : m_text(text), m_file(file) {}

    // Moves the root out, so call it once, after the parse has finished.
    Json Take() { return std::move(m_root); }

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(Json(value)); }
    bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }

    // The element count the parser passes is ignored, since JSON text doesn't state it up front.
    bool start_object(std::size_t) { return Open(Json::object(), true); }
    bool start_array(std::size_t) { return Open(Json::array(), false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    // The parser announces a name only inside an open object, so there is a frame to look at. The
    // set takes its own copy of the name, which leaves the original free to be moved into the
    // frame for Place and PathTo.
    bool key(Json::string_t& name) {
        Frame& frame = m_frames.back();
        if (!frame.keys.insert(name).second)
            throw JsonError(m_file, PathTo(name), "the member is written twice in one object");
        frame.key = std::move(name);
        return true;
    }

    // Throws instead of returning false, so a fault leaves sax_parse as an exception and no
    // half-built document is returned.
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& error) {
        if (dynamic_cast<const Json::parse_error*>(&error)) throw JsonError(m_file, "", SyntaxProblem(m_text, byte, error.what()));
        // A number too large for a double, for one.
        throw JsonError(m_file, "", "invalid JSON: " + StripExceptionPrefix(error.what()));
    }

private:
    // One open object or array. The container pointer stays valid because a parent gets no new
    // elements while a child is open, so the vector that holds the child can't reallocate under
    // it.
    struct Frame {
        Json* container = nullptr;
        bool isObject = false;
        std::unordered_set<std::string> keys;  // members named so far, in an object
        std::string key;                        // the member being read, in an object
    };

    // Places a value where the walk stands: the root, the next element, or the member just named.
    Json* Place(Json&& value) {
        if (m_frames.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame& frame = m_frames.back();
        if (frame.isObject) {
            // The ordered object is a vector of members; the name was checked to be new in key().
            auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(
                *frame.container->get_ptr<Json::object_t*>());
            // The key is copied, not moved: PathTo still needs it to name this member while a
            // nested container is being read.
            members.emplace_back(frame.key, std::move(value));
            return &members.back().second;
        }
        auto& elements = *frame.container->get_ptr<Json::array_t*>();
        elements.push_back(std::move(value));
        return &elements.back();
    }

    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json&& container, bool isObject) {
        // The container must be placed before its frame is pushed, because Place adds to the
        // innermost frame, which is still the parent here.
        Json* placed = Place(std::move(container));
        m_frames.push_back(Frame{placed, isObject, {}, {}});
        return true;
    }

    bool Close() {
        m_frames.pop_back();
        return true;
    }

    // Joins the keys and indexes of the outer frames; the innermost frame is skipped because its
    // member is passed as `last`. An open child is already the last element of its array, hence
    // size() - 1. A doubled "b" in the second element of "a" gives "a", then "a[1]", then
    // "a[1].b".
    std::string PathTo(const std::string& last) const {
        std::string path;
        for (std::size_t i = 0; i + 1 < m_frames.size(); ++i) {
            const Frame& frame = m_frames[i];
            path = frame.isObject ? JsonDetail::MemberPath(path, frame.key)
                                  : JsonDetail::IndexPath(path, frame.container->size() - 1);
        }
        return JsonDetail::MemberPath(path, last);
    }

    std::string_view m_text;
    const std::string& m_file;
    Json m_root;
    // Innermost container last; empty before the root is placed and again once it is closed.
    std::vector<Frame> m_frames;
};

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& file) {
    DocumentBuilder builder(text, file);
    // The result can be ignored: the builder's handlers return true or throw. Empty text and
    // anything but whitespace after the first value are syntax errors.
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.Take();
}

Json LoadJsonFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // Checked first because some platforms let a folder be opened as a stream. With the error code
    // this call doesn't throw, and a missing path simply goes on to fail at the open below.
    if (std::filesystem::is_directory(path, ec)) throw JsonError(name, "", "is a folder, not a file");
    // Binary mode keeps the bytes as they are on disk, so the byte positions in syntax errors
    // match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonError(name, "", std::string("cannot open file: ") + std::strerror(errno));
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) throw JsonError(name, "", std::string("cannot read file: ") + std::strerror(errno));
    return ParseJsonText(contents.str(), name);
}

namespace JsonDetail {

std::string Convert(const Json& value, bool& out) {
    if (!value.is_boolean()) return "expected true or false";
    out = value.get<bool>();
    return {};
}

std::string Convert(const Json& value, double& out) {
    if (!value.is_number()) return "expected a number";
    const double number = value.get<double>();
    if (!std::isfinite(number)) return "expected a finite number";
    out = number;
    return {};
}

// The range is checked while the number is still a double, since converting a double beyond the
// float range is undefined. Within the range, the value is rounded to a float.
std::string Convert(const Json& value, float& out) {
    double number = 0;
    if (std::string problem = Convert(value, number); !problem.empty()) return problem;
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) return "out of range for a 32-bit float";
    out = static_cast<float>(number);
    return {};
}

std::string Convert(const Json& value, std::string& out) {
    if (!value.is_string()) return "expected a string";
    out = value.get_ref<const std::string&>();
    return {};
}

// The parser stores non-negative integers as unsigned and negative ones as signed, so both forms
// are handled. With the limits of an 8-bit type, 300 takes the first branch and gives "out of
// range (-128 to 127)", while 3.0 is stored as a float and reaches the last line.
std::string ConvertInteger(const Json& value, std::int64_t& out, std::int64_t min, std::int64_t max) {
    const auto outOfRange = [&] { return "out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")"; };
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        // A negative `max` is ruled out first, because cast to unsigned it would become a huge
        // limit that lets everything through.
        if (max < 0 || number > static_cast<std::uint64_t>(max)) return outOfRange();
        out = static_cast<std::int64_t>(number);
        return {};
    }
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number < min || number > max) return outOfRange();
        out = number;
        return {};
    }
    return "expected an integer";
}

std::string ConvertUnsigned(const Json& value, std::uint64_t& out, std::uint64_t max) {
    const auto outOfRange = [&] { return "out of range (0 to " + std::to_string(max) + ")"; };
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > max) return outOfRange();
        out = number;
        return {};
    }
    if (value.is_number_integer()) return outOfRange();  // a negative integer
    return "expected an integer";
}

std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string: {
            // The replace handler matters here: the default one throws on invalid UTF-8, which
            // would hide the fault being described.
            std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
            constexpr std::size_t kLongest = 60;
            if (text.size() > kLongest) {
                // Leaves room for the three dots and the closing quote that the cut removes, so
                // the result is at most 56 + 4 = 60 bytes. If byte 56 continues a character, the
                // cut moves back to that character's first byte and drops it whole.
                std::size_t cut = kLongest - 4;
                while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 sequences
                text = text.substr(0, cut) + "...\"";
            }
            return "the string " + text;
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + value.dump();
        case Json::value_t::boolean: return value.dump();
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        default: return "an invalid value";
    }
}

// An empty path is the document's root, whose members carry no leading dot.
std::string MemberPath(const std::string& path, std::string_view key) {
    if (path.empty()) return std::string(key);
    std::string result;
    result.reserve(path.size() + 1 + key.size());
    result += path;
    result += '.';
    result += key;
    return result;
}

std::string IndexPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// A plain cast would write 0.1f as 0.10000000149011612. Going through to_chars gives "0.1", which
// is read back as the double 0.1 and so is written as 0.1; casting that to float on reading
// restores the same float.
Json WriteFloat(double value, bool isFloat) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (!isFloat) return value;
    // The shortest decimal form of the float, read back as a double, prints as that same short text.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    double shortest = value;
    std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

// The three strings match exactly as WriteFloat spells them; any other string, even "3.5", is
// refused. With `isFloat` the number goes through the float conversion, so 1e39 fails instead of
// turning into infinity.
bool ReadFloat(const Json& value, double& out, bool isFloat) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "NaN") out = std::numeric_limits<double>::quiet_NaN();
        else if (text == "Infinity") out = std::numeric_limits<double>::infinity();
        else if (text == "-Infinity") out = -std::numeric_limits<double>::infinity();
        else return false;
        return true;
    }
    if (isFloat) {
        float number = 0;
        if (!Convert(value, number).empty()) return false;
        out = number;
        return true;
    }
    return Convert(value, out).empty();
}

// Syntax faults come back as a discarded value, and the catch turns any other parser exception
// into the same result. A discarded value is not an object, so FromJsonText then returns false.
Json ParseRecordText(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    } catch (const Json::exception&) {
        return Json(Json::value_t::discarded);
    }
}

std::string DumpRecord(const Json& document, bool pretty) {
    return document.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace JsonDetail

// ---------------------------------------------------------------------------------------------------
// JsonReader

JsonReader::JsonReader(const Json& node, std::string file, std::string path)
    : m_node(&node), m_file(std::move(file)), m_path(std::move(path)) {}

const Json& JsonReader::Object() {
    if (!m_node->is_object()) FailAt(m_path, "expected an object, got " + JsonDetail::Describe(*m_node));
    return *m_node;
}

// The name is recorded before the lookup, so even an absent or optional member counts as asked
// for. A member holding null is found and gives a non-null pointer.
const Json* JsonReader::Find(const char* key) {
    const Json& object = Object();
    m_asked.emplace_back(key);
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json& JsonReader::Member(const char* key) {
    if (const Json* value = Find(key)) return *value;
    FailAt(JsonDetail::MemberPath(m_path, key), "missing required member");
}

// Asking also marks the name as known, so a member that was only tested with Has is no longer
// reported by RejectUnknownMembers.
bool JsonReader::Has(const char* key) { return Find(key) != nullptr; }

// The child keeps its own list of asked names, so unknown members inside it are caught only by
// calling RejectUnknownMembers on the child itself.
JsonReader JsonReader::Child(const char* key) {
    const Json& value = Member(key);
    std::string field = JsonDetail::MemberPath(m_path, key);
    if (!value.is_object()) FailAt(field, "expected an object, got " + JsonDetail::Describe(value));
    return JsonReader(value, m_file, std::move(field));
}

void JsonReader::RequiredColor(const char* key, glm::vec4& out) {
    ReadColor(Member(key), JsonDetail::MemberPath(m_path, key), out);
}

void JsonReader::OptionalColor(const char* key, glm::vec4& out) {
    if (const Json* value = Find(key)) ReadColor(*value, JsonDetail::MemberPath(m_path, key), out);
}

// Reads into a local colour, so `out` keeps its old value if any channel is wrong. {"r": 1, "g":
// 0.5, "b": 0} gives (1, 0.5, 0, 1). Channels are not limited to 0..1.
void JsonReader::ReadColor(const Json& value, const std::string& field, glm::vec4& out) {
    if (!value.is_object()) FailAt(field, "expected a colour object {\"r\", \"g\", \"b\", \"a\"}, got " + JsonDetail::Describe(value));
    JsonReader channels(value, m_file, field);
    glm::vec4 color(0.f, 0.f, 0.f, 1.f);
    channels.Required("r", color.r);
    channels.Required("g", color.g);
    channels.Required("b", color.b);
    channels.Optional("a", color.a);
    channels.RejectUnknownMembers();
    out = color;
}

// The first test gives fractions and strings a message about enums. After it, with the full 64-bit
// limits, only an unsigned number above the signed maximum can still fail.
void JsonReader::ReadEnumNumber(const Json& value, const std::string& field, std::int64_t& out) {
    if (!value.is_number_integer())
        FailAt(field, "expected an enum value as an integer, got " + JsonDetail::Describe(value));
    std::string problem = JsonDetail::ConvertInteger(value, out, std::numeric_limits<std::int64_t>::min(),
                                                     std::numeric_limits<std::int64_t>::max());
    if (!problem.empty()) FailAt(field, problem + ", got " + JsonDetail::Describe(value));
}

// Throws at the first member, in written order, that was not asked for. Called too early, it would
// refuse members that are read later.
void JsonReader::RejectUnknownMembers() {
    for (const auto& [key, value] : Object().items()) {
        bool asked = false;
        for (const std::string& name : m_asked)
            if (name == key) {
                asked = true;
                break;
            }
        if (!asked) FailAt(JsonDetail::MemberPath(m_path, key), "unknown member");
    }
}

void JsonReader::Fail(const char* key, std::string what) const {
    // The null test must come before the dereference; both null and "" blame the node itself.
    FailAt(key && *key ? JsonDetail::MemberPath(m_path, key) : m_path, std::move(what));
}

void JsonReader::FailAt(const std::string& field, std::string what) const {
    throw JsonError(m_file, field, std::move(what));
}

}  // namespace Engine
