// Tests of GameSave: defaults, the exact save text, reading rules, grants and by-name access.
#include <gtest/gtest.h>

#include <limits>
#include <typeinfo>

#include "engine/core/LogCapture.h"
#include "framework/save/GameSave.h"
#include "scrolls/ScrollContainer.h"

namespace {

using namespace Quarn::Common;
using namespace Quarn::Framework;
using Quarn::Log::ResourceFlow;

// The literals are cut at a fixed width, so a name may begin in one and end in the next; the
// language joins them into one string. SaveTime holds the fixture's clock value. A change to a
// default, a field's place or a number form has to be repeated here.
const char* const kFreshSaveText =
    R"({"UserID":{"Value":""},"DeviceRandomID":{"Value":""},"SaveTime":{"Value":"2024-05-01T10:)"
    R"(20:30.123Z"},"Currency_Gold":{"Value":1000},"Currency_Gem":{"Value":0},"Currency_FlagSto)"
    R"(ne":{"Value":0},"Currency_FlagLeaf":{"Value":0},"Currency_ScrollStone":{"Value":0},"Curr)"
    R"(ency_ScrollDust":{"Value":0},"Currency_PetGachaCoin":{"Value":0},"Currency_PetFood":{"Va)"
    R"(lue":0},"Currency_PetTrainStone":{"Value":0},"Currency_ScrollTicket_Normal":{"Value":0},)"
    R"("Currency_ScrollTicket_Epic":{"Value":0},"Currency_ChallengeTicket_Sub1":{"Value":0},"Cu)"
    R"(rrency_ChallengeTicket_Sub2":{"Value":0},"Currency_ChallengeTicket_Sub3":{"Value":0},"Cu)"
    R"(rrency_ChallengeTicket_Sub4":{"Value":0},"Card_NoAD":{"Value":0},"Card_Month":{"Value":0)"
    R"(},"Card_Month_Timestamp":{"Value":0},"Card_Lifetime":{"Value":0},"CurrentStamina":{"Valu)"
    R"(e":20},"PermanentMaxStamina":{"Value":30},"StaminaRecoveryRate":{"Value":1200},"LastStam)"
    R"(inaUpdate":{"Value":0},"LastIdleIncome":{"Value":0},"MaxIdleSeconds":{"Value":28800},"Id)"
    R"(leGoldRate":{"Value":10.0},"IdleGoldBonusPerc":{"Value":0.0},"LastCheckServerTime":{"Val)"
    R"(ue":0},"LastPlayDate":{"Value":0},"LastPlayWeek":{"Value":0},"LastPlayMonth":{"Value":0})"
    R"(,"PlayerName":{"Value":"Ferno"},"TalentPoint":{"Value":0},"EnhanceGold":{"valueList":[],)"
    R"("keyList":[],"Count":0},"ProductPurchaseTimes":{"valueList":[],"keyList":[],"Count":0},")"
    R"(DailyLimitPurchaseTimes":{"valueList":[],"keyList":[],"Count":0},"WeeklyLimitPurchaseTim)"
    R"(es":{"valueList":[],"keyList":[],"Count":0},"MonthlyLimitPurchaseTimes":{"valueList":[],)"
    R"("keyList":[],"Count":0},"GuaranteedRewardCounts":{"valueList":[],"keyList":[],"Count":0})"
    R"(,"DailyGiftTakeTimes":{"valueList":[],"keyList":[],"Count":0},"Talents":{"valueList":[],)"
    R"("keyList":[],"Count":0},"Flags":{"valueList":[],"keyList":[],"Count":0},"SystemLock":{"v)"
    R"(alueList":[],"keyList":[],"Count":0},"LifetimeLog":[],"TutorialRecord":[],"StageBestScor)"
    R"(e":{"valueList":[],"keyList":[],"Count":0},"StageRewardClaimed":{"valueList":[],"keyList)"
    R"(":[],"Count":0},"StageSkillUnlocked":{"valueList":[],"keyList":[],"Count":0},"ScrollBook)"
    R"(_UnlockingIdx":{"Value":-1},"ScrollBook_UnlockingTimestamp":{"Value":0},"ScrollBook_Unlo)"
    R"(ckingSpeedUpTimes":{"Value":0},"ScrollBook_SlotEquipKey":{"valueList":[],"keyList":[],"C)"
    R"(ount":0},"ScrollBook_ScrollLevel":{"valueList":[],"keyList":[],"Count":0},"ScrollBook_Sc)"
    R"(rollExp":{"valueList":[],"keyList":[],"Count":0},"ScrollBook_Preset_FirstTimeInit":{"Val)"
    R"(ue":false},"ScrollBook_Preset_CurrentIdx":{"Value":0},"ScrollBook_Preset":[],"PassedMode)"
    R"(":{"Value":0},"LastChooseDifficulty":{"Value":0},"IngameRecord":null,"ADBuffDatas":null,)"
    R"("Challenge_AdRemainTimes":{"valueList":[],"keyList":[],"Count":0},"Challenge_RefillAdTim)"
    R"(es":{"valueList":[],"keyList":[],"Count":0},"Challenge_RefillTicket":{"valueList":[],"ke)"
    R"(yList":[],"Count":0},"Store_TodayDiscount":{"valueList":[],"keyList":[],"Count":0},"Stor)"
    R"(e_TodayRandomProduct":{"valueList":[],"keyList":[],"Count":0},"Quest_Goal":{"valueList":)"
    R"([],"keyList":[],"Count":0},"QuestReward_Daily_Received":{"valueList":[],"keyList":[],"Co)"
    R"(unt":0},"QuestReward_Weekly_Received":{"valueList":[],"keyList":[],"Count":0},"QuestPoin)"
    R"(t_Daily":{"Value":0},"QuestPoint_Weekly":{"Value":0},"ChapterQuest_State":{"valueList":[)"
    R"(],"keyList":[],"Count":0},"Pet_GachaLevel":{"Value":1},"Pet_GachaExp":{"Value":0},"Pet_S)"
    R"(lot":{"valueList":[],"keyList":[],"Count":0},"Pet_Level":{"valueList":[],"keyList":[],"C)"
    R"(ount":0},"Pet_Exp":{"valueList":[],"keyList":[],"Count":0},"LastBackUpTime":{"Value":0},)"
    R"("Mastery_ActivateWeapon":{"Value":null},"Mastery_UpgradingID":{"Value":null},"Mastery_Up)"
    R"(gradeTimestamp":{"Value":-1},"Mastery_UnlockingSpeedUpTimes":{"Value":4},"Mastery_Level")"
    R"(:{"valueList":[],"keyList":[],"Count":0},"CurrentMaxStamina":30})";

