#include "engine/platform/DeviceInfo.h"

#include <cstdint>
#include <random>

#include "engine/prefs/PreferenceStore.h"

namespace Engine {
namespace {

/// A version 4 UUID from the operating system's random source (never the engine's seeded one: a seeded
/// run must not change its random sequence, and two devices must not share an identifier).
std::string NewUuid() {
    std::random_device device;
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t word = device();
        for (int b = 0; b < 4; ++b) bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace

std::string DeviceInfo::UniqueIdentifier() {
    PreferenceStore& store = PreferenceStore::Main();
    std::string id = store.GetString(kUniqueIdentifierKey);
    if (!id.empty()) return id;
    id = NewUuid();
    store.SetString(kUniqueIdentifierKey, id);
    store.RequestSave();
    return id;
}

}  // namespace Engine
