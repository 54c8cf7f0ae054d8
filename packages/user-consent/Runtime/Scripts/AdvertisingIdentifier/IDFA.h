#pragma once
// iOS's advertising identifier and the system's tracking-authorisation prompt (iOS 14.5 and later).
#include <cstdint>
#include <memory>
#include <string>

#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/AAdvertisingIdentifier.h"
#include "packages/user-consent/Runtime/Scripts/TaskCompletionSource.h"

namespace Kitwork::UserConsent {

class IDFA final : public AAdvertisingIdentifier {
public:
    /// The system's authorisation status, as the native call reports it.
    enum class TrackingAuthorizationStatus : std::int32_t { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };
    /// The reply the native prompt calls once it has been answered (from any thread).
    using TrackingAuthorizationReply = void (*)();

    /// The native part: the status query and the prompt.
    class INative {
    public:
        virtual ~INative() = default;
        /// GetTrackingAuthorizationStatusExtern(): the current status as an integer.
        virtual std::int32_t GetTrackingAuthorizationStatusExtern() = 0;
        /// RequestTrackingAuthorizationExtern(reply): shows the prompt; calls `reply` once answered.
        virtual void RequestTrackingAuthorizationExtern(TrackingAuthorizationReply reply) = 0;
    };

    /// An identifier that asks `native` for the status and the prompt.
    explicit IDFA(std::shared_ptr<INative> native);

    /// Before iOS 14 the system's tracking flag; from 14 on, whether the status is AUTHORIZED.
    bool isTrackingAllowed() override;
    /// Shows the prompt once when the system is 14.5 or later, the status is NOT_DETERMINED and there is
    /// no valid identifier yet; finishes when the reply came and the status has changed. A second call
    /// while the prompt is open waits for the same answer instead of asking again.
    Engine::Task<void> RequestTrackingAuthorizationAsync() override;
    /// The device provider's identifier.
    Engine::Task<std::string> GetInternal() override;

    /// The status as the native call reports it (an unknown number reads as NOT_DETERMINED).
    TrackingAuthorizationStatus Status() const;

private:
    static void OnTrackingAuthorizationReply();

    static inline int m_thresholdMajor = 14;
    static inline float m_thresholdVersion = 14.5f;
    static inline std::unique_ptr<TaskCompletionSource> m_trackingAuthorizationRequest;
    std::shared_ptr<INative> m_native;
};

}  // namespace Kitwork::UserConsent
