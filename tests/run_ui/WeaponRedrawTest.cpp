// Tests of the weapon choice's re-draw: an advertisement re-draws the offer while the run
// allows it, a draw that never differs keeps the offer, and several picks re-draw between them.
#include <gtest/gtest.h>

#include "RunUiFixture.h"
#include "TestScrolls.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UISelectEventPanel.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"

namespace Quarn::Testing {
namespace {

// Opens the weapon choice through its event, then replaces the panel's draw function with one that
// returns prepared offers and notes what it was asked for. Re-draws are set off by the
// advertisement button's action, by calling the refresh directly, or by confirming a pick while
// more are left. The tests then compare the panel's offer, its visible cards, the allowance on the
// player's sheet and the number of draws. Because the draw function is set only after the panel
// has loaded, the first offer never counts as a draw.
class WeaponRedrawTest : public RunUiFixture {
protected:
    WeaponRedrawTest() {
        for (int i = 0; i < 6; ++i) {
            auto scroll = MakeWeaponScroll("Weapon" + std::to_string(i), Game::ScrollType::Arrow);
            scrolls_.push_back(scroll);
        }
        // The two offers share no scroll, so a draw of second_ differs from first_ in each place.
        first_ = {scrolls_[0].get(), scrolls_[1].get(), scrolls_[2].get()};
        second_ = {scrolls_[3].get(), scrolls_[4].get(), scrolls_[5].get()};
    }

    // Opens the weapon choice; each later draw takes the next entry of draws (the last
    // repeats), and every draw's amount and kinds are noted.
    UI::UISelectWeaponPanel& Open(int selectTimes, std::vector<Bus::ScrollList> draws) {
        Bus::Send<Bus::StartSelectWeapon>(first_, Bus::ScrollTypeList{Game::ScrollType::Arrow}, 1,
                                          selectTimes);
        Settle();
        UI::UISelectWeaponPanel& panel = *manager_->m_uiSelectWeaponPanel;
        // The function outlives this call, so it holds its own copy of draws; it also writes to
        // the fixture's asked_.
        panel.drawOffers = [this, draws](int amount, const Bus::ScrollTypeList& types) {
            asked_.emplace_back(amount, types);
            // The request is noted first, so the first draw sees a size of 1 and takes index 0.
            // With a single prepared offer, the ninth draw gives min(9, 1) - 1 = 0 again. An empty
            // draws would wrap below zero, so pass at least one offer.
            return draws[std::min(asked_.size(), draws.size()) - 1];
        };
        return panel;
    }

    // Pairs the nth visible card with the nth entry of the offer, which holds as long as hidden
    // cards come after the visible ones.
    static Bus::ScrollList Shown(UI::UISelectWeaponPanel& panel) {
        Bus::ScrollList shown;
        for (UI::SelectScrollItem* card : panel.Cards()) {
            if (card->GetSceneObject().ActiveSelf()) {
                shown.push_back(panel.currentEvents[shown.size()]);
            }
        }
        return shown;
    }

    Game::PlayerData& Sheet() { return run_->m_PlayerData(); }

    std::vector<std::shared_ptr<Game::ScrollData>> scrolls_;
    Bus::ScrollList first_;
    Bus::ScrollList second_;
    // One entry per draw, with the amount and the kinds asked for; its size also tells the draw
    // functions which attempt they are on.
    std::vector<std::pair<int, Bus::ScrollTypeList>> asked_;
};

TEST_F(WeaponRedrawTest, TheAdvertisementRedrawsOnceAndSpendsTheRunsAllowance) {
    ASSERT_EQ(Sheet().Ad_WeaponRefreshLimitPerGame.Value(), 1);
    UI::UISelectWeaponPanel& panel = Open(1, {second_});
    ASSERT_TRUE(panel.RefreshBtn);
    EXPECT_TRUE(panel.RefreshBtn->ActiveSelf()) << "one re-draw allowed per run";
    ASSERT_TRUE(panel.uiBuyButton->buyButtonSetting.has_value());
    EXPECT_EQ(panel.uiBuyButton->buyButtonSetting->currencyName, "AD");

    // A choice has to exist before the re-draw, or the check that it was cleared would prove
    // nothing.
    panel.Cards()[1]->selectBtn->Click();
    // The advertisement's reward runs the button's action.
    panel.uiBuyButton->buyButtonSetting->onClickAction();
    EXPECT_EQ(panel.currentEvents, second_);
    EXPECT_EQ(Shown(panel), second_);
    EXPECT_EQ(panel.currChooseIdx, -1) << "a re-draw clears the choice";
    EXPECT_FALSE(panel.confirmBtn->Interactable());
    EXPECT_EQ(Sheet().Ad_WeaponRefreshLimitPerGame.Value(), 0);
    EXPECT_FALSE(panel.RefreshBtn->ActiveSelf()) << "the allowance is spent";
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].first, 3);
    EXPECT_EQ(asked_[0].second, Bus::ScrollTypeList{Game::ScrollType::Arrow});
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(TimeScale(), 0.0f) << "still choosing";

