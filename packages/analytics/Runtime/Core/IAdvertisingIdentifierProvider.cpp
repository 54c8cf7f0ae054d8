/*
 * Holds the process's one provider in a static that is not destroyed at exit.
 */
#include "packages/analytics/Runtime/Core/IAdvertisingIdentifierProvider.h"

namespace Kitwork::Analytics {
namespace {
std::shared_ptr<IAdvertisingIdentifierProvider>& Installed() {
    static auto* provider = new std::shared_ptr<IAdvertisingIdentifierProvider>();
    return *provider;
}
}  // namespace

void SetAdvertisingIdentifierProvider(std::shared_ptr<IAdvertisingIdentifierProvider> provider) {
    // Drops the share held in the old provider, so references obtained earlier may no longer be
    // valid.
    Installed() = std::move(provider);
}

IAdvertisingIdentifierProvider& GetAdvertisingIdentifierProvider() {
    // Also reached after a null was installed, which is how null restores the default.
    if (!Installed()) Installed() = std::make_shared<NoAdvertisingIdentifierProvider>();
    return *Installed();
}

}  // namespace Kitwork::Analytics
