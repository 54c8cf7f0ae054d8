#pragma once
// Where the module gets the advertising identifier at start-up.
//
// The user-consent module owns the identifier (its cache, the platform's lookup, the tracking prompt).
// It hands it to analytics by implementing this interface and installing it with
// SetAdvertisingIdentifierProvider before the analytics module starts; until then the default
// provider below answers "no identifier", as a desktop has none.
#include <memory>
#include <string>

#include "engine/core/Task.h"

namespace Kitwork::Analytics {

/// Supplies the advertising identifier.
class IAdvertisingIdentifierProvider {
public:
    /// The identifier when none is available.
    static constexpr const char* INVALID = "00000000-0000-0000-0000-000000000000";

    virtual ~IAdvertisingIdentifierProvider() = default;
    /// The identifier, or INVALID when none is available; the module's start-up waits for it.
    virtual Engine::Task<std::string> GetAdvertisingIdentifierAsync() = 0;
};

/// The provider of a platform without an advertising identifier: always INVALID, at once.
class NoAdvertisingIdentifierProvider final : public IAdvertisingIdentifierProvider {
public:
    /// INVALID, already completed.
    Engine::Task<std::string> GetAdvertisingIdentifierAsync() override {
        return Engine::Task<std::string>::FromResult(std::string(INVALID));
    }
};

/// Installs the provider the next start-up asks (null restores the default). Main thread only.
void SetAdvertisingIdentifierProvider(std::shared_ptr<IAdvertisingIdentifierProvider> provider);
/// The installed provider (the default one when none was installed).
IAdvertisingIdentifierProvider& GetAdvertisingIdentifierProvider();

}  // namespace Kitwork::Analytics