// One call of the analytics sink. The texts are owned strings because the sink receives views,
// which need not outlive the call.
struct ResourceEvent {
    ResourceFlow flow;
    std::string item;
    float amount;
    std::string reason;
};

// A fixed game clock, a recorder for analytics and a scroll catalogue with two scrolls.
class GameSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Milliseconds are set to 123 so that the fraction in the written SaveTime is tested too.
        now = DateTime(2024, 5, 1, 10, 20, 30, 123, DateTimeKind::Utc);
        // The lambda reads the member at each call, so a test moves the game's time just by
        // assigning to now.
        GameSave::SetClock([this] { return now; });
        // SetSink hands back the sink it replaces, which is kept so that TearDown can restore it
        // for tests outside this fixture.
        previousSink_ =
            ResourceEventReporter::SetSink([this](ResourceFlow flow, std::string_view item,
                                                  float amount, std::string_view reason) {
                // The views are copied into strings here, while the call that supplied them is
                // still running.
                events.push_back({flow, std::string(item), amount, std::string(reason)});
            });
        for (const char* name : {"Multishot", "Frost"}) {
            Quarn::Game::ScrollData entry;
            entry.Name = name;
            entry.Config =
                std::make_shared<Quarn::Game::BaseGameScroll>(std::string(name) + "Scroll");
            catalogue.AllEvents.push_back(entry);
        }
        // The dictionary is built after both entries are in the list and before the save is given
        // its lookup into the catalogue.
        catalogue.InitDict();
        GameSave::SetScrollCatalogue(
            [this](std::string_view name) { return catalogue.IsScroll(name); });
    }
    // The clock, the catalogue lookup and the sink are installed through static calls and capture
    // this fixture. They must be taken out before it is destroyed, or a later call would reach a
    // dead object.
    void TearDown() override {
        GameSave::SetClock(nullptr);
        GameSave::SetScrollCatalogue(nullptr);
        ResourceEventReporter::SetSink(previousSink_);
    }
    // The amount is given as text so that a fraction such as 2.9 is an exact decimal. An amount
    // that does not parse makes value() throw, which fails the test at once.
    static std::shared_ptr<QuarnItem> Item(const char* name, const char* amount) {
        return std::make_shared<QuarnItem>(name, Decimal::Parse(amount).value());
    }

    DateTime now;
    std::vector<ResourceEvent> events;
    Quarn::Game::ScrollContainer catalogue;

