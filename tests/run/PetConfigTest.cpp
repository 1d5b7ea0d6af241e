// Tests of the pet configuration: reading, lookups, battle-effect links and display texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/services/Localization.h"
#include "framework/config/ItemColor.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "run/PetConfig.h"
#include "scrolls/ScrollContainer.h"

namespace Quarn::Game {
namespace {

using Common::ItemRarity;
using Localization::QuarnLocalization;

// Checks a small pet table, parsed from inline JSON, together with a one-entry scroll catalogue.
// SetUp loads both anew for the running test, so rows pushed and links made in one test do not
// reach the next. Battle effects start as bare names and become pointers only after
// LinkBattleEffects is given the catalogue. Texts come from a process-wide localization service,
// which TearDown resets. Costs come from the rarity rows and deploy slots from a save, both filled
// in by the tests that need them.
class PetConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableSource source("pet_config.json");
        pets = PetConfig::Load(nlohmann::ordered_json::parse(R"({
            "PetSlotUnlockLevel": [1, 5, 10],
            "PetDatas": [
                {"ID": "Dog", "Health": 12.5, "ArrowAtk": 3, "SwordAtk": 2, "unlockRequired": true,
                 "ownedEffect": {"key": "Health", "value": 0.5}, "battleEffect": "Pet_DogBite",
                 "rarity": "Epic", "pet2DImg": "pets/dog", "pet3DPrefab": "Pet_Dog"},
                {"ID": "Dragon", "battleEffect": "Pet_Missing", "rarity": 3,
                 "pet2DImg": "pets/dragon"},
                {"ID": "Dog", "rarity": "Normal", "pet2DImg": "pets/dog_second"},
                {"ID": "Cat", "pet2DImg": "pets/cat"}
            ],
            "PetRarityConfigs": [
                {"rarity": "Epic", "ExpCostCoef": 2, "FoodCostCoef": 3, "AbilityCoef": 0.1},
                {"rarity": "Epic", "ExpCostCoef": 9}
            ]})"),
                               source);
        // The repeated Dog and Epic rows, the left-out fields and the unknown name Pet_Missing do
        // not count as problems at load; the tests below rely on all of them being accepted.
        EXPECT_EQ(source.ProblemCount(), 0);
        TableSource scrollSource("scroll_container.json");
        scrolls = Game::ScrollContainer::Load(nlohmann::ordered_json::parse(R"({
            "AllEvents": [
                {"Name": "Pet_DogBite", "Icon": "scrolls/bite",
                 "Config": {"ScrollType": "Normal", "keyValueStrTypeRef": "Skill_ExtraDmg",
                            "keyValueBase": 4, "keyValueIncrease": 1.5}}
            ]})"),
                                              scrollSource);
        scrolls.InitDict();
    }
    // The service a test installs is a local of its body, so the global pointer must not outlive
    // that test. TearDown also runs when an ASSERT ends the body early.
    void TearDown() override { QuarnLocalization::SetService(nullptr); }

    PetConfig pets;
    ScrollContainer scrolls;
};

TEST_F(PetConfigTest, ReadsEveryAuthoredFieldAndKeepsDefaultsForTheRest) {
    EXPECT_EQ(pets.PetSlotUnlockLevel, (std::vector<std::int32_t>{1, 5, 10}));
    // Loading keeps the second Dog row, which is why Cat is found at index 3 below.
    ASSERT_EQ(pets.PetDatas.size(), 4u);
    const PetConfig::PetData& dog = pets.PetDatas[0];
    EXPECT_EQ(dog.ID, "Dog");
    EXPECT_FLOAT_EQ(dog.Health, 12.5f);
    EXPECT_FLOAT_EQ(dog.ArrowAtk, 3.0f);
    EXPECT_FLOAT_EQ(dog.SwordAtk, 2.0f);
    EXPECT_TRUE(dog.unlockRequired);
    EXPECT_EQ(dog.ownedEffect.key, "Health");
    EXPECT_FLOAT_EQ(dog.ownedEffect.value, 0.5f);
    EXPECT_EQ(dog.battleEffectName, "Pet_DogBite");
    EXPECT_EQ(dog.battleEffect, nullptr) << "linked only against a catalogue";
    EXPECT_EQ(dog.GetItemRarity(), ItemRarity::Epic);
    EXPECT_EQ(dog.GetIcon(), "pets/dog");
    EXPECT_EQ(dog.pet3DPrefab, "Pet_Dog");
    EXPECT_EQ(pets.PetDatas[1].rarity, ItemRarity::Legendary) << "rarity by number";
    const PetConfig::PetData& cat = pets.PetDatas[3];
    EXPECT_EQ(cat.rarity, ItemRarity::Normal);
    EXPECT_FALSE(cat.unlockRequired);
    EXPECT_TRUE(cat.battleEffectName.empty());
}

