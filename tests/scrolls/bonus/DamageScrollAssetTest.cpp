// The damage scrolls as the catalogue's file makes them: each name is its class with its
// authored fields, and damaged fields are noted and fall back to values that work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/bonus/DamageHookScrolls.h"
#include "scrolls/bonus/StackingScrolls.h"
#include "scrolls/crit/CritHookScrolls.h"
#include "scrolls/strike/StrikeScrolls.h"
#include "scrolls/timed/TimedBuffScrolls.h"

namespace Quarn::Game {
namespace {

using Quarn::Enemy::EnemyType;

// Both tests send JSON through ScrollContainer::Load, which notes damaged fields in a TableSource,
// then call InitDict and look scrolls up by name with As. The first reads the shipped catalogue
// and expects no problems along with the authored fields. The second feeds in a short document
// with damaged fields and expects each one to be counted and replaced or dropped.
ScrollContainer Shipped(TableSource& source) {
    // The path starts from the source directory, so the test does not depend on where it is run.
    // If the file cannot be opened, parsing the empty stream throws and the test fails.
    std::ifstream in(std::filesystem::path(QUARN_SOURCE_DIR) / "data/config/scroll_container.json");
    ScrollContainer catalogue =
        Game::ScrollContainer::Load(nlohmann::ordered_json::parse(in), source);
    catalogue.InitDict();
    return catalogue;
}

// Returns null both when the name is missing and when the entry is of another class, so one check
// covers both. The pointer is borrowed from the catalogue and must not outlive it.
template <class T>
T* As(const ScrollContainer& catalogue, const std::string& name) {
    const ScrollData* entry = catalogue.GetByName(name);
    return entry != nullptr ? dynamic_cast<T*>(entry->Config.get()) : nullptr;
}

TEST(DamageScrollAssetTest, TheShippedCatalogueMakesEachClassWithItsFields) {
    TableSource source("scroll_container.json");
    const ScrollContainer catalogue = Shipped(source);
    // A damaged field falls back to a working value, so the checks below could pass on fallbacks
    // alone. Enemy, for one, is also what MonsterCounter falls back to. A count of zero shows that
    // nothing was replaced.
    EXPECT_EQ(source.ProblemCount(), 0);

    auto* fatal = As<FatalArrowScroll>(catalogue, "FatalArrow");
    ASSERT_NE(fatal, nullptr);
    EXPECT_EQ(fatal->fatalEnemyTypes,
              (std::vector<EnemyType>{EnemyType::NormalEnemy, EnemyType::NormalBoss,
                                      EnemyType::EliteBoss, EnemyType::Chest}));
    auto* eye = As<EyeForEyeScroll>(catalogue, "EyeForEye");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->buffKey,
              (std::vector<std::string>{"NormalAtk_DmgMultiplier", "Skill_DmgMultiplier"}));
    auto* will = As<BerserkWillScroll>(catalogue, "BerserkWill");
    ASSERT_NE(will, nullptr);
    EXPECT_EQ(will->buffKeys.size(), 2U);
    auto* sword = As<KillBoostScroll>(catalogue, "SwordKillBoost");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->buffKey, "Skill_DmgMultiplier");
    auto* heal = As<CloseRangeHealScroll>(catalogue, "CloseRangeHeal");
    ASSERT_NE(heal, nullptr);
    EXPECT_GT(heal->healDist, 0.0f) << "a heal with no reach would never heal";
    auto* low = As<LowHPCritScroll>(catalogue, "LowHPCrit");
    ASSERT_NE(low, nullptr);
    EXPECT_FLOAT_EQ(low->hpThreshold, 0.2f);
    auto* counter = As<MonsterCounterScroll>(catalogue, "MonsterCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->enhanceTarget, MonsterCounterScroll::EnhanceTarget::Enemy);
    for (const char* name : {"BossStrike", "BossEpicCritDmgBoost", "BossRareCritDmgBoost",
                             "StrongerKiller", "ChestPunisher"}) {
        // These scrolls are checked through their shared base, since the grant cap and the number
        // of levels do not depend on the exact class.
        auto* hook = As<FormulaHookScroll>(catalogue, name);
        ASSERT_NE(hook, nullptr) << name;
        EXPECT_EQ(hook->maxGetAmount, 1) << name;
        EXPECT_EQ(hook->maxUpgradeLevel, 11) << name;
    }
}

TEST(DamageScrollAssetTest, DamagedFieldsAreNotedAndFallBack) {
    // Each entry is well formed apart from one field: an unknown target, a list with two unknown
    // enemy types, a zero trigger count and a zero distance.
    auto document = nlohmann::ordered_json::parse(R"({"AllEvents": [
        {"Name": "MonsterCounter", "Config": {"assetName": "MonsterCounterScroll",
            "class": "MonsterCounterScroll", "enhanceTarget": 5}},
        {"Name": "FatalArrow", "Config": {"assetName": "FatalArrowScroll",
            "class": "FatalArrowScroll", "fatalEnemyTypes": [1, 42, -3]}},
        {"Name": "HolyArrow", "Config": {"assetName": "HolyArrowScroll",
            "class": "HolyArrowScroll", "triggerNeedTimes": 0}},
        {"Name": "LongRangeAssault", "Config": {"assetName": "LongRangeAssaultScroll",
            "class": "LongRangeAssaultScroll", "maxDistance": 0}}
    ]})");
    TableSource source("inline");
    ScrollContainer catalogue = Game::ScrollContainer::Load(document, source);
    catalogue.InitDict();
    // Bad list elements count one by one: 1 for the target, 2 for 42 and -3, 1 for the trigger
    // count and 1 for the distance.
    EXPECT_EQ(source.ProblemCount(), 5);
    EXPECT_EQ(As<MonsterCounterScroll>(catalogue, "MonsterCounter")->enhanceTarget,
              MonsterCounterScroll::EnhanceTarget::Enemy);
    // Only the bad elements are dropped. The valid 1 stays as NormalBoss, and the list does not
    // return to a default.
    EXPECT_EQ(As<FatalArrowScroll>(catalogue, "FatalArrow")->fatalEnemyTypes,
              std::vector<EnemyType>{EnemyType::NormalBoss});
    // Zero parses as a number but is refused as unusable, so the count falls back to 5 and the
    // distance to 20.
    EXPECT_EQ(As<HolyArrowScroll>(catalogue, "HolyArrow")->triggerNeedTimes, 5);
    EXPECT_FLOAT_EQ(As<LongRangeAssaultScroll>(catalogue, "LongRangeAssault")->maxDistance, 20.0f);
}

}  // namespace
}  // namespace Quarn::Game
