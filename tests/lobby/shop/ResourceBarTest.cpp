// The lobby's resource bar and profile as the lobby builds them: currencies follow the save
// within a frame, the stamina countdown runs below the maximum and credits the due point,
// stamina above the maximum shows as it is, and a rename shows at once.
#include <gtest/gtest.h>

#include <string>

#include "lobby/StaminaManager.h"
#include "lobby/shop/UIResourcesBar.h"
#include "tests/lobby/shop/ShopSceneFixture.h"

namespace Quarn::Testing {
namespace {

class ResourceBarTest : public ShopSceneFixture {
protected:
    std::string Label(const char* name) {
        return Object(name)->GetComponent<Engine::Text>()->GetText();
    }
};

TEST_F(ResourceBarTest, CurrenciesAndTheNameFollowTheSave) {
    EnterShop([](Common::GameSave& save) { save.Currency_Gold.Set(12345, "Test"); });
    EXPECT_EQ(Label("Gold"), "12,345");
    Save().Currency_Gem.Set(70, "Test");
    Save().Currency_PetFood.Set(3, "Test");
    driver->RunFrames(1);
    EXPECT_EQ(Label("Gem"), "70");
    EXPECT_EQ(Label("PetFood"), "3");
    Save().PlayerName.SetValue(std::string("Mira"));
    driver->RunFrames(1);
    EXPECT_EQ(Label("PlayerName"), "Mira");
}

TEST_F(ResourceBarTest, TheCountdownRunsBelowTheMaximumAndCreditsTheDuePoint) {
    EnterShop([this](Common::GameSave& save) { save.CurrentStamina.Set(30, "Test"); });
    auto* bar = Find<Lobby::UIResourcesBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Label("Stamina"), "30 / 30");
    EXPECT_FALSE(Object("StaminaCountDown")->ActiveSelf());

    // Spending at 10:00 starts the period; the countdown shows what is left of it.
    ASSERT_TRUE(Game::StaminaManager::Instance()->ConsumeStamina(5, "Test"));
    driver->RunFrames(2);
    EXPECT_TRUE(bar->IsCountingDown());
    EXPECT_TRUE(Object("StaminaCountDown")->ActiveSelf());
    EXPECT_EQ(Label("Stamina"), "25 / 30");
    EXPECT_EQ(Label("StaminaCountDown"), "20:00");

    now = Utc(2026, 12, 23, 10, 10);
    driver->RunFrames(10);
    EXPECT_EQ(Label("StaminaCountDown"), "10:00");
    now = DateTime(2026, 12, 23, 10, 20, 1, 0, Framework::DateTimeKind::Utc);
    driver->RunFrames(10);
    EXPECT_EQ(Save().CurrentStamina.Value(), 26) << "the due point is credited by the bar";
    EXPECT_EQ(Label("Stamina"), "26 / 30");
}

TEST_F(ResourceBarTest, StaminaAboveTheMaximumShowsAsItIsWithoutACountdown) {
    EnterShop([](Common::GameSave& save) { save.CurrentStamina.Set(32, "Test"); });
    EXPECT_EQ(Label("Stamina"), "32 / 30");
    EXPECT_FALSE(Object("StaminaCountDown")->ActiveSelf());
    EXPECT_FALSE(Find<Lobby::UIResourcesBar>()->IsCountingDown());
}

}  // namespace
}  // namespace Quarn::Testing
