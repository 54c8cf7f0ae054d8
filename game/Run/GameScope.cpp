/*
 * Lists the shared state of the modules and the game as a table of named parts, each with a
 * callback that empties or resets it. The callbacks undo what running the game leaves behind:
 * caches, registered services, installed factories and the links that GameStart makes between
 * modules. The engine scope takes the table through GameScopeParts and works through it from the
 * last entry to the first when it goes down. The order of the entries is therefore the order of
 * dependence, with the users after what they use.
 */
#include "game/Run/GameScope.h"

#include "game/Common/ServiceLocator.h"
#include "game/Plugins/Tinkerdeck/DebugMenuTypes.h"
#include "game/Plugins/Tinkerdeck/DefaultContainerRegistry.h"
#include "game/Run/Autoplay.h"
#include "game/Services/Analytics/AnalyticsService.h"
#include "game/Services/Initializer.h"
#include "packages/analytics/Runtime/Core/Adapters/ServiceClients.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"
#include "packages/analytics/Runtime/Core/IAdvertisingIdentifierProvider.h"
#include "packages/analytics/Runtime/Core/TrackerRegistry.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "packages/object-manager/Runtime/InstanceLocator/InstanceLocator.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"
#include "packages/procedural_polygon/Runtime/MeshGenerator.h"
#include "packages/procedural_polygon/Runtime/Styles/StyleAssets.h"
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentTracker.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentModule.h"

namespace Orbelle::Dustwain::Run {
namespace {

// A new part belongs after the parts its callback still needs, because teardown starts at the end:
// autoplay stops first and the event bus is reset last. The null in each entry means that the part
// has nothing to do on the way up.
const Engine::ScopePart kParts[] = {
    // The modules.
    {"event bus", nullptr, [] { Relaywork::EventManager::Reset(); }},
    {"object pool", nullptr, [] { Kitwork::ObjectManager::ObjectPool::Clear(); }},
    {"instance locator", nullptr, [] { Kitwork::ObjectManager::InstanceLocator::Clear(); }},
    {"polygon mesh cache", nullptr, [] { Kitwork::ProceduralPolygons::MeshGenerator::ClearCache(); }},
    {"polygon styles", nullptr, [] { Kitwork::ProceduralPolygons::StyleAssets::Clear(); }},
    {"analytics module", nullptr, [] {
         Kitwork::Analytics::AnalyticsModule::Reset();
         Kitwork::Analytics::ServiceClients::SetAmplitudeClientFactory({});
         Kitwork::Analytics::ServiceClients::SetAdjustClientFactory({});
     }},
    {"user consent module", nullptr, [] { Kitwork::UserConsent::UserConsentModule::Reset(); }},
    // What the start-up joined (GameStart::ConnectModules): the consent tracker and identifier.
    {"module connection", nullptr, [] {
         // Undoes the link by the tracker's type name, so no pointer to the tracker has to be
         // kept.
         Kitwork::Analytics::TrackerRegistry::Unregister(Kitwork::UserConsent::UserConsentTracker::TYPE_NAME);
         Kitwork::Analytics::SetAdvertisingIdentifierProvider(nullptr);
     }},
    // The game.
    {"services", nullptr, [] {
         // The locator is emptied before the services are released, so a lookup made during the
         // release does not find a service on its way out.
         Common::ServiceLocator::Clear();
         Services::Initializer::ReleaseServices();
         // Drops the callback that GameStart::StartServices installed.
         Services::Analytics::AnalyticsService::SetModuleInitializer({});
     }},
    {"debug menus", nullptr, [] {
         Tinkerdeck::DebugMenuTypes::Clear();
         Tinkerdeck::DefaultContainerRegistry::ForgetShared();  // it points at templates that go too
     }},
    {"built-in player", nullptr, [] { StopAutoplay(); }},
};

}  // namespace

// The span views a static array, so callers may keep it.
std::span<const Engine::ScopePart> GameScopeParts() { return kParts; }

}  // namespace Orbelle::Dustwain::Run
