#pragma once
// Resources loaded by name: object templates, and text assets (JSON) under <content>/Resources/.
// Names are relative resource paths such as "Analytics/Settings"; a name that would leave the
// resource folder (absolute, "..", a drive or a NUL) is refused.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

class ObjectTemplate;

class Resources {
public:
    /// Sets the content folder (default: ./content, or the one given by --content-dir).
    static void SetContentRoot(std::filesystem::path root);
    /// The content folder.
    static const std::filesystem::path& ContentRoot();
    /// The object template registered under `name`, or null.
    static ObjectTemplate* LoadTemplate(const std::string& name);
    /// The text of <content>/Resources/<name>.json, or nothing when missing, unreadable or the name is
    /// refused.
    static std::optional<std::string> LoadText(const std::string& name);
    /// Full path of the JSON asset `name`, or nothing when the name is refused.
    static std::optional<std::filesystem::path> AssetPath(const std::string& name);
    /// True when `name` is a safe relative resource name.
    static bool IsSafeName(const std::string& name);
    /// Reads a whole file; nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};

}  // namespace Engine
