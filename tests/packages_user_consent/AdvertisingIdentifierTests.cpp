// The advertising identifier: caching, Android's lookup through Play services, iOS's prompt rules.
#include <memory>
#include <string>
#include <thread>

#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/AAdvertisingIdentifier.h"
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/GAID.h"
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/IDFA.h"
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/IosDevice.h"
#include "tests/packages_user_consent/ConsentTestSupport.h"

namespace ConsentTests {
namespace {

// Both platform fakes hand out this same text, so a result equal to it has come through the code
// under test unchanged.
constexpr const char* kDeviceId = "38400000-8cf0-11bd-b23e-10b96e40000d";

// Play services as a test wants them: present with an identifier, or failing. Counts the platform
// objects alive, so a test can see that all are released.
class FakePlayServices final : public IAndroidAdvertisingIdClient {
public:
    // Keeps a reference to the fake's own counter: building adds one, destruction takes one away.
    // The fake must therefore outlive every object it hands out.
    struct Counted : IJavaObject {
        explicit Counted(int& alive) : alive(alive) { ++alive; }
        ~Counted() override { --alive; }
        int& alive;
    };
    // The identifier and the flag are copies taken at the moment of the lookup, so changing the
    // fake afterwards does not alter an Info already handed out. The Counted member makes the Info
    // count as one live object.
    struct Info final : IAdvertisingIdInfo {
        Info(int& alive, std::string id, bool limited) : counted(alive), id(std::move(id)), limited(limited) {}
        std::string getId() override { return id; }
        bool isLimitAdTrackingEnabled() override { return limited; }
        Counted counted;
        std::string id;
        bool limited;
    };

    std::unique_ptr<IJavaObject> GetCurrentActivity() override { return std::make_unique<Counted>(alive); }
    std::unique_ptr<IAdvertisingIdInfo> GetAdvertisingIdInfo(IJavaObject&) override {
        // Counted before the failure check, so a lookup that throws still shows up in lookups.
        ++lookups;
        // Thrown before any Info exists. The activity object is then the only thing left to
        // release, and alive must return to 0 while the exception unwinds.
        if (!present) throw AndroidPlatformException("java.io.IOException: Google Play services not available");
        return std::make_unique<Info>(alive, id, limited);
    }

