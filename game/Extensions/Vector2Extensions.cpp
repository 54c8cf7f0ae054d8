/*
 * Reduces lists of 2D vectors to one vector and derives unit directions, answering zero where no
 * result is defined.
 */
#include "game/Extensions/Vector2Extensions.h"

namespace Emberly::Extensions {

glm::vec2 Vector2Extensions::Average(std::span<const glm::vec2> vectors) {
    // Avoids dividing by a zero count below.
    if (vectors.empty()) return glm::vec2(0.0f);
    glm::vec2 sum(0.0f);
    for (const glm::vec2& v : vectors) sum += v;
    return sum / static_cast<float>(vectors.size());
}

glm::vec2 Vector2Extensions::GetBiggest(std::span<const glm::vec2> vectors) {
    glm::vec2 biggest(0.0f);
    float biggestSquared = 0.0f;
    for (const glm::vec2& v : vectors) {
        const float squared = glm::dot(v, v);
        // Squares order the same way as lengths, without a square root.
        if (squared > biggestSquared) {
            biggest = v;
            biggestSquared = squared;
        }
    }
    return biggest;
}

glm::vec2 Vector2Extensions::DirectionTo(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    // From (0, 0) to (3, 4) the length is 5, giving (0.6, 0.8).
    return length > 0.00001f ? d / length : glm::vec2(0.0f);
}

}  // namespace Emberly::Extensions
