// The characters' panels through the frame loop and the run panel controller: the angel's wheel,
// the merchant's shop, the devil's deal and the blacksmith's trade, each checked against the
// hero's sheet and the scroll grants, with tables made in the test.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/vocab/ScrollType.h"
#include "run/PlayerData.h"
#include "run/RunRandom.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIGetItemPanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "run_ui/npc/UIDevilItem.h"
#include "run_ui/npc/UIMerchantItem.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"
#include "tests/run_ui/RunUiFixture.h"

namespace Quarn::Testing {
namespace {

// Sets up what the character tests share: three scrolls, a catalogue, bus listeners and a fixed
// random seed. The derived fixtures each add a Meet that opens their panel through a bus message,
// as the run does, and the angel, merchant and devil then have their table swapped for rows kept
// in the fixture.
class NPCPanelTest : public RunUiFixture {
protected:
    NPCPanelTest() {
        // offer_ keeps raw pointers into the objects that scrolls_ owns. Growing scrolls_ moves
        // only the shared pointers, not the scrolls they point to, so the earlier entries of
        // offer_ stay valid.
        for (const char* name : {"Berserk", "Shield", "Phoenix"}) {
            auto scroll = std::make_shared<Game::ScrollData>();
            scroll->Name = name;
            scroll->Config = std::make_shared<Game::BaseLevelScroll>(name);
            scrolls_.push_back(scroll);
            offer_.push_back(scroll.get());
        }
        // Phoenix is left out of the catalogue on purpose of the data: it can stand in a
        // blacksmith's offer through offer_, but the catalogue lists only Berserk and Shield.
        catalogue_.AllEvents = {*scrolls_[0], *scrolls_[1]};
        catalogue_.InitDict();
        // The run scene's scroll manager, over a catalogue of the scrolls these panels offer.
        scrollManager_ = run_->m_ScrollManager.Get();
        scrollManager_->SetCatalogue(&catalogue_);
        // Both prize messages are recorded in bus_, so a test can count the grants and read their
        // payloads. Each listener sits behind a unique_ptr because the bus is given its raw
        // address, which must not change when listeners_ grows.
        for (const char* name : {"GetInGameItem", "GetAndShowScroll"}) {
            listeners_.push_back(std::make_unique<Listener>(Listener{name, &bus_}));
            subscriptions_.Add(Bus().Subscribe(name, listeners_.back().get(), &Listener::On));
        }
        // A fixed seed makes the draws the same on every run of the tests.
        Game::RunRandom::Seed(7);
        Frame();
    }

    Game::PlayerData& Sheet() { return run_->m_PlayerData(); }

    // Takes the manager's field by reference and reads it only after Settle, since the panel is
    // not there until the opening has run its frames. The checks are EXPECT and not ASSERT because
    // a fatal gtest assertion cannot be used in a function that returns a value.
    template <class Panel>
    Panel& Opened(Engine::Ref<Panel>& field) {
        Settle();
        EXPECT_TRUE(field);
        EXPECT_TRUE(field->IsOpen());
        return *field;
    }

    // The angel's panel of level 1 over the given rows.
    UI::UIAngelPanel& MeetAngel(std::vector<Game::AngelItemData> rows) {
        // The rows move into a member because the table callback hands out a reference that is
        // read again after this call returns.
        angelRows_ = std::move(rows);
        Bus::Send<Bus::MeetAngel>(1);
        Settle();
        UI::UIAngelPanel& panel = *manager_->m_uiAngelPanel;
        // The written return type matters: without it the lambda would return the vector by value,
        // and the panel would not be reading angelRows_ itself.
        panel.angelTable = [this]() -> const std::vector<Game::AngelItemData>& {
            return angelRows_;
        };
        // The first opening read the template's table; the test's rows count from here.
        panel.Setup(true);
        return panel;
    }

    // Spins and waits out the wheel and the prize.
    void SpinOut(UI::UIAngelPanel& panel, bool isAD = false) {
        if (isAD) {
            panel.OnClickADRoll();
        } else {
            panel.Spin(false);
        }
        EXPECT_TRUE(panel.IsSpinning());
        // The cast drops any part of a frame, so the four extra frames make sure the result time
        // has passed before the wheel is checked for rest.
        Frames(static_cast<int>(UI::UIAngelPanel::kResultSeconds / kFrame) + 4);
        EXPECT_FALSE(panel.IsSpinning());
    }

