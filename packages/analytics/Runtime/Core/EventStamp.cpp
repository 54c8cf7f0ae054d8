/*
 * Makes the identity an event carries from tracking to delivery: the current UTC time, the
 * caller's session and a random id. EventStamp::Now takes the id from NewInsertId, which draws two
 * 64-bit numbers for each id.
 */
#include "packages/analytics/Runtime/Core/EventStamp.h"

#include <unistd.h>

#include <chrono>
#include <random>

#include "packages/analytics/Runtime/Core/DateTime.h"

namespace Kitwork::Analytics {

std::string NewInsertId() {
    // Seeded once, at the first call; later calls only advance this shared generator, which has no
    // lock of its own.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), static_cast<unsigned>(::getpid()),
                           static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seed);
    }();
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t high = generator(), low = generator();
    high = (high & ~0xF000ULL) | 0x4000ULL;                    // version 4
    // Forces the top digit to 8, 9, a or b: 7 (0111) becomes b (1011).
    low = (low & ~(0xC000ULL << 48)) | (0x8000ULL << 48);      // variant 10
    std::string id;
    id.reserve(36);
    // Digits go out from the top: groups of eight, four and four here, four and twelve below; with
    // four dashes that makes 36.
    for (int i = 15; i >= 0; --i) {
        id += kHex[(high >> (i * 4)) & 0xF];
        if (i == 8 || i == 4) id += '-';
    }
    id += '-';
    for (int i = 15; i >= 0; --i) {
        id += kHex[(low >> (i * 4)) & 0xF];
        if (i == 12) id += '-';
    }
    return id;
}

EventStamp EventStamp::Now(std::int64_t sessionId) {
    EventStamp stamp;
    stamp.timeMilliseconds = DateTime::UtcNow().ToUnixMilliseconds();
    stamp.sessionId = sessionId;
    stamp.insertId = NewInsertId();
    return stamp;
}

}  // namespace Kitwork::Analytics