TEST_F(PetConfigTest, LookupsGiveTheFirstExactMatchOrNone) {
    // The icon tells the two Dog rows apart: a lookup that took the later row would return
    // pets/dog_second.
    struct Case {
        const char* id;
        const char* icon;  // nullptr: no pet
    };
    const Case cases[] = {
        {"Dog", "pets/dog"},  // the first of two rows
        {"Dragon", "pets/dragon"},
        {"dog", nullptr},  // ids are case-sensitive
        {"", nullptr},
        {"Wolf", nullptr},
    };
    for (const Case& c : cases) {
        const PetConfig::PetData* pet = pets.GetPet(c.id);
        if (c.icon == nullptr) {
            EXPECT_EQ(pet, nullptr) << c.id;
        } else {
            ASSERT_NE(pet, nullptr) << c.id;
            EXPECT_EQ(pet->pet2DImg, c.icon);
        }
    }
    // Two rows are Epic, with ExpCostCoef 2 and 9. The second leaves out FoodCostCoef, so reading
    // 3 as well shows that the rows are not merged.
    const PetConfig::PetRarityConfig* epic = pets.GetRarityConfig(ItemRarity::Epic);
    ASSERT_NE(epic, nullptr);
    EXPECT_FLOAT_EQ(epic->ExpCostCoef, 2.0f) << "the first row of the rarity";
    EXPECT_FLOAT_EQ(epic->FoodCostCoef, 3.0f);
    EXPECT_EQ(pets.GetRarityConfig(ItemRarity::Rare), nullptr);
    EXPECT_EQ(PetConfig().GetPet("Dog"), nullptr) << "an empty asset has no pets";
}

