// A scroll's description: the value at the player's book level, and a chain's level list with
// the levels not reached greyed out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/Localization.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "run/BuffHelper.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollData.h"
#include "scrolls/core/ScrollDescription.h"

namespace Quarn::Game {
namespace {

using Localization::QuarnLocalization;

// Checks the finished description strings against a small English table written to a temporary
// folder for each test. The fixture loads that table into a localization service and installs it
// globally, which the description code then reads. A plain scroll takes its number from the book
// level in the save, while a chain builds a list from its own current level. The service must be
// installed before a description is asked for and withdrawn before it is destroyed.
class ScrollDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("quarn_scroll_description_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the service reads it. In ChainLv1 the JSON text decodes to a backslash and an n, not a
        // line break, and the description shows that pair as a comma.
        std::ofstream(folder / "en.json") << R"({"Default": {
            "Scroll_Crit_Desc": "Crit chance {0}.",
            "Scroll_ChainLv1_Desc": "One\\nmore", "Scroll_ChainLv2_Desc": "Two",
            "Scroll_ChainLv3_Desc": "Three"}})";
        service = std::make_unique<Engine::Localization>(folder);
        ASSERT_TRUE(service->Initialize("en"));
        QuarnLocalization::SetService(service.get());
    }
    void TearDown() override {
        // The global pointer is cleared first, as it would otherwise point to a destroyed service.
        QuarnLocalization::SetService(nullptr);
        service.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<Engine::Localization> service;
};

TEST_F(ScrollDescriptionTest, ShowsTheValueAtTheBookLevelNotTheCachedOne) {
    ScrollData entry;
    entry.Name = "Crit";
    entry.Config = std::make_shared<BaseGameScroll>("CritScroll");
    entry.Config->keyValueStrTypeRef = "CritRate";
    entry.Config->keyValueBase = 0.05f;
    entry.Config->keyValueIncrease = 0.01f;
    // The cached value is set far from any real result, so using it by mistake would show up in
    // the text.
    entry.Config->currentLevelValue = 9.0f;
    Common::GameSave save;
    // The save has no level for Crit yet, which counts as level 1 and gives the bare base value of
    // 0.05.
    EXPECT_EQ(ScrollDescription::GetDescriptionByLevel(entry, &save),
              "Crit chance " + BuffHelper::GetBuffStringWithoutName("CritRate", 0.05f) + ".");
    // Level 3 adds the increase for two levels above the first: 0.05 + 2 * 0.01 = 0.07.
    save.ScrollBook_ScrollLevel.Set("Crit", 3);
    EXPECT_EQ(ScrollDescription::GetDescriptionByLevel(entry, &save),
              "Crit chance " + BuffHelper::GetBuffStringWithoutName("CritRate", 0.07f) + ".");
}

TEST_F(ScrollDescriptionTest, AChainListsItsLevelsWithTheUnreachedGrey) {
    ScrollData entry;
    entry.Name = "Chain";
    auto chain = std::make_shared<BaseLevelScroll>("ChainScroll");
    chain->maxLevel = 3;
    chain->curLevel = 1;
    entry.Config = chain;
    // A chain needs no save, since curLevel alone decides the colours: level 1 is white, levels 2
    // and 3 are grey. Line breaks stand between the levels, with none after the last.
    EXPECT_EQ(ScrollDescription::GetDescriptionByLevel(entry, nullptr),
              "<align=\"left\">"
              "<line-height=80%><color=#FFF>Lv.1<indent=100>One,more</indent><line-height=120%>\n"
              "<line-height=80%><color=#888>Lv.2<indent=100>Two</indent><line-height=120%>\n"
              "<line-height=80%><color=#888>Lv.3<indent=100>Three</indent><line-height=120%>");
}

}  // namespace
}  // namespace Quarn::Game
