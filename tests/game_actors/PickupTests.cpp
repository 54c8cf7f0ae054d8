// Pickups: taken by the cowboy only, carried in a trailing stack, delivered into a wagon one delay
// apart (last taken first), credited on arrival and never twice.
#include "ConvoyTestSupport.h"

#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Gameplay/Entities/Convoy/ConvoyPickupCollector.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyPickupController.h"
#include "game/Gameplay/Pickups/Pickup.h"
#include "game/Gameplay/Templates/ActorTemplates.h"

namespace ActorsTests {
namespace {

using Orbelle::Dustwain::Gameplay::Entities::Convoy::ConvoyPickupCollector;
using Orbelle::Dustwain::Gameplay::Entities::Cowboy::CowboyPickupController;
using Orbelle::Dustwain::Gameplay::Pickups::Pickup;
using Orbelle::Dustwain::Services::Currency::Currency;
using Orbelle::Dustwain::Services::Currency::CurrencyService;

// Follows pickups from the ground to their credit. A pickup is placed from a template, the cowboy
// is moved over it so that a contact puts it in his stack, and the stack then sends it to the
// collector in the goods wagon, by a direct call or by contact. Coins are read from the currency
// service, repairs from the convoy's health and the journal. Settings and actor templates must be
// registered before the level, convoy and cowboy are built from them.
class PickupTest : public ConvoyTest {
protected:
    void SetUp() override {
        ConvoyTest::SetUp();
        Engine::Json document = ShippedSettings();
        // Keeps the convoy standing for the length of a test, since a collector position read once
        // is used again seconds later.
        document["convoySettingsData"]["timeToMove"] = 1000.0f;
        document["convoySettingsData"]["health"] = 100;
        // Starting from zero makes the balance equal to what the pickups brought in.
        document["startingCoins"] = 0;
        RegisterSettings(document);
        Orbelle::Dustwain::Gameplay::Templates::RegisterActorTemplates();
        MakeLevel();
        convoy = &MakeConvoy({{Convoy::WagonType::Dustwain, 3}}, 1.0f, 100.0f, {0, 0});
        convoy->AddWagon(*Engine::ObjectTemplates::Find("GoodsWagon"));
        // The goods wagon was added last, so it is the back of the list, and its collector sits
        // somewhere below it.
        collector = convoy->wagons.back()->GetComponentInChildren<ConvoyPickupCollector>();
        Engine::SceneObject& cowboyObject = Engine::Instantiate(*Engine::ObjectTemplates::Find("Cowboy"));
        // A parking place away from the wagons and from the pickups at x 10 and 12, so nothing is
        // taken or delivered until a test moves him.
        cowboyObject.GetTransform().SetPosition({8, 0, 0});
        cowboy = cowboyObject.GetComponent<Orbelle::Dustwain::Gameplay::Entities::Cowboy::CowboyEntity>();
        stack = cowboyObject.GetComponent<CowboyPickupController>();
        Step();
    }
    Pickup& Place(const char* templateName, glm::vec2 at) {
        Engine::SceneObject& object = Engine::Instantiate(*Engine::ObjectTemplates::Find(templateName));
        object.GetTransform().SetPosition(glm::vec3(at, 0.0f));
        return *object.GetComponent<Pickup>();
    }
    /// Rides the cowboy (by moving him, as a test may) over each pickup in turn.
    void Take(const std::vector<Pickup*>& pickups) {
        for (Pickup* p : pickups) {
            // The order of the list becomes the order of the stack, which later decides who is
            // delivered first.
            cowboy->GetTransform().SetPosition(p->GetTransform().Position());
            // Two steps let the contact be noticed before he moves on.
            Step(2);
        }
        cowboy->GetTransform().SetPosition({8, 0, 0});
        Step(2);
    }
    // Compares addresses, so it finds this very pickup and not just one of the same kind.
    bool InStack(const Pickup& pickup) const {
        for (int i = 0; i < stack->PickupCount(); ++i)
            if (stack->PickupAt(i) == &pickup) return true;
        return false;
    }
    std::int64_t Coins() const { return ServiceLocator::Get<CurrencyService>()->GetCurrencyAmount(Currency::Coins); }
    Convoy::ConvoyEntity* convoy = nullptr;
    ConvoyPickupCollector* collector = nullptr;
    Orbelle::Dustwain::Gameplay::Entities::Cowboy::CowboyEntity* cowboy = nullptr;
    CowboyPickupController* stack = nullptr;
};

TEST_F(PickupTest, OnlyTheCowboyTakesThemAndTheyTrailAboveHim) {
    Pickup& bag = Place("CoinsPickup", {12, 0});
    // Both stand on the bag and are of kinds that may not take it; the bag stays on the ground
    // with its collider on.
    MakeEntity("Enemy", EntityType::Enemy, {12, 0}, 50, 0.5f, false);
    MakeEntity("ConvoyPart", EntityType::Convoy, {12, 0.2f}, 50, 0.5f, false);
    Step(3);
    EXPECT_EQ(stack->PickupCount(), 0);
    EXPECT_TRUE(bag.pickupCollider2D->IsEnabled());
    Take({&bag});
    ASSERT_EQ(stack->PickupCount(), 1);
    // Once taken, its collider is off, so no further contact can take it again.
    EXPECT_FALSE(bag.pickupCollider2D->IsEnabled());
    EXPECT_EQ(Engine::SortingLayer::IDToName(bag.spriteRenderer->SortingLayerID()), "WorldUI");
    // Gives the trailing bag time to catch up with the follow point, as it lags behind while he
    // moves.
    StepSeconds(2.0f);
    const glm::vec3 follow = stack->followTransform->Position();
    EXPECT_NEAR(bag.GetTransform().Position().x, follow.x, 0.01f);
    EXPECT_NEAR(bag.GetTransform().Position().y, follow.y, 0.01f);
    EXPECT_EQ(Coins(), 0);  // carried, not yet credited
}

TEST_F(PickupTest, ThreeDeliveriesStartOneDelayApartLastTakenFirstAndAreCreditedOnArrival) {
    Pickup& first = Place("CoinsPickup", {10, 3});
    Pickup& second = Place("CoinsPickup", {10, 5});
    Pickup& third = Place("CoinsPickup", {10, 7});
    Take({&first, &second, &third});
    ASSERT_EQ(stack->PickupCount(), 3);
    // Called directly instead of by riding to the wagon, so the clock of this test starts exactly
    // with the delivery.
    stack->CollectPickups(*collector);
    // With a delay of 0.25 s the third sets off at 0.25 s, the second at 0.5 s and the first at
    // 0.75 s. Each checkpoint lies about 0.05 s to one side of such a start.
    const struct {
        float at;
        int carried;
        bool firstFlying, secondFlying, thirdFlying;
    } checkpoints[] = {
        {0.2f, 3, false, false, false},
        {0.3f, 2, false, false, true},
        {0.55f, 1, false, true, true},
        {0.8f, 0, true, true, true},
    };
    float elapsed = 0.0f;
    std::int64_t coinsSeen = 0;
    for (const auto& c : checkpoints) {
        // The small margin absorbs rounding in the summed steps; without it 0.2 s could take 13
        // steps instead of 12.
        while (elapsed + 1e-4f < c.at) {
            Step();
            elapsed += 1.0f / 60.0f;
            // Checked on every step, so a credit that is taken back for a moment would be noticed.
            EXPECT_GE(Coins(), coinsSeen);
            coinsSeen = Coins();
        }
        SCOPED_TRACE(c.at);
        EXPECT_EQ(stack->PickupCount(), c.carried);
        EXPECT_EQ(!InStack(first), c.firstFlying);
        EXPECT_EQ(!InStack(second), c.secondFlying);
        EXPECT_EQ(!InStack(third), c.thirdFlying);
        EXPECT_EQ(first.IsFlying(), c.firstFlying);  // the first set off just before 0.8 s
    }
    EXPECT_LT(Coins(), 30);  // the first has only just set off
    StepSeconds(3.0f);
    // Three bags of 10 coins each.
    EXPECT_EQ(Coins(), 30);
}

TEST_F(PickupTest, AHealthKitAtFullHealthStillReportsItsHeal) {
    BusJournal journal;
    Pickup& kit = Place("RepairPickup", {10, 3});
    Take({&kit});
    // Empties the journal of anything recorded while taking the kit, so only the delivery is left
    // to check.
    journal.Take();
    stack->CollectPickups(*collector);
    StepSeconds(3.0f);
    EXPECT_EQ(convoy->Health()->CurrentHealth(), 100);
    // The full 25 is reported although the health was already at 100 and stays there.
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"Number 25"});
}

