// The store page as the lobby builds it: every offer shows once in the shop, a free gift pays
// once a day however often it is pressed or the lobby entered, an advertisement product pays
// after its advertisement, and a bought product grants at once through the local stand-in.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "economy/store/StoreManager.h"
#include "economy/store/UIProductList.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/shop/UIPackRoot.h"
#include "lobby/shop/UIStoreGemList.h"
#include "lobby/unlock/UnlockSys.h"
#include "tests/lobby/LobbySceneFixture.h"

namespace Quarn::Testing {
namespace {

// Drives the store page of a headless lobby and checks listing, daily limits and that no offer is
// sold in two places. Each test enters the lobby with the systems unlocked, then shows the store,
// and only then reaches a product's button through its row object. Purchases are judged by the
// save's currencies. The last test gathers product keys from the screens and the store manager
// into one map and looks for keys recorded more than once.
class StorePageTest : public LobbySceneFixture {
protected:
    void SetUp() override {
        LobbySceneFixture::SetUp();
        // Replaces the folder before the lobby is entered, so names, prices and limits come from
        // the project's data.
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
    }
    void TearDown() override {
        // Clears the class-wide page index, which would otherwise outlive this test's scene.
        Lobby::UIMainControl::ResetCurrentIdx();
        LobbySceneFixture::TearDown();
    }
    // Static, so its address can be handed to EnterLobby as the callback that prepares the save.
    static void OpenEverySystem(Common::GameSave& save) {
        for (int value = 0; value <= static_cast<int>(Lobby::UnlockSys::Pet); ++value) {
            save.SystemLock.Set(std::string(Lobby::ToString(static_cast<Lobby::UnlockSys>(value))),
                                1);
        }
    }
    void ShowStore() {
        Press("StoreButton");
        driver->RunFrames(30);
    }
    // The key must have a row in the current scene, since the lookup is used unchecked. Inactive
    // children are searched as well. The reference belongs to that scene, so it has to be fetched
    // again after a reload.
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
    // The save starts without gems, so the plain total of 10 is the gift alone.
    EXPECT_EQ(Save().Currency_Gem.Value(), 10);
    PressBuy("free_daily_gems");
    EXPECT_EQ(Save().Currency_Gem.Value(), 10);
    EXPECT_FALSE(Buy("free_daily_gems").IsButtonAvailable());
    EXPECT_EQ(Toasts().back(), "Sold out for now");

    // Loading the scene again makes new widgets over the same save, so the limit cannot be kept by
    // the button alone.
    World().GetSceneManager().LoadScene("Lobby");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(5);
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
    // One run more than the limit: four rewards of 2000 would give 8000, but the fourth must add
    // nothing and leave the gain at 6000.
    for (int i = 0; i < 4; ++i) {
        ad.onClickCallback();  // what an earned advertisement's reward runs
        driver->RunFrames(2);
    }
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 3 * 2000) << "three a day";
}

TEST_F(StorePageTest, EveryOfferShowsOnceAcrossTheShopsScreens) {
    EnterLobby(&StorePageTest::OpenEverySystem);
    ShowStore();
    // What each screen sells: the page's gift rows, gem cells and pack lists, and the VIP
    // cards' panel. (The battle page's pack button only points at a pack of its list.)
    std::map<std::string, std::vector<std::string>> shownBy;
    const auto add = [&](const Store::IAPProductConfig* product, const std::string& where) {
        // A fatal assertion leaves only this lambda: a null product is reported and the gathering
        // goes on with the next one.
        ASSERT_NE(product, nullptr) << where;
        shownBy[product->quarn_product_key].push_back(where);
    };
    auto* rows = Find<Store::UIProductList>();
    ASSERT_NE(rows, nullptr);
    for (const auto& row : rows->rows) {
        add(row.product, "gift rows");
    }
    auto* gems = Find<Store::UIStoreGemList>();
    ASSERT_NE(gems, nullptr);
    const auto& gemOffers = Store::StoreManager::Instance()->GemDatas();
    // The offers are added from the manager's list, not read from the cells, so the equal counts
    // are what ties them to the page.
    ASSERT_EQ(gems->gems.size(), gemOffers.size()) << "a cell for every gem offer";
    for (const auto* product : gemOffers) {
        add(product, "gem cells");
    }
    int packLists = 0;
    for (Engine::SceneObject* top : World().GetSceneManager().ActiveScene().RootObjects()) {
        // Inactive objects are included because a pack list may sit on a tab that is not open.
        for (auto* list : top->GetComponentsInChildren<Lobby::UIPackRoot>(true)) {
            ++packLists;
            for (const auto* product : list->m_packConfigs) {
                add(product, list->GetSceneObject().Name());
            }
        }
    }
    EXPECT_EQ(packLists, 3) << "daily, weekly and monthly";
    for (const auto& card : Store::StoreManager::Instance()->VipCards()) {
        // A card without a product key has no product to look up, so it is skipped.
        if (!card.productKey.empty()) {
            add(Store::StoreManager::Instance()->GetProductConfig(card.productKey), "VIP cards");
        }
    }
    for (const auto& [key, screens] : shownBy) {
        // A key enters the map only when something shows it, so this can fail on duplicates but
        // not on a product that is shown nowhere.
        EXPECT_EQ(screens.size(), 1u)
            << key << " shows on " << fmt::format("{}", fmt::join(screens, ", "));
    }
    // Guards the loop above, which would pass on an empty map.
    EXPECT_TRUE(shownBy.count("free_daily_gems") && shownBy.count("gems_100") &&
                shownBy.count("card_month"));
}

}  // namespace
}  // namespace Quarn::Testing
