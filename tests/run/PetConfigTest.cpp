// Tests of the pet configuration: reading, lookups, battle-effect links and display texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/services/Localization.h"
#include "framework/config/ConfigAssetReaders.h"
#include "framework/config/ItemColor.h"
#include "framework/text/QuarnLocalization.h"
#include "run/PetConfig.h"

namespace Quarn::Game {
namespace {

using Common::ItemRarity;
using Localization::QuarnLocalization;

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
        EXPECT_EQ(source.ProblemCount(), 0);
        TableSource scrollSource("scroll_container.json");
        scrolls = Res::ConfigAssetReaders::ReadScrollContainer(nlohmann::ordered_json::parse(R"({
            "AllEvents": [
                {"Name": "Pet_DogBite", "Icon": "scrolls/bite",
                 "Config": {"ScrollType": "Normal", "keyValueStrTypeRef": "Skill_ExtraDmg",
                            "keyValueBase": 4, "keyValueIncrease": 1.5}}
            ]})"),
                                                               scrollSource);
        scrolls.InitDict();
    }
    void TearDown() override { QuarnLocalization::SetService(nullptr); }

    PetConfig pets;
    ScrollContainer scrolls;
};

TEST_F(PetConfigTest, ReadsEveryAuthoredFieldAndKeepsDefaultsForTheRest) {
    EXPECT_EQ(pets.PetSlotUnlockLevel, (std::vector<std::int32_t>{1, 5, 10}));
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
    const PetConfig::PetRarityConfig* epic = pets.GetRarityConfig(ItemRarity::Epic);
    ASSERT_NE(epic, nullptr);
    EXPECT_FLOAT_EQ(epic->ExpCostCoef, 2.0f) << "the first row of the rarity";
    EXPECT_FLOAT_EQ(epic->FoodCostCoef, 3.0f);
    EXPECT_EQ(pets.GetRarityConfig(ItemRarity::Rare), nullptr);
    EXPECT_EQ(PetConfig().GetPet("Dog"), nullptr) << "an empty asset has no pets";
}

TEST_F(PetConfigTest, BattleEffectsLinkToTheCataloguesOwnScrollAsset) {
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
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1) << "a pet without a battle effect is fine";
}

TEST_F(PetConfigTest, NamesAndDescriptionsAreLocalizedAndColouredByRarity) {
    const PetConfig::PetData& dog = *pets.GetPet("Dog");
    EXPECT_EQ(dog.GetLocalizationName(false), "Pet_Dog") << "no text: the key itself";
    EXPECT_EQ(dog.GetDescription(), "PetDesc_Dog");

    auto folder = std::filesystem::temp_directory_path() /
                  ("quarn_pet_config_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "en.json")
        << R"({"Default": {"Pet_Dog": "Good Dog", "PetDesc_Dog": "Bites hard"}})";
    Engine::Localization service(folder);
    ASSERT_TRUE(service.Initialize("en"));
    QuarnLocalization::SetService(&service);

    EXPECT_EQ(dog.GetLocalizationName(false), "Good Dog");
    EXPECT_EQ(dog.GetDescription(), "Bites hard");
    EXPECT_EQ(dog.GetLocalizationName(true),
              "<color=#" + Item::ItemColor::RarityColorHex(ItemRarity::Epic) + ">Good Dog</color>");
    EXPECT_NE(Item::ItemColor::RarityColorHex(ItemRarity::Epic),
              Item::ItemColor::RarityColorHex(ItemRarity::Normal))
        << "the colour follows the rarity";
    const Common::IItemData& shown = dog;
    EXPECT_EQ(shown.GetIcon(), "pets/dog");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quarn::Game