TEST_F(PickupTest, ASecondContactWhileDeliveriesWaitCreditsNothingTwice) {
    Pickup& a = Place("CoinsPickup", {10, 3});
    Pickup& b = Place("CoinsPickup", {10, 5});
    Take({&a, &b});
    // The cowboy rides against the goods wagon's collector: b sets off at 0.25 s, a waits until 0.5 s.
    const glm::vec3 wagonAt = collector->GetTransform().Position();
    cowboy->GetTransform().SetPosition(wagonAt + glm::vec3(1.0f, 0, 0));
    Step(2);
    ASSERT_TRUE(a.IsScheduled());
    cowboy->GetTransform().SetPosition({8, 0, 0});
    // About 0.38 s after the contact: b has set off and a still has some 0.12 s to wait.
    StepSeconds(0.35f);
    // A second contact while a still waits: were a sent again, it would set off a second time while
    // fading after its first arrival, and be credited twice.
    stack->collectDelayBetweenPickups = 0.7f;
    cowboy->GetTransform().SetPosition(wagonAt + glm::vec3(1.0f, 0, 0));
    Step(2);
    StepSeconds(3.0f);
    // Two bags of 10, each credited once.
    EXPECT_EQ(Coins(), 20);
    EXPECT_EQ(stack->PickupCount(), 0);
    // One taken during a delivery waits in the stack for the next contact.
    cowboy->GetTransform().SetPosition({8, 0, 0});
    Step(2);
    // Placed where the cowboy is parked, so he takes it without moving and without touching the
    // collector.
    Pickup& late = Place("CoinsPickup", {8, 0});
    Step(3);
    EXPECT_EQ(stack->PickupCount(), 1);
    EXPECT_FALSE(late.IsScheduled());
}

}  // namespace
}  // namespace ActorsTests
