// The store's catalogue and the product grant: the shipped products, first purchases, limits
// that hold however often a product is pressed, and the month card's expiry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "economy/store/StoreManager.h"
#include "engine/assets/DataFolder.h"
#include "engine/core/LogCapture.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/BusEvents.h"
#include "framework/tables/TableSource.h"
#include "tests/lobby/LobbyFixture.h"

namespace Quarn::Store {
namespace {

// Runs the store manager against the product data shipped in the source tree, inside a lobby world
// with a live save. Grants go in by product key or straight through a product's config, and the
// checks then read the save's currencies, purchase counters and card timestamps. The fixture
// installs the data folder before a test body runs, so the store is first asked for once the
// folder is there. Bad input is tested too: a captured log or a table source's problem count shows
// that it was reported while the good state stayed.
constexpr std::int64_t kDay = 86400;

class StoreManagerTest : public Testing::LobbyFixture {
protected:
    // The base fixture is built first, so the world already exists here, and data_ is ready before
    // the body hands it to the systems.
    StoreManagerTest() : data_(std::filesystem::path(QUARN_SOURCE_DIR) / "data") {
        World().Systems().Install<Engine::DataFolder>(data_);
    }
    // The removal runs in the destructor body, while data_ is still alive; members are destroyed
    // only after it, so the world is not left holding a dead folder.
    ~StoreManagerTest() override { World().Systems().Remove<Engine::DataFolder>(data_); }

