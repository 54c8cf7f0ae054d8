#include "packages/ui.safearea/Runtime/SafeAreaOffsets.h"

#include <sstream>

namespace Kitwork::SafeArea {

std::string SafeAreaOffsets::ToString() const {
    std::ostringstream s;
    s << "(left: " << left << " right: " << right << " bottom: " << bottom << " top: " << top;
    return s.str();
}

}  // namespace Kitwork::SafeArea
