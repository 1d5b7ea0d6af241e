// The store page as the lobby builds it: every listed product is offered, a free gift pays once
// a day however often it is pressed or the lobby entered, an advertisement product pays after
// its advertisement, and a bought product grants at once through the local stand-in.
#include <gtest/gtest.h>

#include <string>

#include "economy/store/StoreManager.h"
#include "economy/store/UIProductList.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/unlock/UnlockSys.h"
#include "tests/lobby/LobbySceneFixture.h"

namespace Quarn::Testing {
namespace {

// Checks the store page's purchases against the save: rows match the product list, a free gift and
// an advertisement product stop at their daily limits, and cards grant once or turn into an expiry
// time. Each test enters the lobby unlocked and shows the store before it touches a button.
class StorePageTest : public LobbySceneFixture {
protected:
    void SetUp() override {
        LobbySceneFixture::SetUp();
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
    }
    void TearDown() override {
        // Keeps the page chosen here from being the starting page of the next test.
        Lobby::UIMainControl::ResetCurrentIdx();
        LobbySceneFixture::TearDown();
    }
    static void OpenEverySystem(Common::GameSave& save) {
        // Counts through Pet itself, and each lock is stored under the enumerator's name.
        for (int value = 0; value <= static_cast<int>(Lobby::UnlockSys::Pet); ++value) {
            save.SystemLock.Set(std::string(Lobby::ToString(static_cast<Lobby::UnlockSys>(value))),
                                1);
        }
    }
    void ShowStore() {
        Press("StoreButton");
        driver->RunFrames(30);
    }
    // Needs the store's rows to exist already; a button found before a scene reload must not be
    // used after it.
    BuyButton::UIBuyButton& Buy(const std::string& key) {
        return *Object("Product_" + key)->GetComponentInChildren<BuyButton::UIBuyButton>(true);
    }
    void PressBuy(const std::string& key) {
        Buy(key).Click();
        driver->RunFrames(30);  // an advertisement ends at once headless
    }
};

TEST_F(StorePageTest, EveryListedProductHasARowWithItsName) {
    EnterLobby(&StorePageTest::OpenEverySystem);
    ShowStore();
    auto* list = Find<Store::UIProductList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rows.size(), Store::StoreManager::Instance()->ShopProducts().size());
    EXPECT_EQ(list->rows.front().name->GetText(), "Daily Gems");
    EXPECT_EQ(Buy("ad_daily_gold").buyButtonSetting->currencyName, "AD");
}

TEST_F(StorePageTest, AFreeGiftPaysOnceADayHoweverOftenPressedOrEntered) {
    EnterLobby(&StorePageTest::OpenEverySystem);
    ShowStore();
    PressBuy("free_daily_gems");
    EXPECT_EQ(Save().Currency_Gem.Value(), 10);
    PressBuy("free_daily_gems");
    EXPECT_EQ(Save().Currency_Gem.Value(), 10);
    // The refusal shows in three ways: unchanged gems, an unavailable button and a toast.
    EXPECT_FALSE(Buy("free_daily_gems").IsButtonAvailable());
    EXPECT_EQ(Toasts().back(), "Sold out for now");

    World().GetSceneManager().LoadScene("Lobby");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(5);
    // The new lobby has to be led to the store again before its rows are pressed.
    ShowStore();
    PressBuy("free_daily_gems");
    EXPECT_EQ(Save().Currency_Gem.Value(), 10) << "a new lobby pays nothing more today";
}

TEST_F(StorePageTest, AdvertisementAndBoughtProductsGrantWithinTheirLimits) {
    EnterLobby(&StorePageTest::OpenEverySystem);
    ShowStore();
    const std::int64_t gold = Save().Currency_Gold.Value();
    BuyButton::UIBuyButton& ad = Buy("ad_daily_gold");
    ASSERT_EQ(ad.buyButtonSetting->currencyName, "AD");
    for (int i = 0; i < 4; ++i) {
        // Running the callback directly leaves out the advertisement, so the limit of three has to
        // hold inside the grant itself.
        ad.onClickCallback();  // what an earned advertisement's reward runs
        driver->RunFrames(2);
    }
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 3 * 2000) << "three a day";
    PressBuy("card_lifetime");
    // The second press must change nothing: the count stays at 1 and the gems at 500, not 1000.
    PressBuy("card_lifetime");
    EXPECT_EQ(Save().Card_Lifetime.Value(), 1);
    EXPECT_EQ(Save().Currency_Gem.Value(), 500) << "its first purchase's gems, once";
    PressBuy("card_month");
    // The monthly card is not kept as a count. Its purchase is used up at once, and the timestamp
    // checked next is what remains of it.
    EXPECT_EQ(Save().Card_Month.Value(), 0) << "converted into the card's expiry";
    EXPECT_GT(Save().Card_Month_Timestamp.Value(), 0);
}

}  // namespace
}  // namespace Quarn::Testing
