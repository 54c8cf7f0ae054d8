// The settings assets: the shipped ones load, new records hold their defaults, lookups by id, and
// broken assets are refused with an error that names the file and the field.
#include "tests/support/TempFolder.h"
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>

#include "ServicesTestSupport.h"
#include "engine/core/Resources.h"
#include "game/GameContent.h"

namespace ServicesTests {
namespace {

using Settings::SettingsLoader;
using ::testing::HasSubstr;

using TestSupport::TempFolder;

// Used to place changed or broken asset files in temporary folders.
void WriteText(const std::filesystem::path& path, const std::string& text) { TestSupport::WriteBytes(path, text); }

// Most of these tests take the shipped settings as JSON, change one part and read the result
// through SettingsLoader. Starting from a complete asset matters because the loader refuses
// missing and unknown members, so a small handwritten document would fail for reasons other than
// the one tested. The broken assets have suites of their own further down.
class SettingsTest : public ServicesTest {};

TEST_F(SettingsTest, TheShippedAssetsLoad) {
    const auto root = SourceContent();
    const Settings::GameSettings settings = SettingsLoader::LoadGameSettings(root / SettingsLoader::GameSettingsAsset);
    // Two entries are the least that allow a level-up: the first entry and the threshold for level
    // 1.
    EXPECT_GE(settings.ExperienceSettingsData().LevelExperience().size(), 2u);
    // The checks on game values are loose bounds, so the shipped numbers can be tuned without
    // changing this test.
    EXPECT_GT(settings.ConvoySettingsData().Health(), 0);
    EXPECT_GT(settings.CowboySettingsData().ProjectileSettingsData().Damage(), 0);
    EXPECT_FALSE(settings.EnemySettings().EnemySettingsDataCollection().empty());
    EXPECT_FALSE(settings.PerkSettings().PerkSettingsDataCollection().empty());
    for (const auto& enemy : settings.EnemySettings().EnemySettingsDataCollection()) {
        EXPECT_GT(enemy.Health(), 0) << enemy.Id();
        EXPECT_FALSE(enemy.ProjectileSettingsData().ProjectileTemplateName().empty()) << enemy.Id();
    }

    const Settings::ComponentSettings components =
        SettingsLoader::LoadComponentSettings(root / SettingsLoader::ComponentSettingsAsset);
    // An exact count: adding or removing an outfit in the shipped asset means changing this line
    // too.
    EXPECT_EQ(components.CowboyEquipmentSetDataCollection().size(), 4u);
    EXPECT_TRUE(components.TrainCameraShakeSettings().IsConstant());
    EXPECT_FALSE(components.ShotCameraShakeSettings().IsConstant());
}

TEST_F(SettingsTest, RegisterGameContentLoadsTheAssetsOfTheContentRoot) {
    TempFolder copy;
    // Works on a full copy, because registration reads from a whole content folder and the source
    // tree must stay unchanged.
    std::filesystem::copy(SourceContent(), copy.Path(), std::filesystem::copy_options::recursive);
    Engine::Json document = ShippedGameSettingsJson();
    // A marker value that shows which folder was read: it is written only to the copy.
    document["startingCoins"] = 777;
    WriteText(copy.Path() / SettingsLoader::GameSettingsAsset, document.dump());
    // The root has to be set before RegisterGameContent, which takes its assets from there.
    Engine::Resources::SetContentRoot(copy.Path());

    Orbelle::Dustwain::RegisterGameContent();
    // Ends the test on null, since the next line dereferences the result.
    ASSERT_NE(Orbelle::Dustwain::LoadedGameSettings(), nullptr);
    EXPECT_EQ(Orbelle::Dustwain::LoadedGameSettings()->StartingCoins(), 777);
    EXPECT_NE(Engine::ObjectTemplates::Find("GlobalObjects"), nullptr);
}

TEST_F(SettingsTest, BrokenContentIsRefusedBeforeAnythingIsRegistered) {
    TempFolder copy;
    std::filesystem::copy(SourceContent(), copy.Path(), std::filesystem::copy_options::recursive);
    const auto componentFile = copy.Path() / SettingsLoader::ComponentSettingsAsset;
    // Only the component settings are removed. The root settings stay valid, so the refusal must
    // come from the second asset.
    std::filesystem::remove(componentFile);
    Engine::Resources::SetContentRoot(copy.Path());
    try {
        Orbelle::Dustwain::RegisterGameContent();
        // Reached only if registration returned normally. Another type of exception passes this
        // catch and is reported by GoogleTest as a failure.
        FAIL() << "missing settings asset accepted";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.File(), componentFile.string());
    }
    // The object template that a successful registration adds must be absent, so a failed start
    // leaves no half-registered content. This relies on each test starting with no templates left
    // from an earlier one.
    EXPECT_EQ(Engine::ObjectTemplates::Find("GlobalObjects"), nullptr);
}

// These are the values of records built in code, without JSON. They do not fill gaps in an asset:
// a member missing from a file is an error, as the MissingField case shows.
TEST_F(SettingsTest, NewRecordsHoldTheirDefaults) {
    const Settings::CowboySettingsData cowboy;
    EXPECT_FLOAT_EQ(cowboy.Speed(), 5.0f);
    EXPECT_FLOAT_EQ(cowboy.AttackRange(), 4.0f);
    EXPECT_FLOAT_EQ(cowboy.AttackSpeed(), 2.0f);
    const Settings::ConvoySettingsData convoy;
    // A default of 0 is not a health the loader accepts from the root asset, where it must be at
    // least 1.
    EXPECT_EQ(convoy.Health(), 0);
    EXPECT_FLOAT_EQ(convoy.TimeToMove(), 3.0f);
    EXPECT_FLOAT_EQ(convoy.Acceleration(), 5.0f);
    EXPECT_FLOAT_EQ(convoy.MaxSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(convoy.AttackRange(), 5.0f);
    const Settings::KnockbackSettings knockback;
    EXPECT_FLOAT_EQ(knockback.Force(), 4.0f);
    EXPECT_FLOAT_EQ(knockback.Duration(), 0.25f);
    const Settings::SkillSettings skills;
    EXPECT_FLOAT_EQ(skills.FrenzySkillSettingsData().CowboySpeedMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(skills.FrenzySkillSettingsData().CowboyAttackSpeedMultiplier(), 2.0f);
    EXPECT_FLOAT_EQ(skills.SlowdownSkillSettingsData().ConvoyMaxSpeedMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(skills.AccelerateSkillSettingsData().ConvoyMaxSpeedMultiplier(), 2.0f);
    EXPECT_EQ(Settings::PerkSettingsData().Weight(), 1);
    const Settings::CameraShakeSettings shake;
    EXPECT_TRUE(shake.IsEnabled());
    // The default shake has no strength along z.
    EXPECT_EQ(shake.Strength(), glm::vec3(1.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(shake.Frequency(), 10.0f);
    EXPECT_FLOAT_EQ(shake.Duration(), 1.0f);
    EXPECT_FALSE(shake.IsConstant());
}

TEST_F(SettingsTest, ValuesLoadIntoTheirRecords) {
    Engine::Json document = ShippedGameSettingsJson();
    // Too large for 32 bits, so the value survives only if reading and storage are both 64 bits
    // wide.
    document["startingCoins"] = 9000000000LL;
    // Replaces the whole record, so both of its members have to be given.
    document["convoySettingsData"]["carbineWagonSettingsData"]["projectileSettingsData"]["knockbackSettings"] = {{"force", 1.5},
                                                                                                              {"duration", 0.5}};
    document["skillSettings"]["frenzySkillSettingsData"]["startOnCooldown"] = true;
    document["skillSettings"]["frenzySkillSettingsData"]["cooldown"] = 12.5;
    // A valid curve: after the first entry, each step must be at least 1.
    document["experienceSettingsData"]["levelExperience"] = {0, 3, 7};
    const auto& settings = SettingsFrom(document);
    EXPECT_EQ(settings.StartingCoins(), 9000000000LL);
    const auto& knockback = settings.ConvoySettingsData().CarbineWagonSettingsData().ProjectileSettingsData().KnockbackSettings();
    EXPECT_FLOAT_EQ(knockback.Force(), 1.5f);
    EXPECT_FLOAT_EQ(knockback.Duration(), 0.5f);
    EXPECT_TRUE(settings.SkillSettings().FrenzySkillSettingsData().StartOnCooldown());
    EXPECT_FLOAT_EQ(settings.SkillSettings().FrenzySkillSettingsData().Cooldown(), 12.5f);
    EXPECT_EQ(settings.ExperienceSettingsData().LevelExperience(), (std::vector<std::int32_t>{0, 3, 7}));
}

// The loader reads zero and negative values here without an error, so code that applies a
// knockback has to ask IsValid.
TEST_F(SettingsTest, KnockbackIsValidOnlyWithPositiveForceAndDuration) {
    struct Case {
        double force, duration;
        bool valid;
    };
    // Each of the two values is made zero in turn while the other stays valid. The pair 0.01, 0.01
    // shows that small positive values are enough.
    for (const Case& c : {Case{4, 0.25, true}, Case{0, 0.25, false}, Case{4, 0, false}, Case{-1, 1, false}, Case{0.01, 0.01, true}}) {
        const Engine::Json node = {{"force", c.force}, {"duration", c.duration}};
        Engine::JsonReader reader(node, "test.json");
        EXPECT_EQ(SettingsLoader::ReadKnockbackSettings(reader).IsValid(), c.valid) << c.force << ", " << c.duration;
    }
}

TEST_F(SettingsTest, EnemyLookupIsExactAndTheFirstRecordOfAnIdWins) {
    Engine::Json document = ShippedGameSettingsJson();
    auto& enemies = document["enemySettings"]["enemySettingsDataCollection"];
    // A copy, not a reference, so changing its health leaves the first record as it was.
    Engine::Json twin = enemies[0];
    // Taken from the asset, so the test does not depend on a particular enemy name.
    const std::string id = twin["id"];
    twin["health"] = 999;
    enemies.push_back(twin);
    const auto& settings = SettingsFrom(document);

    const Settings::EnemySettingsData* found = nullptr;
    ASSERT_TRUE(settings.EnemySettings().TryGetEnemySettingsData(id, found));
    // Compares addresses: the lookup returns a pointer into the settings' own collection, not a
    // copy. The pointer is good only as long as those settings live.
    EXPECT_EQ(found, &settings.EnemySettings().EnemySettingsDataCollection()[0]);
    EXPECT_NE(found->Health(), 999);

    // Changes the case of the first letter only. This needs a shipped id that begins with a
    // capital; otherwise the text would equal the id and the lookup would succeed.
    std::string otherCase = id;
    // std::tolower is undefined for negative values other than EOF, and char may be signed, hence
    // the cast to unsigned char.
    otherCase[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(otherCase[0])));
    EXPECT_FALSE(settings.EnemySettings().TryGetEnemySettingsData(otherCase, found));
    EXPECT_EQ(found, nullptr);
    // Pointed at a record again, so that the null below must come from the second failed lookup
    // and not from the first.
    found = &settings.EnemySettings().EnemySettingsDataCollection()[0];
    EXPECT_FALSE(settings.EnemySettings().TryGetEnemySettingsData("nobody", found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(SettingsTest, PerkLookupFindsTheFirstRecordOfAnId) {
    Engine::Json document = ShippedGameSettingsJson();
    auto& perks = document["perkSettings"]["perkSettingsDataCollection"];
    // Uses the second perk so that the lookup has to pass a record that does not match. The copy
    // keeps the same perkId and goes to the end of the list.
    Engine::Json twin = perks[1];
    twin["title"] = "twin";
    perks.push_back(twin);
    const auto& settings = SettingsFrom(document);

    const Perks::PerkId id = settings.PerkSettings().PerkSettingsDataCollection()[1].PerkId();
    const Settings::PerkSettingsData* found = nullptr;
    ASSERT_TRUE(settings.PerkSettings().TryGetPerkSettingsData(id, found));
    EXPECT_EQ(found, &settings.PerkSettings().PerkSettingsDataCollection()[1]);
    // None is an ordinary id without a record here: the lookup fails and clears the pointer.
    EXPECT_FALSE(settings.PerkSettings().TryGetPerkSettingsData(Perks::PerkId::None, found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(SettingsTest, EnumerationsLoadFromTheirNumbers) {
    Engine::Json document = ShippedGameSettingsJson();
    // The assets store enumerations as fixed numbers, not as names or positions. Changing an
    // enumerator's number would therefore change the meaning of existing files or make them
    // unreadable.
    document["perkSettings"]["perkSettingsDataCollection"][0]["perkId"] = 543981;
    // The outer braces make a list of one record, which replaces all the modifiers the perk had.
    document["perkSettings"]["perkSettingsDataCollection"][0]["statModifiers"] = {{{"statId", 765566}, {"statValue", 0.75}}};
    const auto& settings = SettingsFrom(document);
    const auto& perk = settings.PerkSettings().PerkSettingsDataCollection()[0];
    EXPECT_EQ(perk.PerkId(), Perks::PerkId::GoodsWagon);
    ASSERT_EQ(perk.StatModifiers().size(), 1u);
    EXPECT_EQ(perk.StatModifiers()[0].StatId(), Stats::StatId::CarbineWagonAttackSpeed);
    EXPECT_FLOAT_EQ(perk.StatModifiers()[0].Value(), 0.75f);

    Engine::Json components = ShippedComponentSettingsJson();
    // Outfits follow the same rule in the component settings: the number must belong to a known
    // enumerator.
    components["CowboyEntity"]["cowboyEquipmentSetDataCollection"][0]["cowboyEquipmentSet"] = 134373;
    const auto outfits = SettingsLoader::ReadComponentSettings(components, "components.json");
    EXPECT_EQ(outfits.CowboyEquipmentSetDataCollection()[0].CowboyEquipmentSet(), Settings::CowboyEquipmentSet::Eight);
}

/// A change that breaks the root settings asset, and the field the error must name.
struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique within its list and made of
    // letters and digits.
    const char* name;
    // Applied to a fresh copy of the shipped document, so cases cannot affect one another.
    std::function<void(Engine::Json&)> breakIt;
    // The full path from the root, compared exactly: dots between members and a zero-based index
    // in brackets for list entries.
    const char* field;
    // Compared as a part of the reported problem, so the rest of the message may be reworded.
    const char* problem;
    // GoogleTest finds this overload by the argument's type and prints the case's name in its
    // messages in place of raw bytes.
    friend void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }
};

// Each case holds one fault, because the test expects one particular field in the error. The level
// curve shows two ways of naming it: text in entry 2 is reported at levelExperience[2], while a
// value out of range is reported at levelExperience, with "entry 2" in the problem. Whole numbers
// fail in two ways as well: 3000000000 does not fit 32 bits, whereas 2147483647 fits but exceeds
// the damage limit of 1000000.
std::vector<BrokenCase> BrokenGameSettings() {
    // The indices used here rely on the shipped asset having at least three perks, two enemies and
    // a modifier on the first perk. Shrinking those lists can make a case fail for another reason.
    return {
        {"StringForAFloat", [](Engine::Json& d) { d["convoySettingsData"]["maxSpeed"] = "fast"; }, "convoySettingsData.maxSpeed",
         "\"fast\""},
        {"StringForAnInteger", [](Engine::Json& d) { d["startingCoins"] = "100"; }, "startingCoins", "\"100\""},
        {"FractionForAnInteger",
         [](Engine::Json& d) { d["enemySettings"]["enemySettingsDataCollection"][1]["health"] = 30.5; },
         "enemySettings.enemySettingsDataCollection[1].health", "30.5"},
        {"IntegerOutOfRange",
         [](Engine::Json& d) { d["cowboySettingsData"]["projectileSettingsData"]["damage"] = 3000000000LL; },
         "cowboySettingsData.projectileSettingsData.damage", "3000000000"},
        {"NumberForAFlag", [](Engine::Json& d) { d["skillSettings"]["slowdownSkillSettingsData"]["startOnCooldown"] = 1; },
         "skillSettings.slowdownSkillSettingsData.startOnCooldown", ""},
        {"NullText", [](Engine::Json& d) { d["perkSettings"]["perkSettingsDataCollection"][0]["title"] = nullptr; },
         "perkSettings.perkSettingsDataCollection[0].title", ""},
        {"UnknownPerkId", [](Engine::Json& d) { d["perkSettings"]["perkSettingsDataCollection"][2]["perkId"] = 12345; },
         "perkSettings.perkSettingsDataCollection[2].perkId", "12345 is not a known value"},
        {"UnknownStatId",
         [](Engine::Json& d) { d["perkSettings"]["perkSettingsDataCollection"][0]["statModifiers"][0]["statId"] = 1; },
         "perkSettings.perkSettingsDataCollection[0].statModifiers[0].statId", "1 is not a known value"},
        {"EnumAsItsName", [](Engine::Json& d) { d["perkSettings"]["perkSettingsDataCollection"][0]["perkId"] = "CowboyDamage"; },
         "perkSettings.perkSettingsDataCollection[0].perkId", "\"CowboyDamage\""},
        {"EmptyLevelCurve", [](Engine::Json& d) { d["experienceSettingsData"]["levelExperience"] = Engine::Json::array(); },
         "experienceSettingsData.levelExperience", "at least one entry"},
        {"TextInTheLevelCurve", [](Engine::Json& d) { d["experienceSettingsData"]["levelExperience"][2] = "20"; },
         "experienceSettingsData.levelExperience[2]", "\"20\""},
        {"MissingField", [](Engine::Json& d) { d["cowboySettingsData"].erase("attackSpeed"); }, "cowboySettingsData.attackSpeed",
         "missing"},
        {"MissingRecord", [](Engine::Json& d) { d.erase("perkSettings"); }, "perkSettings", "missing"},
        {"MisspeltField", [](Engine::Json& d) { d["convoySettingsData"]["acceleraton"] = 2.0; }, "convoySettingsData.acceleraton",
         "unknown member"},
        {"NumberForARecord", [](Engine::Json& d) { d["skillSettings"] = 3; }, "skillSettings", "expected an object"},
        {"ListForARecord", [](Engine::Json& d) { d["enemySettings"]["enemySettingsDataCollection"] = Engine::Json::object(); },
         "enemySettings.enemySettingsDataCollection", "expected an array"},
        // Values of the right type that would overflow the arithmetic they meet or make the rules
        // meaningless are refused at load as well.
        {"DamageAtTheIntegersEnd",
         [](Engine::Json& d) { d["cowboySettingsData"]["projectileSettingsData"]["damage"] = 2147483647; },
         "cowboySettingsData.projectileSettingsData.damage", "must be from 0 to 1000000"},
        {"NegativeEnemyDamage",
         [](Engine::Json& d) { d["enemySettings"]["enemySettingsDataCollection"][0]["projectileSettingsData"]["damage"] = -2147483648LL; },
         "enemySettings.enemySettingsDataCollection[0].projectileSettingsData.damage", "not -2147483648"},
        {"HugePerkValue",
         [](Engine::Json& d) { d["perkSettings"]["perkSettingsDataCollection"][0]["statModifiers"][0]["statValue"] = 3e38; },
         "perkSettings.perkSettingsDataCollection[0].statModifiers[0].statValue", "must be from"},
        {"ConvoyWithoutHealth", [](Engine::Json& d) { d["convoySettingsData"]["health"] = 0; }, "convoySettingsData.health",
         "must be from 1"},
        {"EnemyWithoutHealth", [](Engine::Json& d) { d["enemySettings"]["enemySettingsDataCollection"][1]["health"] = 0; },
         "enemySettings.enemySettingsDataCollection[1].health", "must be from 1"},
        {"EnemyWithNegativeHealth", [](Engine::Json& d) { d["enemySettings"]["enemySettingsDataCollection"][0]["health"] = -5; },
         "enemySettings.enemySettingsDataCollection[0].health", "not -5"},
        {"NegativeStepInTheLevelCurve", [](Engine::Json& d) { d["experienceSettingsData"]["levelExperience"][2] = -20; },
         "experienceSettingsData.levelExperience", "entry 2 must be from 1"},
        {"FreeStepInTheLevelCurve", [](Engine::Json& d) { d["experienceSettingsData"]["levelExperience"][1] = 0; },
         "experienceSettingsData.levelExperience", "entry 1"},
    };
}

// Derives from GoogleTest's class and not from ServicesTest, because reading settings needs no
// scene, services or event bus.
class BrokenGameSettingsTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenGameSettingsTest, IsRefusedNamingTheFileAndTheField) {
    TempFolder folder;
    const auto file = folder.Path() / "GameSettings.json";
    Engine::Json document = ShippedGameSettingsJson();
    GetParam().breakIt(document);
    // Goes through a real file so that opening, parsing and the file name in the error are tested
    // along with the field checks.
    WriteText(file, document.dump(4));
    try {
        SettingsLoader::LoadGameSettings(file);
        // FAIL returns from the test at once, so a case that loads without an error cannot pass
        // unnoticed.
        FAIL() << "broken settings accepted";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.File(), file.string());
        // Exact here, while the message is only searched below: code may rely on Field(), and the
        // text just has to contain the file and the field for the reader.
        EXPECT_EQ(error.Field(), GetParam().field);
        EXPECT_THAT(error.what(), HasSubstr(file.string()));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().field));
        EXPECT_THAT(error.Problem(), HasSubstr(GetParam().problem));
    }
}

// Names each test after its case instead of its index, so adding a case in the middle does not
// rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenGameSettingsTest, ::testing::ValuesIn(BrokenGameSettings()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same kind of list for the component settings, whose top-level members are component names. A
// name the loader does not know is refused even when its record is empty, as "Horse" shows.
std::vector<BrokenCase> BrokenComponentSettings() {
    return {
        {"UnknownOutfit",
         [](Engine::Json& d) { d["CowboyEntity"]["cowboyEquipmentSetDataCollection"][1]["cowboyEquipmentSet"] = 0; },
         "CowboyEntity.cowboyEquipmentSetDataCollection[1].cowboyEquipmentSet", "0 is not a known value"},
        {"MissingShakeField", [](Engine::Json& d) { d["Train"]["cameraShakeSettings"].erase("isConstant"); },
         "Train.cameraShakeSettings.isConstant", "missing"},
        {"StringForShakeStrength",
         [](Engine::Json& d) { d["CowboyAttackController"]["shotCameraShakeSettings"]["strength"] = "big"; },
         "CowboyAttackController.shotCameraShakeSettings.strength", "\"big\""},
        {"UnknownComponent", [](Engine::Json& d) { d["Horse"] = Engine::Json::object(); }, "Horse", "unknown member"},
    };
}

// A separate class, because each suite is instantiated with its own list and these cases fit only
// the component document.
class BrokenComponentSettingsTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenComponentSettingsTest, IsRefusedNamingTheFileAndTheField) {
    Engine::Json document = ShippedComponentSettingsJson();
    GetParam().breakIt(document);
    try {
        // Reads a document already in memory. The path is only a label for errors, so no such file
        // has to exist, and File() must return it unchanged.
        SettingsLoader::ReadComponentSettings(document, "Settings/ComponentSettings.json");
        FAIL() << "broken settings accepted";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.File(), "Settings/ComponentSettings.json");
        // The path starts at the component's name, for example
        // Train.cameraShakeSettings.isConstant.
        EXPECT_EQ(error.Field(), GetParam().field);
        EXPECT_THAT(error.Problem(), HasSubstr(GetParam().problem));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenComponentSettingsTest, ::testing::ValuesIn(BrokenComponentSettings()),
                         [](const auto& info) { return std::string(info.param.name); });

// Faults of the file as a whole, which occur before any single field can be blamed. They still
// arrive as JsonError, so a caller handles them together with the field errors.
TEST(BrokenSettingsFiles, MalformedOrMissingFilesAreRefusedNamingTheFile) {
    TempFolder folder;
    const auto malformed = folder.Path() / "GameSettings.json";
    // The text stops with two objects still open, so parsing fails at its end.
    WriteText(malformed, "{\n    \"startingCoins\": 0,\n    \"convoySettingsData\": {\n");
    try {
        SettingsLoader::LoadGameSettings(malformed);
        FAIL() << "malformed JSON accepted";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.File(), malformed.string());
        EXPECT_THAT(error.what(), HasSubstr(malformed.string()));
        // With no field to name, the problem has to give the position in the text.
        EXPECT_THAT(error.Problem(), HasSubstr("line"));
    }

    const auto notAnObject = folder.Path() / "List.json";
    // Valid JSON, but the root must be an object, so it is refused after parsing.
    WriteText(notAnObject, "[1, 2]");
    EXPECT_THROW(SettingsLoader::LoadGameSettings(notAnObject), Engine::JsonError);

    const auto missing = folder.Path() / "Nothing.json";
    try {
        // Uses the component loader, so that both loading functions are checked against a bad
        // file.
        SettingsLoader::LoadComponentSettings(missing);
        FAIL() << "missing file accepted";
    } catch (const Engine::JsonError& error) {
        // Nothing was ever written at this path; the error must still name it.
        EXPECT_EQ(error.File(), missing.string());
    }
}

}  // namespace
}  // namespace ServicesTests
