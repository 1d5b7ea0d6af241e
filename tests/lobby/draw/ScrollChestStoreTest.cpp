// The store page's scroll chests as the lobby builds them: a purchase pays once, draws with
// pity, turns surplus scrolls into stones, shows the result and saves; a chest that cannot be
// drawn takes no payment.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/BuyButtonEvents.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/save/GameSave.h"
#include "scrolls/ScrollContainer.h"
#include "tests/lobby/draw/DrawsSceneFixture.h"

namespace Quarn::Testing {
namespace {

using Store::ScrollChestChanceData;

// Buys from the store's chests through the running lobby and checks the save, the recorded bus
// events and the result panel against each other. A test prepares the save while entering the
// lobby, opens the store, presses a buy button and then reads what the purchase left behind. A
// test with its own catalogue installs it before entering the lobby, so that the page is built
// from it; the fixture clears it again before and after each test.
class ScrollChestStoreTest : public DrawsSceneFixture {
protected:
    /// The store page shown, its chests set up.
    void OpenStore() {
        Bus::Send<Bus::GoStore>();
        driver->RunFrames(10);
    }
    // With the epic guarantee at 0 the weights alone decide whether an epic comes up. One ticket
    // per draw keeps the sums plain.
    static std::shared_ptr<Store::ScrollChestCatalogue> OneChest(
        std::vector<ScrollChestChanceData::ChestWeight> weights) {
        auto catalogue = std::make_shared<Store::ScrollChestCatalogue>();
        ScrollChestChanceData chest;
        chest.chestKey = "Chest_Test";
        chest.guaranteeEpic = 0;
        chest.weights = std::move(weights);
        chest.price1 = {"Currency_ScrollTicket_Normal", 1, "", 0};
        chest.price10 = {"Currency_ScrollTicket_Normal", 10, "", 0};
        chest.price100 = {"Currency_ScrollTicket_Normal", 100, "", 0};
        catalogue->chests.push_back(std::move(chest));
        return catalogue;
    }
    /// The last result's items.
    Bus::ItemList LastDrawn() {
        // Searched from the newest entry back, because a test may buy more than once.
        for (auto entry = bus.entries.rbegin(); entry != bus.entries.rend(); ++entry) {
            if (entry->name == "DrawCard") {
                // The items travel as the event's last argument. The pointer form of any_cast
                // gives null unless the stored type is exactly Bus::ItemList, so a change to the
                // event's type must be followed here.
                return *std::any_cast<Bus::ItemList>(&entry->args.back());
            }
        }
        return {};
    }
};

TEST_F(ScrollChestStoreTest, ATenDrawPaysOnceDrawsWithPityShowsTenCellsAndSaves) {
    EnterLobby([](Common::GameSave& save) {
        save.Currency_ScrollTicket_Normal.Set(10, "Test");
        // Five misses are already counted towards a guarantee of 10, which leaves the 5 draws the
        // label shows.
        save.GuaranteedRewardCounts.Set("Chest_Normal_Epic", 5);
    });
    OpenStore();
    EXPECT_EQ(Object("PityEpic")->GetComponent<Engine::Text>()->GetText(), "Epic within 5 draws");
    Store::ScrollChestDraw::DrawRandom().Seed(9);
    // Comes after the lobby has loaded and right before the purchase, so that a save found later
    // was written by the purchase.
    ForgetWrittenSave();
    const int refreshesBefore = Count("ScrollBook_RefreshList");  // the book's page sends some
    Buy("BuyTen");
    EXPECT_EQ(Save().Currency_ScrollTicket_Normal.Value(), 0);
    ASSERT_EQ(Count("DrawCard"), 1);
    EXPECT_EQ(Count("ScrollBook_RefreshList") - refreshesBefore, 1);
    const Bus::ItemList drawn = LastDrawn();
    ASSERT_EQ(drawn.size(), 10u);

    // The fifth draw fell due for an epic scroll.
    const Game::ScrollContainer& scrolls = *Res::ResourcesManager::Instance()->ScrollContainer();
    const Game::ScrollData* fifth = scrolls.GetScroll(drawn[4]->ItemName());
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->Config->ScrollType, Game::ScrollType::Epic);
    int owned = 0;
    for (const auto& item : drawn) {
        // Dust is a currency and has no level in the scroll book, so it is left out of the
        // ownership check.
        if (item->ItemName() != "Currency_ScrollDust") {
            owned += Save().ScrollBook_ScrollLevel.GetValueOrDefault(item->ItemName()) > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(owned, 0);
    EXPECT_TRUE(SaveWritten());

    Lobby::DrawCardPanel* panel = ResultPanel();
    ASSERT_NE(panel, nullptr);
    driver->RunFrames(60);
    EXPECT_EQ(panel->Cells().size(), 10u) << "ten draws show ten cells, repeats included";
    EXPECT_EQ(panel->m_buyAgainButton->buyButtonSetting->reason, "Chest_Normal_10");
    EXPECT_EQ(panel->m_buyMoreButton->buyButtonSetting->reason, "Chest_Normal_10");
    EXPECT_EQ(panel->m_buyMoreButton->buyButtonSetting->currencyPrice, Framework::Decimal(100));

    // Closing the first scroll result announces the scroll book.
    const int announced = Count("UnlockSys");
    // The count is compared with the one taken just before closing, as UnlockSys may have been
    // sent earlier.
    panel->ClosePanel();
    driver->RunFrames(10);
    EXPECT_EQ(Count("UnlockSys"), announced + 1);
}

TEST_F(ScrollChestStoreTest, SurplusCopiesBecomeStonesAndAHundredDrawShowsOneMergedCell) {
    Store::ScrollChestCatalogue::SetCurrent(OneChest({{"Heal_Small", 1, 1}}));
    EnterLobby([](Common::GameSave& save) {
        // Pays for exactly one ten draw and one hundred draw, 10 + 100.
        save.Currency_ScrollTicket_Normal.Set(110, "Test");
        save.ScrollBook_ScrollLevel.Set("Heal_Small", 11);  // the book is full
    });
    OpenStore();
    // Read from the loaded data, so the expected sums follow a change to the scroll's stone
    // amount.
    const int stones =
        Res::ResourcesManager::Instance()->ScrollContainer()->GetAlterStoneAmount("Heal_Small");
    Buy("BuyTen");
    EXPECT_EQ(Save().Currency_ScrollStone.Value(), 10 * stones);
    const Bus::ItemList ten = LastDrawn();
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten[0]->ItemName(), "Currency_ScrollStone");
    // The stones keep the scroll they came from, which is how the result can still name
    // Heal_Small.
    ASSERT_NE(ten[0]->AlterFromItem(), nullptr);
    EXPECT_EQ(ten[0]->AlterFromItem()->ItemName(), "Heal_Small");

    // The result panel's second button goes on from ten draws to a hundred, bringing the total to
    // 110 copies turned into stones.
    Buy("BuyMore");
    EXPECT_EQ(Save().Currency_ScrollTicket_Normal.Value(), 0);
    EXPECT_EQ(Save().Currency_ScrollStone.Value(), 110 * stones);
    Lobby::DrawCardPanel* panel = ResultPanel();
    driver->RunFrames(30);
    // Ten draws keep a cell per draw, but a hundred are merged by item. Both sides of the exchange
    // are summed: 100 scrolls, and 100 times the stones of one.
    ASSERT_EQ(panel->Cells().size(), 1u);
    const auto& shown = panel->Cells()[0]->Item();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ItemAmount(), Framework::Decimal(100 * stones));
    EXPECT_EQ(shown->AlterFromItem()->ItemAmount(), Framework::Decimal(100));
    EXPECT_EQ(panel->m_buyAgainButton->buyButtonSetting->reason, "Chest_Test_100");
    // There is no larger draw to offer after a hundred, so only buying the same again remains.
    EXPECT_FALSE(panel->m_buyMoreButton->GetSceneObject().ActiveSelf());
}

TEST_F(ScrollChestStoreTest, AChestThatCannotBeDrawnTakesNoPaymentAndSaysSo) {
    Store::ScrollChestCatalogue::SetCurrent(OneChest({{"Normal", 1, 0}, {"Rare", 1, 0}}));
    // Has to exist before the lobby is entered, because both errors are expected before a button
    // is pressed.
    Engine::LogCapture log;
    EnterLobby([](Common::GameSave& save) { save.Currency_ScrollTicket_Normal.Set(10, "Test"); });
    OpenStore();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no weights to draw from"));
    // Cells count from 0: the only chest fills cell 0, and cell 1 finds none.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no chest for cell 1"));
    // Ten tickets would cover the price of 1, so the refusal comes from the weights and not from a
    // lack of tickets.
    Buy("BuyOne");
    EXPECT_EQ(Save().Currency_ScrollTicket_Normal.Value(), 10);
    EXPECT_EQ(Count("DrawCard"), 0);
    EXPECT_EQ(Save().GuaranteedRewardCounts.Count(), 0);
    EXPECT_EQ(Toasts().back(), "This chest cannot be opened right now.");
}

}  // namespace
}  // namespace Quarn::Testing
