/*
 * Ties the page's layout and visibility to the engine. Resize and rotation events only raise a
 * flag in the shared PageState; FollowLayout, run once a frame, acts on that flag or on a changed
 * drawn size and converts the CSS insets to drawn pixels for Screen. Visibility changes act at
 * once instead, pausing the application, holding the audio and telling the page. Until Install has
 * run, nothing is followed and Hidden answers false.
 */
#include "engine/platform/web/BrowserPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/core/Frame.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"

// The insets are read from a hidden probe whose padding is env(safe-area-inset-*): the CSS variables
// themselves are not readable from script.
EM_JS(void, dustwain_read_insets, (double* out), {
    var probe = document.getElementById('dustwain-safe-area-probe');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'dustwain-safe-area-probe';
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
            'padding-left:env(safe-area-inset-left,0px);padding-right:env(safe-area-inset-right,0px);' +
            'padding-bottom:env(safe-area-inset-bottom,0px);padding-top:env(safe-area-inset-top,0px)';
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var read = function(name) { var v = parseFloat(style.getPropertyValue(name)); return isFinite(v) ? v : 0; };
    HEAPF64[(out >> 3) + 0] = read('padding-left');
    HEAPF64[(out >> 3) + 1] = read('padding-right');
    HEAPF64[(out >> 3) + 2] = read('padding-bottom');
    HEAPF64[(out >> 3) + 3] = read('padding-top');
});

// A hidden tab is silent too: the audio context sleeps until the tab shows again (if it was playing).
EM_JS(void, dustwain_hold_audio, (int hidden), {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (hidden && context.state === 'running') {
        // Remembers that the suspension came from here: a context that was already suspended when
        // the tab hid leaves the flag unset and stays suspended when the tab shows again.
        Module.dustwainAudioHeld = true;
        context.suspend();
    } else if (!hidden && Module.dustwainAudioHeld) {
        Module.dustwainAudioHeld = false;
        context.resume();
    }
});

EM_JS(void, dustwain_report, (const char* name, const char* value), {
    if (typeof Module.onDustwain === 'function') Module.onDustwain(UTF8ToString(name), UTF8ToString(value));
});

namespace Engine {
namespace {
struct PageState {
    bool installed = false;
    // Starts true so that the first frame publishes the insets even if no event has arrived.
    bool layoutChanged = true;
    bool hidden = false;
    PageInsets lastInsets{-1, -1, -1, -1};
    int lastWidth = 0, lastHeight = 0;
};
PageState& State() {
    static auto* state = new PageState();
    return *state;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    // Only marked here: the insets must be scaled by the drawn size, which the device reads later,
    // in the frame's platform events.
    State().layoutChanged = true;
    return EM_FALSE;
}
EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void*) {
    // Turning a phone from one landscape side to the other can swap the left and right insets
    // while the size stays the same, so the size check in FollowLayout would not notice.
    State().layoutChanged = true;
    return EM_FALSE;
}
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    State().hidden = event->hidden;
    // Done inside the event rather than in a frame, because browsers hold back animation frames
    // while a tab is hidden.
    Application::SetPaused(event->hidden);
    dustwain_hold_audio(event->hidden);
    BrowserPage::Report("visibility", event->hidden ? "hidden" : "visible");
    return EM_FALSE;
}

/// After the device has read the drawn size (this frame's platform events): the safe area in drawn
/// pixels, from the page's insets scaled by the drawn size over the CSS size.
void FollowLayout() {
    PageState& state = State();
    const int width = Screen::Width(), height = Screen::Height();
    if (width != state.lastWidth || height != state.lastHeight) state.layoutChanged = true;
    if (!state.layoutChanged) return;
    const PageInsets insets = BrowserPage::SafeAreaInsets();
    double cssWidth = 0, cssHeight = 0;
    BrowserPage::CanvasCssSize("#canvas", cssWidth, cssHeight);
    // A canvas 400 CSS pixels wide and drawn at 1200 gives 3, so a 44 pixel inset becomes 132. A
    // CSS size of 0 cannot be divided by; the device pixel ratio is used in its place.
    const double scaleX = cssWidth > 0 ? width / cssWidth : BrowserPage::DevicePixelRatio();
    const double scaleY = cssHeight > 0 ? height / cssHeight : BrowserPage::DevicePixelRatio();
    Screen::SetSafeAreaInsets(static_cast<int>(std::lround(insets.left * scaleX)), static_cast<int>(std::lround(insets.right * scaleX)),
                              static_cast<int>(std::lround(insets.bottom * scaleY)), static_cast<int>(std::lround(insets.top * scaleY)));
    state.lastInsets = insets;
    state.lastWidth = width;
    state.lastHeight = height;
    state.layoutChanged = false;
}
}  // namespace

void BrowserPage::CanvasCssSize(const std::string& selector, double& width, double& height) {
    // Zeroed first, since the result code is not looked at: a lookup that fails without writing
    // leaves 0, the value FollowLayout checks for.
    width = height = 0;
    emscripten_get_element_css_size(selector.c_str(), &width, &height);
}

double BrowserPage::DevicePixelRatio() {
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0 ? ratio : 1.0;
}

PageInsets BrowserPage::SafeAreaInsets() {
    double values[4] = {0, 0, 0, 0};
    dustwain_read_insets(values);
    // The order left, right, bottom, top must match both the writes in dustwain_read_insets and
    // the fields of PageInsets.
    return PageInsets{values[0], values[1], values[2], values[3]};
}

bool BrowserPage::Hidden() { return State().hidden; }

void BrowserPage::Install() {
    PageState& state = State();
    // A second call would add FollowLayout to the frame again.
    if (state.installed) return;
    state.installed = true;
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    emscripten_set_orientationchange_callback(nullptr, EM_FALSE, OnOrientation);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) state.hidden = visibility.hidden;
    // After the device reads the drawn size (order 50) and before anything lays itself out.
    Frame::AddSystem(FramePhase::PlatformEvents, FollowLayout, 55);
}

void BrowserPage::Report(const std::string& name, const std::string& value) { dustwain_report(name.c_str(), value.c_str()); }

}  // namespace Engine
