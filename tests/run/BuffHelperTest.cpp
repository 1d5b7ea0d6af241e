// Tests of the stat value texts by key family.
#include <gtest/gtest.h>

#include "run/BuffHelper.h"

namespace Quarn::Game {
namespace {

// Runs each stat key and raw value through GetBuffStringWithoutName and compares the exact text,
// so a row pins sign, scale and rounding together. DefMultiplier 0.9 reads as 0.9 - 1 = -10%,
// while NormalAtk_CoolDownMultiplier 0.8 is turned round to 1 - 0.8 = +20%.
TEST(BuffHelperTest, EachKeyFamilyWritesItsOwnForm) {
    const struct {
        const char* key;
        float value;
        const char* text;
    } cases[] = {
        {"CritRate", 0.125f, "+12.5%"},
        {"LifeSteal", -0.05f, "-5%"},
        {"NormalAtk_HyperCritRate", 0.3333f, "+33.33%"},
        {"DefMultiplier", 0.9f, "-10%"},
        {"Skill_CoolDownMultiplier", 0.75f, "-25%"},
        {"NormalAtk_CoolDownMultiplier", 0.8f, "+20%"},
        {"NormalAtk_CoolDownMultiplier", 1.2f, "-20%"},
        {"ExtraGoldMulti", 0.125f, "+12%"},  // 12.5 to the even whole number
        {"BossDmgMultiplier", 0.135f, "+14%"},
        {"SpeedForwardMulti", -0.1f, "-10%"},
        {"NoPlus", 0.5f, "50%"},
        {"defaultNoPlus", 1500.0f, "1.5k"},
        {"Health", 1500.0f, "+1.5k"},
        {"Def", -3.0f, "-3"},
        {"Item_Chest", 5.0f, ""},
    };
    // NormalAtk_CoolDownMultiplier has two rows, so the failure message prints the value beside
    // the key.
    for (const auto& c : cases) {
        EXPECT_EQ(BuffHelper::GetBuffStringWithoutName(c.key, c.value), c.text)
            << c.key << " " << c.value;
    }
}

}  // namespace
}  // namespace Quarn::Game
