// The characters', reward, map and codex panels in the run scene the game builds, on the shipped
// tables and scroll catalogue: each grant is checked against the hero's sheet and scrolls.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/vocab/ScrollType.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/RunRandom.h"
#include "run/world/AreaPathRecorder.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIGetEventPanel.h"
#include "run_ui/UIGetItemPanel.h"
#include "run_ui/UIInGamePanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "run_ui/codex/UIWeaponPanel.h"
#include "run_ui/map/AreaNodeUI.h"
#include "run_ui/map/UIMapPanel.h"
#include "run_ui/npc/UIMerchantItem.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"
#include "tests/app/RunSceneFixture.h"
#include "tests/creatures/enemy/ShippedRunWorld.h"

namespace Quarn::Testing {
namespace {

// Opens the panels inside a real run by sending their events or pressing their buttons, and
// compares the hero's sheet and scrolls before and after. StartRun loads the shipped tables, fixes
// the seed and waits until play has begun, and the accessors then read the singletons of that run.
// Since the shipped tables decide what is offered, expected values are worked out from the goods
// on show. Closing the last panel must bring the time scale back to 1, or the run would stay
// frozen.
class NPCRunSceneTest : public RunSceneFixture {
protected:
    // A Normal run on the shipped data, its tables loaded as the login's steps load them.
    void StartRun() {
        // Set before the start, so that the run is already pointed at the shipped data when it
        // begins to load.
        dataFolder = ShippedRunWorld::DataRoot();
        StartPastLogin();
        Engine::Task<void> resources = Res::ResourcesManager::Instance()->LoadAllAsync();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The loading task moves on as frames run, so the loop keeps driving them. The limit is in
        // real time, because the number of frames that loading takes depends on the machine.
        while (!resources.IsDone() && std::chrono::steady_clock::now() < deadline) {
            driver->RunFrames(1);
        }
        ASSERT_TRUE(resources.IsDone());
        // Seeded before play starts, so that whatever the start draws is the same on each run.
        Game::RunRandom::Seed(11);
        // A fatal failure inside a helper returns only from that helper. This macro also ends the
        // caller, which would otherwise go on with a run that never started.
        ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
        ASSERT_NE(Panels(), nullptr);
    }
    UI::UIManager* Panels() {
        return static_cast<UI::UIManager*>(Game::GameManager::Instance()->m_UIManager.Get());
    }
    Game::PlayerData& Sheet() { return Game::GameManager::Instance()->m_PlayerData(); }
    Game::ScrollManager& Scrolls() { return *Game::ScrollManager::Instance(); }
    int Owned() { return static_cast<int>(Scrolls().GetValidScrollAmount()); }
    void Settle() { driver->RunFrames(40); }
    float TimeScale() { return World().GetTime().timeScale; }

