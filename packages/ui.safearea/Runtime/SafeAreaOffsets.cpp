#include "packages/ui.safearea/Runtime/SafeAreaOffsets.h"

#include <charconv>

#include "engine/core/NumberText.h"

namespace Kitwork::SafeArea {

namespace {
// The shortest text that reads back as the same float ("88.33333", not a 6-digit "88.3333").
void AppendFloat(std::string& out, float value) {
    char buffer[32];
    const auto result = Engine::ToChars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}
}  // namespace

std::string SafeAreaOffsets::ToString() const {
    std::string s = "(left: ";
    AppendFloat(s, left);
    s += " right: ";
    AppendFloat(s, right);
    s += " bottom: ";
    AppendFloat(s, bottom);
    s += " top: ";
    AppendFloat(s, top);
    return s;
}

}  // namespace Kitwork::SafeArea
