#include "packages/user-consent/Runtime/Scripts/AUserConsentPopup.h"

#include <stdexcept>

namespace Kitwork::UserConsent {

void AUserConsentPopup::Close(EConsent consent) {
    if (m_closed.IsCompleted()) throw std::logic_error("the consent popup was already closed");
    // The answer is set before the signal, since a resumed waiter reads consent() straight away.
    m_consent = consent;
    m_closed.SetCompleted();
}

void AUserConsentPopup::OnDestroy() {
    // The answer stays CANCEL; a popup closed before it is destroyed keeps its answer.
    m_closed.TrySetCompleted();
}

}  // namespace Kitwork::UserConsent