    // Closes every open reward panel as the player's confirm does.
    void TakeRewards() {
        // Either panel may be absent or closed, and then only the frames pass. The scroll panel is
        // closed through its own method and the item panel through its confirm button.
        UI::UIManager& panels = *Panels();
        if (panels.m_uiGetEventPanel && panels.m_uiGetEventPanel->IsOpen()) {
            panels.m_uiGetEventPanel->CloseSelectPanel();
        }
        if (panels.m_uiGetItemPanel && panels.m_uiGetItemPanel->IsOpen()) {
            panels.m_uiGetItemPanel->confirmBtn->Click();
        }
        Settle();
    }
};

TEST_F(NPCRunSceneTest, AMeetingOpensOnePanelFromTheRunPanelController) {
    StartPastLogin();
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    UI::UIManager* manager = Panels();
    ASSERT_NE(manager, nullptr);

    Bus::Send<Bus::MeetMerchant>(2);
    ASSERT_TRUE(driver->RunUntil(
        [manager] { return manager->m_uiMerchantPanel && manager->m_uiMerchantPanel->IsOpen(); },
        120));
    // The extra frames give a second panel, opened late by the same event, time to appear before
    // the panels are counted.
    driver->RunFrames(30);
    EXPECT_EQ(manager->m_uiMerchantPanel->m_MerchantLV, 2);
    EXPECT_EQ(UI::UIInGamePanel::OpenedPanels().size(), 1U) << "no second panel for one meeting";
    EXPECT_EQ(manager->LoadedPanelInstances().size(), 1U);
    EXPECT_EQ(World().GetTime().timeScale, 0.0f);

    manager->m_uiMerchantPanel->OnClickExit();
    driver->RunFrames(60);
    EXPECT_TRUE(UI::UIInGamePanel::OpenedPanels().empty());
    EXPECT_EQ(World().GetTime().timeScale, 1.0f);
}

TEST_F(NPCRunSceneTest, TheAngelsWheelGrantsItsPrizeToTheHeroOrHisScrolls) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Sheet().Health = 100;
    Bus::Send<Bus::MeetAngel>(1);
    Settle();
    UI::UIAngelPanel& angel = *Panels()->m_uiAngelPanel;
    ASSERT_TRUE(angel.IsOpen());
    EXPECT_EQ(angel.itemChances.size(), 8u) << "the shipped wheel of level 1";
    EXPECT_EQ(TimeScale(), 0.0f);

    // Spin until the wheel ends (a re-roll slot gives a second spin); every prize lands.
    for (int spin = 0; spin < 3 && !angel.endBtn->ActiveSelf(); ++spin) {
        // The counters are read anew for each spin, because a prize from an earlier spin has
        // already changed them.
        const std::int64_t health = Sheet().Health.Value();
        const std::int64_t gold = Sheet().InGameGold.Value();
        const std::int64_t tickets = Sheet().Currency_ScrollTicket_Epic.Value();
        const int owned = Owned();
        angel.m_spinButton->Click();
        driver->RunFrames(240);
        ASSERT_GE(angel.LastTarget(), 0);
        const Game::AngelItemData& prize =
            angel.itemChances.at(static_cast<size_t>(angel.LastTarget()));
        // The name decides where a prize lands: scrolls join the hero's collection, the others
        // raise a counter on the sheet.
        const bool isScroll = prize.itemName.starts_with("Scroll");
        if (isScroll) {
            ASSERT_TRUE(Panels()->m_uiGetEventPanel && Panels()->m_uiGetEventPanel->IsOpen());
            EXPECT_EQ(Owned(), owned) << "a scroll prize waits for its panel to close";
        }
        TakeRewards();
        if (isScroll) {
            EXPECT_EQ(Owned(), owned + 1) << prize.itemName;
        } else if (prize.itemName == "Game_Health") {
            // Only a rise is expected here, because the table's amount is scaled by the difficulty
            // and the heal rate before it is added.
            EXPECT_GT(Sheet().Health.Value(), health);
        } else if (prize.itemName == "InGameGold") {
            EXPECT_EQ(Sheet().InGameGold.Value(), gold + prize.itemAmount);
        } else {
            EXPECT_EQ(Sheet().Currency_ScrollTicket_Epic.Value(), tickets + prize.itemAmount);
        }
    }
    ASSERT_TRUE(angel.endBtn->ActiveSelf());
    EXPECT_EQ(TimeScale(), 0.0f) << "the angel's panel still holds the run";
    angel.ClosePanel();
    Settle();
    EXPECT_TRUE(UI::UIInGamePanel::OpenedPanels().empty());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(NPCRunSceneTest, TheAngelsPrizeAndAdvertisementSpinCountAsTheWheelStarts) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Game::RunRandom::Seed(6);  // two counter prizes, the first without a re-roll slot
    Sheet().Health = 100;
    Bus::Send<Bus::MeetAngel>(1);
    Settle();
    UI::UIAngelPanel& angel = *Panels()->m_uiAngelPanel;
    ASSERT_TRUE(angel.IsOpen());

