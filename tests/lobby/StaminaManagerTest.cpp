// The stamina manager: spending, recovery over elapsed time and the countdown.
#include <gtest/gtest.h>

#include "LobbyFixture.h"
#include "framework/values/DateTime.h"
#include "lobby/StaminaManager.h"

namespace Quarn::Testing {
namespace {

using Framework::DateTime;

// Checks stamina spending and recovery against a clock the test sets by hand, so no real time
// passes. The fixture puts a manager into the world and gives it a function that returns the
// test's current time. Tests write stamina and the last update time straight into the save, move
// the clock with At, then call the manager and read the save back. The expected numbers rest on a
// maximum of 30 and one point for each 20 minutes.
class StaminaTest : public LobbyFixture {
protected:
    StaminaTest() {
        stamina_ = &World().CreateObject("Stamina").AddComponent<Game::StaminaManager>();
        // The lambda reads now_ at each call, so a later At moves the manager's time without
        // setting the clock again.
        stamina_->SetClock([this] { return now_; });
    }
    void At(int hour, int minute, int second = 0) {
        // Subtracting the remainder of a day gives midnight UTC: 1,700,000,000 - 80,000 =
        // 1,699,920,000. At(12, 20) then adds 44,400 seconds. All times of a test fall on the same
        // day, so their differences are plain minutes.
        now_ = DateTime::FromUnixSeconds(1'700'000'000 - 1'700'000'000 % 86400 + hour * 3600 +
                                         minute * 60 + second);
    }
    // Goes past the manager, so the recovery clock stays as it was.
    void SetStamina(std::int64_t value) { Save().CurrentStamina.Set(value, "Test"); }
    Game::StaminaManager& Stamina() { return *stamina_; }
    DateTime nowTime() const { return now_; }

private:
    Game::StaminaManager* stamina_ = nullptr;
    DateTime now_ = DateTime::FromUnixSeconds(1'700'000'000);
};

TEST_F(StaminaTest, ANewSaveFillsAtOnceAlthoughItsClockIsYearOne) {
    // The default recovery clock is 0001-01-01: the elapsed seconds exceed 32 bits by far.
    ASSERT_EQ(Save().LastStaminaUpdate.Value(), 0);
    ASSERT_EQ(Save().CurrentStamina.Value(), 20);
    Stamina().UpdateStamina();
    EXPECT_EQ(Save().CurrentStamina.Value(), 30);
    // At the maximum there is no next point to wait for, which is reported as -1.
    EXPECT_EQ(Stamina().GetSecondsUntilNextRecovery(), -1);
}

TEST_F(StaminaTest, SpendingFromFullStartsTheClockAndPointsComeBackEachPeriod) {
    SetStamina(30);
    At(12, 0);
    ASSERT_TRUE(Stamina().ConsumeStamina(5, "Play_Normal"));
    EXPECT_EQ(Save().CurrentStamina.Value(), 25);
    EXPECT_EQ(changes.back().reason, "Play_Normal");
    EXPECT_EQ(Save().GetLastStaminaUpdate(), nowTime());
    At(12, 20);
    Stamina().UpdateStamina();
    EXPECT_EQ(Save().CurrentStamina.Value(), 26);
    At(12, 30);
    // The point at 12:20 used up one whole period and started the next, so at 12:30 ten of its
    // twenty minutes remain, 600 seconds.
    EXPECT_EQ(Stamina().GetSecondsUntilNextRecovery(), 600);
    EXPECT_EQ(changes.back().reason, "TimeRecover");
}

TEST_F(StaminaTest, RecoveryKeepsThePartialPeriodAndCapsAtTheMaximum) {
    struct Case {
        std::int64_t stamina;
        int minutesAgo;
        std::int64_t expected;
        int leftoverMinutes;  // how far the new period start lies behind now
    };
    // 70 minutes hold three periods, so 10 becomes 13 and 10 minutes carry over. 100 minutes hold
    // five, but 29 can take just one more point before the cap of 30.
    for (const Case& c : {Case{10, 70, 13, 10}, Case{29, 100, 30, 0}}) {
        SetStamina(c.stamina);
        At(15, 0);
        const DateTime now = nowTime();
        Save().SetLastStaminaUpdate(now.AddSeconds(-60.0 * c.minutesAgo));
        const std::int64_t before = Save().LastStaminaUpdate.Value();
        Stamina().UpdateStamina();
        EXPECT_EQ(Save().CurrentStamina.Value(), c.expected) << c.stamina;
        if (c.leftoverMinutes > 0) {
            EXPECT_EQ(Save().GetLastStaminaUpdate(), now.AddSeconds(-60.0 * c.leftoverMinutes));
        } else {
            // At the cap no leftover is defined; the test asks only that the clock has moved on.
            EXPECT_NE(Save().LastStaminaUpdate.Value(), before);
        }
    }
}

TEST_F(StaminaTest, AClockBeforeThePeriodStartRecoversNothing) {
    SetStamina(10);
    At(10, 0);
    Save().SetLastStaminaUpdate(nowTime().AddSeconds(300));
    Stamina().UpdateStamina();
    EXPECT_EQ(Save().CurrentStamina.Value(), 10);
    // The period starts 300 seconds in the future, so the wait is those 300 plus a full period of
    // 1,200.
    EXPECT_EQ(Stamina().GetSecondsUntilNextRecovery(), 1500);
}

TEST_F(StaminaTest, ShortStaminaIsRefusedAndAboveTheMaximumTheClockStays) {
    SetStamina(4);
    int raised = 0;
    Stamina().OnStaminaConsume.Add([&raised](std::int64_t) { ++raised; });
    EXPECT_FALSE(Stamina().ConsumeStamina(5, "Play_Normal"));
    EXPECT_EQ(Save().CurrentStamina.Value(), 4);
    EXPECT_EQ(raised, 0);

    SetStamina(25);
    // Recovery with a given amount may pass the maximum: 25 + 30 = 55, unlike recovery by time.
    Stamina().RecoverStamina(30, "AD");
    EXPECT_EQ(Save().CurrentStamina.Value(), 55);
    const std::int64_t clock = Save().LastStaminaUpdate.Value();
    EXPECT_TRUE(Stamina().ConsumeStamina(5, "Play_Normal"));
    EXPECT_EQ(Save().CurrentStamina.Value(), 50);
    // 50 is still above 30, so nothing is due to recover and no period is started.
    EXPECT_EQ(Save().LastStaminaUpdate.Value(), clock);
    // One call for the accepted spend; the refused one and the recovery raised nothing.
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace Quarn::Testing
