#pragma once
// Colour helpers of the common library. Colours are glm::vec4 (red, green, blue, alpha).
#include <glm/glm.hpp>

namespace Orbelle::Common::Extensions {

class ColorExtensions {
public:
    /// The colour with its alpha replaced.
    static glm::vec4 WithAlpha(glm::vec4 color, float alpha) { return glm::vec4(color.r, color.g, color.b, alpha); }
};

}  // namespace Orbelle::Common::Extensions