    // What a counter prize adds, read while the wheel still turns.
    struct Counters {
        std::int64_t health, gold, tickets;
    };
    // Takes the three values by copy, so a later call can be compared with an earlier one.
    auto counters = [this] {
        return Counters{Sheet().Health.Value(), Sheet().InGameGold.Value(),
                        Sheet().Currency_ScrollTicket_Epic.Value()};
    };
    // Returns a copy of the row, which stays readable after the panel has closed. The check is
    // EXPECT because a lambda that returns a value cannot use ASSERT.
    auto prizeOfSpin = [&angel] {
        EXPECT_GE(angel.LastTarget(), 0);
        return angel.itemChances.at(static_cast<size_t>(angel.LastTarget()));
    };
    // Called twice with the same starting values for each spin, once early in the turn and once
    // after the rewards are taken. A second grant at the stop would break the exact sums for gold
    // and tickets on the later call.
    auto expectGranted = [&](const Counters& before, const Game::AngelItemData& prize) {
        SCOPED_TRACE(prize.itemName);
        ASSERT_FALSE(prize.itemName.starts_with("Scroll")) << "the seeded spins win counters";
        const Counters now = counters();
        if (prize.itemName == "Game_Health") {
            EXPECT_GT(now.health, before.health);
        } else if (prize.itemName == "InGameGold") {
            EXPECT_EQ(now.gold, before.gold + prize.itemAmount);
        } else {
            EXPECT_EQ(now.tickets, before.tickets + prize.itemAmount);
        }
    };

    // The item panel tells what was won once the wheel has stopped on it, not while it turns.
    auto itemShown = [this] {
        return Panels()->m_uiGetItemPanel && Panels()->m_uiGetItemPanel->IsOpen();
    };

    Counters before = counters();
    angel.m_spinButton->Click();
    driver->RunFrames(3);
    ASSERT_TRUE(angel.IsSpinning());
    const Game::AngelItemData first = prizeOfSpin();
    expectGranted(before, first);
    // Together with the three frames above, the wheel is still turning after 123 frames and has
    // stopped by 243. A change to the spin's length has to keep both points true.
    driver->RunFrames(120);
    ASSERT_TRUE(angel.IsSpinning());
    EXPECT_FALSE(itemShown()) << "the wheel still turns";
    driver->RunFrames(120);
    ASSERT_FALSE(angel.IsSpinning());
    EXPECT_TRUE(itemShown()) << "the wheel has stopped on " << first.itemName;
    expectGranted(before, first);  // and not a second time when the wheel stops
    TakeRewards();
    ASSERT_TRUE(angel.endBtn->ActiveSelf()) << "no re-roll slot on the seeded spin";
    ASSERT_TRUE(angel.AdRollBtn->GetSceneObject().ActiveSelf());