private:
    ResourceEventReporter::Sink previousSink_;
};

TEST_F(GameSaveTest, AFreshRecordHasEveryDefaultInItsExactText) {
    // The save is built after SetUp has installed the clock, which is why its SaveTime matches the
    // expected text.
    GameSave save;
    EXPECT_EQ(save.ToSaveText(), kFreshSaveText);
    EXPECT_EQ(save.Currency_Gold.Value(), 1000);
    EXPECT_EQ(save.CurrentStamina.Value(), 20);
    // The cap is reached through a method rather than a stored value, and the text carries its
    // result as the plain number at the end.
    EXPECT_EQ(save.CurrentMaxStamina(), 30);
    EXPECT_FALSE(save.IngameRecord);
    EXPECT_FALSE(save.ADBuffDatas);
    // The count changes when a field is added or removed, a reminder that the expected text must
    // change with it.
    EXPECT_EQ(save.Fields().Fields().size(), 86u);
}

// The values are picked so that each way of writing a value occurs at least once: quoted text,
// decimals, floats, null, numeric keys, nested maps, dates and the in-run record.
TEST_F(GameSaveTest, AFullRecordWritesEachValueFormAndReadsBackToTheSameText) {
    GameSave save;
    save.UserID = NullableText("user-1");
    // The trailing zero is the point of this value: a decimal carries its scale, so 12.50 must not
    // be written as 12.5.
    save.IdleGoldRate = Decimal::Parse("12.50").value();
    save.IdleGoldBonusPerc = Decimal::Parse("0.1").value();
    save.ScrollBook_Preset_FirstTimeInit = true;
    save.Talents.Add("Talent_Atk", 3);
    // The quotes in the key must be escaped in the text, and the float must be written as 0.1
    // rather than with the digits of its nearest binary value.
    save.Store_TodayDiscount.Add("Pack\"1\"", 0.1f);
    // An absent value still takes up an entry: its key is listed, its Value is null and Count is
    // 1.
    save.Store_TodayRandomProduct.Add("Slot", std::nullopt);
    // This map has integer keys, so its keyList holds a bare 2 and not "2".
    save.Pet_Slot.Add(2, NullableText("Wolf"));
    save.LifetimeLog.push_back("FirstEnterLobby");
    auto preset = std::make_unique<IntTextMap>();
    // An empty text is a value of its own and is written as "", unlike an absent one, which is
    // written as null.
    preset->Add(0, NullableText(""));
    // The list holds its maps by unique_ptr, so the preset is moved in and the local pointer is
    // empty afterwards.
    save.ScrollBook_Preset.push_back(std::move(preset));
    save.IngameRecord = std::make_shared<Quarn::Save::FileSavedData>();
    save.IngameRecord->Mode = Quarn::Main::GameMode{3};
    save.IngameRecord->Exp = 12.5f;
    save.IngameRecord->AreaID = NullableText("1_0");
    // The list is absent in a fresh save and written as null, so it has to be created before an
    // entry can be added.
    save.ADBuffDatas.emplace();
    save.ADBuffDatas->emplace_back("Speed", DateTime(2024, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    // With zero milliseconds and no stated kind, the text has neither a fraction nor a closing
    // "Z". The UTC expiry date above does get its "Z".
    save.SaveTime = DateTime(2024, 5, 1, 10, 20, 30, 0, DateTimeKind::Unspecified);

    std::string text = save.ToSaveText();
    // Fragments are searched for instead of the whole text, so a failure names the one value form
    // that broke.
    for (
        const char* fragment : {
            R"("UserID":{"Value":"user-1"})",
            R"("SaveTime":{"Value":"2024-05-01T10:20:30"})",
            R"("IdleGoldRate":{"Value":12.50},"IdleGoldBonusPerc":{"Value":0.1})",
            R"("Talents":{"valueList":[{"Value":3}],"keyList":["Talent_Atk"],"Count":1})",
            R"("Store_TodayDiscount":{"valueList":[{"Value":0.1}],"keyList":["Pack\"1\""],"Count":1})",
            R"("Store_TodayRandomProduct":{"valueList":[{"Value":null}],"keyList":["Slot"],"Count":1})",
            R"("Pet_Slot":{"valueList":[{"Value":"Wolf"}],"keyList":[2],"Count":1})",
            R"("LifetimeLog":["FirstEnterLobby"])",
            R"("ScrollBook_Preset_FirstTimeInit":{"Value":true})",
            R"("ScrollBook_Preset":[{"valueList":[{"Value":""}],"keyList":[0],"Count":1}])",
            R"("IngameRecord":{"Mode":3,"PassedAreaRecord":[],"AreaID":"1_0","Exp":12.5,"Map":null,)",
            R"("ADBuffDatas":[{"name":"Speed","expirationTime":"2024-06-01T00:00:00Z"}])",
        }) {
        EXPECT_NE(text.find(fragment), std::string::npos) << fragment;
    }
    std::string error;
    auto read = GameSave::FromSaveText(text, &error);
    ASSERT_TRUE(read) << error;
    // Writing the read save again and comparing the texts covers every written field without a
    // check for each.
    EXPECT_EQ(read->ToSaveText(), text);
    EXPECT_EQ(read->IdleGoldRate.Value().Scale(), 2);
    // The kind has to survive as well: a time read back as UTC would gain a "Z" at the next write.
    EXPECT_EQ(read->SaveTime.Value().Kind(), DateTimeKind::Unspecified);
}

