// The level-up popup: perks drawn by weight from the catalogue, the carbine upgrade only with a carbine
// wagon, a pick applies its perk and hides the popup on real time, and the weighted random list.
#include <map>
#include <set>

#include "InterfaceTestSupport.h"

#include "engine/ui/InterfaceGroup.h"
#include "game/Extensions/WeightedRandomList.h"
#include "game/Gameplay/Popups/LevelUp/PerkDisplay.h"
#include "game/Gameplay/UI/TextLayout.h"
#include "game/Services/Perks/PerkAppliedEvent.h"

namespace InterfaceTests {
namespace {

using Emberly::Extensions::WeightedRandomList;

// Tests the weighted list alone, then the popup that offers perks from a catalogue, and last the
// line breaking helper. The fixture can replace the catalogue in the shipped settings before
// services and interface start, and it reads back the ids on the visible cards. The tests of
// picking force a level-up instead, press or tap a card, and watch for PerkAppliedEvent on the
// event bus. The bus is reached through a single instance while the listeners are local objects,
// so each of these tests removes its listener before it ends.
TEST(WeightedRandomList, DrawsEachItemInProportionToItsWeight) {
    WeightedRandomList<char> list(42);
    list.Add('a', 1);
    list.Add('b', 3);
    list.Add('z', 0);   // no chance: not added
    list.Add('n', -2);  // no chance: not added
    EXPECT_EQ(list.Count(), 2u);
    std::map<char, int> draws;
    for (int i = 0; i < 40000; ++i) ++draws[*list.Next()];
    // Checked before the lookups below, because `draws[...]` inserts a missing key. Two keys mean
    // that neither 'z' nor 'n' was ever drawn.
    EXPECT_EQ(draws.size(), 2u);
    // The weights add up to 4, so 'b' is due 3/4 of the draws. With 40000 draws the standard
    // deviation of that share is about 0.002, so 0.02 leaves ample room, and the fixed seed makes
    // the result repeatable.
    EXPECT_NEAR(draws['b'] / 40000.0, 0.75, 0.02);
    EXPECT_NEAR(draws['a'] / 40000.0, 0.25, 0.02);
}

TEST(WeightedRandomList, RemovedItemsAreNoLongerDrawnAndAnEmptyListGivesNothing) {
    WeightedRandomList<int> list(3);
    EXPECT_EQ(list.Next(), nullptr);
    list.Add(1, 5);
    list.Add(2, 5);
    list.Add(1, 5);
    // Item 1 was added twice with weight 5, yet one Remove takes it out completely: the second
    // call finds nothing, and the total falls to the 5 of item 2.
    EXPECT_TRUE(list.Remove(1));
    EXPECT_FALSE(list.Remove(1));
    EXPECT_EQ(list.TotalWeight(), 5);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(*list.Next(), 2);
    list.Remove(2);
    EXPECT_EQ(list.Next(), nullptr);
}

TEST(WeightedRandomList, TheSameSeedDrawsTheSameSequence) {
    WeightedRandomList<int> first(9), second(9);
    // The items go into both lists in the same order with the same weights, 1 to 5, so the seed is
    // what has to fix the sequence.
    for (int item = 0; item < 5; ++item) first.Add(item, item + 1), second.Add(item, item + 1);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(*first.Next(), *second.Next());
}

/// A perk catalogue entry for a test.
Engine::Json Perk(int perkId, int weight, const std::string& title) {
    // The title doubles as the description and the modifier list is empty, as the tests tell perks
    // apart by id and need no effect on stats.
    return {{"perkId", perkId},       {"weight", weight},     {"iconSprite", "Perks/CowboyDamage"},
            {"title", title},         {"description", title}, {"statModifiers", Engine::Json::array()}};
}

// These are the integer values of PerkId that Offered() casts back to. kDamage has to equal
// PerkId::CowboyDamage, by which the long description test finds its card.
constexpr int kDamage = 671242, kSpeed = 979821, kProjectiles = 774772, kRange = 120039, kCarbine = 123074, kUpgrade = 484828,
              kGoods = 543981;

class LevelUpTest : public InterfaceTest {
protected:
    // Swaps the whole perk collection and keeps the other shipped settings. The services must
    // start with the changed document before the interface is built; the request at the end then
    // shows the popup with its first draw.
    void StartWithCatalogue(const std::vector<Engine::Json>& perks) {
        Engine::Json document = ShippedGameSettingsJson();
        document["perkSettings"]["perkSettingsDataCollection"] = perks;
        StartServices(&document);
        StartInterface();
        Request(PopupId::LevelUpPopup);
    }
    /// The perk ids on the shown cards, in card order.
    std::vector<int> Offered() const {
        std::vector<int> ids;
        // Cards that have no perk to show are switched off but stay in the collection, so a card
        // counts only if it exists, is active and holds a perk.
        for (const auto& card : ui.levelUpPopup->PerkDisplayCollection())
            if (card && card->GetSceneObject().ActiveSelf() && card->PerkSettingsData())
                ids.push_back(static_cast<int>(card->PerkSettingsData()->PerkId()));
        return ids;
    }
    // Collects the ids seen over many draws. InitializePerks draws afresh each time, without the
    // popup being closed and requested again.
    std::set<int> OfferedOverManyShows(int shows) {
        std::set<int> seen;
        for (int i = 0; i < shows; ++i) {
            ui.levelUpPopup->InitializePerks();
            for (int id : Offered()) seen.insert(id);
        }
        return seen;
    }
};

TEST_F(LevelUpTest, TheCarbineUpgradeIsOfferedOnlyWithACarbineWagon) {
    StartWithCatalogue({Perk(kDamage, 1, "d"), Perk(kSpeed, 1, "s"), Perk(kRange, 1, "r"), Perk(kUpgrade, 50, "u")});
    bool hasCarbine = false;
    // The popup keeps the callable and asks it when it draws, so changing `hasCarbine` is enough
    // to alter the next offer.
    ui.levelUpPopup->SetHasCarbineWagon([&] { return hasCarbine; });
    EXPECT_FALSE(OfferedOverManyShows(50).contains(kUpgrade));
    hasCarbine = true;
    // The weight of 50 against three weights of 1 makes a miss unlikely: one show leaves the
    // upgrade out with a chance of 3/53 × 2/52 × 1/51, about 1 in 23000, and there are 50 shows.
    EXPECT_TRUE(OfferedOverManyShows(50).contains(kUpgrade));
}

TEST_F(LevelUpTest, ALongDescriptionWrapsInsideItsCard) {
    Engine::Json longPerk = Perk(kDamage, 1, "d");
    longPerk["description"] = "Every bullet of the cowboy hits harder, so riders fall in fewer shots than before";
    StartWithCatalogue({longPerk, Perk(kSpeed, 1, "s"), Perk(kRange, 1, "r")});
    Step();
    for (const auto& card : ui.levelUpPopup->PerkDisplayCollection()) {
        // Three perks for three cards make sure that the long one is offered, but its place is
        // random, so the card is looked up by id. Reaching the end of the loop means that no card
        // had it.
        if (!card->PerkSettingsData() || card->PerkSettingsData()->PerkId() != Orbelle::Dustwain::Services::Perks::PerkId::CowboyDamage)
            continue;
        const Engine::Text* description = card->GetSceneObject().GetTransform().Find("Description")->GetSceneObject().GetComponent<Engine::Text>();
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->GetText(), longPerk["description"].get<std::string>()) << "shown as written";
        EXPECT_TRUE(description->Wrapping());
        EXPECT_GE(description->LineCount(), 2) << "broken into lines by the text itself";
        const float lineHeight = description->FontSize() * 1.1f;
        // One extra line height is allowed, as 1.1 times the font size is only an estimate. With a
        // font size of 20 a line counts as 22, so a box 60 high admits three lines (66 ≤ 82) but
        // not four (88).
        EXPECT_LE(description->LineCount() * lineHeight, description->GetComponent<Engine::InterfaceRect>()->Rect().height + lineHeight)
            << "the lines stay in the card's description box";
        return;
    }
    FAIL() << "the long perk was not offered";
}

TEST_F(LevelUpTest, APerkOfWeightZeroIsNeverOffered) {
    // Four perks with a weight compete for three cards, so every card can be filled without the
    // one of weight 0.
    StartWithCatalogue({Perk(kGoods, 0, "never"), Perk(kDamage, 1, "d"), Perk(kSpeed, 1, "s"), Perk(kRange, 1, "r"),
                        Perk(kProjectiles, 1, "p")});
    EXPECT_FALSE(OfferedOverManyShows(100).contains(kGoods));
}

TEST_F(LevelUpTest, ExactlyAsManyEligiblePerksAsCardsAreAllOffered) {
    // No wagon is reported here, so kUpgrade drops out despite its weight of 9. Three eligible
    // perks remain for three cards, and each must appear exactly once however uneven the weights
    // are.
    StartWithCatalogue({Perk(kDamage, 1, "d"), Perk(kSpeed, 7, "s"), Perk(kCarbine, 2, "c"), Perk(kUpgrade, 9, "u")});
    for (int i = 0; i < 20; ++i) {
        ui.levelUpPopup->InitializePerks();
        std::vector<int> offered = Offered();
        // The draw order is random, so the ids are sorted; the expected list is therefore written
        // in ascending order of the id values.
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, (std::vector<int>{kCarbine, kDamage, kSpeed}));
    }
}

