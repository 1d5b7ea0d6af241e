// A scroll's value follows its book level, cached at the first read and refreshed at a grant;
// resume numbers are read by value whatever kind they came back as.
#include <gtest/gtest.h>

#include "framework/save/GameSave.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/core/ScrollSaveValue.h"

namespace Quarn::Game {
namespace {

// A BaseGameScroll takes its book key from its own name, looks that key up in a GameSave for its
// level, and turns the level into a value that it keeps until UpdateCurrentValue is called. The
// tests follow that path without a run, passing the save in by hand. Replayed counts OnTrigger
// calls, which makes the base class's replay on resume visible. The last test covers
// ScrollSaveValue, which reads a number out of a std::any and returns the caller's fallback when
// it cannot.
struct Replayed : BaseGameScroll {
    using BaseGameScroll::BaseGameScroll;
    void OnTrigger() override { ++triggers; }
    int triggers = 0;
};

TEST(ScrollValueTest, KeyIsTheNameLessItsLastScroll) {
    EXPECT_EQ(BaseGameScroll("CritBoostScroll").BookKey(), "CritBoost");
    // Only the last "Scroll" is cut, wherever it stands, and the text after it is kept. A name
    // without the word gives an empty key.
    EXPECT_EQ(BaseGameScroll("ScrollOfScrollFire").BookKey(), "ScrollOfFire");
    EXPECT_EQ(BaseGameScroll("Fire").BookKey(), "");
}

TEST(ScrollValueTest, ValueFollowsTheBookLevel) {
    struct Row {
        std::optional<int> level;
        float value;
    };
    // The value is base + (level - 1) * increase: level 2 gives 0.1 + 0.02, and level 11 gives 0.1
    // + 10 * 0.02 = 0.3. A missing level and level 0 give the base, never less.
    const Row rows[] = {{std::nullopt, 0.1f}, {0, 0.1f}, {1, 0.1f}, {2, 0.12f}, {11, 0.3f}};
    for (const Row& row : rows) {
        Common::GameSave save;
        if (row.level) {
            save.ScrollBook_ScrollLevel.Set("Fire", *row.level);
        }
        BaseGameScroll scroll("FireScroll");
        scroll.keyValueBase = 0.1f;
        scroll.keyValueIncrease = 0.02f;
        EXPECT_NEAR(scroll.CurrentLevelValue(&save), row.value, 1e-6f)
            << "level " << row.level.value_or(-1);
    }
}

TEST(ScrollValueTest, AnUpgradeShowsOnlyAfterTheNextGrant) {
    Common::GameSave save;
    save.ScrollBook_ScrollLevel.Set("Fire", 1);
    BaseGameScroll scroll("FireScroll");
    scroll.keyValueBase = 1.0f;
    scroll.keyValueIncrease = 0.5f;
    EXPECT_EQ(scroll.CurrentLevelValue(&save), 1.0f);
    save.ScrollBook_ScrollLevel.Set("Fire", 3);
    EXPECT_EQ(scroll.CurrentLevelValue(&save), 1.0f) << "cached";
    // The refresh reads level 3 and stores 1.0 + 2 * 0.5 = 2.0.
    scroll.UpdateCurrentValue(&save);
    EXPECT_EQ(scroll.CurrentLevelValue(&save), 2.0f);
    save.ScrollBook_ScrollLevel.Set("Fire", 1);
    scroll.UpdateCurrentValue(&save);
    EXPECT_EQ(scroll.CurrentLevelValue(&save), 2.0f) << "levels 0 and 1 leave the cache";

    BaseGameScroll leading("ScrollFire");
    leading.currentLevelValue = 5.0f;
    leading.UpdateCurrentValue(&save);
    EXPECT_FALSE(leading.currentLevelValue.has_value()) << "a leading Scroll empties the cache";
}

TEST(ScrollValueTest, BaseResumeReplaysGrantsAndSavesNothing) {
    Replayed scroll("ReplayedScroll");
    scroll.LoadRecover(3, {std::string("ignored")});
    EXPECT_EQ(scroll.triggers, 3);
    // Zero and negative counts replay nothing, so the total stays at 3.
    scroll.LoadRecover(0, {});
    scroll.LoadRecover(-2, {});
    EXPECT_EQ(scroll.triggers, 3);
    EXPECT_TRUE(scroll.GetSaveData().empty());
}

TEST(ScrollSaveValueTest, NumbersAreReadByValue) {
    EXPECT_EQ(ScrollSaveValue::ToFloat(std::any(std::int32_t{3}), -1.0f), 3.0f);
    EXPECT_EQ(ScrollSaveValue::ToFloat(std::any(std::int64_t{4}), -1.0f), 4.0f);
    EXPECT_EQ(ScrollSaveValue::ToFloat(std::any(2.5), -1.0f), 2.5f);
    EXPECT_EQ(ScrollSaveValue::ToFloat(std::any(1.5f), -1.0f), 1.5f);
    EXPECT_EQ(ScrollSaveValue::ToFloat(std::any(std::string("0.25")), -1.0f), 0.25f);
    // A string must be a number as a whole; "1,5" is not read as 1 but gives the fallback.
    EXPECT_EQ(ScrollSaveValue::ToFloat(std::any(std::string("1,5")), -1.0f), -1.0f);
    EXPECT_EQ(ScrollSaveValue::ToFloat(std::any(), -1.0f), -1.0f);
    EXPECT_EQ(ScrollSaveValue::ToInt(std::any(7.9), 0), 7) << "a whole count stored as a float";
    EXPECT_EQ(ScrollSaveValue::ToInt(std::any(-7.9), 0), -7);
    // Values beyond the int range stop at its maximum, since a plain cast of 1e20 would be
    // undefined. NaN has no nearest int, so it gives the fallback.
    EXPECT_EQ(ScrollSaveValue::ToInt(std::any(1e20), 0), 2147483647);
    EXPECT_EQ(ScrollSaveValue::ToInt(std::any(std::string("nan")), 9), 9);
}

}  // namespace
}  // namespace Quarn::Game
