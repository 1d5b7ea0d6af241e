// Offers by kind under the unlock rules with a seeded draw, and the book tables.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "framework/save/GameSave.h"
#include "tests/scrolls/ScrollRunFixture.h"

namespace Quarn::Game::Testing {
namespace {

// The tests build a small catalogue with Add, then ask for offers by kind, either through the
// manager or straight from the catalogue with a generator and a null manager. StartRun comes
// before MakeManager because MakeManager hands the current run pointer to the manager. Grants made
// through TriggerScroll use up a scroll's maxGetAmount, which decides what later offers may hold.
// Unlock rules are pushed directly into catalogue.unlockContainer and checked both through
// CheckUnlock and through the offers they close.
class ScrollOfferTest : public ScrollRunTest {
protected:
    // Compares by address, so an entry drawn twice collapses into one and the set comes out
    // smaller than the offer.
    std::set<const ScrollData*> Distinct(const std::vector<const ScrollData*>& offer) {
        return {offer.begin(), offer.end()};
    }
};

TEST_F(ScrollOfferTest, DrawsDistinctScrollsOfTheKindsAskedForRepeatably) {
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        Add(name, ScrollType::Rare);
    }
    Add("Other", ScrollType::Epic);
    StartRun();
    MakeManager(42);
    auto first = manager->GetScrolls(3, {ScrollType::Rare});
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(Distinct(first).size(), 3u);
    for (const ScrollData* entry : first) {
        EXPECT_EQ(entry->Config->ScrollType, ScrollType::Rare);
    }
    // A fresh generator with the manager's seed must give the same entries in the same order. Five
    // Rare scrolls cover the three places, so passing no manager makes no difference to this draw.
    Engine::Random same(42);
    EXPECT_EQ(catalogue.GetAvailableScrolls(3, {ScrollType::Rare}, same, nullptr), first);
    // A kind with no scroll in the catalogue gives an empty offer; the places are not filled from
    // other kinds.
    EXPECT_TRUE(manager->GetScrolls(3, {ScrollType::Curse}).empty());
}

TEST_F(ScrollOfferTest, ShortDrawsTopUpFromScrollsThatCanStillStack) {
    auto a = Add("A", ScrollType::Normal, 2);
    auto b = Add("B", ScrollType::Normal, 1);
    auto c = Add("C", ScrollType::Normal, 1);
    StartRun();
    MakeManager();
    // B and C reach their cap of one grant here, while A still has two grants left.
    manager->TriggerScroll(b.get());
    manager->TriggerScroll(c.get());
    auto offer = manager->GetScrolls(3, {ScrollType::Normal});
    // A is the one unowned scroll; the top-up may draw it again, never the capped B and C.
    ASSERT_EQ(offer.size(), 2u);
    // Both places hold A because it has two grants left: one from the first draw, one from the
    // top-up. The third place asked for stays empty.
    EXPECT_EQ(offer[0], Entry("A"));
    EXPECT_EQ(offer[1], Entry("A"));

    // A scroll that can be granted once more is offered once, however short the offer.
    manager->TriggerScroll(a.get());
    manager->TriggerScroll(a.get());
    // A is now at its cap of 2, and removing B opens B's single grant again, so B is the only
    // scroll left to offer.
    manager->RemoveEvent(b.get());
    auto once = manager->GetScrolls(3, {ScrollType::Normal});
    EXPECT_EQ(once, (std::vector<const ScrollData*>{Entry("B")}));
}

TEST_F(ScrollOfferTest, OutsideARunShortDrawsTopUpOnlyFromStackableScrolls) {
    Add("Once", ScrollType::Normal, 1);
    Add("Twice", ScrollType::Normal, 2);
    Engine::Random random(3);
    Engine::LogCapture log;
    // With no manager there are no grants to count, so the top-up goes by maxGetAmount alone: Once
    // and Twice fill two places, and the third can only be Twice again.
    auto offer = catalogue.GetAvailableScrolls(3, {ScrollType::Normal}, random, nullptr);
    EXPECT_EQ(offer.size(), 3u);
    EXPECT_EQ(std::count(offer.begin(), offer.end(), Entry("Twice")), 2);
    EXPECT_TRUE(log.Contains("Warning: no scroll manager, use max get amount > 1 replaced"));
}

TEST_F(ScrollOfferTest, ValueRulesCompareTheSheetWithTheLimit) {
    auto locked = Add("Locked", ScrollType::Rare);
    UnlockData rule;
    rule.UnlockScroll = locked;
    rule.Ability = "Trade_ExtraItems";
    rule.Limit = 5;
    catalogue.unlockContainer.unlockedDatas.push_back(rule);
    EXPECT_TRUE(catalogue.unlockContainer.CheckUnlock(locked.get(), nullptr)) << "no run: open";
    StartRun();
    MakeManager();
    // With exceed set, the value must be strictly above the limit of 5, so 6 opens and 5 does not.
    // Without it the value may be at most the limit, so 5 opens and 6 does not.
    struct Row {
        bool exceed;
        int value;
        bool open;
    };
    for (const Row& row :
         {Row{true, 6, true}, Row{true, 5, false}, Row{false, 5, true}, Row{false, 6, false}}) {
        catalogue.unlockContainer.unlockedDatas[0].IsExceed = row.exceed;
        run->m_PlayerData().Trade_ExtraItems.SetValue(row.value);
        EXPECT_EQ(catalogue.unlockContainer.CheckUnlock(locked.get(), &run->m_PlayerData()),
                  row.open)
            << row.exceed << " " << row.value;
        // Locked is the only Rare scroll, so the offer's size shows directly whether the manager
        // obeys the same rule.
        EXPECT_EQ(manager->GetScrolls(1, {ScrollType::Rare}).size(), row.open ? 1u : 0u);
    }
    Engine::LogCapture log;
    // An ability name the sheet does not know keeps the scroll locked and logs one error, rather
    // than opening it by default.
    catalogue.unlockContainer.unlockedDatas[0].Ability = "NotAnAttribute";
    EXPECT_FALSE(catalogue.unlockContainer.CheckUnlock(locked.get(), &run->m_PlayerData()));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(ScrollOfferTest, PrerequisitesCountAChainsReachedLevels) {
    auto chain = Add<BaseLevelScroll>("Chain", ScrollType::Weapon);
    auto levelOne = std::make_shared<CountingScroll>("LevelOneScroll");
    auto levelTwo = std::make_shared<CountingScroll>("LevelTwoScroll");
    chain->levelScrolls = {levelOne, levelTwo};
    auto bonus = Add("Bonus", ScrollType::Rare);
    UnlockData rule;
    rule.UnlockScroll = bonus;
    // Only the second level is required. The chain's first grant reaches levelOne and leaves Bonus
    // locked; the second reaches levelTwo and opens it.
    rule.preScrollList = {levelTwo};
    catalogue.unlockContainer.unlockedDatas.push_back(rule);
    StartRun();
    MakeManager();
    manager->TriggerScroll(chain.get());
    EXPECT_FALSE(catalogue.unlockContainer.CheckUnlock(bonus.get(), &run->m_PlayerData()));
    manager->TriggerScroll(chain.get());
    EXPECT_TRUE(catalogue.unlockContainer.CheckUnlock(bonus.get(), &run->m_PlayerData()));
}

TEST_F(ScrollOfferTest, BookTables) {
    Add("Eleven", ScrollType::Legendary);
    Add("Gun", ScrollType::Weapon);
    Common::GameSave save;
    save.ScrollBook_ScrollLevel.Set("Eleven", 1);
    // Each step costs one more than the last, so the totals run 1, 3, 6, 10 and the tenth is 55.
    // At level 1, 54 is one short of everything needed to reach level 11.
    save.ScrollBook_ScrollExp.Set("Eleven", 54);
    EXPECT_FALSE(catalogue.CheckIsExpMax("Eleven", &save));
    save.ScrollBook_ScrollExp.Set("Eleven", 55);
    EXPECT_TRUE(catalogue.CheckIsExpMax("Eleven", &save));
    // At level 11 the scroll counts as full even with no experience stored.
    save.ScrollBook_ScrollLevel.Set("Eleven", 11);
    save.ScrollBook_ScrollExp.Set("Eleven", 0);
    EXPECT_TRUE(catalogue.CheckIsExpMax("Eleven", &save));
    // With the second argument held at 7, raising the first from 3 to 5 halves the dust.
    EXPECT_EQ(ScrollContainer::GetLevelRequireDust(3, 7), 5600);
    EXPECT_EQ(ScrollContainer::GetLevelRequireDust(5, 7), 2800);
    EXPECT_EQ(catalogue.GetAlterStoneAmount("Eleven"), 480);
    Engine::LogCapture log;
    // The Weapon kind has no amount of its own, so the call falls back to 1 and logs it.
    EXPECT_EQ(catalogue.GetAlterStoneAmount("Gun"), 1);
    EXPECT_TRUE(log.Contains("Not set alter amount yet"));
    EXPECT_EQ(catalogue.GetLevelRequireExp(4), (std::vector<int>{1, 3, 6, 10}));
    // Asking past the end of the table gives an empty list, not a shortened one.
    EXPECT_TRUE(catalogue.GetLevelRequireExp(12).empty());
}

}  // namespace
}  // namespace Quarn::Game::Testing
