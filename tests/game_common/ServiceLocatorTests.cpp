// The service registry: first registration wins, lookups by the registration type only.
// The registry is process-wide; every test uses service types of its own.
#include <gtest/gtest.h>

#include "game/Common/ServiceLocator.h"

namespace {

using Orbelle::Common::ServiceLocator;

struct CounterService {
    int id = 0;
};

// The second Add neither replaces the first pointer nor fails; it has no effect while the key is
// taken.
TEST(ServiceLocator, FirstRegistrationWins) {
    CounterService first{1}, second{2};
    ServiceLocator::Add<CounterService>(&first);
    ServiceLocator::Add<CounterService>(&second);
    EXPECT_EQ(ServiceLocator::Get<CounterService>(), &first);
    EXPECT_TRUE(ServiceLocator::Exists<CounterService>());
    // The registry holds the address of a local and outlives it, so each test that registers
    // something removes its key before returning.
    ServiceLocator::Remove<CounterService>();
}

struct NeverRegistered {};

// Get reports a missing service as null instead of throwing, so a caller has to check the result
// or ask Exists first.
TEST(ServiceLocator, MissingTypeIsNullAndRemovingItIsHarmless) {
    EXPECT_EQ(ServiceLocator::Get<NeverRegistered>(), nullptr);
    EXPECT_FALSE(ServiceLocator::Exists<NeverRegistered>());
    ServiceLocator::Remove<NeverRegistered>();
    EXPECT_FALSE(ServiceLocator::Exists<NeverRegistered>());
}

struct SceneScoped {
    int id = 0;
};

// Because Add does not overwrite, replacing a service takes a Remove followed by an Add, as when
// one level's service gives way to the next level's.
TEST(ServiceLocator, RemoveFreesTheTypeForANewRegistration) {
    SceneScoped oldLevel{1}, newLevel{2};
    ServiceLocator::Add(&oldLevel);  // T deduced from the pointer
    ServiceLocator::Remove<SceneScoped>();
    EXPECT_FALSE(ServiceLocator::Exists<SceneScoped>());
    EXPECT_EQ(ServiceLocator::Get<SceneScoped>(), nullptr);
    ServiceLocator::Add<SceneScoped>(&newLevel);
    EXPECT_EQ(ServiceLocator::Get<SceneScoped>(), &newLevel);
    ServiceLocator::Remove<SceneScoped>();
}

// The interface serves as a key of its own, separate from the key of the class that implements it.
struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
struct FixedClock : IClock {
    int Now() const override { return 42; }
};

TEST(ServiceLocator, KeyIsTheRegistrationTypeNotTheObjectsType) {
    FixedClock clock;
    ServiceLocator::Add<IClock>(&clock);
    // An assertion that ends the test on failure, since the next line dereferences the result.
    ASSERT_NE(ServiceLocator::Get<IClock>(), nullptr);
    EXPECT_EQ(ServiceLocator::Get<IClock>()->Now(), 42);
    EXPECT_EQ(ServiceLocator::Get<FixedClock>(), nullptr) << "no lookup by the run-time type";
    EXPECT_FALSE(ServiceLocator::Exists<FixedClock>());

    ServiceLocator::Add<FixedClock>(&clock);  // the same object may stand under several keys
    EXPECT_EQ(ServiceLocator::Get<FixedClock>(), &clock);
    ServiceLocator::Remove<FixedClock>();
    EXPECT_EQ(ServiceLocator::Get<IClock>(), &clock) << "removing one key leaves the other";
    // The object was registered under two keys and each needs its own Remove; this one clears the
    // interface key before clock is destroyed.
    ServiceLocator::Remove<IClock>();
}

struct Nullable {};

// Adding null must leave the key free. If it took the key, the first registration would win and
// the real object added next would be refused.
TEST(ServiceLocator, NullIsNotARegistration) {
    Nullable real;
    ServiceLocator::Add<Nullable>(nullptr);
    EXPECT_FALSE(ServiceLocator::Exists<Nullable>());
    ServiceLocator::Add<Nullable>(&real);
    EXPECT_EQ(ServiceLocator::Get<Nullable>(), &real);
    ServiceLocator::Remove<Nullable>();
}

}  // namespace