// The text mixes a differently cased name, an unknown member, the computed CurrentMaxStamina and a
// field given twice. None of them makes the reading fail.
TEST_F(GameSaveTest, ReadingMatchesNamesExactlyThenIgnoringCaseAndKeepsDefaults) {
    auto save = GameSave::FromSaveText(
        R"({"currency_gold":{"Value":250},"StaminaRecoveryRate":{"Value":7},)"
        R"("Unknown":{"Value":1},"CurrentMaxStamina":999,"IngameRecord":"",)"
        R"("Currency_Gem":{"Value":5},"CURRENCY_GEM":{"Value":6}})");
    ASSERT_TRUE(save);
    // No member is spelled exactly Currency_Gold here, so the lower-case name is matched by
    // ignoring case.
    EXPECT_EQ(save->Currency_Gold.Value(), 250);
    // Both spellings lead to the same field, the first exactly and the second by ignoring case.
    // The order in the text decides, so 6 replaces 5.
    EXPECT_EQ(save->Currency_Gem.Value(), 6) << "a later member of the same field wins";
    EXPECT_EQ(save->StaminaRecoveryRate.Value(), 7);
    // Reset goes back to the default given at construction, 1200, and not to the 7 read from the
    // text. Reading must therefore set the value without touching the default.
    save->StaminaRecoveryRate.Reset();
    EXPECT_EQ(save->StaminaRecoveryRate.Value(), 1200) << "the constructor value stays";
    // A field that the text does not mention keeps its default.
    EXPECT_EQ(save->MaxIdleSeconds.Value(), 28800);
    EXPECT_FALSE(save->IngameRecord) << "an empty string reads as no record";
    EXPECT_TRUE(events.empty()) << "values read from the save are not logged";
    // The flag is static, so one left set would carry over into whatever runs next.
    EXPECT_FALSE(GameSaveDeserializationContext::IsDeserializing);
}

