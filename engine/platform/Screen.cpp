/*
 * Derives the safe area from size and insets. Both setters store their values, recompute the
 * rectangle and only then raise Changed, so listeners read finished state.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace Engine {

Event<>& Screen::Changed() {
    static auto* changed = new Event<>();
    return *changed;
}

void Screen::UpdateSafeArea() {
    // The right inset gets only what the left one leaves, so the width cannot go negative: width
    // 100 with insets 70 and 50 gives 70, 30 and width 0.
    const int left = std::min(s_insets[0], s_width), right = std::min(s_insets[1], s_width - left);
    const int bottom = std::min(s_insets[2], s_height), top = std::min(s_insets[3], s_height - bottom);
    s_safeArea = PixelRect{static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(s_width - left - right),
                           static_cast<float>(s_height - bottom - top)};
}

void Screen::SetSize(int width, int height) {
    const ScreenOrientation before = Orientation();
    s_width = std::max(1, width);
    s_height = std::max(1, height);
    const ScreenOrientation after = Orientation();
    if (after != before) {
        // Copied first because the slots are overwritten in turn. A portrait top of 80 becomes
        // left 80, and turning back returns it to the top.
        const int left = s_insets[0], right = s_insets[1], bottom = s_insets[2], top = s_insets[3];
        if (after == ScreenOrientation::Landscape) {  // counter-clockwise: top edge becomes the left one
            s_insets[0] = top;
            s_insets[1] = bottom;
            s_insets[2] = left;
            s_insets[3] = right;
        } else {  // clockwise, back to where the cut-outs were in portrait
            s_insets[0] = bottom;
            s_insets[1] = top;
            s_insets[2] = right;
            s_insets[3] = left;
        }
    }
    UpdateSafeArea();
    Changed().Invoke();
}

void Screen::SetSafeAreaInsets(int left, int right, int bottom, int top) {
    // Oversized insets are kept whole and limited only in UpdateSafeArea, so they count fully
    // again once the screen grows.
    s_insets[0] = std::max(0, left);
    s_insets[1] = std::max(0, right);
    s_insets[2] = std::max(0, bottom);
    s_insets[3] = std::max(0, top);
    UpdateSafeArea();
    Changed().Invoke();
}

}  // namespace Engine
