/*
 * Derives the safe area and the play field from the screen size, the cut-out insets and the widest
 * wanted aspect, all held in static state. Each setter here stores its input after limiting it,
 * recomputes the rectangles that depend on it and raises Changed last, so listeners read finished
 * values. The event is raised even when the new values equal the old.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Event<>& Screen::Changed() {
    static auto* changed = new Event<>();
    return *changed;
}

void Screen::UpdateSafeArea() {
    // The opposite edge gets only what the first one leaves, so no size goes negative: on a width
    // of 540, insets of 400 and 300 become 400 and 140, leaving 0.
    const int left = std::min(s_insets[0], s_width), right = std::min(s_insets[1], s_width - left);
    const int bottom = std::min(s_insets[2], s_height), top = std::min(s_insets[3], s_height - bottom);
    s_safeArea = PixelRect{static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(s_width - left - right),
                           static_cast<float>(s_height - bottom - top)};
}

void Screen::UpdatePlayField() {
    s_playField = PixelRect{0, 0, static_cast<float>(s_width), static_cast<float>(s_height)};
    // With an aspect of 0.5625, a 1920x1080 screen exceeds the limit of 607.5 pixels, so the field
    // becomes 608 wide and starts at x 656.
    if (s_maxPlayFieldAspect <= 0.0f || static_cast<float>(s_width) <= s_maxPlayFieldAspect * static_cast<float>(s_height)) return;
    // Whole pixels, so the field's edges never blur and the bars either side differ by one pixel at most.
    const int fieldWidth = std::clamp(static_cast<int>(std::lround(s_maxPlayFieldAspect * static_cast<float>(s_height))), 1, s_width);
    s_playField.x = static_cast<float>((s_width - fieldWidth) / 2);
    s_playField.width = static_cast<float>(fieldWidth);
}

PixelRect Screen::PlayFieldSafeArea() {
    const float left = std::max(s_safeArea.x, s_playField.x);
    const float bottom = std::max(s_safeArea.y, s_playField.y);
    const float right = std::min(s_safeArea.x + s_safeArea.width, s_playField.x + s_playField.width);
    const float top = std::min(s_safeArea.y + s_safeArea.height, s_playField.y + s_playField.height);
    // Rectangles that do not overlap would give a negative size, which becomes 0.
    return PixelRect{left, bottom, std::max(right - left, 0.0f), std::max(top - bottom, 0.0f)};
}

void Screen::SetMaxPlayFieldAspect(float aspect) {
    s_maxPlayFieldAspect = std::isfinite(aspect) && aspect > 0.0f ? aspect : 0.0f;
    UpdatePlayField();
    Changed().Invoke();
}

void Screen::SetSize(int width, int height) {
    const ScreenOrientation before = Orientation();
    s_width = std::max(1, width);
    s_height = std::max(1, height);
    const ScreenOrientation after = Orientation();
    if (after != before) {
        // Copied first because the assignments below overwrite slots that later ones still need. A
        // top inset of 80 in portrait becomes the left inset in landscape and returns to the top
        // on the way back.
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
    UpdatePlayField();
    Changed().Invoke();
}

void Screen::SetSafeAreaInsets(int left, int right, int bottom, int top) {
    s_insets[0] = std::max(0, left);
    s_insets[1] = std::max(0, right);
    s_insets[2] = std::max(0, bottom);
    s_insets[3] = std::max(0, top);
    UpdateSafeArea();
    Changed().Invoke();
}

}  // namespace Engine
