// The authored scroll catalogue: it reads without a note, holds the fixed first offer, one
// scroll of every kind, every flat stat class and the six chains with their levels, resolves
// its unlock rules, and every scroll has its English texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "framework/tables/ScrollChanceConfig.h"
#include "framework/tables/TableSource.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/chains/LevelStepScroll.h"
#include "scrolls/families/FlatStatScroll.h"
#include "scrolls/upgrade/UpgradeSkillBooster.h"

namespace Quarn::Game {
namespace {

// Loads the catalogue, texts and chance table from the source tree's data folder and checks that
// they agree with each other and with the scroll classes. The fixture reads the catalogue, builds
// its indexes and gathers the text keys of all English files into one set. The tests then walk the
// entries, using dynamic casts to tell flat scrolls from chains and building text keys from entry
// names. A failure here usually means the data and the code have to be brought back in step.
const std::filesystem::path kData = std::filesystem::path(QUARN_SOURCE_DIR) / "data";

// A missing file leaves nothing to parse, so parse throws and the test fails instead of checking
// an empty table.
nlohmann::ordered_json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::ordered_json::parse(in);
}

class ScrollCatalogueDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue =
            Game::ScrollContainer::Load(ReadJson(kData / "config/scroll_container.json"), source);
        // Load fills only the entry list. Without InitDict, IsScroll would be false for every
        // name.
        catalogue.InitDict();
        // The main file and every area's file beside it, as the game merges them.
        std::vector<std::filesystem::path> files{kData / "localization/en.json"};
        // The order in which a directory is listed is unspecified. It does not matter here, since
        // the keys end up in a set, where repeated ones also merge.
        for (const auto& entry : std::filesystem::directory_iterator(kData / "localization/en")) {
            files.push_back(entry.path());
        }
        for (const std::filesystem::path& file : files) {
            const nlohmann::ordered_json table = ReadJson(file);
            // Each file needs a Default object, because operator[] on a const json requires the
            // key to exist.
            for (const auto& [key, text] : table["Default"].items()) {
                texts.insert(key);
            }
        }
    }
    TableSource source{"scroll_container.json"};
    ScrollContainer catalogue;
    std::set<std::string> texts;
};

TEST_F(ScrollCatalogueDataTest, ReadsWholeWithEveryKindAndTheFixedOffer) {
    EXPECT_EQ(source.ProblemCount(), 0);
    for (const char* name : {"LongRangeShot", "ArrowRareCDBoost", "ArrowDamageUp"}) {
        EXPECT_TRUE(catalogue.IsScroll(name)) << name;
    }
    // The loop counts on the kinds running from 0 to Immortal without gaps. A kind added after
    // Immortal is not checked until this bound moves.
    for (int kind = 0; kind <= static_cast<int>(ScrollType::Immortal); ++kind) {
        // The weapon chains are arrow and sword cards, which the level-up offers.
        if (kind == static_cast<int>(ScrollType::Weapon_MultiArrow) ||
            kind == static_cast<int>(ScrollType::Weapon_ThunderArrow)) {
            continue;
        }
        EXPECT_GT(catalogue.GetScrollCount(static_cast<ScrollType>(kind)), 0) << kind;
    }
    for (const ScrollData& entry : catalogue.AllEvents) {
        EXPECT_EQ(entry.Config->BookKey(), entry.Name) << "the key of the book and the texts";
    }
    // Seven of the other scrolls, and the weapon heal and bonus scrolls but the general one.
    EXPECT_EQ(catalogue.unlockContainer.unlockedDatas.size(), 24u);
    for (const UnlockData& rule : catalogue.unlockContainer.unlockedDatas) {
        EXPECT_TRUE(rule.UnlockScroll);
    }
}

