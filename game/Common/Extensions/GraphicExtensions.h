#pragma once
// Interface graphic helpers of the common library.
#include "engine/ui/Graphic.h"

namespace Orbelle::Common::Extensions {

class GraphicExtensions {
public:
    /// Sets the graphic's colour alpha, keeping red, green and blue.
    static void SetAlpha(Engine::Graphic& graphic, float alpha) {
        Engine::Color color = graphic.GetColor();
        color.a = alpha;
        graphic.SetColor(color);
    }
};

}  // namespace Orbelle::Common::Extensions