TEST_F(GameSaveTest, DamagedTextsFail) {
    // The texts are, in order, an empty one, a root that is not an object, one cut off before its
    // value, one with characters after the object, and a bare null.
    for (const char* text : {"", "[]", "{\"Currency_Gold\":", "{\"a\":1} x", "null"}) {
        std::string error;
        // A null result alone is not enough: the caller must also be given a reason.
        EXPECT_FALSE(GameSave::FromSaveText(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// A record read with such a value at its default would be written over the player's save.
TEST_F(GameSaveTest, AValueOfTheWrongKindFailsTheReading) {
    // Ranges are checked on the exact integer. 3000000000 is above the 32-bit maximum of
    // 2147483647, and 9223372036854775808 is just one above the 64-bit maximum. A check made in
    // double could not tell that last value from the maximum, since both round to 2^63.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"text for a number", R"({"Currency_Gold":{"Value":"lots"}})"},
        {"bool for a number", R"({"Currency_Gem":{"Value":true}})"},
        {"32-bit integer out of range", R"({"StaminaRecoveryRate":{"Value":3000000000}})"},
        {"64-bit integer out of range", R"({"Currency_Gem":{"Value":10000000000000000000}})"},
        {"64-bit integer just past its range", R"({"Currency_Gem":{"Value":9223372036854775808}})"},
        {"fraction for an integer", R"({"LastPlayDate":{"Value":1.5}})"},
        {"text for a decimal", R"({"IdleGoldRate":{"Value":"fast"}})"},
        {"text for a date-time", R"({"SaveTime":{"Value":"yesterday"}})"},
        {"array for a map", R"({"Talents":[1,2]})"},
        {"text for a map", R"({"Flags":"none"})"},
        {"object for a map's list", R"({"Talents":{"valueList":{},"keyList":[],"Count":0}})"},
        {"text in a map's integer values", R"({"Talents":{"valueList":[{"Value":"x"}],)"
                                           R"("keyList":["a"],"Count":1}})"},
        {"array where an attribute object belongs", R"({"PlayerName":["Mira"]})"},
        {"object for a list of texts", R"({"LifetimeLog":{"a":1}})"},
        {"number for the in-run record", R"({"Currency_Gold":{"Value":5},"IngameRecord":7})"},
    };
    for (const auto& c : cases) {
        // The result is only a null pointer, so the trace is what tells which row failed.
        SCOPED_TRACE(c.what);
        // The capture is created anew for each row, so an error logged for an earlier text cannot
        // satisfy the count below.
        Engine::LogCapture log;
        std::string error;
        // One bad value discards the whole save. In the last row Currency_Gold is valid and comes
        // first, yet no partly filled object is returned.
        EXPECT_EQ(GameSave::FromSaveText(c.text, &error), nullptr);
        EXPECT_NE(error.find("wrong kind"), std::string::npos) << error;
        EXPECT_GE(log.Count(Engine::LogLevel::Error), 1) << "the value is named on the console";
        // The failing path must clear the flag just as the successful one does.
        EXPECT_FALSE(GameSaveDeserializationContext::IsDeserializing);
    }
}

// These are the counterparts of the failing values above: text is accepted for a number when it
// parses as one, so "1500" reads where "lots" fails, and 12.0 is accepted for an integer because
// nothing is lost, while 1.5 is not.
TEST_F(GameSaveTest, TheSerializersForgivingConversionsStillRead) {
    Engine::LogCapture log;
    auto save = GameSave::FromSaveText(
        R"({"Currency_Gold":{"Value":"1500"},"Currency_Gem":{"Value":12.0},)"
        R"("PlayerName":{"Value":7},"ScrollBook_Preset_FirstTimeInit":{"Value":"True"},)"
        R"("IdleGoldRate":{"Value":"2.50"},"Talents":null})");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->Currency_Gold.Value(), 1500);
    EXPECT_EQ(save->Currency_Gem.Value(), 12);
    // The opposite direction works too: a number where text belongs is taken as its digits.
    EXPECT_EQ(save->PlayerName.Value(), NullableText("7"));
    EXPECT_TRUE(save->ScrollBook_Preset_FirstTimeInit.Value());
    // A decimal given as text keeps its scale, so "2.50" still has two decimal places.
    EXPECT_EQ(save->IdleGoldRate.Value().Scale(), 2);
    // A null in place of a map leaves an empty map that can be used as usual.
    EXPECT_EQ(save->Talents.Count(), 0);
    // An accepted conversion must stay silent, because an error on the console stands for a value
    // that was refused.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(GameSaveTest, NumbersBeyondEvenADecimalFailTheReadWithoutEscaping) {
    // Found by fuzzing: such a number escaped the reader as an exception. It is a value the
    // record cannot hold, so the read fails like any other value error (the keeper then takes
    // its repair path and never writes over the stored save).
    const std::string huge = "1208" + std::string(120, '8') + "0";
    // The number has 125 digits, while a decimal holds at most 29. The bare, negative, quoted,
    // fractional and exponent forms are all tried, since each is a different spelling of a number
    // that is too large.
    for (const std::string& value :
         {huge, "-" + huge, "\"" + huge + "\"", huge + ".0", std::string("1E99")}) {
        // Each form is put into a 32-bit field, a 64-bit field and the value list of a map, so
        // that each of these conversions meets it.
        for (const std::string& field :
             {R"("StaminaRecoveryRate":{"Value":)" + value + "}",
              R"("Currency_Gold":{"Value":)" + value + "}",
              R"("Talents":{"valueList":[)" + value + R"(],"keyList":["a"],"Count":1})"}) {
            Engine::LogCapture log;
            std::string error;
            // The pointer is declared outside the macro because ASSERT_NO_THROW runs its statement
            // in a scope of its own, and the result is needed afterwards.
            std::unique_ptr<GameSave> save;
            ASSERT_NO_THROW(save = GameSave::FromSaveText("{" + field + "}", &error)) << field;
            EXPECT_FALSE(save) << field;
            EXPECT_FALSE(error.empty()) << field;
            // The flag must be cleared even when the number is too large for any of the number
            // types.
            EXPECT_FALSE(GameSaveDeserializationContext::IsDeserializing);
        }
    }
}

// A name is matched against the save's fields and the scroll catalogue. Wolf matches neither and
// is passed over without an exception, so the items around it are still granted.
TEST_F(GameSaveTest, GetItemsGrantsByFieldNameAndScrollName) {
    GameSave save;
    save.InitPlayerAttributes();
    save.GetItems(
        {Item("Currency_Gold", "250"), Item("Currency_Gem", "2.9"), Item("Multishot", "5"),
         Item("Multishot", "1"), Item("QuestPoint", "10"), Item("Wolf", "1"),
         Item("PermanentMaxStamina", "5"), Item("Talents", "1"), Item("multishot", "1")},
        "Quest");
    EXPECT_EQ(save.Currency_Gold.Value(), 1250);
    // The fraction is cut off, not rounded: 2.9 grants 2 gems.
    EXPECT_EQ(save.Currency_Gem.Value(), 2);
    // The first Multishot brings the scroll to level 1 and the second counts as experience. The
    // amount 5 of the first leaves no trace, as the experience ends at 1 and not at 5 or 6.
    EXPECT_EQ(save.ScrollBook_ScrollLevel.Get("Multishot"), 1);
    EXPECT_EQ(save.ScrollBook_ScrollExp.Get("Multishot"), 1);
    EXPECT_EQ(save.ScrollBook_ScrollLevel.Count(), 1) << "scroll names are case-sensitive";
    // A plain field is not changed by a grant, even though its name matches exactly.
    EXPECT_EQ(save.PermanentMaxStamina.Value(), 30);
    // A map named by an item receives an entry under the item's own name, so the key here is
    // "Talents" as well.
    EXPECT_EQ(save.Talents.Get("Talents"), 1);
    // Only the gold and the gems are reported; the scroll and the talent entry produce no event.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].item, "Currency_Gold");
    // The event carries the change of 250, not the new balance of 1250.
    EXPECT_EQ(events[0].amount, 250.0f);
    EXPECT_EQ(events[0].flow, ResourceFlow::Source);
    EXPECT_EQ(events[1].reason, "Quest");
}

// 3000000000 does not fit the 32-bit values of Talents. The gold stands before it in the list and
// still must not arrive, so every amount has to be checked before the first one is applied.
TEST_F(GameSaveTest, AGrantThatCannotFitGrantsNothing) {
    GameSave save;
    save.InitPlayerAttributes();
    EXPECT_THROW(save.GetItems({Item("Currency_Gold", "10"), Item("Talents", "3000000000"),
                                Item("Currency_Gem", "1")},
                               "Gift"),
                 DecimalOverflow);
    EXPECT_EQ(save.Currency_Gold.Value(), 1000);
    EXPECT_EQ(save.Talents.Count(), 0);
    // Analytics must not hear of a grant that did not happen.
    EXPECT_TRUE(events.empty());
}

// The floor at zero belongs to GetItems. Set and Add on a field do allow negative values and only
// stop at the ends of the 64-bit range, as the kMin case shows.
TEST_F(GameSaveTest, BalancesNeitherWrapNorGoBelowZero) {
    GameSave save;
    save.InitPlayerAttributes();
    // A gift of minus two billion gems takes nothing; a spend within the balance still does.
    save.GetItems({Item("Currency_Gem", "-2147483648"), Item("Currency_Gold", "-400")}, "Gift");
    // The balance was already 0, so the negative grant leaves it there, while 400 taken from 1000
    // gold leaves 600.
    EXPECT_EQ(save.Currency_Gem.Value(), 0);
    EXPECT_EQ(save.Currency_Gold.Value(), 600);
    // Sums stop at the ends of the range instead of wrapping to the other end.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    save.Currency_Gold.Set(kMax, "Test");
    save.Currency_Gold.Add(5000, "Test");
    EXPECT_EQ(save.Currency_Gold.Value(), kMax);
    save.Currency_Gold.Set(kMin, "Test");
    // This starts at the lowest value, where wrapping would turn the debt into the largest
    // possible balance.
    save.Currency_Gold.Add(-1, "Test");
    EXPECT_EQ(save.Currency_Gold.Value(), kMin);
    // One below the 32-bit maximum, so that adding 5 would pass it by 4. The sum must stop at the
    // maximum.
    save.Talents.Set("Talents", std::numeric_limits<std::int32_t>::max() - 1);
    save.GetItems({Item("Talents", "5")}, "Gift");
    EXPECT_EQ(save.Talents.GetValueOrDefault("Talents"), std::numeric_limits<std::int32_t>::max());
    // Another copy of a scroll whose count a stored save holds at the top stays there.
    save.ScrollBook_ScrollLevel.Set("Multishot", 1);
    // With level 1 set above, the scroll counts as owned, so the grant takes the path that adds
    // experience, which is already at its maximum.
    save.ScrollBook_ScrollExp.Set("Multishot", std::numeric_limits<std::int32_t>::max());
    save.GetItems({Item("Multishot", "1")}, "Gift");
    EXPECT_EQ(save.ScrollBook_ScrollExp.Get("Multishot"), std::numeric_limits<std::int32_t>::max());
}

// Two kinds of wrong name are told apart: an unknown name reads as 0 and ignores a write, while a
// field that exists but is not of the logged kind throws bad_cast.
TEST_F(GameSaveTest, ByNameAccessToLoggedFields) {
    GameSave save;
    save.InitPlayerAttributes();
    EXPECT_EQ(save.GetValue("Currency_Gold"), 1000);
    EXPECT_EQ(save.GetValue("NoSuchField"), 0);
    EXPECT_THROW(save.GetValue("PermanentMaxStamina"), std::bad_cast);
    // Going from 1000 to 400 is reported as a Sink of 600: the direction lies in the flow and the
    // amount stays positive.
    save.SetValue("Currency_Gold", 400, Quarn::Log::ResourceReason::BlackMarket);
    EXPECT_EQ(save.Currency_Gold.Value(), 400);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].flow, ResourceFlow::Sink);
    EXPECT_EQ(events[0].amount, 600.0f);
    EXPECT_EQ(events[0].reason, "BlackMarket");
    // No exception may come from this line, since one would end the test here.
    save.SetValue("NoSuchField", 1, "x");
    EXPECT_THROW(save.SetValue("Talents", 1, "x"), std::bad_cast);
    // The result is the address of the save's own member, so it must not be deleted and is valid
    // only as long as the save is.
    EXPECT_EQ(save.Challenge_Ticket("Sub2"), &save.Currency_ChallengeTicket_Sub2);
    // Main is a real mode name but has no ticket, and names are matched with their case, so both
    // lookups give null.
    EXPECT_EQ(save.Challenge_Ticket("Main"), nullptr);
    EXPECT_EQ(save.Challenge_Ticket("sub1"), nullptr);
}