    panel.Cards()[0]->selectBtn->Click();
    panel.confirmBtn->Click();
    Settle();
    EXPECT_FALSE(panel.IsOpen());
    const auto names = bus_.names;
    // This stops the test when the event is absent; the search below would then give an index one
    // past the last payload.
    ASSERT_EQ(bus_.Count("GetScroll"), 1);
    const size_t at = std::find(names.begin(), names.end(), "GetScroll") - names.begin();
    // Payloads are recorded in step with the names, so the position of the name finds the
    // arguments sent with it.
    EXPECT_EQ(*std::any_cast<Bus::ScrollList>(&bus_.payloads[at][0]), Bus::ScrollList{second_[0]})
        << "the pick comes from the re-drawn offer";
}

TEST_F(WeaponRedrawTest, ADrawOfTheSameScrollsIsTriedNineTimesThenTheOfferStays) {
    Engine::LogCapture log;
    // The same three in another order: nothing new to show.
    UI::UISelectWeaponPanel& panel = Open(1, {Bus::ScrollList{first_[2], first_[0], first_[1]}});
    panel.OnClickADRefresh();
    // One refresh makes nine draws, each giving the same three scrolls, so the comparison looks at
    // which scrolls are offered and not at their order.
    EXPECT_EQ(asked_.size(), 9u);
    EXPECT_EQ(panel.currentEvents, first_);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no different weapon offer"));
    EXPECT_EQ(Sheet().Ad_WeaponRefreshLimitPerGame.Value(), 0) << "spent all the same";

    // One new scroll among the three is enough, on the attempt that brings it.
    asked_.clear();
    // The failed refresh above used up the allowance, so it is put back for a second one.
    Sheet().Ad_WeaponRefreshLimitPerGame = 1;
    const Bus::ScrollList mixed{first_[0], first_[1], second_[0]};
    panel.drawOffers = [this, mixed](int amount, const Bus::ScrollTypeList& types) {
        asked_.emplace_back(amount, types);
        // The size is read after the request is noted: calls one to three return the old offer and
        // the fourth returns the mixed one.
        return asked_.size() < 4 ? first_ : mixed;
    };
    panel.OnClickADRefresh();
    EXPECT_EQ(asked_.size(), 4u);
    EXPECT_EQ(panel.currentEvents, mixed);
}

TEST_F(WeaponRedrawTest, SeveralPicksShowAFreshDrawAfterEachButTheLast) {
    // Two picks are due. Confirming the first draws once and keeps the panel open, confirming the
    // second closes it.
    UI::UISelectWeaponPanel& panel = Open(2, {second_});
    panel.Cards()[0]->selectBtn->Click();
    panel.confirmBtn->Click();
    Settle();
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(panel.currentEvents, second_) << "the second pick is from a fresh draw";
    EXPECT_EQ(Sheet().Ad_WeaponRefreshLimitPerGame.Value(), 1) << "no advertisement spent";
    panel.Cards()[2]->selectBtn->Click();
    panel.confirmBtn->Click();
    Settle();
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(asked_.size(), 1u) << "the last pick draws nothing";
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(WeaponRedrawTest, AShorterDrawHidesTheCardsItLeavesEmpty) {
    // Two scrolls come back for three cards. The third card stays in the list and is only switched
    // off.
    UI::UISelectWeaponPanel& panel = Open(1, {Bus::ScrollList{second_[0], second_[1]}});
    panel.OnClickADRefresh();
    EXPECT_EQ(Shown(panel), (Bus::ScrollList{second_[0], second_[1]}));
    EXPECT_EQ(panel.Cards().size(), 3u);
    EXPECT_FALSE(panel.Cards()[2]->GetSceneObject().ActiveSelf());
}

}  // namespace
}  // namespace Quarn::Testing