    StoreManager& Store() { return *StoreManager::Instance(); }
    std::int64_t Today() {
        return Framework::TimeManager::Instance()->GetGameToday().ToUnixSeconds();
    }
    std::int64_t Now() { return Framework::TimeManager::Instance()->GetGameNow().ToUnixSeconds(); }

private:
    Engine::DataFolder data_;
};

TEST_F(StoreManagerTest, TheShippedCatalogueHasEveryKindOfProduct) {
    // Capturing starts before this test's first Store() call, so whatever that call logs counts
    // towards the totals checked at the end.
    Engine::LogCapture log;
    for (const char* key : {"free_daily_gems", "ad_daily_gold", "gems_100", "card_month",
                            "card_lifetime", "pack_starter"}) {
        EXPECT_NE(Store().GetProductConfig(key), nullptr) << key;
    }
    EXPECT_EQ(Store().GetProductConfig("free_daily_gems")->store_product_id, "FREE");
    EXPECT_EQ(Store().GetProductConfig("ad_daily_gold")->store_product_id, "AD");
    EXPECT_EQ(Store().GemDatas().size(), 6u) << "the advertisement offer and five for sale";
    for (const IAPProductConfig* gem : Store().GemDatas()) {
        ASSERT_FALSE(gem->items.empty());
        EXPECT_EQ(gem->items[0].itemKey, "Currency_Gem") << gem->quarn_product_key;
        ASSERT_FALSE(gem->firstBuyItems.empty()) << gem->quarn_product_key;
    }
    EXPECT_FALSE(Store().ShopProducts().empty());
    for (const char* period : {"Daily", "Weekly", "Monthly"}) {
        EXPECT_EQ(Store().PackList(period).size(), 2u) << period;
    }
    EXPECT_EQ(Store().BlackMarketConfigs().size(), 2u);
    EXPECT_NE(Store().GetBlackMarket("General"), nullptr);
    EXPECT_EQ(Store().AdStaminaConfig().currencyType, "AD");
    EXPECT_EQ(Store().GemStaminaConfig().currencyType, "Currency_Gem");
    EXPECT_EQ(Store().FreeStaminaConfig().currencyType, "FREE");
    EXPECT_EQ(Store().VipCards().size(), 4u);
    // Looking up an unknown key gives null quietly: the log counts below include this call, unlike
    // GrantProduct, which logs an error for a missing product.
    EXPECT_EQ(Store().GetProductConfig("no_such_product"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(StoreManagerTest, AGemOfferPaysItsFirstPurchaseOnce) {
    ASSERT_TRUE(Store().GrantProduct("gems_100"));
    // The first grant leaves 200 gems and the second adds only 100, so the first-purchase reward
    // is not paid again.
    EXPECT_EQ(Save().Currency_Gem.Value(), 200);
    EXPECT_EQ(Save().ProductPurchaseTimes.GetValueOrDefault("gems_100"), 1);
    ASSERT_TRUE(Store().GrantProduct("gems_100"));
    EXPECT_EQ(Save().Currency_Gem.Value(), 300);
    Engine::LogCapture log;
    EXPECT_FALSE(Store().GrantProduct("gems_none"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no product gems_none"));
}

TEST_F(StoreManagerTest, LimitsHoldAcrossPressesAndClearWithTheirPeriod) {
    struct Case {
        const char* key;
        int allowed;
    };
    for (const Case& c : {Case{"free_daily_gems", 1}, Case{"ad_daily_gold", 3},
                          Case{"card_lifetime", 1}, Case{"pack_weekly", 1}}) {
        SCOPED_TRACE(c.key);
        const IAPProductConfig* product = Store().GetProductConfig(c.key);
        ASSERT_NE(product, nullptr);
        // CanBuy is asked before every grant and once after the last. For ad_daily_gold it must
        // say yes at 0, 1 and 2 purchases and no at 3.
        for (int i = 0; i < c.allowed; ++i) {
            ASSERT_TRUE(StoreManager::CanBuy(*product));
            product->GetProduct();
        }
        EXPECT_FALSE(StoreManager::CanBuy(*product));
    }
    // The day's counters are cleared by the clock's roll-over; lifetime ones never are.
    Save().DailyLimitPurchaseTimes.Clear();
    // Only the daily counters were emptied, so the free gift opens again while card_lifetime stays
    // closed: its limit must not be counted in that table.
    EXPECT_TRUE(StoreManager::CanBuy(*Store().GetProductConfig("free_daily_gems")));
    EXPECT_FALSE(StoreManager::CanBuy(*Store().GetProductConfig("card_lifetime")));
    EXPECT_TRUE(StoreManager::CanBuy(*Store().GetProductConfig("gems_100"))) << "no limit";
}

TEST_F(StoreManagerTest, TheMonthCardRunsFromItsExpiryOrFromToday) {
    struct Case {
        const char* name;
        std::int64_t oldOffset;  // from today's start
        std::int64_t expectedOffset;
    };
    for (const Case& c :
         {Case{"running card", 10 * kDay, 40 * kDay}, Case{"expired card", -5 * kDay, 30 * kDay}}) {
        SCOPED_TRACE(c.name);
        // The old expiry is written straight into the save, so each case starts from a known state
        // whatever the case before it left.
        Save().Card_Month_Timestamp.SetValue(Today() + c.oldOffset);
        ASSERT_TRUE(Store().GrantProduct("card_month"));
        EXPECT_EQ(Save().Card_Month.Value(), 0) << "the days were converted";
        // A running card is extended from its expiry, 10 + 30 = 40 days. An expired one counts
        // from today, so the 5 days already past are not taken off the new 30.
        EXPECT_EQ(Save().Card_Month_Timestamp.Value(), Today() + c.expectedOffset);
    }
    // A second lobby or store visit adds no handler: one grant converts once.
    Save().Card_Month_Timestamp.SetValue(Today());
    Store().GrantProduct("card_month");
    // An expiry exactly at today's start is the boundary between the two cases, and both ways of
    // counting give 30 days here.
    EXPECT_EQ(Save().Card_Month_Timestamp.Value(), Today() + 30 * kDay);
    EXPECT_GT(Save().Card_Month_Timestamp.Value(), Now());
}

TEST_F(StoreManagerTest, AMalformedProductEventChangesNothing) {
    // The result is dropped on purpose: the manager has to exist before the dispatches below for
    // its handler to receive them.
    Store();
    // These 30 days are added without a product event, so they stay unconverted and would drop to
    // 0 if a malformed event were taken for a real one.
    Save().Card_Month.Add(30, "Test");
    Engine::LogCapture log;
    Bus().Dispatch("OnGetProduct", Event::EventArgs{7});
    Bus().Dispatch("OnGetProduct", Event::EventArgs{});
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "Invalid arguments for StoreManager.OnGetProduct"));
    EXPECT_EQ(Save().Card_Month.Value(), 30);
}

TEST_F(StoreManagerTest, ABrokenCatalogueLeavesAnEmptyStoreWithAnError) {
    Game::TableSource source("test");
    Engine::LogCapture log;
    // The products list is absent here. The load reports one problem and drops the catalogue held
    // before, rather than keeping the old products.
    Store().LoadCatalogue(nlohmann::ordered_json::parse(R"({"items": 3})"), source);
    EXPECT_TRUE(Store().AllProducts().empty());
    EXPECT_EQ(source.ProblemCount(), 1);
    // Bad entries are skipped one by one. Of the three products only "a" is kept, since 5 is no
    // object and {} has no key; of the two gem keys only "a" names a loaded product.
    Store().LoadCatalogue(
        nlohmann::ordered_json::parse(
            R"({"products": [{"quarn_product_key": "a", "store_product_id": "FREE"}, 5, {}],
                "gemProducts": ["a", "b"]})"),
        source);
    EXPECT_EQ(Store().AllProducts().size(), 1u);
    EXPECT_EQ(Store().GemDatas().size(), 1u);
}

}  // namespace
}  // namespace Quarn::Store
