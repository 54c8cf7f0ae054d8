#pragma once
// The module's Firebase adapter. Neither form reaches a client: the working one only keeps the names
// of events tracked before the client's dependency check would have answered.
#include <optional>
#include <string>
#include <vector>

#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

class IFirebaseAdapter {
public:
    virtual ~IFirebaseAdapter() = default;
    /// Starts the service.
    virtual void Initialize() = 0;
    /// Sends one event.
    virtual void TrackEvent(const std::string& eventName, const ValueDictionary& eventData) = 0;
};

/// The working adapter.
class FirebaseAdapterEnabled final : public IFirebaseAdapter {
public:
    /// An event waiting for the dependency check.
    struct FirebaseEventCache {
        /// The event name.
        std::string eventName;
    };
    /// The client's dependency check result, shared by all adapters; nothing sets it.
    static inline std::optional<bool> m_hasDependenciesOk;

    /// Nothing.
    void Initialize() override {}
    /// Keeps the name while the dependency check has not answered; nothing after.
    void TrackEvent(const std::string& eventName, const ValueDictionary&) override {
        if (!m_hasDependenciesOk.has_value()) m_eventsToTrack.push_back(FirebaseEventCache{eventName});
    }
    /// The names kept.
    const std::vector<FirebaseEventCache>& eventsToTrack() const { return m_eventsToTrack; }

private:
    std::vector<FirebaseEventCache> m_eventsToTrack;
};

/// The idle adapter.
class FirebaseAdapterDisabled final : public IFirebaseAdapter {
public:
    /// Nothing.
    void Initialize() override {}
    /// Nothing.
    void TrackEvent(const std::string&, const ValueDictionary&) override {}
};

}  // namespace Kitwork::Analytics
