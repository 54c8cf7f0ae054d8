/*
 * Turns a list of time-scale requests into the engine's one global scale. Requests are keyed by
 * token number and holders by token address, and both lists gain and lose a request together.
 * Token and service point at each other, so moving or destroying one updates the other, and either
 * may be destroyed first.
 */
#include "game/Services/TimeScale/TimeScaleService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"

namespace Orbelle::Dustwain::Services::TimeScale {
namespace {

// Token numbers start at 1 and only grow; 64 bits never run out.
std::uint64_t NextTokenId() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

TimeScaleRequestToken::TimeScaleRequestToken() : m_id(NextTokenId()) {}

TimeScaleRequestToken::~TimeScaleRequestToken() {
    if (m_service) m_service->RemoveTimeScaleOverride(*this);
}

TimeScaleRequestToken::TimeScaleRequestToken(TimeScaleRequestToken&& other) noexcept
    : m_id(std::exchange(other.m_id, NextTokenId())), m_service(std::exchange(other.m_service, nullptr)) {
    // The service keeps token addresses, so its entry must follow the move. The request itself is
    // keyed by the number, which moved along, and needs no change.
    if (m_service) std::replace(m_service->_holders.begin(), m_service->_holders.end(), &other, this);
}

TimeScaleRequestToken& TimeScaleRequestToken::operator=(TimeScaleRequestToken&& other) noexcept {
    if (this == &other) return *this;
    // Must come before the number is replaced, because the removal finds the request by the
    // current one.
    if (m_service) m_service->RemoveTimeScaleOverride(*this);
    m_id = std::exchange(other.m_id, NextTokenId());
    m_service = std::exchange(other.m_service, nullptr);
    if (m_service) std::replace(m_service->_holders.begin(), m_service->_holders.end(), &other, this);
    return *this;
}

TimeScaleService::~TimeScaleService() {
    // A token that outlives the service would otherwise call into a destroyed object from its
    // destructor.
    for (TimeScaleRequestToken* holder : _holders) holder->m_service = nullptr;
}

void TimeScaleService::AddTimeScaleOverride(TimeScaleRequestToken& reason, float timeScale) {
    const std::uint64_t id = reason.Id();
    const bool known = std::any_of(_timeScaleOverrides.begin(), _timeScaleOverrides.end(),
                                   [id](const TimeScaleOverride& entry) { return entry.Reason() == id; });
    if (!known) {
        // A token asks one service at a time; a request left in another service ends first.
        if (reason.m_service && reason.m_service != this) reason.m_service->RemoveTimeScaleOverride(reason);
        _timeScaleOverrides.emplace_back(id, timeScale);
        _holders.push_back(&reason);
        reason.m_service = this;
    }
    Engine::Time::SetTimeScale(timeScale);
}

void TimeScaleService::RemoveTimeScaleOverride(TimeScaleRequestToken& reason) {
    if (reason.m_service != this) return;
    reason.m_service = nullptr;
    _holders.erase(std::remove(_holders.begin(), _holders.end(), &reason), _holders.end());
    Remove(reason.Id());
}

void TimeScaleService::Remove(std::uint64_t reason) {
    auto found = std::find_if(_timeScaleOverrides.begin(), _timeScaleOverrides.end(),
                              [reason](const TimeScaleOverride& entry) { return entry.Reason() == reason; });
    if (found == _timeScaleOverrides.end()) return;
    _timeScaleOverrides.erase(found);
    // With requests 0 then 0.5, removing the second returns the scale to 0; removing the first
    // leaves it at 0.5.
    Engine::Time::SetTimeScale(_timeScaleOverrides.empty() ? 1.0f : _timeScaleOverrides.back().TimeScale());
}

}  // namespace Orbelle::Dustwain::Services::TimeScale
