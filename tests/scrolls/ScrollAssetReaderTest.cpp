// Reading scroll assets by class: own fields, chain levels, unknown classes, damaged nesting
// and unlock rules naming assets the catalogue lacks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/tables/TableSource.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/chains/LevelStepScroll.h"
#include "scrolls/families/FlatStatScroll.h"

namespace Quarn::Game {
namespace {

// Loads one inline catalogue and checks which object each entry becomes and what is left of its
// damaged parts. The loader picks a class from each asset's class name, fills in that class's own
// fields and then links the unlock rules to the assets by name. Damage does not stop the load: the
// part is dropped or replaced by a plain scroll and noted in the table source.
TEST(ScrollAssetReaderTest, ClassesReadTheirOwnFieldsAndDamageIsNoted) {
    auto document = nlohmann::ordered_json::parse(R"({
        "AllEvents": [
            {"Name": "LastStand", "Config": {"assetName": "LastStandScroll",
                "class": "LastStandScroll", "ScrollType": "Curse", "addHealRate": -0.5}},
            {"Name": "Odd", "Config": {"assetName": "OddScroll", "class": "NoSuchClass"}},
            {"Name": "Chain", "Config": {"assetName": "ChainScroll", "class": "BaseLevelScroll",
                "maxLevel": 2, "levelScrolls": [
                    {"assetName": "BigArrowLv1Scroll", "class": "BigArrowLv1",
                     "steps": [{"key": "CritRate", "op": "Add", "value": 0.1},
                               {"key": "NoSuchKey", "op": "Add", "value": 1}]},
                    {"assetName": "Inner", "class": "BaseLevelScroll", "maxLevel": 3,
                     "levelScrolls": [{"assetName": "Deeper", "class": "BaseLevelScroll"}]}]}}
        ],
        "unlockContainer": {"unlockedDatas": [
            {"UnlockScroll": "LastStandScroll", "preScrollList": ["BigArrowLv1Scroll", "Gone"]},
            {"UnlockScroll": "Missing"}]}
    })");
    TableSource source("inline");
    ScrollContainer catalogue = Game::ScrollContainer::Load(document, source);
    ASSERT_EQ(catalogue.AllEvents.size(), 3u);

    auto* lastStand = dynamic_cast<FlatStatScroll*>(catalogue.AllEvents[0].Config.get());
    ASSERT_NE(lastStand, nullptr);
    // The value -0.5 has an exact float form, so plain equality is enough here.
    EXPECT_EQ(lastStand->Field("addHealRate"), -0.5f);
    EXPECT_EQ(lastStand->ScrollType, ScrollType::Curse);
    // An unknown class falls back to the plain base scroll. Comparing typeid demands exactly that
    // type, where a dynamic_cast would also accept a derived one.
    EXPECT_EQ(typeid(*catalogue.AllEvents[1].Config), typeid(BaseGameScroll));

    auto* chain = dynamic_cast<BaseLevelScroll*>(catalogue.AllEvents[2].Config.get());
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->levelScrolls.size(), 2u);
    auto* first = dynamic_cast<LevelStepScroll*>(chain->levelScrolls[0].get());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->steps.size(), 1u) << "a step naming no attribute is left out";
    EXPECT_EQ(first->steps[0].key, "CritRate");
    auto* inner = dynamic_cast<BaseLevelScroll*>(chain->levelScrolls[1].get());
    ASSERT_NE(inner, nullptr);
    // The inner chain is read as a level of the outer one, so both its own level list and its
    // maxLevel of 3 are ignored.
    EXPECT_TRUE(inner->levelScrolls.empty()) << "levels have no levels";
    EXPECT_EQ(inner->maxLevel, 0);

    // The rule for Missing goes entirely because its target does not exist. The other rule only
    // loses the prerequisite Gone.
    ASSERT_EQ(catalogue.unlockContainer.unlockedDatas.size(), 1u);
    const UnlockData& rule = catalogue.unlockContainer.unlockedDatas[0];
    EXPECT_EQ(rule.UnlockScroll.get(), lastStand);
    ASSERT_EQ(rule.preScrollList.size(), 1u) << "a level asset counts, an unknown one is dropped";
    EXPECT_EQ(rule.preScrollList[0].get(), first);
    // Five parts are damaged: the unknown class, the unknown step key, the nested levels, Gone and
    // Missing. The bound is a minimum, so one part may add more than one note.
    EXPECT_GE(source.ProblemCount(), 5);
}

}  // namespace
}  // namespace Quarn::Game
