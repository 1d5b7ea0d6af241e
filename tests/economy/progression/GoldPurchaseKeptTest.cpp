// A gold enhancement paid for is kept whatever ends its highlight run: the page left for a run
// through the lobby's own buttons, or the game killed with a save written meanwhile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "economy/enhance/UIEnhanceGold.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "tests/economy/progression/ProgressionFixture.h"

namespace Quarn::Testing {
namespace {

class GoldPurchaseKeptTest : public ProgressionFixture {
protected:
    static constexpr std::int64_t kGold = 1000;

    void EnterWithGold() {
        Enter([](Common::GameSave& save) {
            save.Currency_Gold.Set(kGold, "Test");
            save.CurrentStamina.Set(30, "Test");
        });
    }
    /// Presses the gold page's purchase button and lets part of the highlight run go by.
    void BuyAndStopMidRun() {
        Press("EnhanceButton");
        driver->RunFrames(3);
        Buy("UpgradeButton");
        driver->RunFrames(10);
    }
    static int TotalLevel(const Common::GameSave& save) {
        return static_cast<int>(Game::EnhanceGoldConfig::TotalLevel(save));
    }
};

TEST_F(GoldPurchaseKeptTest, LeavingThePageForARunMidHighlightKeepsTheLevelPaidFor) {
    EnterWithGold();
    BuyAndStopMidRun();
    auto* page = Find<Lobby::UIEnhanceGold>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->RunningPurchase(), nullptr);
    ASSERT_FALSE(page->RunningPurchase()->IsDone()) << "the highlight still runs";
    ASSERT_EQ(Save().Currency_Gold.Value(), kGold - 100) << "the first purchase costs 100";

    Press("BattleButton");
    Press("PlayButton");
    ASSERT_TRUE(RunUntilScene("PrototypeScene")) << "the lobby is left for the run";
    driver->RunFrames(5);
    EXPECT_EQ(Save().Currency_Gold.Value(), kGold - 100);
    EXPECT_EQ(TotalLevel(Save()), 1) << "the level bought is stored with its payment";
}

// The child plays until the purchase's highlight is half run, writes the save as the keeper's
// periodic write would, tells the parent and waits to be killed. The parent then reads the
// save a new app finds on the same player folder.
TEST_F(GoldPurchaseKeptTest, AKillBeforeTheHighlightEndsKeepsTheLevelWithItsPayment) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        EnterWithGold();
        BuyAndStopMidRun();
        auto* page = Find<Lobby::UIEnhanceGold>();
        const bool midRun = page != nullptr && page->RunningPurchase() != nullptr &&
                            !page->RunningPurchase()->IsDone();
        Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
        const bool written = keeper != nullptr && keeper->SaveGame() == Common::SaveResult::Saved &&
                             keeper->WaitForSave();
        const char ready = midRun && written ? 'r' : 'x';
        if (write(channel[1], &ready, 1) != 1) {
            _exit(1);
        }
        for (;;) {
            pause();  // killed here, the highlight never ends
        }
    }
    close(channel[1]);
    char ready = 0;
    const bool told = read(channel[0], &ready, 1) == 1;
    close(channel[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(told) << "the child died before the purchase";
    ASSERT_EQ(ready, 'r') << "the child was not mid-highlight with a save written";

    StartPastLogin();
    EXPECT_EQ(Save().Currency_Gold.Value(), kGold - 100);
    EXPECT_EQ(TotalLevel(Save()), 1) << "the save that holds the payment holds the level";
}

}  // namespace
}  // namespace Quarn::Testing
