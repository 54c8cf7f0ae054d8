/*
 * Answers tracking questions from IosDevice and the native status, and runs the authorisation
 * prompt. The version decides which source counts: an old system's flag, or the native status. The
 * pending request is static, so all IDFA objects share one prompt, and the native reply completes
 * it through a static callback that carries no object.
 */
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/IDFA.h"

#include <cmath>

#include "engine/core/TaskScheduler.h"
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/IosDevice.h"

namespace Kitwork::UserConsent {
namespace {

// The threshold 14.5 as a version: whole part major, first decimal minor.
IosDevice::Version ThresholdVersion(float threshold) {
    const int major = static_cast<int>(threshold);
    // Rounding guards against float error: 14.5 gives 0.5 * 10 = 5, while 14.4 is stored slightly
    // low and plain truncation would give 3 instead of 4.
    const int minor = static_cast<int>(std::lround((threshold - static_cast<float>(major)) * 10.0f));
    return {major, minor, 0};
}

}  // namespace

IDFA::IDFA(std::shared_ptr<INative> native) : m_native(std::move(native)) {}

IDFA::TrackingAuthorizationStatus IDFA::Status() const {
    const std::int32_t raw = m_native ? m_native->GetTrackingAuthorizationStatusExtern() : 0;
    // The range check comes before the cast, so that only the four declared enumerators leave this
    // method.
    if (raw < 0 || raw > 3) return TrackingAuthorizationStatus::NOT_DETERMINED;
    return static_cast<TrackingAuthorizationStatus>(raw);
}

bool IDFA::isTrackingAllowed() {
    if (IosDevice::systemVersion().major < m_thresholdMajor) return IosDevice::advertisingTrackingEnabled();
    return Status() == TrackingAuthorizationStatus::AUTHORIZED;
}

Engine::Task<void> IDFA::RequestTrackingAuthorizationAsync() {
    // The checks run from identifier to version to status, and each one that fails ends the task
    // without a prompt. On 14.4 the version check stops it, as 14.4.0 is below 14.5.0.
    if (IsValid(IosDevice::advertisingIdentifier())) co_return;
    if (IosDevice::systemVersion() < ThresholdVersion(m_thresholdVersion)) co_return;
    if (Status() != TrackingAuthorizationStatus::NOT_DETERMINED) co_return;

    // A completed request does not count as open, so a later call whose status is still
    // undetermined starts a new one.
    const bool alreadyAsking = m_trackingAuthorizationRequest && !m_trackingAuthorizationRequest->IsCompleted();
    if (!alreadyAsking) {
        // The source must exist before the native call, because a reply arriving during that call
        // would otherwise find nothing to complete.
        m_trackingAuthorizationRequest = std::make_unique<TaskCompletionSource>();
        m_native->RequestTrackingAuthorizationExtern(&IDFA::OnTrackingAuthorizationReply);
    }
    Engine::Task<bool> answered = m_trackingAuthorizationRequest->Task();
    co_await answered;
    // The reply can come before the system reports the new status; look again each frame.
    while (Status() == TrackingAuthorizationStatus::NOT_DETERMINED) co_await Engine::NextFrame();
}

Engine::Task<std::string> IDFA::GetInternal() {
    return Engine::Task<std::string>::FromResult(IosDevice::advertisingIdentifier());
}

void IDFA::OnTrackingAuthorizationReply() {
    // The Try form is used so that a repeated reply is tolerated.
    if (m_trackingAuthorizationRequest) m_trackingAuthorizationRequest->TrySetCompleted();
}

}  // namespace Kitwork::UserConsent