TEST_F(LevelUpTest, TwoRecordsOfOneIdFillOneCardAndSpareCardsAreHidden) {
    // Drawing either kDamage record must rule out the other one. That leaves two distinct ids for
    // three cards, and the card at index 2 stays hidden.
    StartWithCatalogue({Perk(kDamage, 1, "first"), Perk(kDamage, 1, "second"), Perk(kSpeed, 1, "s")});
    ui.levelUpPopup->InitializePerks();
    std::vector<int> offered = Offered();
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<int>{kDamage, kSpeed}));
    EXPECT_FALSE(ui.levelUpPopup->PerkDisplayCollection()[2]->GetSceneObject().ActiveSelf());
}

TEST_F(LevelUpTest, WithNothingToOfferThePopupClosesInsteadOfPausingForEver) {
    // Neither record is eligible, one for its weight and the other for want of a wagon. The popup
    // has been requested all the same, so it has to close by itself to release the pause.
    StartWithCatalogue({Perk(kDamage, 0, "d"), Perk(kUpgrade, 5, "only with a carbine wagon")});
    EXPECT_TRUE(Offered().empty());
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(ui.levelUpPopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(LevelUpTest, ALevelUpShowsCardsAndAPickAppliesThePerkThenResumesOnRealTime) {
    StartInterface();
    std::vector<std::string> applied;
    struct Listener {
        std::vector<std::string>* applied;
        void OnPerk(const Orbelle::Dustwain::Services::Perks::PerkAppliedEvent& e) { applied->push_back(e.PerkSettingsData().Title()); }
    } listener{&applied};
    auto& bus = Relaywork::EventManager::Instance();
    bus.AddListener<Orbelle::Dustwain::Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::OnPerk));

    experience->ForceLevelUp();  // raises the level-up and the popup request
    ASSERT_TRUE(Shown(ui.levelUpPopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    ASSERT_EQ(Offered().size(), 3u);
    const std::vector<int> offered = Offered();
    // A set drops duplicates, so a size of 3 proves that the three cards differ.
    const std::set<int> distinct(offered.begin(), offered.end());
    EXPECT_EQ(distinct.size(), 3u);

    // The show animation plays while the game is paused.
    auto* group = ui.levelUpPopup->GetComponent<Engine::InterfaceGroup>();
    Engine::Transform& content = *ui.levelUpPopup->GetSceneObject().GetTransform().Find("Safe Area/Content");
    // The time scale is 0 here, so alpha and scale can reach 1 only if the animation runs on
    // unscaled time.
    StepSeconds(0.25f);
    EXPECT_NEAR(group->Alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(content.LocalScale().x, 1.0f, 1e-4f);

    Popups::PerkDisplay* card = ui.levelUpPopup->PerkDisplayCollection()[1].Get();
    // Copied before the press, so that the comparison does not depend on what the card holds
    // afterwards.
    const std::string title = card->PerkSettingsData()->Title();
    card->CardButton()->Press();
    // No step lies between press and check: the perk is applied and the event delivered within
    // Press().
    EXPECT_EQ(applied, (std::vector<std::string>{title}));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown(ui.levelUpPopup)) << "hiding takes 0.2 s";
    // 0.1 s and 0.15 s make 0.25 s, just past the 0.2 s hide; only then may the game run again.
    StepSeconds(0.15f);
    EXPECT_FALSE(Shown(ui.levelUpPopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    // The delegate is built again from the same object and method to name the listener that is to
    // go.
    bus.RemoveListener<Orbelle::Dustwain::Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::OnPerk));
}

TEST_F(LevelUpTest, ASecondPickDuringTheHideAppliesItsPerkToo) {
    StartInterface();
    int appliedCount = 0;
    struct Listener {
        int* count;
        void OnPerk(const Orbelle::Dustwain::Services::Perks::PerkAppliedEvent&) { ++*count; }
    } listener{&appliedCount};
    auto& bus = Relaywork::EventManager::Instance();
    bus.AddListener<Orbelle::Dustwain::Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::OnPerk));

    experience->ForceLevelUp();
    StepSeconds(0.25f);
    ui.levelUpPopup->PerkDisplayCollection()[0]->CardButton()->Press();
    // A few frames into the hide the popup is still there, and its cards must still react.
    Step(3);
    ui.levelUpPopup->PerkDisplayCollection()[2]->CardButton()->Press();
    EXPECT_EQ(appliedCount, 2);
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown(ui.levelUpPopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);

    // Shown again, a late hide cannot close it.
    experience->ForceLevelUp();
    // Longer than a hide takes, so one left over from the two picks would have closed the popup by
    // now.
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(ui.levelUpPopup));
    bus.RemoveListener<Orbelle::Dustwain::Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::OnPerk));
}