    // The advertisement's spin (its advertisement watched): counted and paid at once; the
    // panel closed while the wheel turns keeps the prize.
    before = counters();
    angel.OnClickADRoll();
    driver->RunFrames(3);
    ASSERT_TRUE(angel.IsSpinning());
    // The allowance is used up as the spin starts, so leaving early cannot win it back for this
    // meeting.
    EXPECT_EQ(Sheet().Ad_AngelPanelAddtionalRollTimesPerMeet.Value(), 0);
    const Game::AngelItemData second = prizeOfSpin();
    expectGranted(before, second);
    // Closing in mid-turn must neither lose the prize nor announce it early. The item panel is
    // still closed three frames later and opens once the rest of the turn has passed.
    angel.ClosePanel();
    driver->RunFrames(3);
    EXPECT_FALSE(itemShown());
    driver->RunFrames(240);
    EXPECT_TRUE(itemShown()) << "what was won is still told";
    TakeRewards();
    expectGranted(before, second);
    EXPECT_TRUE(UI::UIInGamePanel::OpenedPanels().empty());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(NPCRunSceneTest, EveryGoodTheMerchantSellsIsPaidForAndHandedOver) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    // Far more gold than the shop should cost, so that no purchase is refused and the sums below
    // cover every active slot.
    Sheet().InGameGold = 100000;
    Sheet().Health = 100;
    Bus::Send<Bus::MeetMerchant>(1);
    Settle();
    UI::UIMerchantPanel& merchant = *Panels()->m_uiMerchantPanel;
    ASSERT_TRUE(merchant.IsOpen());
    ASSERT_FALSE(merchant.offer.empty());
    std::int64_t spent = 0;
    std::int64_t healed = 0;
    std::int64_t tickets = 0;
    std::int64_t gold = 0;
    int scrolls = 0;
    const int owned = Owned();
    for (const auto& slot : merchant.m_shopItems) {
        if (!slot->GetSceneObject().ActiveSelf()) {
            continue;
        }
        // The good is read before its button is pressed, so the totals come from what the slot
        // showed and not from its state after the sale.
        const Game::MerchantItemData& good = *slot->m_itemData;
        spent += UI::UIMerchantItem::PriceOf(good);
        healed += good.itemName == "Game_Health" ? UI::UIMerchantItem::HealthOf(good) : 0;
        tickets += good.itemName == "Currency_ScrollTicket" ? good.itemAmount : 0;
        gold += good.itemName == "InGameGold" ? good.itemAmount : 0;
        // Goods that are scrolls are recognised by the scroll attached to the slot, not by their
        // name.
        scrolls += slot->m_scrollData != nullptr ? 1 : 0;
        slot->m_buyButton->OnButtonClicked();
    }
    Settle();
    // Gold sold as a good is both paid for and received, so it appears on each side of the sum.
    EXPECT_EQ(Sheet().InGameGold.Value(), 100000 - spent + gold);
    EXPECT_EQ(Sheet().Health.Value(), 100 + healed);
    // Compared without a starting value, so this relies on the run beginning with no epic tickets.
    EXPECT_EQ(Sheet().Currency_ScrollTicket_Epic.Value(), tickets);
    EXPECT_EQ(Owned(), owned + scrolls);
    merchant.OnClickExit();
    Settle();
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(NPCRunSceneTest, AcceptingTheDevilsDealTakesOneSideAndGivesTheOther) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Sheet().Health = 500;
    Bus::Send<Bus::MeetDevil>(1);
    Settle();
    UI::UINPCDevilPanel& devil = *Panels()->m_uiDevilPanel;
    ASSERT_TRUE(devil.IsOpen());
    ASSERT_TRUE(devil.currentSelectedItem) << "the shipped level 1 has valid deals";
    // Copied because accepting closes the panel, and the deal is still needed for the checks
    // afterwards.
    const Game::DevilItemData deal = *devil.currentSelectedItem;
    const int owned = Owned();
    // Must be worked out before accepting, since a health deal is a share of the current health. A
    // share of -0.1 of 500 gives -50.
    const float lost = UI::UINPCDevilPanel::GetBuffAmount(deal.lostItem, deal.lostAmount);
    devil.OnClickAccept();
    Settle();
    if (deal.lostItem == "Health") {
        // The loss is negative, so it is added. The cast drops the fraction toward zero: -62.5
        // becomes -62 and leaves 438.
        EXPECT_EQ(Sheet().Health.Value(), 500 + static_cast<std::int64_t>(lost));
    }
    if (deal.getItem.starts_with("Scroll_")) {
        // Deals name a scroll with a prefix of seven characters that the manager's lookup does not
        // use, so "Scroll_Shield" is looked up as "Shield".
        const Game::ScrollData* gained = Scrolls().GetScroll(deal.getItem.substr(7));
        ASSERT_NE(gained, nullptr);
        EXPECT_TRUE(Scrolls().ContainScroll(gained->Config.get()));
        EXPECT_GE(Owned(), owned);
    }
    EXPECT_FALSE(devil.IsOpen());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(NPCRunSceneTest, TheBlacksmithReDrawsOnceAndGrantsTheWeaponTaken) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    const Bus::ScrollTypeList weapons{Game::ScrollType::Weapon};
    // The test draws the offer itself and sends the same type list along, so the panel's own
    // re-draw can stay with weapons.
    Bus::Send<Bus::MeetBlackSmith>(Scrolls().GetScrolls(3, weapons), weapons);
    Settle();
    UI::UIBlackSmithPanel& smith = *Panels()->m_uiBlackSmithPanel;
    ASSERT_TRUE(smith.IsOpen());
    ASSERT_FALSE(smith.currentEvents.empty());
    ASSERT_TRUE(smith.ADRefreshBtn->GetSceneObject().ActiveSelf());
    smith.OnClickADRefresh();  // the advertisement's reward
    EXPECT_EQ(smith.limitRefreshTimes, 0);
    EXPECT_FALSE(smith.ADRefreshBtn->GetSceneObject().ActiveSelf());
    // Read after the re-draw, which replaces the offer, and before the confirm, which closes the
    // panel. The first card on show stands for this first entry.
    const Game::ScrollData* taken = smith.currentEvents.front();
    smith.Cards().front()->selectBtn->Click();
    smith.confirmBtn->Click();
    Settle();
    EXPECT_TRUE(Scrolls().ContainScroll(taken->Config.get()));
    EXPECT_FALSE(smith.IsOpen());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(NPCRunSceneTest, TheMapShowsTheRunsTreeWithTheNodeTheHeroIsIn) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Bus::Send<Bus::OpenMapPanel>();
    Settle();
    UI::UIMapPanel& map = *Panels()->m_uiMapPanel;
    ASSERT_TRUE(map.IsOpen());
    const Game::AreaTree& tree = Game::GameManager::Instance()->GetWorldGenerator()->Map();
    // Both sides are lists of layers, so this compares the depth of the map and not the number of
    // nodes.
    ASSERT_EQ(map.mapNodes.size(), tree.size());
    const std::vector<std::string>& path = Game::AreaPathRecorder::Instance()->TraveledNodeIDList();
    ASSERT_FALSE(path.empty());
    // The two checks work together: the last node on the travelled path must carry the current
    // shade, and the count of one rules out any other node with it.
    int current = 0;
    for (const auto& layer : map.mapNodes) {
        for (const auto& node : layer) {
            current += node->Shade() == node->currentColor ? 1 : 0;
            if (node->NodeID() == path.back()) {
                EXPECT_EQ(node->Shade(), node->currentColor);
            }
        }
    }
    EXPECT_EQ(current, 1);
    EXPECT_EQ(TimeScale(), 0.0f);
    map.ClosePanel();
    Settle();
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(NPCRunSceneTest, TheRunScreensCodexButtonOpensTheWeaponCodex) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Engine::SceneObject* codex = nullptr;
    // Finds the button by the names of the built scene's objects, from the canvas through the
    // corner to the codex. If a name on the way is missing, the pointer stays null and the test
    // stops before the click.
    for (Engine::SceneObject* object : World().GetSceneManager().ActiveScene().RootObjects()) {
        if (object->Name() == "RunPanelCanvas") {
            if (Engine::SceneObject* corner = object->FindChild("MapAndCodex")) {
                codex = corner->FindChild("Codex");
            }
        }
    }
    ASSERT_NE(codex, nullptr);
    codex->GetComponent<Engine::Button>()->Click();
    Settle();
    ASSERT_TRUE(Panels()->m_uiWeaponPanel);
    UI::UIWeaponPanel& panel = *Panels()->m_uiWeaponPanel;
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_FALSE(panel.arrowItems.empty()) << "the shipped bow scrolls";
    EXPECT_FALSE(panel.swordItems.empty()) << "the shipped sword scrolls";
    // Closing through the codex's own method must also let the run's time go on.
    panel.CloseScrollDetailPanel();
    Settle();
    EXPECT_EQ(TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Quarn::Testing
