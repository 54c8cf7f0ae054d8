#pragma once
// The analytics events the consent module raises.
namespace Kitwork::UserConsent {

struct AnalyticsEvents_UserConsent {
    /// A consent popup was shown.
    static constexpr const char* POPUP_SCREEN_SHOWN = "POPUP_SCREEN_SHOWN";
    /// A button of a consent popup was pressed.
    static constexpr const char* POPUP_SCREEN_CLICKED = "POPUP_SCREEN_CLICKED";
};

}  // namespace Kitwork::UserConsent
