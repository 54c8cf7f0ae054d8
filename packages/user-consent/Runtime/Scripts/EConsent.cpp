/*
 * Derives an answer's analytics text from its enum-table name: ACCEPT gives "accept".
 */
#include "packages/user-consent/Runtime/Scripts/EConsent.h"

#include <cctype>

namespace Kitwork::UserConsent {

std::string ButtonText(EConsent consent) {
    std::string text = Engine::ToString(consent);
    // std::tolower is undefined for negative char values, hence the unsigned char cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace Kitwork::UserConsent