TEST_F(LevelUpTest, APointerTapOnACardPicksItThroughTheBackdrop) {
    StartInterface();
    int appliedCount = 0;
    struct Listener {
        int* count;
        void OnPerk(const Orbelle::Dustwain::Services::Perks::PerkAppliedEvent&) { ++*count; }
    } listener{&appliedCount};
    auto& bus = Relaywork::EventManager::Instance();
    bus.AddListener<Orbelle::Dustwain::Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::OnPerk));

    experience->ForceLevelUp();
    StepSeconds(0.3f);
    // A tap beside the panel lands on the dim backdrop: nothing is picked, the popup stays.
    Engine::EventSystem::PointerDown({10, 10});
    Engine::EventSystem::PointerUp({10, 10});
    EXPECT_EQ(appliedCount, 0);
    EXPECT_TRUE(Shown(ui.levelUpPopup));

    glm::vec3 corners[4];
    ui.levelUpPopup->PerkDisplayCollection()[0]->GetComponent<Engine::InterfaceRect>()->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so their mean is the centre: (100, 200) and (300, 600) give
    // (200, 400). World corners of the canvas serve directly as pointer positions.
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) / 2.0f;
    // Unlike Press(), a pointer tap goes through the event system's search for what lies under it,
    // so a backdrop covering the cards would make this fail.
    Engine::EventSystem::PointerDown(centre);
    Engine::EventSystem::PointerUp(centre);
    EXPECT_EQ(appliedCount, 1);
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown(ui.levelUpPopup));
    bus.RemoveListener<Orbelle::Dustwain::Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::OnPerk));
}

TEST(BreakLines, BreaksAtSpacesWithinTheLineLength) {
    struct Case {
        const char* text;
        std::size_t width;
        const char* expected;
    };
    // With a width of 28, "A goods wagon joins the" has 23 characters and "convoy:" would make it
    // 31, so the line breaks before that word. A word longer than the width stays whole, and
    // existing breaks are kept. The accented case has 9 characters in 11 bytes and still fits a
    // width of 9, so characters are counted, not UTF-8 bytes.
    for (const Case& c : {Case{"+1 riding speed", 28, "+1 riding speed"},
                          Case{"A goods wagon joins the convoy: a bigger reward at the finish", 28,
                               "A goods wagon joins the\nconvoy: a bigger reward at\nthe finish"},
                          Case{"unbreakablewordthatislong ok", 10, "unbreakablewordthatislong\nok"},
                          Case{"kept\nbreak here", 40, "kept\nbreak here"}, Case{"", 10, ""},
                          Case{"caf\xC3\xA9 caf\xC3\xA9", 9, "caf\xC3\xA9 caf\xC3\xA9"}}) {
        EXPECT_EQ(UI::BreakLines(c.text, c.width), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace InterfaceTests