    std::vector<std::shared_ptr<Game::ScrollData>> scrolls_;
    // The order is Berserk, Shield, Phoenix; the blacksmith tests rely on it when they compare a
    // reversed offer.
    Bus::ScrollList offer_;
    Game::ScrollContainer catalogue_;
    Game::ScrollManager* scrollManager_ = nullptr;
    std::vector<Game::AngelItemData> angelRows_;
};

// The leading 1 is the angel's level and matches the level that MeetAngel sends. A reroll of 1
// marks a slot that lets the wheel be spun again.
Game::AngelItemData AngelRow(const char* name, int amount, float weight, int reroll = 0) {
    return {1, name, amount, weight, reroll};
}

// --- angel ----------------------------------------------------------------------------------

TEST_F(NPCPanelTest, TheWheelStopsWhereTheWeightsSay) {
    UI::UIAngelPanel& panel =
        MeetAngel({AngelRow("InGameGold", 1, 1.0f), AngelRow("InGameGold", 2, 1.0f),
                   AngelRow("InGameGold", 3, 2.0f)});
    EXPECT_FLOAT_EQ(panel.totalWeight, 4.0f);
    // The weights 1, 1 and 2 give running totals of 1, 2 and 4. A slot owns its upper edge: r =
    // 2.0 still falls in slot 1, while 2.01 passes that total and falls in slot 2. The last case,
    // r = 4.0, checks that the full total does not run past the last slot.
    const struct {
        float r;
        int slot;
    } cases[] = {{0.0f, 0}, {0.5f, 0}, {1.0f, 0}, {1.5f, 1}, {2.0f, 1}, {2.01f, 2}, {4.0f, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(panel.TargetOf(c.r), c.slot) << "r = " << c.r;
    }
}

TEST_F(NPCPanelTest, ASpinTurnsFourTimesAndOnToItsSlotAndGrantsThePrizeOnce) {
    std::vector<Game::AngelItemData> rows;
    // The amounts are 10, 20, 30 and 40, so the gold granted also tells which slot paid. With
    // weight on the last row only, the target does not depend on the seed.
    for (int i = 0; i < 4; ++i) {
        rows.push_back(AngelRow("InGameGold", 10 * (i + 1), i == 3 ? 1.0f : 0.0f));
    }
    UI::UIAngelPanel& panel = MeetAngel(rows);
    Sheet().InGameGold = 5;
    SpinOut(panel);
    ASSERT_EQ(panel.LastTarget(), 3) << "only the fourth slot has weight";
    // 3 x 45 + 1440 = 1575 degrees: four turns and 135.
    const float degrees = panel.m_rouletteRotates[0]->LocalRotation();
    // Adding 360 before the remainder brings an angle reported as negative into the same range:
    // -225 becomes 135, and so does 1575.
    EXPECT_NEAR(std::fmod(degrees + 360.0f, 360.0f), 135.0f, 0.5f);
    // The hero had 5 gold and the fourth slot pays 40. A prize granted twice would give 85.
    EXPECT_EQ(Sheet().InGameGold.Value(), 45);
    ASSERT_EQ(bus_.Count("GetInGameItem"), 1);
    // any_cast throws if the payload holds another type, so this line also checks that the message
    // carries a QuarnItem.
    const auto item = std::any_cast<Common::QuarnItem>(bus_.payloads.back()[0]);
    EXPECT_EQ(item.ItemName(), "InGameGold");
    EXPECT_EQ(item.ItemAmount(), Framework::Decimal(40));
    EXPECT_TRUE(panel.endBtn->ActiveSelf());
}

TEST_F(NPCPanelTest, TheAngelHealsByTheHealRateOnce) {
    UI::UIAngelPanel& panel = MeetAngel({AngelRow("Game_Health", 20, 1.0f)});
    Sheet().HealRate = 1.5f;
    Sheet().Health = 100;
    const float difficulty = run_->GetCurrentDifficulty();
    SpinOut(panel);
    // There are two roundings, first of the difficulty times the amount and then of the heal rate
    // times that whole number. At a difficulty of 1 this is 20 and then 30, so health goes from
    // 100 to 130; applying the rate a second time would heal 45.
    const auto base = static_cast<std::int64_t>(std::nearbyint(difficulty * 20.0f));
    const auto healed = static_cast<std::int64_t>(std::nearbyint(1.5f * static_cast<float>(base)));
    EXPECT_EQ(Sheet().Health.Value(), 100 + healed) << "not scaled a second time";
    ASSERT_EQ(bus_.Count("GetInGameItem"), 1);
    const auto item = std::any_cast<Common::QuarnItem>(bus_.payloads.back()[0]);
    // The row is named Game_Health, but the message names the item Health and carries the final
    // amount, not the row's 20.
    EXPECT_EQ(item.ItemName(), "Health");
    EXPECT_EQ(item.ItemAmount(), Framework::Decimal(healed)) << "the panel shows what was healed";
    Settle();
    EXPECT_TRUE(manager_->m_uiGetItemPanel && manager_->m_uiGetItemPanel->IsOpen());
}

TEST_F(NPCPanelTest, AReRollSlotRearmsTheWheelOnceAndTheAllowanceComesBackNextMeeting) {
    // One row with a reroll of 1, so each spin lands on it and pays 2 tickets. The totals 2, 4 and
    // 6 below therefore count the spins that paid.
    UI::UIAngelPanel& panel = MeetAngel({AngelRow("Currency_ScrollTicket_Epic", 2, 1.0f, 1)});
    SpinOut(panel);
    EXPECT_EQ(Sheet().Currency_ScrollTicket_Epic.Value(), 2);
    EXPECT_FALSE(panel.m_canReroll) << "the wheel is re-armed with the marks off";
    EXPECT_FALSE(panel.endBtn->ActiveSelf());
    EXPECT_TRUE(panel.m_spinButton->IsInteractable());
    // The second spin lands on the same re-roll slot, but the re-arm is already spent, so this
    // time the player is given the way out.
    SpinOut(panel);
    EXPECT_EQ(Sheet().Currency_ScrollTicket_Epic.Value(), 4);
    EXPECT_TRUE(panel.endBtn->ActiveSelf());
    ASSERT_TRUE(panel.AdRollBtn->GetSceneObject().ActiveSelf()) << "one advertisement spin left";

    SpinOut(panel, true);
    EXPECT_EQ(Sheet().Currency_ScrollTicket_Epic.Value(), 6);
    EXPECT_EQ(Sheet().Ad_AngelPanelAddtionalRollTimesPerMeet.Value(), 0);
    EXPECT_FALSE(panel.AdRollBtn->GetSceneObject().ActiveSelf());
    // Closing is enough to restore the advertisement spin; no second meeting is needed for the
    // count to go from 0 back to 1.
    panel.ClosePanel();
    Settle();
    EXPECT_EQ(Sheet().Ad_AngelPanelAddtionalRollTimesPerMeet.Value(), 1);
}

TEST_F(NPCPanelTest, AnAngelWithoutPrizesOnlyLetsThePlayerLeave) {
    UI::UIAngelPanel& panel = MeetAngel({});
    EXPECT_FALSE(panel.m_spinButton->IsInteractable());
    EXPECT_TRUE(panel.endBtn->ActiveSelf());
    // Calls Spin directly, past the disabled button, to check that the panel itself refuses to
    // spin an empty wheel.
    panel.Spin(false);
    EXPECT_FALSE(panel.IsSpinning());
    // Lets 240 frames pass so that a prize granted late would still be counted.
    Frames(240);
    EXPECT_EQ(bus_.Count("GetInGameItem") + bus_.Count("GetAndShowScroll"), 0);
}

// --- merchant -------------------------------------------------------------------------------

class MerchantTest : public NPCPanelTest {
protected:
    // The bus message opens the panel first, because its table can be replaced only once the panel
    // exists; Setup then builds the offer from the test's rows. Discounts and extra goods must be
    // set on the sheet before this call, as the offer is priced and filled here.
    UI::UIMerchantPanel& Meet(std::vector<Game::MerchantItemData> rows) {
        merchantRows_ = std::move(rows);
        Bus::Send<Bus::MeetMerchant>(1);
        UI::UIMerchantPanel& panel = Opened(manager_->m_uiMerchantPanel);
        panel.merchantTable = [this]() -> const std::vector<Game::MerchantItemData>& {
            return merchantRows_;
        };
        panel.Setup();
        return panel;
    }
    // merchantLV is 1 to match the level that Meet sends. Within each test the rows have different
    // positions, so every deliverable row gets its own place in the offer.
    static Game::MerchantItemData Row(const char* name, int amount, int price, int position) {
        Game::MerchantItemData row;
        row.merchantLV = 1;
        row.itemName = name;
        row.itemAmount = amount;
        row.price = price;
        row.position = position;
        row.weight = 1.0f;
        return row;
    }
    // Counts the active slots, since m_shopItems also holds slots that have no good to show.
    int ShownSlots(UI::UIMerchantPanel& panel) {
        int shown = 0;
        for (const auto& slot : panel.m_shopItems) {
            shown += slot->GetSceneObject().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
    std::vector<Game::MerchantItemData> merchantRows_;
};

TEST_F(MerchantTest, TheDiscountWorksOnTheShownCopiesOnly) {
    Sheet().Trade_DiscountMultiplier = 0.8f;
    UI::UIMerchantPanel& panel = Meet({Row("InGameGold", 5, 25, 0)});
    const int level = run_->GetCurrentLevel();
    ASSERT_EQ(panel.offer.size(), 1u);
    EXPECT_EQ(panel.offer[0].price, 20);
    // The offer holds the discounted price before the level is applied, and PriceOf multiplies it
    // by the level: a price of 20 is charged as 60 on level 3.
    EXPECT_EQ(UI::UIMerchantItem::PriceOf(panel.offer[0]), 20 * level);
    panel.OnClickReroll();
    EXPECT_EQ(panel.offer[0].price, 20) << "a re-roll discounts the table's price again, not 16";
    EXPECT_EQ(merchantRows_[0].price, 25);
    EXPECT_FALSE(panel.m_rerollBtn->IsButtonAvailable()) << "one re-roll per visit";
}

TEST_F(MerchantTest, PricesRoundHalfToEven) {
    // The products are 0.5, 2.5 and 3.5, exact in binary, so they are true ties. Rounding half up
    // would show 1 and 3 for the first two, and truncation would show 3 for the last; only half to
    // even gives 0, 2 and 4.
    for (const auto& [factor, price, shown] :
         {std::tuple{0.5f, 1, 0}, std::tuple{0.5f, 5, 2}, std::tuple{0.5f, 7, 4}}) {
        Sheet().Trade_DiscountMultiplier = factor;
        UI::UIMerchantPanel& panel = Meet({Row("InGameGold", 1, price, 0)});
        EXPECT_EQ(panel.offer.at(0).price, shown) << price << " x " << factor;
    }
}

TEST_F(MerchantTest, TheTradePerkCopiesTheLastGoodIntoTheNextSlot) {
    Sheet().Trade_ExtraItems = 1;
    UI::UIMerchantPanel& panel =
        Meet({Row("InGameGold", 1, 10, 0), Row("InGameGold", 2, 10, 1),
              Row("Currency_ScrollTicket", 3, 10, 2), Row("Game_Health", 4, 10, 3)});
    // Four rows and one extra good make five. The copy takes the last good's name and the position
    // after it, 3 + 1 = 4, so it does not cover the good it was copied from.
    ASSERT_EQ(panel.offer.size(), 5u);
    EXPECT_EQ(panel.offer[4].itemName, "Game_Health");
    EXPECT_EQ(panel.offer[4].position, 4);
    EXPECT_EQ(ShownSlots(panel), 5);
}

TEST_F(MerchantTest, AnEmptyShopWithTheTradePerkShowsNothingAndOffersNoReRoll) {
    Sheet().Trade_ExtraItems = 2;
    // The capture must exist before Meet, because the refusal is logged while the offer is being
    // built. The only row cannot be handed over, which leaves the two extra goods with no last
    // good to copy.
    Engine::LogCapture capture;
    UI::UIMerchantPanel& panel = Meet({Row("Scroll_Heal_Small", 1, 10, 0)});
    EXPECT_TRUE(panel.offer.empty());
    EXPECT_EQ(ShownSlots(panel), 0);
    EXPECT_FALSE(panel.m_rerollBtn->IsButtonAvailable()) << "a re-roll would find nothing";
    EXPECT_TRUE(capture.Contains("cannot hand over \"Scroll_Heal_Small\""));
}

TEST_F(MerchantTest, ABuyTakesThePriceAndGrantsWhatTheSlotShowed) {
    UI::UIMerchantPanel& panel = Meet({Row("InGameGold", 50, 10, 0), Row("Game_Health", 3, 5, 1),
                                       Row("Currency_ScrollTicket", 2, 7, 2)});
    const int level = run_->GetCurrentLevel();
    Sheet().InGameGold = 1000;
    Sheet().Health = 100;
    Sheet().HealRate = 2.0f;
    // Read with the heal rate already at 2 and before any press, so it is the final amount the buy
    // should add. A buy that applied the rate again would add more than this.
    const std::int64_t health = UI::UIMerchantItem::HealthOf(panel.offer[1]);
    for (const auto& slot : panel.m_shopItems) {
        if (slot->GetSceneObject().ActiveSelf()) {
            slot->m_buyButton->OnButtonClicked();
            slot->m_buyButton->OnButtonClicked();  // sold: the second press does nothing
        }
    }
    // On level 1 the three goods cost 22 and the gold good pays 50, leaving 1028. Charging or
    // granting on the second press would change this sum.
    EXPECT_EQ(Sheet().InGameGold.Value(), 1000 - (10 + 5 + 7) * level + 50);
    EXPECT_EQ(Sheet().Health.Value(), 100 + health) << "the health shown, not scaled again";
    // The good is named Currency_ScrollTicket, but it is paid into the sheet's
    // Currency_ScrollTicket_Epic.
    EXPECT_EQ(Sheet().Currency_ScrollTicket_Epic.Value(), 2);
}

TEST_F(MerchantTest, TooLittleGoldBuysNothing) {
    UI::UIMerchantPanel& panel = Meet({Row("InGameGold", 50, 10, 0)});
    Sheet().InGameGold = 1;
    panel.m_shopItems[0]->m_buyButton->OnButtonClicked();
    EXPECT_EQ(Sheet().InGameGold.Value(), 1);
    // A refused buy must not mark the slot as sold, so the player can come back with enough gold.
    EXPECT_TRUE(panel.m_shopItems[0]->m_buyButton->IsButtonAvailable());
}

// --- devil ----------------------------------------------------------------------------------

class DevilTest : public NPCPanelTest {
protected:
    // The first opening comes from the bus and uses the panel's own table; only the second reads
    // devilRows_. The deals are filtered against the hero's state at that point, so owned scrolls
    // must be set before the call.
    UI::UINPCDevilPanel& Meet(std::vector<Game::DevilItemData> rows) {
        devilRows_ = std::move(rows);
        Bus::Send<Bus::MeetDevil>(1);
        UI::UINPCDevilPanel& panel = Opened(manager_->m_uiDevilPanel);
        panel.devilTable = [this]() -> const std::vector<Game::DevilItemData>& {
            return devilRows_;
        };
        panel.OpenPanel(1);  // a meeting that reads the test's rows
        Settle();
        return panel;
    }
    // The leading 1 is the devil's level and matches the meeting. For Health the lost amount is a
    // negative share of the hero's health, not a number of points: -0.3 of 200 is -60.
    static Game::DevilItemData Deal(std::string lost, float lostAmount, std::string get,
                                    float getAmount, int weight = 1) {
        return {1, std::move(lost), lostAmount, std::move(get), getAmount, weight};
    }
    std::vector<Game::DevilItemData> devilRows_;
};

TEST_F(DevilTest, DrawsAgainShowEveryValidDealBeforeOneComesBack) {
    UI::UINPCDevilPanel& panel =
        Meet({Deal("Health", -0.1f, "CritRate", 0.01f), Deal("Health", -0.2f, "CritRate", 0.02f),
              Deal("Health", -0.3f, "CritRate", 0.03f)});
    // The set drops repeated keys, so three entries after the first deal and two more draws mean
    // that no deal came back early.
    std::set<std::string> seen{UI::UINPCDevilPanel::GetUniqueKey(*panel.currentSelectedItem)};
    for (int draw = 0; draw < 2; ++draw) {
        ASSERT_TRUE(panel.m_RefreshBtn->GetSceneObject().ActiveSelf());
        panel.OnClickRefresh();
        seen.insert(UI::UINPCDevilPanel::GetUniqueKey(*panel.currentSelectedItem));
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(panel.m_RefreshBtn->GetSceneObject().ActiveSelf()) << "two draws per meeting";
}

TEST_F(DevilTest, AShareOfHealthIsShownAndTakenExactly) {
    Sheet().Health = 200;
    // The heal rate is set away from 1 to show that it does not touch a loss: scaled by 1.5, the
    // cost would be 90 and leave 110 instead of 140.
    Sheet().HealRate = 1.5f;
    UI::UINPCDevilPanel& panel = Meet({Deal("Health", -0.3f, "CritRate", 0.05f)});
    EXPECT_FLOAT_EQ(UI::UINPCDevilPanel::GetBuffAmount("Health", -0.3f), -60.0f);
    EXPECT_TRUE(panel.m_LostItem->m_LostItemAmount->GetText().find("60") != std::string::npos);
    // The sheet's own critical rate is read before the deal, so the check measures only what the
    // deal adds.
    const float crit = Sheet().CritRate.Value();
    panel.OnClickAccept();
    Settle();
    EXPECT_EQ(Sheet().Health.Value(), 140);
    EXPECT_FLOAT_EQ(Sheet().CritRate.Value(), crit + 0.05f);
    EXPECT_FALSE(panel.IsOpen());
}

TEST_F(DevilTest, AScrollTheHeroOwnsOrTheCatalogueLacksIsNeverOffered) {
    // Makes the hero own Berserk before the meeting. The other rows then fail for different
    // reasons, a scroll the catalogue lacks and an unknown ability, and only Shield is left.
    scrollManager_->TriggerScroll(scrolls_[0]->Config.get());
    UI::UINPCDevilPanel& panel = Meet({Deal("Health", -0.1f, "Scroll_Berserk", 1.0f),
                                       Deal("Health", -0.1f, "Scroll_None", 1.0f),
                                       Deal("Health", -0.1f, "NoSuchAbility", 1.0f),
                                       Deal("Health", -0.1f, "Scroll_Shield", 1.0f)});
    ASSERT_EQ(panel.currentAllValidItems.size(), 1u);
    EXPECT_EQ(panel.currentSelectedItem->getItem, "Scroll_Shield");
    EXPECT_FALSE(panel.m_RefreshBtn->GetSceneObject().ActiveSelf())
        << "one valid deal: a draw again could only show it again";
    panel.OnClickAccept();
    // Checked without a Settle: the scroll is granted within the click itself.
    EXPECT_TRUE(scrollManager_->ContainScroll(scrolls_[1]->Config.get()));
}

TEST_F(DevilTest, ADevilWithNoDealTakesNothingWhenAccepted) {
    Sheet().Health = 200;
    UI::UINPCDevilPanel& panel = Meet({Deal("Health", -0.5f, "Scroll_Nothing", 1.0f)});
    EXPECT_FALSE(panel.currentSelectedItem);
    EXPECT_FALSE(panel.m_AcceptBtn->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(panel.m_LostItem->GetSceneObject().ActiveSelf());
    // Accept is called although its button is hidden. It must still close the panel, and with no
    // deal selected it must leave the health at 200.
    panel.OnClickAccept();
    Settle();
    EXPECT_EQ(Sheet().Health.Value(), 200);
    EXPECT_FALSE(panel.IsOpen());
}

TEST_F(DevilTest, ADealThatStoppedBeingPossibleTakesNothing) {
    Sheet().Health = 200;
    UI::UINPCDevilPanel& panel = Meet({Deal("Health", -0.5f, "Scroll_Shield", 1.0f)});
    ASSERT_TRUE(panel.currentSelectedItem);
    // The deal was valid when it was shown, so the accept has to test it again before taking the
    // cost. Paying first would leave the hero with 100 health and no new scroll.
    scrollManager_->TriggerScroll(scrolls_[1]->Config.get());  // owned meanwhile
    panel.OnClickAccept();
    EXPECT_EQ(Sheet().Health.Value(), 200);
}

// --- blacksmith -----------------------------------------------------------------------------

class BlackSmithTest : public NPCPanelTest {
protected:
    // Unlike the other characters, the blacksmith receives the offer in the message and needs no
    // table. The scroll types sent with it are the ones a re-draw is later asked to draw from.
    UI::UIBlackSmithPanel& Meet(Bus::ScrollList offer) {
        Bus::Send<Bus::MeetBlackSmith>(offer, Bus::ScrollTypeList{Game::ScrollType::Weapon});
        UI::UIBlackSmithPanel& panel = Opened(manager_->m_uiBlackSmithPanel);
        return panel;
    }
    int ShownCards(UI::UIBlackSmithPanel& panel) {
        int shown = 0;
        for (auto* card : panel.Cards()) {
            shown += card->GetSceneObject().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(BlackSmithTest, TheReDrawReplacesTheOfferOncePerVisit) {
    UI::UIBlackSmithPanel& panel = Meet(offer_);
    panel.drawOffers = [this](int amount, const Bus::ScrollTypeList& types) {
        EXPECT_EQ(types, Bus::ScrollTypeList{Game::ScrollType::Weapon});
        // Hands out the offer backwards, Phoenix first, so a replaced offer differs from the old
        // one. amount must not exceed the three scrolls, or the range would run past the end.
        return Bus::ScrollList(offer_.rbegin(), offer_.rbegin() + amount);
    };
    // A card is chosen first so that the reset to -1 after the re-draw can be seen.
    panel.OnSelectTalent(0);
    panel.OnClickADRefresh();
    EXPECT_EQ(panel.currentEvents, Bus::ScrollList(offer_.rbegin(), offer_.rend()));
    EXPECT_EQ(panel.currChooseIdx, -1) << "the choice is cleared";
    EXPECT_EQ(panel.limitRefreshTimes, 0);
    EXPECT_FALSE(panel.ADRefreshBtn->GetSceneObject().ActiveSelf());
    // Card 2 of the reversed offer is Berserk, while in the first offer it was Phoenix. The
    // payload checked below therefore shows that the confirm reads the new offer.
    panel.OnSelectTalent(2);
    panel.OnClickConfirmBtn();
    Settle();
    ASSERT_EQ(bus_.Count("GetScroll"), 1);
    EXPECT_EQ(std::any_cast<Bus::ScrollList>(bus_.payloads.back()[0]), Bus::ScrollList{offer_[0]});

    // The next blacksmith offers the re-draw again, and shows only its own two cards.
    UI::UIBlackSmithPanel& next = Meet({offer_[0], offer_[1]});
    EXPECT_EQ(next.limitRefreshTimes, 1);
    EXPECT_TRUE(next.ADRefreshBtn->GetSceneObject().ActiveSelf());
    EXPECT_EQ(ShownCards(next), 2);
    EXPECT_FALSE(next.backBtn->ActiveSelf());
}

TEST_F(BlackSmithTest, AReDrawThatFindsNothingKeepsTheOfferAndTheAllowance) {
    UI::UIBlackSmithPanel& panel = Meet(offer_);
    // An empty draw hides the button while the allowance stays at 1, so the button depends on both
    // the allowance and what a draw can find.
    panel.drawOffers = [](int, const Bus::ScrollTypeList&) { return Bus::ScrollList{}; };
    panel.OnClickADRefresh();
    EXPECT_EQ(panel.currentEvents, offer_);
    EXPECT_EQ(panel.limitRefreshTimes, 1);
    EXPECT_FALSE(panel.ADRefreshBtn->GetSceneObject().ActiveSelf())
        << "no advertisement is offered for a re-draw that finds nothing";
}

TEST_F(BlackSmithTest, ATradeWithNothingToOfferOrABadPayloadOpensNothing) {
    Engine::LogCapture capture;
    Bus::Send<Bus::MeetBlackSmith>(Bus::ScrollList{}, Bus::ScrollTypeList{});
    // A list whose only entry is null counts as nothing to offer, just like an empty one.
    Bus::Send<Bus::MeetBlackSmith>(Bus::ScrollList{nullptr}, Bus::ScrollTypeList{});
    // Dispatch by name goes round the typed Send, so malformed payloads can be built: a string
    // where the angel's level belongs, and an offer without its scroll types.
    Event::EventArgs wrong{std::string("3")};
    Bus().Dispatch("MeetAngel", wrong);
    Event::EventArgs shortPayload{offer_};
    Bus().Dispatch("MeetBlackSmith", shortPayload);
    // Checked before any further frame runs: a refused meeting must not leave the game paused with
    // no panel to close.
    EXPECT_EQ(TimeScale(), 1.0f);
    // Gives a panel that loads over several frames the time to appear before the lists are checked
    // for being empty.
    Settle();
    EXPECT_TRUE(manager_->LoadedPanelInstances().empty());
    EXPECT_TRUE(UI::UIInGamePanel::OpenedPanels().empty());
    EXPECT_EQ(bus_.Count("GetScroll"), 0);
    EXPECT_TRUE(capture.Contains("Invalid arguments for OpenAngelPanel"));
    EXPECT_TRUE(capture.Contains("Invalid arguments for CreateBlackSmithPanel"));
}

}  // namespace
}  // namespace Quarn::Testing
