// Fast play as the battle page opens it: the multiplier's stamina price, one payment and one
// payout per sweep, the recovery clock restarting when stamina falls below the maximum, and
// the advertisement's second payout granted once.
#include <gtest/gtest.h>

#include "economy/fastplay/FastPlayPanel.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/clock/TimeManager.h"
#include "framework/widgets/RepeatButton.h"
#include "tests/economy/progression/ProgressionFixture.h"
#include "tests/support/EmptyPlayState.h"

namespace Quarn::Testing {
namespace {

class FastPlayTest : public ProgressionFixture {
public:
    /// Plays every advertisement to its reward, twice, as a faulty network might report it.
    void OnShowAd(Event::EventArgs& args) {
        ++adsShown;
        if (const auto* reward = Bus::Payload<Bus::ShowAD, 0>(args)) {
            (*reward)();
            (*reward)();
        }
    }
    int adsShown = 0;

protected:
    Lobby::FastPlayPanel& Open() {
        return OpenBy<Lobby::FastPlayPanel>("BattleButton", "FastPlayButton");
    }
    static std::int64_t GoldIn(const Lobby::FastPlayPanel::Items& items) {
        std::int64_t gold = 0;
        for (const auto& item : items) {
            gold += item->ItemName() == "Currency_Gold" ? item->ItemAmount().ToInt64() : 0;
        }
        return gold;
    }
};

TEST_F(FastPlayTest, TheMultiplierSetsThePriceWithinItsFiveSteps) {
    Enter();
    Lobby::FastPlayPanel& panel = Open();
    std::vector<std::int64_t> prices;
    panel.OnDecreaseMultiplier();  // at 1: stays
    for (int i = 0; i < 6; ++i) {
        prices.push_back(panel.m_StartBtn->buyButtonSetting->currencyPrice.ToInt64());
        panel.OnIncreaseMultiplier();  // the last press, at 20, stays
    }
    EXPECT_EQ(prices, (std::vector<std::int64_t>{5, 15, 25, 50, 100, 100}));
    EXPECT_EQ(panel.multiplierText->GetText(), "Rewards x20");
    EXPECT_EQ(panel.m_StartBtn->buyButtonSetting->currencyName, "CurrentStamina");
}

TEST_F(FastPlayTest, AHeldStepperStepsAtThePressAndRepeatsAfterItsWait) {
    Enter();
    Lobby::FastPlayPanel& panel = Open();
    driver->RunFrames(30);
    // The finger's press and release as the UI hands them to the button.
    auto hold = [&](const std::string& name, double seconds) {
        auto* stepper = Object(name)->GetComponent<Extensions::RepeatButton>();
        ASSERT_NE(stepper, nullptr) << name;
        Engine::PointerEventData down;
        stepper->OnPointerDown(down);
        driver->RunSeconds(seconds);
        Engine::PointerEventData up;
        stepper->OnPointerUp(up);
        stepper->OnPointerClick(up);
        driver->RunFrames(2);
    };
    ASSERT_EQ(panel.multiplierText->GetText(), "Rewards x1");
    hold("More", 0.2);  // a tap: one step at the press, none at the release
    EXPECT_EQ(panel.multiplierText->GetText(), "Rewards x3");
    hold("More", 0.5);  // the press, and past the first wait one repeat
    EXPECT_EQ(panel.multiplierText->GetText(), "Rewards x10");
    hold("Less", 1.0);  // a second: the press, then a repeat every 0.08 s down to the first
    EXPECT_EQ(panel.multiplierText->GetText(), "Rewards x1");
    EXPECT_EQ(panel.m_StartBtn->buyButtonSetting->currencyPrice.ToInt64(), 5);
}

TEST_F(FastPlayTest, ASweepAtFullStaminaPaysOnceAndRestartsTheRecoveryClock) {
    Enter([](Common::GameSave& save) {
        save.CurrentStamina.Set(30, "Test");
        save.PermanentMaxStamina = 30;
        save.LastChooseDifficulty = 0;  // Normal
        save.StageBestScore.Set("Normal", 10);
        save.SetLastStaminaUpdate(Framework::DateTime::FromUnixSeconds(1'000'000'000));
    });
    Lobby::FastPlayPanel& panel = Open();
    EXPECT_EQ(panel.m_bestRecord->GetText(), "10");
    const std::int64_t gold = Save().Currency_Gold.Value();
    const Framework::DateTime before = Framework::TimeManager::Instance()->GetNow();
    panel.m_StartBtn->Click();
    driver->RunFrames(3);
    const Framework::DateTime after = Framework::TimeManager::Instance()->GetNow();
    EXPECT_EQ(Save().CurrentStamina.Value(), 25);
    EXPECT_GE(Save().GetLastStaminaUpdate(), before);
    EXPECT_LE(Save().GetLastStaminaUpdate(), after);
    ASSERT_GT(GoldIn(panel.LastRewards()), 0);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + GoldIn(panel.LastRewards()));
    EXPECT_NE(DialogTitled("You Got"), nullptr);
}

// The template hands the panel the app root: another play state in the locator, one that pays
// no chapter rewards, leaves the sweep's payout the app's.
TEST_F(FastPlayTest, ASweepPaysTheChapterRewardsOfTheAppRootItsTemplateHandsIn) {
    Enter([](Common::GameSave& save) {
        save.CurrentStamina.Set(30, "Test");
        save.LastChooseDifficulty = 0;  // Normal
        save.StageBestScore.Set("Normal", 10);
    });
    Lobby::FastPlayPanel& panel = Open();
    Testing::EmptyPlayState decoy;
    const std::int64_t gold = Save().Currency_Gold.Value();
    panel.m_StartBtn->Click();
    driver->RunFrames(3);
    EXPECT_EQ(Save().CurrentStamina.Value(), 25);
    ASSERT_GT(GoldIn(panel.LastRewards()), 0);
    EXPECT_EQ(GoldIn(panel.LastRewards()), GoldIn(Main::MainManager::Instance()->GetGameOverRewards(
                                               Main::GameMode::Normal, 10, Framework::Decimal(1))));
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + GoldIn(panel.LastRewards()));
}

TEST_F(FastPlayTest, TooLittleStaminaGrantsNothing) {
    Enter([](Common::GameSave& save) {
        save.CurrentStamina.Set(4, "Test");
        save.PermanentMaxStamina = 4;
        save.StageBestScore.Set("Normal", 10);
    });
    Lobby::FastPlayPanel& panel = Open();
    const std::int64_t gold = Save().Currency_Gold.Value();
    panel.m_StartBtn->Click();
    driver->RunFrames(3);
    EXPECT_EQ(Save().CurrentStamina.Value(), 4);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold);
    EXPECT_TRUE(panel.LastRewards().empty());
}

TEST_F(FastPlayTest, TheAdvertisementGrantsTheSameRewardsOnceMore) {
    Enter([](Common::GameSave& save) {
        save.CurrentStamina.Set(30, "Test");
        save.StageBestScore.Set("Normal", 10);
    });
    Quarn::Event::SubscriptionList ads;
    ads.Add(Bus::Subscribe<Bus::ShowAD>(static_cast<FastPlayTest*>(this), &FastPlayTest::OnShowAd));
    Lobby::FastPlayPanel& panel = Open();
    const std::int64_t gold = Save().Currency_Gold.Value();
    panel.m_StartBtn->Click();
    Dialog::UIDialog* result = DialogTitled("You Got");
    ASSERT_NE(result, nullptr);
    ASSERT_GE(result->buyButtons.size(), 2u);
    const std::int64_t paid = GoldIn(panel.LastRewards());
    result->buyButtons[1]->Click();  // the advertisement
    driver->RunFrames(5);
    EXPECT_EQ(adsShown, 1);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 2 * paid) << "twice, not three times";
    EXPECT_EQ(Save().CurrentStamina.Value(), 25) << "the stamina was taken once";
    Dialog::UIDialog* twice = DialogTitled("You Got");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->itemsRoot->GetSceneObject().Children().size(), 2 * panel.LastRewards().size())
        << "every item listed twice";
}

}  // namespace
}  // namespace Quarn::Testing
