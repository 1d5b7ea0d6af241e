// Tests of the run panels: the weapon and scroll choices grant the pick, the death panel's
// revive and give-up roads, and the end panel's one settlement per run, restart and home.
#include <gtest/gtest.h>

#include "RunUiFixture.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/SubscriptionList.h"
#include "framework/save/QuarnItem.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UISelectEventPanel.h"
#include "run_ui/UIYouAreDeadPanel.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"

namespace Quarn::Testing {
namespace {

// Drives the choice, death and end panels through bus events and button handlers, then checks the
// panel, the save, the player data and the recorded events against each other. The helpers open a
// panel, settle it and return a reference, so a test can act on it straight away. Settle is needed
// again after an action that closes or opens a panel, before its final state is read. The end
// panel is replaced by a counting one in the constructor, before an event can open it. scrolls_
// owns the scrolls that offer_ points to, and tests that make their own add them there too.
class RunPanelsTest : public RunUiFixture {
protected:
    RunPanelsTest() {
        manager_->m_AssetRefuiGameOverPanel = "CountingGameOverPanel";
        // Three positions on a chain of 5 levels: Weapon0 partly climbed at 2, Weapon1 not started
        // at 0, Weapon2 complete at 5. Tests pick cards by these indices.
        for (int level : {2, 0, 5}) {
            auto scroll = std::make_shared<Game::ScrollData>();
            // The size is read before the push, so numbering starts at 0 and matches the index in
            // offer_.
            scroll->Name = "Weapon" + std::to_string(scrolls_.size());
            auto chain = std::make_shared<Game::BaseLevelScroll>(scroll->Name);
            chain->ScrollType = Game::ScrollType::Weapon;
            chain->curLevel = level;
            chain->maxLevel = 5;
            scroll->Config = chain;
            scrolls_.push_back(scroll);
            offer_.push_back(scroll.get());
        }
    }

    UI::UISelectWeaponPanel& OpenWeapons(int activeTimes, int selectTimes) {
        Bus::Send<Bus::StartSelectWeapon>(offer_, Bus::ScrollTypeList{Game::ScrollType::Weapon},
                                          activeTimes, selectTimes);
        Settle();
        return *manager_->m_uiSelectWeaponPanel;
    }

    // Flattens the recorded GetScroll events into one list in the order they were sent. names and
    // payloads run in parallel, so index i finds the arguments of event i. Repeats are kept: a
    // scroll granted twice appears twice, which is how tests tell the number of grants.
    std::vector<const Game::ScrollData*> Granted() const {
        std::vector<const Game::ScrollData*> granted;
        for (size_t i = 0; i < bus_.names.size(); ++i) {
            if (bus_.names[i] == "GetScroll") {
                for (const Game::ScrollData* s :
                     *std::any_cast<Bus::ScrollList>(&bus_.payloads[i][0])) {
                    granted.push_back(s);
                }
            }
        }
        return granted;
    }

    // Counts active marks, not the length of the list, because unused marks stay in it switched
    // off.
    static int Shown(const std::vector<Engine::Ref<Engine::SceneObject>>& marks) {
        int shown = 0;
        for (const auto& mark : marks) {
            shown += mark->ActiveSelf() ? 1 : 0;
        }
        return shown;
    }

    UI::UIYouAreDeadPanel& Die() {
        Bus::Send<Bus::YouAreDead>();
        Settle();
        return *manager_->m_uiYouAreDeadPanel;
    }

    Game::PlayerData& Sheet() { return run_->m_PlayerData(); }

