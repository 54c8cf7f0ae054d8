/*
 * Keeps the list of menu factories and makes a fresh, name-sorted set of menus from it on request.
 */
#include "game/Plugins/Tinkerdeck/DebugMenuTypes.h"

namespace Tinkerdeck {

std::vector<DebugMenuTypes::Entry>& DebugMenuTypes::Entries() {
    // Created at first use, so it is ready even for entries added during static initialisation.
    static auto* entries = new std::vector<Entry>();
    return *entries;
}

bool DebugMenuTypes::OrdinalLess(const std::string& a, const std::string& b) {
    // Compare as unsigned code units, as an ordinal comparison does.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Plain char may be signed, which would sort bytes from 0x80 up before "A".
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

std::vector<std::unique_ptr<ADebugMenu>> DebugMenuTypes::CreateAll() {
    std::vector<std::unique_ptr<ADebugMenu>> menus;
    for (const Entry& entry : Entries()) menus.push_back(entry.factory());
    // Stable, so menus with equal names keep their entry order.
    std::stable_sort(menus.begin(), menus.end(), [](const auto& a, const auto& b) { return OrdinalLess(a->Name(), b->Name()); });
    return menus;
}

}  // namespace Tinkerdeck