TEST_F(ScrollCatalogueDataTest, EveryFlatClassAndSixCompleteChains) {
    std::set<std::string> flatClasses;
    int chains = 0;
    for (const ScrollData& entry : catalogue.AllEvents) {
        // The set holds each class once, however many entries use it, so it can be compared with
        // the full class list below.
        if (auto* flat = dynamic_cast<FlatStatScroll*>(entry.Config.get())) {
            flatClasses.insert(flat->ClassName());
        }
        if (auto* chain = dynamic_cast<BaseLevelScroll*>(entry.Config.get())) {
            ++chains;
            // A chain whose level list and maxLevel differ ends the test at once, before its
            // levels are looked at.
            ASSERT_EQ(static_cast<int>(chain->levelScrolls.size()), chain->maxLevel) << entry.Name;
            for (std::size_t i = 0; i < chain->levelScrolls.size(); ++i) {
                // The index starts at 0, so 6 is level 7. A chain with fewer levels never takes
                // this branch.
                if (i == 6) {
                    // The last level speeds up the upgrade skill its level 4 unlocked.
                    auto* booster =
                        dynamic_cast<UpgradeSkillBooster*>(chain->levelScrolls[i].get());
                    ASSERT_NE(booster, nullptr) << entry.Name << " level 7";
                    // A negative addCD shortens the cooldown, and the booster must aim at the very
                    // skill its own SkillName gives.
                    EXPECT_LT(booster->addCD, 0.0f) << entry.Name;
                    EXPECT_EQ(booster->targetSkill, booster->SkillName()) << entry.Name;
                } else {
                    auto* level = dynamic_cast<LevelStepScroll*>(chain->levelScrolls[i].get());
                    ASSERT_NE(level, nullptr) << entry.Name << " level " << i + 1;
                    // Index 3 is level 4, which needs exactly one class step. The other step
                    // levels must have none.
                    EXPECT_EQ(level->ClassSteps().size(), i == 3 ? 1u : 0u) << "level 4 unlocks";
                }
                EXPECT_TRUE(
                    texts.count("Scroll_" + entry.Name + "Lv" + std::to_string(i + 1) + "_Desc"))
                    << entry.Name;
            }
        }
    }
    std::vector<std::string> all = FlatStatScrollClasses();
    // Comparing whole sets fails both for a flat class no entry uses and for an entry whose class
    // is not in the list.
    EXPECT_EQ(flatClasses, std::set<std::string>(all.begin(), all.end()));
    EXPECT_EQ(chains, 6);
}

TEST_F(ScrollCatalogueDataTest, EveryScrollHasItsTexts) {
    for (const ScrollData& entry : catalogue.AllEvents) {
        EXPECT_TRUE(texts.count("Scroll_" + entry.Name + "_Name")) << entry.Name;
        EXPECT_TRUE(texts.count("Scroll_" + entry.Name + "_Desc")) << entry.Name;
    }
}

TEST_F(ScrollCatalogueDataTest, ChanceRowsAreOrderedAndNoneExceedsOne) {
    TableSource chances("scroll_chance.json");
    ScrollChanceConfig table =
        ScrollChanceConfig::Load(ReadJson(kData / "tables/scroll_chance.json"), chances);
    EXPECT_EQ(chances.ProblemCount(), 0);
    // An empty table would skip the loop below and pass with nothing checked.
    ASSERT_FALSE(table.rows.empty());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const ScrollChanceData& row = table.rows[i];
        if (i > 0) {
            // Levels must rise strictly, so a repeated level fails as well as a wrong order.
            EXPECT_GT(row.Level, table.rows[i - 1].Level);
        }
        for (const ScrollChance& c :
             {row.NormalBoss, row.EliteBoss, row.AncientBoss, row.LevelBoss, row.ChestEnemy}) {
            // The four chances must add up to one within 0.0001, above or below, as float sums are
            // rarely exact. A row that falls short therefore fails too.
            EXPECT_NEAR(c.Normal + c.Rare + c.Epic + c.Legendary, 1.0f, 1e-4f) << row.Level;
        }
    }
}

}  // namespace
}  // namespace Quarn::Game
