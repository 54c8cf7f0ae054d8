#pragma once
// The base of every consent popup template's root component. A popup shows itself, lets the player
// answer, and calls Close exactly once with the answer; the area that opened it waits for that. A popup
// destroyed unanswered (its canvas or scene went away) ends the wait itself, as a CANCEL, so the wait
// never stays open.
#include "engine/core/Behaviour.h"
#include "engine/core/Task.h"
#include "packages/user-consent/Runtime/Scripts/EConsent.h"
#include "packages/user-consent/Runtime/Scripts/TaskCompletionSource.h"

namespace Kitwork::UserConsent {

class AUserConsentPopup : public Engine::Behaviour {
public:
    /// The player's answer (CANCEL until Close).
    EConsent consent() const { return m_consent; }
    /// Stores the answer and completes the close signal; a second call throws std::logic_error.
    void Close(EConsent consent);
    /// Finishes when Close was called.
    Engine::Task<bool> WaitUntilClosed() const { return m_closed.Task(); }
    /// True once Close was called (or the popup was destroyed unanswered).
    bool IsClosed() const { return m_closed.IsCompleted(); }

    /// Ends an open wait as a CANCEL.
    void OnDestroy() override;

protected:
    AUserConsentPopup() = default;

private:
    EConsent m_consent = EConsent::CANCEL;
    TaskCompletionSource m_closed;
};

}  // namespace Kitwork::UserConsent
