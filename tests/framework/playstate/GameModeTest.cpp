// Tests of the mode vocabulary: names, parsing, the story loop and the mode settings asset.
#include <gtest/gtest.h>

#include "framework/playstate/GameModeHelper.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/vocab/GameMode.h"

namespace Quarn::Main {
namespace {

// The numbers are pinned along with the names because the in-run record stores its Mode as a
// number, so moving an enumerator would change the meaning of a stored record.
TEST(GameModeTest, NamesFollowTheValues) {
    const struct {
        GameMode mode;
        int value;
        const char* name;
    } cases[] = {
        {GameMode::Normal, 0, "Normal"}, {GameMode::Hard, 1, "Hard"},  {GameMode::Hell, 2, "Hell"},
        {GameMode::C4, 3, "C4"},         {GameMode::C12, 11, "C12"},   {GameMode::C40, 39, "C40"},
        {GameMode::Sub1, 40, "Sub1"},    {GameMode::Sub4, 43, "Sub4"}, {GameMode::Main, 44, "Main"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.mode), c.value) << c.name;
        EXPECT_EQ(ToString(c.mode), c.name);
        EXPECT_EQ(ParseGameMode(c.name), c.mode) << c.name;
    }
    // A value without a name prints as its decimal number, a form that ParseGameMode also accepts.
    EXPECT_EQ(ToString(static_cast<GameMode>(77)), "77");
}

// A number is taken as the raw enum value, which counts from zero, so "5" gives C6. It needs no
// named mode behind it, as -1 and 100 show, and spaces around it are allowed. Eleven digits do not
// fit a 32-bit integer and give no mode.
TEST(GameModeTest, ParseTakesExactNamesOrNumbers) {
    const struct {
        const char* text;
        std::optional<GameMode> expected;
    } cases[] = {
        {"C21", GameMode::C21},
        {"normal", std::nullopt},  // names are case-sensitive
        {"5", GameMode::C6},
        {" 44 ", GameMode::Main},
        {"-1", static_cast<GameMode>(-1)},
        {"100", static_cast<GameMode>(100)},
        {"", std::nullopt},
        {"C41", std::nullopt},
        {"4x", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        // The comparison is between optionals, so "no mode" stays distinct from every parsed
        // value, including -1.
        EXPECT_EQ(ParseGameMode(c.text), c.expected) << '"' << c.text << '"';
    }
}

// The rows from C21 to C40 fit 10 + (value - 20) % 10: C31 has value 30 and becomes 10, which is
// C11, while C40 has 39 and becomes 19, which is C20. Modes up to C20, the Sub modes and Main come
// back unchanged.
TEST(GameModeTest, StoryLoopModeReusesChaptersElevenToTwenty) {
    const struct {
        GameMode raw, expected;
    } cases[] = {
        {GameMode::Normal, GameMode::Normal}, {GameMode::C20, GameMode::C20},
        {GameMode::C21, GameMode::C11},       {GameMode::C30, GameMode::C20},
        {GameMode::C31, GameMode::C11},       {GameMode::C40, GameMode::C20},
        {GameMode::Sub2, GameMode::Sub2},     {GameMode::Main, GameMode::Main},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameModeHelper::GetStoryModeLoopMode(c.raw), c.expected) << ToString(c.raw);
    }
}

TEST(GameModeTest, ModeSettingFallsBackToTheUnknownPicture) {
    GameModeSetting setting;
    setting.unknownModeSprite = "mode_unknown";
    // Hard is listed twice on purpose. Lookups take the first entry, hence "hard_icon", while
    // GetAllGameMode keeps both entries in list order.
    setting.modeDataList = {{GameMode::Hard, "hard_icon", "hard_bg", 30},
                            {GameMode::Normal, "normal_icon", "normal_bg", 20},
                            {GameMode::Hard, "second_hard", "", 1}};

    EXPECT_EQ(setting.GetModeLargeIcon(GameMode::Hard), "hard_icon");
    EXPECT_EQ(setting.GetModeLargeIcon(GameMode::Hell), "mode_unknown");
    EXPECT_EQ(setting.GetModeData(GameMode::Hell), nullptr);
    // This has to be an ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(setting.GetModeData(GameMode::Normal), nullptr);
    EXPECT_EQ(setting.GetModeData(GameMode::Normal)->modeLength, 20);
    EXPECT_EQ(setting.GetAllGameMode(),
              (std::vector<GameMode>{GameMode::Hard, GameMode::Normal, GameMode::Hard}));
}

}  // namespace
}  // namespace Quarn::Main