// InitPlayerAttributes binds the logged fields to the save: it gives each its name and lets its
// changes update SaveTime.
TEST_F(GameSaveTest, BindingStampsTheSaveTimeOnEveryLoggedChange) {
    GameSave save;
    save.InitPlayerAttributes();
    EXPECT_EQ(save.CurrentStamina.BindName(), NullableText("CurrentStamina"));
    // The clock is moved first, as the stamp could otherwise not be told from the time the save
    // was created.
    now = now.AddSeconds(60);
    // The value is already 20 in a fresh save, so this Set changes nothing but the stamp.
    save.CurrentStamina.Set(20, "same value");
    EXPECT_EQ(save.SaveTime.Value(), now) << "a Set that changes nothing still stamps";
    // Moving the clock again makes the old stamp differ from now, so the check below fails if the
    // plain field stamps after all.
    now = now.AddSeconds(60);
    save.PermanentMaxStamina = 40;
    EXPECT_NE(save.SaveTime.Value(), now) << "plain fields are not bound";
}

// The card adds 20 to the permanent cap of 30 while its end lies after the current time. One
// second left still counts, and an end equal to the current time is already over.
TEST_F(GameSaveTest, MonthCardRaisesTheStaminaCapUntilItsEnd) {
    GameSave save;
    std::int64_t nowSeconds = now.ToUnixSeconds();
    save.Card_Month_Timestamp = nowSeconds + 1;
    EXPECT_EQ(save.CurrentMaxStamina(), 50);
    save.Card_Month_Timestamp = nowSeconds;
    EXPECT_EQ(save.CurrentMaxStamina(), 30);
}