TEST_F(PetConfigTest, BattleEffectsLinkToTheCataloguesOwnScrollAsset) {
    // The capture has to exist before the link call, because the missing name is reported during
    // linking.
    Engine::LogCapture log;
    pets.LinkBattleEffects(scrolls);
    const BaseGameScroll* bite = scrolls.GetByName("Pet_DogBite")->Config.get();
    EXPECT_EQ(pets.PetDatas[0].battleEffect.get(), bite) << "the very asset, found by identity";
    EXPECT_EQ(pets.PetDatas[0].battleEffect->keyValueStrTypeRef, "Skill_ExtraDmg");
    EXPECT_FLOAT_EQ(pets.PetDatas[0].battleEffect->keyValueIncrease, 1.5f);
    EXPECT_EQ(pets.PetDatas[1].battleEffect, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Pet_Missing"))
        << "a name the catalogue lacks is an authoring mistake worth a console line";
    EXPECT_EQ(pets.PetDatas[3].battleEffect, nullptr);
    // The single error is Dragon's. Cat and the second Dog row name no battle effect and are
    // skipped silently.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1) << "a pet without a battle effect is fine";
}

TEST_F(PetConfigTest, NamesAndDescriptionsAreLocalizedAndColouredByRarity) {
    const PetConfig::PetData& dog = *pets.GetPet("Dog");
    // With no service set, the lookup hands back its key, which is the ID behind a Pet_ or
    // PetDesc_ prefix.
    EXPECT_EQ(dog.GetLocalizationName(false), "Pet_Dog") << "no text: the key itself";
    EXPECT_EQ(dog.GetDescription(), "PetDesc_Dog");

    // The process id keeps test processes running at the same time out of one another's folder.
    auto folder = std::filesystem::temp_directory_path() /
                  ("quarn_pet_config_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Initialize reads it.
    std::ofstream(folder / "en.json")
        << R"({"Default": {"Pet_Dog": "Good Dog", "PetDesc_Dog": "Bites hard"}})";
    Engine::Localization service(folder);
    ASSERT_TRUE(service.Initialize("en"));
    QuarnLocalization::SetService(&service);

    // The same pet object now gives the new text, so names are looked up at the call and not
    // stored at load.
    EXPECT_EQ(dog.GetLocalizationName(false), "Good Dog");
    EXPECT_EQ(dog.GetDescription(), "Bites hard");
    EXPECT_EQ(dog.GetLocalizationName(true),
              "<color=#" + Item::ItemColor::RarityColorHex(ItemRarity::Epic) + ">Good Dog</color>");
    // Without this check, the tagged name above would also match if every rarity shared one
    // colour.
    EXPECT_NE(Item::ItemColor::RarityColorHex(ItemRarity::Epic),
              Item::ItemColor::RarityColorHex(ItemRarity::Normal))
        << "the colour follows the rarity";
    const Common::IItemData& shown = dog;
    EXPECT_EQ(shown.GetIcon(), "pets/dog");
    std::filesystem::remove_all(folder);
}

TEST_F(PetConfigTest, UpgradeStepsFollowTheirCoefficientsAndNeverCostLessThanOne) {
    // The values after the rarity are ExpCostCoef, FoodCostCoef and AbilityCoef. SetUp has no Rare
    // row, so this one supplies the costs below.
    pets.PetRarityConfigs.push_back({ItemRarity::Rare, 10.0f, 10.0f, 0.0f});
    struct Case {
        int level;
        std::int32_t food;
        std::int32_t exp;
    };
    // The food figures fit (level - 1) x 10 times a band factor: level 9 gives 8 x 10 = 80, level
    // 10 gives 9 x 10 x 2 = 180 and level 20 gives 19 x 10 x 3 = 570. The factor is 6 at both 55
    // and 60. Level 1 would come to 0 and is raised to 1. Experience stays at that minimum through
    // level 9.
    const Case cases[] = {{0, 1, 1},     {1, 1, 1},       {2, 10, 1},
                          {9, 80, 1},    {10, 180, 10},   {15, 280, 20},
                          {20, 570, 60}, {55, 3240, 500}, {60, 3540, 660}};
    for (const Case& c : cases) {
        EXPECT_EQ(pets.GetPetUpgradeRequireFood(c.level, ItemRarity::Rare), c.food) << c.level;
        EXPECT_EQ(pets.GetPetUpgradeRequireExp(c.level, ItemRarity::Rare), c.exp) << c.level;
    }
    // Totals include the start level and leave out the target: 1 to 3 adds the steps at levels 1
    // and 2. A negative start counts as 0, and a target at or below the start costs nothing.
    EXPECT_EQ(pets.GetPetUpgradeTotalFood(1, 3, ItemRarity::Rare), 1 + 10);
    EXPECT_EQ(pets.GetPetUpgradeTotalFood(-4, 2, ItemRarity::Rare), 1 + 1) << "from level 0";
    EXPECT_EQ(pets.GetPetUpgradeTotalExp(9, 11, ItemRarity::Rare), 1 + 10);
    EXPECT_EQ(pets.GetPetUpgradeTotalExp(5, 5, ItemRarity::Rare), 0);
    EXPECT_EQ(pets.GetPetUpgradeTotalFood(8, 3, ItemRarity::Rare), 0);

    // At level 5 this coefficient gives a cost far beyond 32 bits, which must be capped before it
    // becomes an integer.
    pets.PetRarityConfigs.push_back({ItemRarity::Legendary, 0.0f, 1e30f, 0.0f});
    EXPECT_EQ(pets.GetPetUpgradeRequireFood(5, ItemRarity::Legendary),
              std::numeric_limits<std::int32_t>::max())
        << "a step too big for the counter stops at its largest value";
    Engine::LogCapture log;
    // No row has this rarity, so the cost falls back to the minimum of 1 and an error is logged.
    EXPECT_EQ(pets.GetPetUpgradeRequireFood(5, ItemRarity::Mystic), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no cost row"));
}

TEST_F(PetConfigTest, APetKnowsItsDeploySlotAndItsRarityColour) {
    const PetConfig::PetData& dog = *pets.GetPet("Dog");
    Common::GameSave save;
    EXPECT_EQ(dog.GetEquipSlotID(save), -1) << "deployed nowhere";
    save.Pet_Slot.Set(0, std::string("Cat"));
    save.Pet_Slot.Set(2, std::string("Dog"));
    EXPECT_EQ(dog.GetEquipSlotID(save), 2);
    // Dog now sits in slots 1 and 2, and the lower index wins even though it was filled later.
    save.Pet_Slot.Set(1, std::string("Dog"));
    EXPECT_EQ(dog.GetEquipSlotID(save), 1) << "the slots are looked at in order";
    save.Pet_Slot.Set(5, std::string("Cat"));
    EXPECT_EQ(pets.GetPet("Cat")->GetEquipSlotID(save), 0);

    const std::string hex = dog.GetRarityColorHex();
    EXPECT_EQ(hex, Item::ItemColor::RarityColorHex(ItemRarity::Epic));
    // The hex text carries no leading #; the colour tag adds its own. The digits must be upper
    // case, since the check below rejects a to f.
    ASSERT_EQ(hex.size(), 8u);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

}  // namespace
}  // namespace Quarn::Game