    std::vector<std::shared_ptr<Game::ScrollData>> scrolls_;
    Bus::ScrollList offer_;
};

TEST_F(RunPanelsTest, AWeaponPickIsGrantedAsOftenAsAskedAndClosesThePanel) {
    UI::UISelectWeaponPanel& panel = OpenWeapons(2, 1);
    const std::vector<UI::SelectScrollItem*> cards = panel.Cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FALSE(panel.confirmBtn->Interactable()) << "no card chosen yet";
    // The handler is called directly since the button is disabled, so its own check for a missing
    // choice is tested as well.
    panel.OnClickConfirmBtn();
    EXPECT_TRUE(Granted().empty()) << "confirming without a choice does nothing";

    cards[2]->selectBtn->Click();
    EXPECT_EQ(panel.currChooseIdx, 2);
    EXPECT_TRUE(cards[2]->selectOutline->ActiveSelf());
    EXPECT_FALSE(cards[0]->selectOutline->ActiveSelf());
    EXPECT_TRUE(panel.confirmBtn->Interactable());
    panel.confirmBtn->Click();
    // Read before Settle: the grants are sent during the click and do not wait for the panel to
    // close.
    EXPECT_EQ(Granted(), (std::vector<const Game::ScrollData*>{offer_[2], offer_[2]}))
        << "granted activeTimes times";
    Settle();
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(TimeScale(), 1.0f);
    const auto& log = Save().LifetimeLog;
    // Two grants came from one confirmation, yet the milestone is logged once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "FirstSelectScroll"), 1);
}

TEST_F(RunPanelsTest, WithTwoPicksTheFirstConfirmationKeepsThePanelOpen) {
    // One grant per confirmation and two confirmations, the reverse of the test above.
    UI::UISelectWeaponPanel& panel = OpenWeapons(1, 2);
    panel.Cards()[0]->selectBtn->Click();
    panel.confirmBtn->Click();
    Settle();
    EXPECT_TRUE(panel.IsOpen());
    // The pause must last between the picks, or the game would run on behind the open panel.
    EXPECT_EQ(TimeScale(), 0.0f);
    panel.Cards()[1]->selectBtn->Click();
    panel.confirmBtn->Click();
    Settle();
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(Granted(), (std::vector<const Game::ScrollData*>{offer_[0], offer_[1]}));
    const auto& log = Save().LifetimeLog;
    EXPECT_EQ(std::count(log.begin(), log.end(), "FirstSelectScroll"), 1) << "only the first";
}

TEST_F(RunPanelsTest, WeaponCardsMarkTheLevelsReachedAndTheLevelsThePickAdds) {
    struct Case {
        int activeTimes;
        int card;
        int reached;
        int next;
    };
    // Levels 2, 0 and 5 of 5.
    for (Case c : {Case{1, 0, 2, 1}, Case{2, 0, 2, 2}, Case{1, 1, 0, 1}, Case{2, 2, 5, 0}}) {
        SCOPED_TRACE(std::to_string(c.activeTimes) + " on card " + std::to_string(c.card));
        UI::UISelectWeaponPanel& panel = OpenWeapons(c.activeTimes, 1);
        // Cards() hands out the base type, while the level marks belong to TalentScrollItem.
        auto* card = dynamic_cast<UI::TalentScrollItem*>(panel.Cards()[c.card]);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(Shown(card->reachLevelIcon), c.reached);
        EXPECT_EQ(Shown(card->nextLevelIcon), c.next);
        // The empty marks stay on under the others, one for each of the 5 levels, however many are
        // reached.
        EXPECT_EQ(Shown(card->emptyLevelIcon), 5);
        EXPECT_TRUE(panel.m_TitleInitBuff->ActiveSelf()) << "level 1: the start-of-run title";
        EXPECT_FALSE(panel.m_TitleLvUp->ActiveSelf());
        // Closed before the next case, so that each case opens the panel with its own number of
        // grants.
        panel.ClosePanel();
        Settle();
    }
}

TEST_F(RunPanelsTest, ACardReusedForAScrollWithoutLevelsShowsNoMarks) {
    UI::UISelectWeaponPanel& levelled = OpenWeapons(1, 1);
    auto* card = dynamic_cast<UI::TalentScrollItem*>(levelled.Cards()[0]);
    ASSERT_NE(card, nullptr);
    // Makes sure the card really carries marks before it is reused; otherwise finding none later
    // would prove nothing.
    ASSERT_EQ(Shown(card->reachLevelIcon), 2);
    levelled.ClosePanel();
    Settle();

    auto plain = std::make_shared<Game::ScrollData>();
    plain->Name = "Plain";
    auto config = std::make_shared<Game::BaseGameScroll>("PlainScroll");
    config->ScrollType = Game::ScrollType::Arrow;
    plain->Config = config;
    scrolls_.push_back(plain);
    // Only the pointer in the offer changes. The levelled scroll it replaces is still owned by
    // scrolls_, and the new one was added there first.
    offer_[0] = plain.get();
    UI::UISelectWeaponPanel& panel = OpenWeapons(1, 1);
    // The pointer comparison gives the zero counts their meaning, as a newly made card might have
    // no marks to clear.
    ASSERT_EQ(panel.Cards()[0], card) << "the same card object shows the new offer";
    EXPECT_EQ(Shown(card->reachLevelIcon), 0);
    EXPECT_EQ(Shown(card->nextLevelIcon), 0);
    EXPECT_EQ(Shown(card->emptyLevelIcon), 0);
    auto* levelledCard = dynamic_cast<UI::TalentScrollItem*>(panel.Cards()[1]);
    ASSERT_NE(levelledCard, nullptr);
    EXPECT_EQ(Shown(levelledCard->emptyLevelIcon), 5) << "the level scrolls keep theirs";
}

TEST_F(RunPanelsTest, TheScrollChoiceGrantsOncePerPick) {
    Bus::Send<Bus::StartSelectScroll>(Bus::ScrollList{offer_[1]}, Bus::ScrollTypeList{});
    Settle();
    UI::UISelectEventPanel& panel = *manager_->m_uiSelectEventPanel;
    panel.Cards()[0]->selectBtn->Click();
    panel.confirmBtn->Click();
    Settle();
    EXPECT_EQ(Granted(), std::vector<const Game::ScrollData*>{offer_[1]});
    EXPECT_FALSE(panel.IsOpen());
}

TEST_F(RunPanelsTest, TheTakeAllOfferNeedsAnAllowanceANonLegendaryScrollAndAGoldLevel) {
    auto legendary = std::make_shared<Game::ScrollData>();
    legendary->Name = "Crown";
    legendary->Config = std::make_shared<Game::BaseGameScroll>("Crown");
    legendary->Config->ScrollType = Game::ScrollType::Legendary;
    scrolls_.push_back(legendary);
    struct Case {
        Bus::ScrollList offer;
        bool goldLevel;
        int allowance;
        bool shown;
    };
    // The first row meets the three conditions, and each later row breaks one of them: no scroll
    // below legendary, no gold level, no allowance. A legendary scroll in the offer does not hide
    // the button as long as another kind is beside it.
    const std::vector<Case> cases = {
        {{offer_[0], legendary.get()}, true, 1, true},
        {{legendary.get()}, true, 1, false},
        {{offer_[0], legendary.get()}, false, 1, false},
        {{offer_[0], legendary.get()}, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offer.size()) + (c.goldLevel ? " gold" : " no gold") +
                     std::to_string(c.allowance));
        // The save and the allowance are set before the panel opens, and both are set anew in each
        // case so that nothing carries over from the previous row.
        if (c.goldLevel) {
            Save().EnhanceGold.Set("Atk", 1);
        } else {
            Save().EnhanceGold.Clear();
        }
        Sheet().Ad_ScrollAllSelectTimes = c.allowance;
        Bus::Send<Bus::StartSelectScroll>(c.offer, Bus::ScrollTypeList{});
        Settle();
        UI::UISelectEventPanel& panel = *manager_->m_uiSelectEventPanel;
        EXPECT_EQ(panel.allSelectBtn->GetSceneObject().ActiveSelf(), c.shown);
        panel.ClosePanel();
        Settle();
    }
}

TEST_F(RunPanelsTest, TakingAllGrantsEachOfferedScrollOnceAndSpendsTheAllowance) {
    // Two grants per pick are asked for on purpose, to show that taking the whole offer ignores
    // that number.
    Bus::Send<Bus::StartSelectWeapon>(offer_, Bus::ScrollTypeList{}, 2, 1);
    Settle();
    UI::UISelectWeaponPanel& panel = *manager_->m_uiSelectWeaponPanel;
    panel.OnClickAllSelect();
    Settle();
    // Three scrolls are expected and not six, and the comparison also fixes their order.
    EXPECT_EQ(Granted(), offer_) << "once each, in offer order, not activeTimes times";
    EXPECT_EQ(Sheet().Ad_ScrollAllSelectTimes.Value(), 0);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(RunPanelsTest, TheGemRevivePriceDoublesWithEachGemRevive) {
    // The price is 100 doubled once per earlier gem revive: 100, 200, 400.
    EXPECT_EQ(UI::UIYouAreDeadPanel::GemRevivePrice(0), Framework::Decimal(100));
    EXPECT_EQ(UI::UIYouAreDeadPanel::GemRevivePrice(1), Framework::Decimal(200));
    EXPECT_EQ(UI::UIYouAreDeadPanel::GemRevivePrice(2), Framework::Decimal(400));
    // Set before the panel opens, so its button is expected to carry the price for one earlier
    // revive, 200.
    Sheet().Gem_ReviveTimes = 1;
    UI::UIYouAreDeadPanel& panel = Die();
    ASSERT_TRUE(panel.GemReviveBtn->buyButtonSetting.has_value());
    EXPECT_EQ(panel.GemReviveBtn->buyButtonSetting->currencyPrice, Framework::Decimal(200));
    EXPECT_EQ(panel.GemReviveBtn->buyButtonSetting->currencyName, "Currency_Gem");
}

TEST_F(RunPanelsTest, AnAdvertisementReviveSpendsTheChargeAndSendsNoGameOver) {
    UI::UIYouAreDeadPanel& panel = Die();
    EXPECT_TRUE(panel.ADReviveBtn->GetSceneObject().ActiveSelf());
    panel.OnReviveByAD();
    Settle();
    EXPECT_EQ(bus_.Count("ReviveByAD"), 1);
    EXPECT_EQ(Sheet().Ad_ReviveTimes.Value(), 0);
    EXPECT_EQ(bus_.Count("GameOver"), 0) << "the hero is alive again when the panel has closed";
    EXPECT_EQ(TimeScale(), 1.0f);

    // A second death in the same run: the advertisement is used up, but the gem road is still open
    // and keeps its own count.
    UI::UIYouAreDeadPanel& again = Die();
    EXPECT_FALSE(again.ADReviveBtn->GetSceneObject().ActiveSelf()) << "no advertisement left";
    again.OnReviveByGem();
    Settle();
    EXPECT_EQ(bus_.Count("ReviveByGem"), 1);
    EXPECT_EQ(Sheet().Gem_ReviveTimes.Value(), 1);
    EXPECT_EQ(bus_.Count("GameOver"), 0);
}

TEST_F(RunPanelsTest, GivingUpSendsOneGameOverThatOpensTheEndPanel) {
    // YouAreDead carries no health value, so the test puts the hero at 0 itself. The revive test
    // leaves this out.
    Sheet().Health = 0;
    UI::UIYouAreDeadPanel& panel = Die();
    panel.OnGiveUp();
    Settle();
    ASSERT_EQ(bus_.Count("GameOver"), 1);
    // Finds the position of the event to look up its arguments at the same index. The assertion
    // above guarantees that the search succeeds.
    const auto at = std::find(bus_.names.begin(), bus_.names.end(), "GameOver");
    const auto& payload = bus_.payloads[static_cast<size_t>(at - bus_.names.begin())];
    ASSERT_EQ(payload.size(), 1u);
    EXPECT_FALSE(std::any_cast<bool>(payload[0]));
    ASSERT_NE(manager_->m_uiGameOverPanel.Get(), nullptr);
    EXPECT_TRUE(manager_->m_uiGameOverPanel->IsOpen());
    EXPECT_EQ(TimeScale(), 0.0f) << "the end panel holds the pause";
}

TEST_F(RunPanelsTest, TheEndPanelGrantsItsRewardsOncePerRunHoweverOftenItOpens) {
    // Gold is compared with its starting amount, so the test does not depend on what the save
    // holds at first.
    const std::int64_t goldBefore = Save().Currency_Gold.Value();
    Bus::Send<Bus::GameOver>(false);
    Settle();
    UI::UIGameOverPanel& panel = *manager_->m_uiGameOverPanel;
    Bus::Send<Bus::GameOver>(false);  // the pause menu's leave while the panel is open
    Settle();
    panel.ClosePanel();
    Settle();
    Bus::Send<Bus::Victory>(true);  // and once more after it closed
    Settle();
    // The counter is static and shared by the panels of this type, so an exact 1 needs it to start
    // from 0 in each test.
    EXPECT_EQ(CountingGameOverPanel::calls, 1);
    // Three end events in one run, but the 100 gold is paid once.
    EXPECT_EQ(Save().Currency_Gold.Value(), goldBefore + 100);
    EXPECT_EQ(panel.m_itemRoot->ChildCount(), 1u) << "an amount of 0 gets no card";
    // The look follows the latest event: Victory came after two defeats, so the winning background
    // shows although no new rewards were paid.
    EXPECT_TRUE(panel.m_winBg->ActiveSelf());
    EXPECT_FALSE(panel.m_loseBg->ActiveSelf());

    // A restart is a new run with its own settlement.
    panel.OnRestart();
    Settle();
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(TimeScale(), 1.0f);
    Bus::Send<Bus::GameOver>(false);
    Settle();
    EXPECT_EQ(CountingGameOverPanel::calls, 2);
    // 100 from the first run and 100 from the second.
    EXPECT_EQ(Save().Currency_Gold.Value(), goldBefore + 200);
}

// Plays every advertisement to its reward at once.
struct AdStandIn {
    int shown = 0;
    // Runs the reward inside the dispatch, so its effects are in place when the sender continues.
    // A payload of another type yields a null pointer and is counted but not rewarded.
    void On(Event::EventArgs& args) {
        ++shown;
        if (const auto* reward = Bus::Payload<Bus::ShowAD, 0>(args)) {
            (*reward)();
        }
    }
};

TEST_F(RunPanelsTest, TheRewardsDoubleOncePerRunForAnAdvertisement) {
    // Declared before the subscriptions, which keep a raw pointer to it, so that it is destroyed
    // after them.
    AdStandIn ads;
    Quarn::Event::SubscriptionList subscriptions;
    subscriptions.Add(Bus().Subscribe("ShowAD", &ads, &AdStandIn::On));
    const std::int64_t goldBefore = Save().Currency_Gold.Value();
    Bus::Send<Bus::GameOver>(false);
    Settle();
    UI::UIGameOverPanel& panel = *manager_->m_uiGameOverPanel;
    EXPECT_TRUE(panel.m_doubleRewardBtn->ActiveSelf());
    EXPECT_FALSE(panel.m_doubleRewardArea->ActiveSelf());
    panel.OnDoubleReward();
    Frame();
    EXPECT_EQ(ads.shown, 1);
    // The settlement paid 100 and the doubling another 100.
    EXPECT_EQ(Save().Currency_Gold.Value(), goldBefore + 200);
    EXPECT_EQ(panel.m_bonusItemRoot->ChildCount(), 1u) << "the same cards as the first list";
    EXPECT_FALSE(panel.m_doubleRewardBtn->ActiveSelf());
    EXPECT_TRUE(panel.m_doubleRewardArea->ActiveSelf());

    // Tries three more ways to be paid in the same run: a second press, reopening the panel and
    // asking for the reward directly. The advertisement count stays 1 and the gold stays at 200
    // above the start.
    panel.OnDoubleReward();
    Bus::Send<Bus::GameOver>(false);  // opened again in the same run
    Settle();
    EXPECT_FALSE(panel.m_doubleRewardBtn->ActiveSelf()) << "used once in this run";
    panel.GetDoubleReward();
    EXPECT_EQ(ads.shown, 1);
    EXPECT_EQ(Save().Currency_Gold.Value(), goldBefore + 200);

    panel.OnRestart();
    Settle();
    Bus::Send<Bus::GameOver>(false);
    Settle();
    EXPECT_TRUE(panel.m_doubleRewardBtn->ActiveSelf()) << "a new run may double again";
    subscriptions.Clear();
}

TEST_F(RunPanelsTest, AWinSetsTheBestScoreAndADefeatOnLevelOneDoesNot) {
    // A value other than 0, so the test can tell a timestamp left alone after the defeat from one
    // reset to 0 after the win.
    Save().LastBackUpTime = 1234;
    Bus::Send<Bus::GameOver>(false);
    Settle();
    UI::UIGameOverPanel& panel = *manager_->m_uiGameOverPanel;
    EXPECT_EQ(panel.m_score->VisibleText(), "0");
    EXPECT_FALSE(panel.m_bestRecord->ActiveSelf()) << "0 is not above no best score";
    // A score of 0 must not even create an entry for the stage.
    EXPECT_FALSE(Save().StageBestScore.ContainsKey("Normal"));
    EXPECT_EQ(Save().LastBackUpTime.Value(), 1234);

    panel.OnRestart();
    Settle();
    Bus::Send<Bus::Victory>(true);
    Settle();
    EXPECT_EQ(panel.m_score->VisibleText(), "1");
    EXPECT_TRUE(panel.m_bestRecord->ActiveSelf());
    EXPECT_EQ(Save().StageBestScore.GetValueOrDefault("Normal", 0), 1);
    EXPECT_EQ(Save().LastBackUpTime.Value(), 0) << "a new best is backed up at the next visit";
    // For a score of 1 this is 1 x 0.2 + 10 = 10.2. The nearest single-precision number is about
    // 10.1999998, which rounded to 7 digits is 10.2 again, hence the exact comparison.
    EXPECT_EQ(Save().IdleGoldRate.Value(), Framework::Decimal::FromDouble(10.2))
        << "score x 0.2 + 10 in single precision, as a decimal of 7 digits";
}

TEST_F(RunPanelsTest, GoingHomeForgetsTheRunRecordAndLeavesForTheLobby) {
    // An empty scene under the name the panel leaves for, so going home has a destination without
    // building the real lobby.
    world_.GetSceneManager().RegisterScene("Lobby", [](Engine::Scene&) {});
    // A record has to exist first, or the null check below would pass without anything being
    // forgotten.
    Save().IngameRecord = std::make_shared<Save::FileSavedData>();
    Bus::Send<Bus::GameOver>(false);
    Settle();
    // Reached through the manager without keeping a reference, because the panel is released while
    // going home.
    manager_->m_uiGameOverPanel->OnHome();
    EXPECT_EQ(Save().IngameRecord, nullptr);
    EXPECT_EQ(bus_.Count("OnLeaveInGame"), 1);
    EXPECT_EQ(bus_.Count("EnterLobby"), 1);
    EXPECT_EQ(manager_->m_uiGameOverPanel.Get(), nullptr) << "the run's panels are released";
}

}  // namespace
}  // namespace Quarn::Testing