TEST_F(GameSaveTest, PackedDatesQuestRewardsAndMigration) {
    GameSave save;
    // A stored 0 is the fresh default and unpacks to zero ticks of unspecified kind instead of
    // failing.
    EXPECT_EQ(save.GetLastIdleIncome().Ticks(), 0);
    EXPECT_EQ(save.GetLastIdleIncome().Kind(), DateTimeKind::Unspecified);
    save.SetLastPlayDate(now);
    // The kind sits in the top two bits, where 1 means UTC, and the ticks take the other 62. The
    // value is cast to unsigned so that the shift cannot bring in copies of the sign bit.
    EXPECT_EQ(static_cast<std::uint64_t>(save.LastPlayDate.Value()) >> 62, 1u);
    EXPECT_EQ(save.GetLastPlayDate(), now);
    EXPECT_EQ(save.GetLastPlayDate().Kind(), DateTimeKind::Utc);
    // All 62 tick bits are set, which is far beyond the last date a DateTime can hold, so reading
    // it must fall back to zero ticks.
    save.LastPlayWeek = 0x3FFFFFFFFFFFFFFFll;  // damaged
    EXPECT_EQ(save.GetLastPlayWeek().Ticks(), 0);

    // The prefix of the quest name chooses the weekly or the daily list, and the step is appended
    // to form the key.
    save.SetQuestRewardReceived("Weekly_Kill", 3);
    save.SetQuestRewardReceived("Daily_Kill", 1);
    // Marking the same reward twice must leave a single entry, as the count below shows.
    save.SetQuestRewardReceived("Daily_Kill", 1);
    EXPECT_EQ(save.QuestReward_Weekly_Received.keyList, std::vector<std::string>{"Weekly_Kill_3"});
    EXPECT_EQ(save.QuestReward_Daily_Received.Count(), 1);
    EXPECT_TRUE(save.CheckQuestReward("Daily_Kill", 1));
    // The step is part of the key, so step 1 being received says nothing about step 2.
    EXPECT_FALSE(save.CheckQuestReward("Daily_Kill", 2));

    save.Talents.Add("A", 1);
    // The entry that the migration removes is placed between two others, so that a removal must
    // close the gap in the keys and the values alike. If only one list shifted, "B" would no
    // longer give 2.
    save.Talents.Add("Talent_Total", 9);
    save.Talents.Add("B", 2);
    int changes = 0;
    // The handler is added after the entries, so it would count only changes reported by the
    // migration.
    save.Talents.OnValueUpdated.Add([&] { ++changes; });
    save.UpdateSaveVersion();
    EXPECT_EQ(save.Talents.keyList, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(save.Talents.Get("B"), 2);
    // The migration removes the entry without telling listeners.
    EXPECT_EQ(changes, 0);
}

TEST(QuarnItemTest, ConversionKeepsTheFormerItemForDisplay) {
    auto item = std::make_shared<QuarnItem>("Multishot", Decimal(2));
    // The item is passed as its own former item, so the argument refers to the object being
    // changed. The old name and amount must be copied before they are overwritten, or the former
    // item would show the new values.
    item->SetAlterItem(*item, "Currency_ScrollStone", 30);
    EXPECT_EQ(item->ItemName(), "Currency_ScrollStone");
    EXPECT_EQ(item->ItemAmount(), Decimal(30));
    ASSERT_TRUE(item->AlterFromItem());
    EXPECT_EQ(item->AlterFromItem()->ItemName(), "Multishot");
    EXPECT_EQ(item->AlterFromItem()->ItemAmount(), Decimal(2));
    // The last two arguments describe the former item, the first two the current one.
    QuarnItem converted("Currency_Gold", Decimal(5), "Pet", Decimal(1));
    EXPECT_EQ(converted.AlterFromItem()->ItemName(), "Pet");
}

}  // namespace
