/*
 * Resolves a requested scene name in two passes, exact and then case-blind, and builds the error
 * text from the full list or from the clashing matches when neither pass settles on one name.
 */
#include "app/SceneChoice.h"

#include <algorithm>
#include <cctype>

#include "engine/core/PrintableText.h"

namespace Dustwain::App {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The size test comes first because std::equal reads b for the whole length of a; the casts
    // matter because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Takes the names by value, so sorting leaves the caller's order alone: {"b", "a"} gives "a, b".
std::string Listed(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

}  // namespace

bool ChooseScene(const std::string& asked, const std::vector<std::string>& names, std::string& chosen, std::string& error,
                 const std::string& source) {
    // With "Arena" and "arena" both registered, this pass keeps each reachable, while "ARENA"
    // falls through and is ambiguous.
    if (std::find(names.begin(), names.end(), asked) != names.end()) {
        chosen = asked;
        return true;
    }
    std::vector<std::string> matches;
    std::copy_if(names.begin(), names.end(), std::back_inserter(matches), [&](const std::string& name) { return SameIgnoringCase(name, asked); });
    if (matches.size() == 1) {
        chosen = matches.front();
        return true;
    }
    if (matches.empty())
        error = source + ": no scene named '" + Engine::PrintableExcerpt(asked) + "'; the scenes are: " + Listed(names);
    else
        error = source + ": '" + Engine::PrintableExcerpt(asked) + "' could mean " + Listed(matches) +
                " (names differ only in case); give the exact name";
    // `chosen` is untouched here, so the caller's earlier value survives a failure.
    return false;
}

}  // namespace Dustwain::App