namespace Quarn::Testing {
namespace {

// The x of a mark on the screen.
float ScreenX(const Engine::Ref<Engine::SceneObject>& mark) {
    // Compares marks by their place on the screen, since marks of different lists may sit under
    // different parents.
    return mark->GetComponent<Engine::RectTransform>()->Position().x;
}

TEST_F(RunPanelsTest, TheNextLevelMarksSitInTheSlotsAfterTheLevelsReached) {
    // Level 2 of 5, picked twice: slots 0 and 1 reached, slots 2 and 3 next.
    UI::UISelectWeaponPanel& panel = OpenWeapons(2, 1);
    // Card 0 shows Weapon0, which is at level 2.
    auto* card = dynamic_cast<UI::TalentScrollItem*>(panel.Cards()[0]);
    ASSERT_NE(card, nullptr);
    Frame();
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_NEAR(ScreenX(card->reachLevelIcon[slot]), ScreenX(card->emptyLevelIcon[slot]), 0.5f);
    }
    for (int i = 0; i < 2; ++i) {
        // The next marks are counted from 0 whatever the level, so mark 0 belongs in slot 2 and
        // mark 1 in slot 3. Without the offset of 2 they would be expected on top of the reached
        // marks.
        EXPECT_NEAR(ScreenX(card->nextLevelIcon[i]), ScreenX(card->emptyLevelIcon[2 + i]), 0.5f)
            << "next mark " << i;
    }
}

}  // namespace
}  // namespace Quarn::Testing
