/*
 * Checks a resource name, maps it to a JSON path under the content root and reads that file whole;
 * templates are looked up in their own registry instead.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/ObjectTemplate.h"

namespace Engine {
namespace {
std::filesystem::path& Root() {
    // Never freed, so the path outlives every static object that may still ask for it.
    static auto* root = new std::filesystem::path("content");
    return *root;
}
}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) { Root() = std::move(root); }

const std::filesystem::path& Resources::ContentRoot() { return Root(); }

ObjectTemplate* Resources::LoadTemplate(const std::string& name) { return ObjectTemplates::Find(name); }

bool Resources::IsSafeName(const std::string& name) {
    // A backslash separates folders only on some platforms; refusing it gives a name the same
    // meaning on each.
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Compares whole path components: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : path)
        if (part == ".." || part == ".") return false;
    return true;
}

std::optional<std::filesystem::path> Resources::AssetPath(const std::string& name) {
    if (!IsSafeName(name)) return std::nullopt;
    // The extension is appended, not substituted, so "a.b" becomes "a.b.json".
    return Root() / "Resources" / (name + ".json");
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets a failure flag on `text` only, so it returns an empty string, not
    // nothing.
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    auto path = AssetPath(name);
    if (!path) return std::nullopt;
    return ReadFile(*path);
}

}  // namespace Engine