    // Tests set these before they build a GAID, because the lookup belongs to its setup and not to
    // the later GetAsync call.
    bool present = true;
    std::string id = kDeviceId;
    bool limited = false;
    int alive = 0;
    int lookups = 0;
};

// Answers are read from the fields at the time of each call, so a test can change the device under
// an identifier that already exists.
class FakeIosDevice final : public IosDevice::IProvider {
public:
    std::string systemVersion() override { return version; }
    bool advertisingTrackingEnabled() override { return trackingEnabled; }
    std::string advertisingIdentifier() override { return identifier; }
    std::string version = "14.5";
    bool trackingEnabled = false;
    std::string identifier;
};

// The native status query and prompt. The prompt's reply is sent when the test answers.
class FakeIosNative final : public IDFA::INative {
public:
    std::int32_t GetTrackingAuthorizationStatusExtern() override { return status; }
    // Keeps only the latest callback, so prompts has to be checked to know that no earlier reply
    // was overwritten.
    void RequestTrackingAuthorizationExtern(IDFA::TrackingAuthorizationReply callback) override {
        ++prompts;
        reply = callback;
    }
    // Sets the status before calling the reply, so whoever wakes on the reply already reads the
    // new answer. Needs a prompt first, since reply is null until then. A test that wants the
    // opposite order calls reply and sets status itself.
    void Answer(IDFA::TrackingAuthorizationStatus answer) {
        status = static_cast<std::int32_t>(answer);
        reply();
    }
    // Left at 0, the request prompts on 14.5 just as the undetermined status does in
    // IosPromptRules.
    std::int32_t status = 0;
    int prompts = 0;
    IDFA::TrackingAuthorizationReply reply = nullptr;
};

class AdvertisingIdentifierTest : public ConsentTest {
protected:
    // The base fixture goes up first and comes down last, so the fake device is installed only
    // while the base setup is in place.
    void SetUp() override {
        ConsentTest::SetUp();
        device = std::make_shared<FakeIosDevice>();
        IosDevice::SetProvider(device);
    }
    void TearDown() override {
        IosDevice::SetProvider(nullptr);
        ConsentTest::TearDown();
    }
    // Runs one frame so that a task resuming on the next frame can finish. A task still pending
    // fails the expectation and yields a marker text, so Result is never read too early and the
    // caller's comparison fails as well.
    std::string Get(AAdvertisingIdentifier& identifier) {
        Engine::Task<std::string> task = identifier.GetAsync();
        Step();
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.Result() : std::string("<pending>");
    }
    std::shared_ptr<FakeIosDevice> device;
};

}  // namespace

TEST_F(AdvertisingIdentifierTest, ValidityRules) {
    EXPECT_TRUE(AAdvertisingIdentifier::IsValid(kDeviceId));
    EXPECT_FALSE(AAdvertisingIdentifier::IsValid(""));
    // Blank text is refused like empty text, so a check of the length alone would not be enough.
    EXPECT_FALSE(AAdvertisingIdentifier::IsValid("   \t"));
    EXPECT_FALSE(AAdvertisingIdentifier::IsValid("00000000-0000-0000-0000-000000000000"));
}

TEST_F(AdvertisingIdentifierTest, AndroidWithPlayServicesCachesTheIdentifierForTheNextRun) {
    FakePlayServices play;
    GAID first(play);
    EXPECT_EQ(play.alive, 0);  // the activity and the info object were released
    EXPECT_EQ(Get(first), kDeviceId);
    EXPECT_TRUE(first.isTrackingAllowed());
    Restart();

    // The next run returns the cached identifier, even though the player has since reset it.
    play.id = "11111111-2222-3333-4444-555555555555";
    GAID second(play);
    EXPECT_EQ(Get(second), kDeviceId);
}

TEST_F(AdvertisingIdentifierTest, AndroidWithoutPlayServicesCachesInvalidAndAsksAgainNextRun) {
    FakePlayServices play;
    play.present = false;
    // Set although the lookup fails: the flag can only be learned from a successful lookup, so it
    // must not leak into isTrackingAllowed below.
    play.limited = true;
    GAID first(play);
    EXPECT_EQ(play.alive, 0);
    EXPECT_EQ(Get(first), AAdvertisingIdentifier::INVALID);
    EXPECT_TRUE(first.isTrackingAllowed());  // a failure counts as allowed
    EXPECT_EQ(Engine::PreferenceStore::Main().GetString(AAdvertisingIdentifier::PLAYER_PREFS_KEY), AAdvertisingIdentifier::INVALID);
    Restart();

    play.present = true;
    // The stored INVALID is not taken for a cached answer. This run looks up again and replaces it
    // with the real identifier, whereas a valid stored one would have been kept.
    GAID second(play);
    EXPECT_EQ(Get(second), kDeviceId);
    EXPECT_EQ(Engine::PreferenceStore::Main().GetString(AAdvertisingIdentifier::PLAYER_PREFS_KEY), kDeviceId);
}

TEST_F(AdvertisingIdentifierTest, AndroidLimitAdTrackingMeansTrackingNotAllowed) {
    FakePlayServices play;
    play.limited = true;
    GAID identifier(play);
    EXPECT_FALSE(identifier.isTrackingAllowed());
    // There is no prompt to wait for here, so the task is complete on return, without a frame in
    // between.
    Engine::Task<void> request = identifier.RequestTrackingAuthorizationAsync();
    EXPECT_TRUE(request.IsCompleted());
}

TEST_F(AdvertisingIdentifierTest, IosVersionsParse) {
    struct Case {
        const char* text;
        IosDevice::Version version;
    };
    // One to three whole numbers parse, and missing parts count as 0, so 17 becomes 17.0.0. A
    // letter, a fourth part or a trailing dot turns the whole text into 0.0.0; the leading 14 of
    // 14.x is not kept.
    const Case cases[] = {{"14.5", {14, 5, 0}}, {"14.4.2", {14, 4, 2}}, {"17", {17, 0, 0}}, {"0.0", {0, 0, 0}},
                          {"", {0, 0, 0}},       {"14.x", {0, 0, 0}},    {"1.2.3.4", {0, 0, 0}}, {"14.", {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IosDevice::Version::Parse(c.text), c.version);
    }
    // The minor number decides before the patch is looked at: 4 is less than 5, so the 9 does not
    // matter.
    EXPECT_LT(IosDevice::Version::Parse("14.4.9"), IosDevice::Version::Parse("14.5"));
}

// When the prompt is asked, and what tracking counts as allowed, by system version and status.
TEST_F(AdvertisingIdentifierTest, IosPromptRules) {
    using Status = IDFA::TrackingAuthorizationStatus;
    struct Case {
        const char* version;
        Status status;
        bool trackingFlag;
        const char* identifier;
        int prompts;
        bool allowed;
    };
    // The first two rows differ only in the version: with the flag set and no answer yet, 13.7
    // allows tracking and 14.4 does not. From 14 on the flag is ignored, as the third row shows by
    // allowing tracking with the flag off.
    const Case cases[] = {
        {"13.7", Status::NOT_DETERMINED, true, "", 0, true},     // before 14: the system flag
        {"14.4", Status::NOT_DETERMINED, true, "", 0, false},    // 14.0 to 14.4: no prompt, status decides
        {"14.4", Status::AUTHORIZED, false, "", 0, true},
        {"14.5", Status::DENIED, true, "", 0, false},            // already answered: no prompt
        {"14.5", Status::NOT_DETERMINED, false, kDeviceId, 0, false},  // a valid identifier: no prompt
        {"16.1", Status::NOT_DETERMINED, false, "", 1, false},  // the prompt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " status " + std::to_string(static_cast<int>(c.status)));
        device->version = c.version;
        device->trackingEnabled = c.trackingFlag;
        device->identifier = c.identifier;
        // A new native side and a new IDFA for each row, so prompts starts from 0 and no request
        // is carried over.
        auto native = std::make_shared<FakeIosNative>();
        native->status = static_cast<std::int32_t>(c.status);
        IDFA identifier(native);
        Engine::Task<void> request = identifier.RequestTrackingAuthorizationAsync();
        EXPECT_EQ(native->prompts, c.prompts);
        // Without a prompt the request is done on return; with one it stays open until the answer.
        // The allowed value below is likewise read before any answer is given.
        EXPECT_EQ(request.IsCompleted(), c.prompts == 0);
        EXPECT_EQ(identifier.isTrackingAllowed(), c.allowed);
        // Gives the open request its answer and a frame to act on it before this row's objects go
        // out of scope.
        if (c.prompts > 0) native->Answer(Status::DENIED);
        Step();
    }
}

TEST_F(AdvertisingIdentifierTest, IosPromptIsShownOnceAndFinishesAfterTheAnswer) {
    using Status = IDFA::TrackingAuthorizationStatus;
    device->version = "14.5";
    auto native = std::make_shared<FakeIosNative>();
    IDFA identifier(native);
    Engine::Task<void> first = identifier.RequestTrackingAuthorizationAsync();
    Engine::Task<void> second = identifier.RequestTrackingAuthorizationAsync();  // while the prompt is up
    EXPECT_EQ(native->prompts, 1);
    // Frames passing without an answer must not finish the request.
    Step(3);
    EXPECT_FALSE(first.IsCompleted());

    // The reply can come before the status changes; the request waits for the status, frame by frame.
    native->reply();
    Step(3);
    EXPECT_FALSE(first.IsCompleted());
    native->status = static_cast<std::int32_t>(Status::AUTHORIZED);
    Step(2);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(identifier.isTrackingAllowed());

    // Answered now: asking again shows nothing.
    Engine::Task<void> third = identifier.RequestTrackingAuthorizationAsync();
    // Checked without a Step, because an answered status leaves nothing to wait for.
    EXPECT_TRUE(third.IsCompleted());
    EXPECT_EQ(native->prompts, 1);
}

TEST_F(AdvertisingIdentifierTest, IosReplyFromANativeThreadResumesOnTheMainThread) {
    device->version = "15.0";
    auto native = std::make_shared<FakeIosNative>();
    IDFA identifier(native);
    Engine::Task<void> request = identifier.RequestTrackingAuthorizationAsync();
    // The join guarantees that the status and the reply have both been written before the main
    // thread runs its next frame.
    std::thread([&] { native->Answer(IDFA::TrackingAuthorizationStatus::RESTRICTED); }).join();
    // Allows up to five frames instead of fixing a number, since only the completion matters here
    // and not the exact frame.
    for (int i = 0; i < 5 && !request.IsCompleted(); ++i) Step();
    EXPECT_TRUE(request.IsCompleted());
    EXPECT_FALSE(identifier.isTrackingAllowed());
}

TEST_F(AdvertisingIdentifierTest, IosIdentifierComesFromTheDeviceAndIsCached) {
    device->identifier = kDeviceId;
    IDFA identifier(std::make_shared<FakeIosNative>());
    EXPECT_EQ(Get(identifier), kDeviceId);
    // With the device now returning nothing, the second Get can only be served from the cache.
    device->identifier = "";
    EXPECT_EQ(Get(identifier), kDeviceId);
}

TEST_F(AdvertisingIdentifierTest, UnsupportedPlatformHasNoIdentifierAndNoTracking) {
    UnsupportedAdId identifier;
    EXPECT_FALSE(identifier.isTrackingAllowed());
    EXPECT_TRUE(identifier.RequestTrackingAuthorizationAsync().IsCompleted());
    EXPECT_EQ(Get(identifier), AAdvertisingIdentifier::INVALID);
    // The desktop module uses it unless a platform installs another identifier.
    EXPECT_NE(dynamic_cast<UnsupportedAdId*>(&UserConsentModule::advertisingIdentifier()), nullptr);
}

TEST_F(AdvertisingIdentifierTest, APlatformFactoryChoosesTheIdentifier) {
    auto play = std::make_shared<FakePlayServices>();
    // GAID is built on a reference to the fake, so the factory captures the shared pointer by
    // value to keep the fake alive beyond this test's own variable.
    UserConsentModule::SetAdvertisingIdentifierFactory([play] { return std::make_unique<GAID>(*play); });
    // Drops the current setup, so the next access builds the module again and goes through the new
    // factory.
    UserConsentModule::Reset();
    EXPECT_NE(dynamic_cast<GAID*>(&UserConsentModule::advertisingIdentifier()), nullptr);
    EXPECT_EQ(play->lookups, 1);  // read at once when the module sets up
}

}  // namespace ConsentTests
