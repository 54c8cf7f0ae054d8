#pragma once
// The global time scale as a stack of requests (popups pause the game by asking for 0).
//
// A request is identified by a TimeScaleRequestToken that its holder keeps as a member. The token's
// number is unique for the process, and destroying the token withdraws its request: a holder destroyed
// while it asks for 0 (a popup torn down with its scene) can never leave the game paused, and a new
// holder built at the same address is a new requester, not the old one.
#include <cstdint>
#include <vector>

#include "game/Services/TimeScale/TimeScaleOverride.h"

namespace Orbelle::Dustwain::Services::TimeScale {

class TimeScaleService;

/// The identity of one requester of the time scale. Move-only; its request ends with it.
class TimeScaleRequestToken {
public:
    /// A token with a number of its own and no request yet.
    TimeScaleRequestToken();
    /// Withdraws the token's request, if it has one in a live service.
    ~TimeScaleRequestToken();
    /// Takes over `other`'s number and request; `other` gets a fresh number and no request.
    TimeScaleRequestToken(TimeScaleRequestToken&& other) noexcept;
    /// Withdraws this token's request, then takes over `other`'s as the move constructor does.
    TimeScaleRequestToken& operator=(TimeScaleRequestToken&& other) noexcept;
    TimeScaleRequestToken(const TimeScaleRequestToken&) = delete;
    TimeScaleRequestToken& operator=(const TimeScaleRequestToken&) = delete;

    /// The token's number, unique for the process.
    std::uint64_t Id() const { return m_id; }
    /// True while the token has a request in a service.
    bool HasRequest() const { return m_service != nullptr; }

private:
    friend class TimeScaleService;
    std::uint64_t m_id;
    TimeScaleService* m_service = nullptr;  // the service holding this token's request, or null
};

/// Keeps the time-scale requests, oldest first. The engine's global time scale follows the latest
/// add, and after a removal the most recent remaining request (1 when none is left). Main thread only.
class TimeScaleService {
public:
    /// No requests.
    TimeScaleService() = default;
    /// Detaches the tokens that still hold requests here (they then withdraw nothing).
    ~TimeScaleService();
    TimeScaleService(const TimeScaleService&) = delete;
    TimeScaleService& operator=(const TimeScaleService&) = delete;

    /// Records `reason`'s request unless it already has one (which then keeps its old value), and in
    /// every case sets the global time scale to `timeScale`.
    void AddTimeScaleOverride(TimeScaleRequestToken& reason, float timeScale);
    /// Drops `reason`'s request and sets the global time scale to the last remaining request's scale,
    /// or 1 when none remains. Without a request of `reason`, nothing changes.
    void RemoveTimeScaleOverride(TimeScaleRequestToken& reason);
    /// The requests, oldest first (diagnostics and tests).
    const std::vector<TimeScaleOverride>& TimeScaleOverrides() const { return _timeScaleOverrides; }

private:
    friend class TimeScaleRequestToken;
    void Remove(std::uint64_t reason);

    std::vector<TimeScaleOverride> _timeScaleOverrides;
    std::vector<TimeScaleRequestToken*> _holders;  // the tokens with a request here, to detach them
};

}  // namespace Orbelle::Dustwain::Services::TimeScale
