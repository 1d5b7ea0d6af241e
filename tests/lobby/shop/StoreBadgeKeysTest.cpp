// The lobby's badge rules read the shipped catalogue's own keys: the free pack's badge goes dark
// once the shipped free pack is claimed, and every offer, card and product a rule counts by is
// one the shipped data sells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/store/StoreManager.h"
#include "lobby/reddot/LobbyRedDot.h"
#include "lobby/reddot/LobbyRedDotRules.h"
#include "lobby/reddot/RedDotManager.h"
#include "lobby/shop/SalePackPanel.h"
#include "lobby/shop/UIPackItem.h"
#include "tests/lobby/shop/ShopSceneFixture.h"

namespace Quarn::Testing {
namespace {

// Checks that the keys written into the badge rules agree with the catalogue the store has loaded.
// One test follows a badge through a real purchase; the other compares the rules' sources with the
// store's data, key by key. A key that matched nothing would raise no error by itself, which is
// why the comparison is spelled out here. EnterShop comes first in both, because the store's data
// and the badge nodes are read from the running lobby.
class StoreBadgeKeysTest : public ShopSceneFixture {
protected:
    static bool Lit(const std::string& key) {
        return RedDot::RedDotManager::Instance()->GetNodeState(key);
    }
};

TEST_F(StoreBadgeKeysTest, TheFreePackBadgeGoesDarkOnceTheShippedFreePackIsClaimed) {
    EnterShop();
    EXPECT_TRUE(Lit("Store.FreePack")) << "today's free pack is not taken";
    Press("StoreButton");
    driver->RunFrames(30);
    // The pack is looked up by the rule's own key, so the test fails if that key and the store's
    // free pack drift apart.
    Lobby::UIPackItem* free = Pack(RedDot::Rules::kFreePackKey);
    ASSERT_NE(free, nullptr) << "the badge's product is the store's free pack";
    Buy(*free->m_uiBuyButton);
    driver->RunFrames(2);
    EXPECT_FALSE(Lit("Store.FreePack")) << "claimed for today";
}

TEST_F(StoreBadgeKeysTest, EveryKeyARuleCountsByIsOneTheShippedDataSells) {
    EnterShop();
    const Store::StoreManager& store = *Store::StoreManager::Instance();
    const Store::IAPProductConfig* pack = store.GetProductConfig(RedDot::Rules::kFreePackKey);
    ASSERT_NE(pack, nullptr) << RedDot::Rules::kFreePackKey;
    EXPECT_EQ(pack->store_product_id, "FREE");

    auto* rules = Find<RedDot::LobbyRedDot>();
    ASSERT_NE(rules, nullptr);
    const RedDot::RedDotSources& sources = rules->sources;
    ASSERT_FALSE(store.GemDatas().empty());
    // The rule follows the first gem offer by position, so reordering the gem list changes which
    // key is expected here.
    EXPECT_EQ(sources.firstGemOffer.key, store.GemDatas().front()->quarn_product_key);
    for (const RedDot::LimitedOffer* offer : {&sources.freeStamina, &sources.adStamina}) {
        EXPECT_FALSE(offer->key.empty());
        EXPECT_GT(offer->dailyPurchaseLimit, 0) << offer->key;
    }
    EXPECT_EQ(sources.freeStamina.key, store.FreeStaminaConfig().key);
    EXPECT_EQ(sources.adStamina.key, store.AdStaminaConfig().key);
    EXPECT_FALSE(sources.chapterQuests.empty()) << "the chapter badges read the quest table";

    // The expected keys are gathered from the store alone, independently of the rules. Offers
    // marked IsScroll are left out even when they are paid by advertisement.
    std::vector<std::string> adOffers;
    for (const Lobby::BlackMarketConfig& market : store.BlackMarketConfigs()) {
        for (const Lobby::BlackMarketData& offer : market.BlackMarketData()) {
            if (offer.CurrencyName == "AD" && !offer.IsScroll) {
                adOffers.push_back(offer.GetSaveKey(market.BlackMarketName()));
            }
        }
    }
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(adOffers.empty()) << "the shipped market has advertisement offers";
    for (const std::string& key : adOffers) {
        bool found = false;
        for (const RedDot::LimitedOffer& offer : sources.blackMarketAdOffers) {
            found = found || offer.key == key;
        }
        EXPECT_TRUE(found) << key;
        // Being listed in the sources is not enough: each offer also needs its own registered
        // node, named by this prefix and its save key.
        EXPECT_NE(RedDot::RedDotManager::Instance()->TryGetRegisterNode(
                      std::string("BlackMarket.General.") + key),
                  nullptr)
            << key;
    }

    // Checked in one direction only: each card named here must be sold, while a further card in
    // the store does not fail the test.
    for (const char* card : {"Card_NoAD", "Card_Lifetime", "Card_Month", "Card_Free"}) {
        bool sold = false;
        for (const auto& data : store.VipCards()) {
            sold = sold || data.cardKey == card;
        }
        EXPECT_TRUE(sold) << card;
    }
}

}  // namespace
}  // namespace Quarn::Testing
