#pragma once
// The consent module's block of analytics user data: no stored fields of its own; every event carries
// the player's personalised-ads answer and whether ad tracking is allowed.
#include "packages/analytics/Runtime/Core/UserData/AUserData.h"

namespace Kitwork::UserConsent {

class UserConsentUserData final : public Kitwork::Analytics::UserDataRecord<UserConsentUserData> {
public:
    /// Nothing to fill.
    void InitializeUserData() override {}
    /// Always valid.
    bool IsValid() const override { return true; }
    /// Adds "ads_personalized" (the personalised-ads answer) and "isLAT" (the advertising identifier's
    /// isTrackingAllowed: true when tracking is allowed).
    void Populate(Kitwork::Analytics::ValueDictionary& map) const override;
    /// Only the key is stored.
    template <class V>
    void VisitMembers(V& v) {
        VisitBaseMembers(v);
    }
};

}  // namespace Kitwork::UserConsent
