#pragma once
// A player's answer in a consent popup; stored by value.
#include <cstdint>
#include <string>

#include "engine/core/EnumNames.h"

namespace Kitwork::UserConsent {

/// The answer: deny, accept, or cancel (leave the stored answer as it is).
enum class EConsent : std::int32_t { DENY = 0, ACCEPT = 1, CANCEL = 2 };

/// The answer's name in lower case, as the analytics button text ("deny", "accept", "cancel").
std::string ButtonText(EConsent consent);

}  // namespace Kitwork::UserConsent

template <>
inline constexpr auto Engine::EnumTable<Kitwork::UserConsent::EConsent> = std::to_array<Engine::EnumEntry<Kitwork::UserConsent::EConsent>>({
    {Kitwork::UserConsent::EConsent::DENY, "DENY"},
    {Kitwork::UserConsent::EConsent::ACCEPT, "ACCEPT"},
    {Kitwork::UserConsent::EConsent::CANCEL, "CANCEL"},
});
