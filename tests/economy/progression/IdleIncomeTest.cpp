// The idle store: its gold and dust for the seconds away, whole days kept and a clock set back
// read as nothing; the battle page's fill and the panel the hub opens, collected on a fake clock.
#include <gtest/gtest.h>

#include "economy/idle/IdleIncome.h"
#include "economy/idle/IdleIncomeButton.h"
#include "economy/idle/IdleIncomePanel.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/items/UIItem.h"
#include "lobby/unlock/UnlockEvents.h"
#include "tests/economy/progression/ProgressionFixture.h"

namespace Quarn::Testing {
namespace {

using Lobby::IdleIncome;
// Kept in 64 bits because these values are multiplied into ticks, where a 32-bit product would
// overflow.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// Steps back by negative ticks. A negative number of seconds would therefore move the time
// forward.
Framework::DateTime Before(const Framework::DateTime& time, std::int64_t seconds) {
    return time.AddTicks(-seconds * Framework::TimeSpan::kTicksPerSecond);
}

// The rate is gold per minute, raised by the bonus share, and partial minutes count. Dust accrues
// at a fiftieth of the gold rate: three days are 4320 minutes, giving 43200 gold and 4320 x 0.2 =
// 864 dust. Both are rounded down only at the end, so 59 seconds still give 9 gold.
TEST(IdleIncomeRulesTest, GoldAndDustFollowTheRateForTheMinutesAway) {
    struct Case {
        double rate;
        double bonus;
        std::int64_t seconds;
        std::int64_t gold;
        std::int64_t dust;  // -1: no dust item
    };
    const Case cases[] = {
        {10, 0.05, 8 * kHour, 5040, 100},  // 10.5 x 480; 0.21 x 480 = 100.8
        {10, 0, 59, 9, -1},                // 9.83 gold, dust below 1
        {0.01, 0, 60, 0, -1},              // below one gold: nothing at all
        {10, 0, 3 * kDay, 43200, 864},     // three whole days, none dropped
        {10, 0, 0, 0, -1},
        {10, 0, -kHour, 0, -1},  // a clock set back pays nothing
    };
    for (const Case& c : cases) {
        // A new save for each case keeps one case's rate and bonus out of the next.
        Common::GameSave save;
        save.IdleGoldRate = Framework::Decimal::FromDouble(c.rate);
        save.IdleGoldBonusPerc = Framework::Decimal::FromDouble(c.bonus);
        const IdleIncome::Items rewards = IdleIncome::GetOfflineRewards(save, c.seconds);
        // Without one whole gold the list is empty, not a list holding a zero amount.
        if (c.gold <= 0) {
            EXPECT_TRUE(rewards.empty()) << c.seconds;
            continue;
        }
        // Checked before indexing. Gold comes first and dust second, and dust is left out
        // altogether when it is below 1.
        ASSERT_EQ(rewards.size(), c.dust < 0 ? 1u : 2u) << c.seconds;
        EXPECT_EQ(rewards[0]->ItemName(), "Currency_Gold");
        EXPECT_EQ(rewards[0]->ItemAmount(), Framework::Decimal(c.gold)) << c.seconds;
        if (c.dust >= 0) {
            EXPECT_EQ(rewards[1]->ItemName(), "Currency_ScrollDust");
            EXPECT_EQ(rewards[1]->ItemAmount(), Framework::Decimal(c.dust)) << c.seconds;
        }
    }
}

TEST(IdleIncomeRulesTest, SecondsAreWholeAnd64BitAndNeverBelowZero) {
    const Framework::DateTime now = Framework::DateTime::FromUnixSeconds(1'800'000'000);
    Common::GameSave save;
    save.MaxIdleSeconds = 10 * 24 * 3600;
    // A new save's year-1 start is 56 billion seconds back: capped, not wrapped.
    EXPECT_GT(IdleIncome::ElapsedSeconds(now, save.GetLastIdleIncome()), std::int64_t{1} << 32);
    EXPECT_EQ(IdleIncome::CappedSeconds(save, now), 10 * kDay);
    // Under the ten-day cap the time is kept to the second, with the odd 5 seconds neither rounded
    // nor dropped.
    save.SetLastIdleIncome(Before(now, 3 * kDay + 5));
    EXPECT_EQ(IdleIncome::CappedSeconds(save, now), 3 * kDay + 5);
    save.SetLastIdleIncome(now.AddTicks(kHour * Framework::TimeSpan::kTicksPerSecond));
    // The raw difference keeps its sign while the capped one stops at zero. Callers can therefore
    // still recognise a clock set back and report how far.
    EXPECT_EQ(IdleIncome::ElapsedSeconds(now, save.GetLastIdleIncome()), -kHour);
    EXPECT_EQ(IdleIncome::CappedSeconds(save, now), 0);
    EXPECT_EQ(IdleIncome::FormatSeconds(30 * kHour), "30:00:00") << "the days stay in the hours";
    // Two days are 48 hours, and the remaining 61 seconds become 1 minute and 1 second.
    EXPECT_EQ(IdleIncome::FormatSeconds(2 * kDay + 61), "48:01:01");
}

// The tests move time by assigning the fixture's now. The setup lambdas capture this to store
// starting times relative to it.
class IdleIncomeTest : public ProgressionFixture {
protected:
    Lobby::IdleIncomePanel& Open() {
        return OpenBy<Lobby::IdleIncomePanel>("BattleButton", "IdleIncomeButton");
    }
    // Dereferences the result of Find directly, so the lobby's battle page must already exist.
    Lobby::IdleIncomeButton& Fill() { return *Find<Lobby::IdleIncomeButton>(); }
    // Counts the lit segments. There are eight when full, each standing for an eighth of the
    // storage cap.
    int SegmentsShown() {
        int shown = 0;
        for (const auto& segment : Fill().objs) {
            shown += segment->ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(IdleIncomeTest, ThreeDaysAwayAreCollectedWholeAndTheAccrualRestarts) {
    Enter([this](Common::GameSave& save) {
        // Four days is above the three spent away, so the cap does not cut the amount under test.
        // It is 345600 seconds and fits the 32-bit field.
        save.MaxIdleSeconds = static_cast<std::int32_t>(4 * kDay);
        save.SetLastIdleIncome(Before(now, 3 * kDay));
    });
    Lobby::IdleIncomePanel& panel = Open();
    EXPECT_EQ(panel.m_collectionTimeText->GetText(), "72:00:00");
    EXPECT_EQ(panel.m_maxCollectionTimeText->GetText(), "Stores up to 96:00:00");
    ASSERT_TRUE(panel.m_isGetRewardAvailable);
    ASSERT_GE(panel.RewardViews().size(), 2u);
    // Balances are read just before the press, so only what the collection adds is compared.
    const std::int64_t gold = Save().Currency_Gold.Value();
    const std::int64_t dust = Save().Currency_ScrollDust.Value();

    panel.m_collectButton->Click();
    driver->RunFrames(2);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 43200);
    EXPECT_EQ(Save().Currency_ScrollDust.Value(), dust + 864);
    // Collecting moves the start of the accrual to the present. Otherwise the same three days
    // could be collected again.
    EXPECT_EQ(Save().GetLastIdleIncome(), now);
    EXPECT_NE(DialogTitled("You Got"), nullptr);
    EXPECT_FALSE(panel.m_isGetRewardAvailable) << "nothing held right after";
    EXPECT_FALSE(panel.m_collectButton->IsButtonAvailable());

    // The panel's own refresh: a second of real time moves the text, ten bring the rewards.
    now = now.AddTicks(30 * 60 * Framework::TimeSpan::kTicksPerSecond);
    // Just over a second of frames, enough for the text to refresh but not the rewards, which need
    // the longer wait below.
    driver->RunFrames(61);
    EXPECT_EQ(panel.m_collectionTimeText->GetText(), "00:30:00");
    driver->RunFrames(600);
    EXPECT_TRUE(panel.m_isGetRewardAvailable);
}

TEST_F(IdleIncomeTest, AClockSetBackPaysNothingTellsTheOperatorsAndRestartsTheAccrual) {
    Enter([this](Common::GameSave& save) { save.SetLastIdleIncome(now); });
    // The stored start now lies an hour ahead of the clock, so the elapsed time is -3600 seconds.
    now = Before(now, kHour);
    Lobby::IdleIncomePanel& panel = Open();
    EXPECT_EQ(panel.m_collectionTimeText->GetText(), "00:00:00");
    EXPECT_FALSE(panel.m_isGetRewardAvailable);
    EXPECT_EQ(SegmentsShown(), 0);
    const std::int64_t gold = Save().Currency_Gold.Value();
    // Called directly because nothing is available to collect, so this reaches the method without
    // going through the button.
    panel.CollectRewards();
    driver->RunFrames(2);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold);
    ASSERT_EQ(Count("NotifyDiscord_Error"), 1);
    for (const auto& entry : bus.entries) {
        if (entry.name == "NotifyDiscord_Error") {
            // The cast throws if the event's first argument is not a std::string, so a changed
            // payload type fails the test as well.
            const auto& text = std::any_cast<const std::string&>(entry.args.at(0));
            EXPECT_NE(text.find("Idle Ingame Collect Error. Gold: "), std::string::npos);
            EXPECT_NE(text.find("offlineSeconds = -3600"), std::string::npos) << text;
        }
    }
    // The start is pulled back to the present. Left an hour ahead, it would hold the store at zero
    // until the clock caught up.
    EXPECT_EQ(Save().GetLastIdleIncome(), now);
}

TEST_F(IdleIncomeTest, TheButtonFillsBySharesOfTheCapOnlyOnceTheSystemIsOpen) {
    Enter([this](Common::GameSave& save) {
        // The system starts closed with ten days on record, far more than the cap, so an empty
        // fill can only come from the lock.
        save.SystemLock.Set("OfflineIncome", 0);
        save.SetLastIdleIncome(Before(now, 10 * kDay));
    });
    EXPECT_EQ(SegmentsShown(), 0) << "closed: no fill, whatever the stored time";
    EXPECT_FALSE(Fill().fullObj->ActiveSelf());

    // Opening the system resets the start, so the ten days before it are not paid out.
    Bus::Send<Bus::UnlockSys>(Lobby::UnlockSys::OfflineIncome);
    EXPECT_EQ(Save().GetLastIdleIncome(), now) << "the unlock starts the accrual";
    // The open state is written by hand here, after the event, so that the button's refresh begins
    // to fill.
    Save().SystemLock.Set("OfflineIncome", 1);
    now = now.AddTicks(4 * kHour * Framework::TimeSpan::kTicksPerSecond);  // half of 8 hours
    // A little over a second of frames, to let the button's periodic refresh see the new time.
    // Four of eight hours light four of eight segments.
    driver->RunFrames(70);
    EXPECT_EQ(SegmentsShown(), 4);
    EXPECT_FALSE(Fill().fullObj->ActiveSelf());
    now = now.AddTicks(4 * kHour * Framework::TimeSpan::kTicksPerSecond);  // exactly the cap
    // The two advances add up to exactly eight hours. Full is reached at the cap itself, not only
    // beyond it.
    driver->RunFrames(70);
    EXPECT_EQ(SegmentsShown(), 8);
    EXPECT_TRUE(Fill().fullObj->ActiveSelf());
    Lobby::IdleIncomePanel& panel = Open();
    EXPECT_EQ(panel.m_collectionTimeText->GetText(), "08:00:00 (Full)");
}

}  // namespace
}  // namespace Quarn::Testing
