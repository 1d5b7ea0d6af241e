// The scroll pick-up: arming by level and enemy kind, the rarity draw, the wait for a running
// game, the fixed first offer, the rarest-first asks with their shortfall carried down, and a
// short plain offer shown with what it drew.
#include <gtest/gtest.h>

#include "creatures/hero/BaseHero.h"
#include "engine/physics/Collider.h"
#include "framework/events/BusEvents.h"
#include "framework/events/SubscriptionList.h"
#include "run/world/WorldGenerator.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/core/GameEventTrigger.h"
#include "tests/scrolls/ScrollRunFixture.h"

namespace Quarn::Game::Testing {
namespace {

using Enemy::EnemyType;

// Arms a scroll pick-up, sets it off and records what it sends over the event bus. SetupCondition
// picks a chance row by enemy kind and level; the hero's touch, or ActivateEvent called directly,
// then draws from the scrolls the test registered and sends a scroll or a weapon offer. The
// handlers here store copies, so a test can inspect an offer after the send has ended. Scrolls
// must be registered before the pick-up is set off, or there is nothing to draw.
struct Shown {
    std::vector<Bus::ScrollList> scrollOffers;
    std::vector<Event::EventArgs> weaponOffers;
    void OnScroll(Event::EventArgs& args) {
        scrollOffers.push_back(*Bus::Payload<Bus::StartSelectScroll, 0>(args));
    }
    void OnWeapon(Event::EventArgs& args) { weaponOffers.push_back(args); }
};

// Only the EliteBoss chances are filled in, so tests using these rows arm the pick-up with that
// kind.
ScrollChanceData Row(int level, ScrollChance elite) {
    ScrollChanceData row;
    row.Level = level;
    row.EliteBoss = elite;
    return row;
}

class GameEventTriggerTest : public ScrollRunTest {
protected:
    void SetUp() override {
        ScrollRunTest::SetUp();
        subscriptions_.Add(Bus::Subscribe<Bus::StartSelectScroll>(&shown, &Shown::OnScroll));
        subscriptions_.Add(Bus::Subscribe<Bus::StartSelectWeapon>(&shown, &Shown::OnWeapon));
        // The run comes first because the pick-up below is handed its pointer.
        StartRun();
        MakeManager();
        pickup = &world.CreateObject("Drop").AddComponent<GameEventTrigger>();
        pickup->scrollTypes = {ScrollType::Arrow};
        pickup->gameManager = run;
    }
    void TearDown() override {
        // The handlers are removed before the base teardown, so an event sent during it can't
        // reach this fixture.
        subscriptions_.Clear();
        ScrollRunTest::TearDown();
    }
    // Names are the kind's text plus an index from 0, so a second call for the same kind would
    // repeat them.
    void AddOfKind(ScrollType type, int count) {
        for (int i = 0; i < count; ++i) {
            Add(ToString(type) + std::to_string(i), type);
        }
    }
    // Keeps the order of the offer, which lets a test check that rarer kinds come first.
    std::vector<ScrollType> Kinds(const Bus::ScrollList& offer) {
        std::vector<ScrollType> kinds;
        for (const ScrollData* entry : offer) {
            kinds.push_back(entry->Config->ScrollType);
        }
        return kinds;
    }

    Shown shown;
    GameEventTrigger* pickup = nullptr;

    Quarn::Event::SubscriptionList subscriptions_;
};

TEST_F(GameEventTriggerTest, ArmsTheFirstRowAtOrAboveTheLevel) {
    std::vector<ScrollChanceData> rows = {Row(10, {1, 0, 0, 0}), Row(20, {0, 1, 0, 0}),
                                          Row(30, {0, 0, 1, 0})};
    // Level 15 is past the row for 10, so the row for 20 applies, and its whole chance is Rare.
    pickup->SetupCondition(EnemyType::EliteBoss, 15, rows);
    ASSERT_TRUE(pickup->CurrentScrollChance());
    EXPECT_EQ(pickup->CurrentScrollChance()->Rare, 1.0f);
    // A new component has no chance set, so the row armed above can't hide a failure to find one.
    // Level 31 is above the last row and matches none.
    GameEventTrigger& fresh = world.CreateObject("Fresh").AddComponent<GameEventTrigger>();
    fresh.SetupCondition(EnemyType::EliteBoss, 31, rows);
    EXPECT_FALSE(fresh.CurrentScrollChance());
    fresh.SetupCondition(EnemyType::NormalEnemy, 5, rows);
    EXPECT_FALSE(fresh.CurrentScrollChance()) << "an ordinary enemy arms nothing";
}

TEST_F(GameEventTriggerTest, RarityDrawWalksTheChancesInOrder) {
    // The draw is compared with running sums: 0.5, 0.8, 0.95 and 1. So 0.6 falls in Rare, 0.9 in
    // Epic and 0.97 in Legendary.
    const ScrollChance chance{0.5f, 0.3f, 0.15f, 0.05f};
    EXPECT_EQ(GameEventTrigger::RarityOf(chance, 0.0f), ScrollType::Normal);
    EXPECT_EQ(GameEventTrigger::RarityOf(chance, 0.6f), ScrollType::Rare);
    EXPECT_EQ(GameEventTrigger::RarityOf(chance, 0.9f), ScrollType::Epic);
    EXPECT_EQ(GameEventTrigger::RarityOf(chance, 0.97f), ScrollType::Legendary);
    // These chances add up to 0.9, so a draw of 0.95 lies past them all and gives no rarity.
    EXPECT_EQ(GameEventTrigger::RarityOf({0.5f, 0.3f, 0.1f, 0.0f}, 0.95f), std::nullopt);
}

TEST_F(GameEventTriggerTest, TheHeroTouchOffersOnceTheGameRuns) {
    AddOfKind(ScrollType::Arrow, 4);
    Engine::SceneObject& hero = world.CreateObject("Hero");
    hero.AddComponent<BaseHero>();
    auto& heroCollider = hero.AddComponent<Engine::SphereCollider>();
    auto& rock = world.CreateObject("Rock").AddComponent<Engine::SphereCollider>();
    // The rock has a collider but no BaseHero, so its touch must not use up the pick-up.
    pickup->OnTriggerEnter(rock);
    EXPECT_FALSE(pickup->IsActivate());

    world.GetTime().timeScale = 0.0f;
    pickup->OnTriggerEnter(heroCollider);
    // The second touch comes while the first still waits for the game to run, and must not queue
    // another offer.
    pickup->OnTriggerEnter(heroCollider);
    driver.RunFrames(3);
    EXPECT_TRUE(shown.scrollOffers.empty()) << "held back while paused";
    world.GetTime().timeScale = 1.0f;
    // Frames have to pass for the waiting pick-up to notice that time runs again. Of the four
    // scrolls registered, three are offered.
    driver.RunFrames(2);
    ASSERT_EQ(shown.scrollOffers.size(), 1u) << "one offer for two touches";
    EXPECT_EQ(shown.scrollOffers[0].size(), 3u);
}

TEST_F(GameEventTriggerTest, AShortPlainOfferShowsWhatItDrewAndAWeaponPickupItsCounts) {
    AddOfKind(ScrollType::Arrow, 2);
    // The task is let go without waiting, and no frame runs before the check, so the offer must be
    // sent within the call itself.
    pickup->ActivateEvent().Detach();
    ASSERT_EQ(shown.scrollOffers.size(), 1u);
    EXPECT_EQ(shown.scrollOffers[0].size(), 2u);

    Add("Sword0", ScrollType::Sword);
    auto& weapon = world.CreateObject("Weapon").AddComponent<GameEventTrigger>();
    weapon.IsTalentScroll = true;
    weapon.scrollTypes = {ScrollType::Sword};
    weapon.activeTimes = 2;
    weapon.selectWeaponTimes = 3;
    weapon.ActivateEvent().Detach();
    ASSERT_EQ(shown.weaponOffers.size(), 1u);
    ASSERT_EQ(shown.weaponOffers[0].size(), 4u);
    // The last two arguments carry activeTimes and selectWeaponTimes. They must be sent as int,
    // because any_cast throws on any other type.
    EXPECT_EQ(std::any_cast<int>(shown.weaponOffers[0][2]), 2);
    EXPECT_EQ(std::any_cast<int>(shown.weaponOffers[0][3]), 3);

    auto& empty = world.CreateObject("Empty").AddComponent<GameEventTrigger>();
    // No Curse scroll is registered, so the draw is empty. The count of 1 below is the Arrow offer
    // from the start of the test.
    empty.scrollTypes = {ScrollType::Curse};
    empty.ActivateEvent().Detach();
    EXPECT_EQ(shown.scrollOffers.size(), 1u) << "nothing to show, nothing sent";
}

TEST_F(GameEventTriggerTest, RarestFirstWithTheShortfallCarriedDown) {
    AddOfKind(ScrollType::Legendary, 1);
    AddOfKind(ScrollType::Epic, 5);
    AddOfKind(ScrollType::Normal, 5);
    // Past the first level, where the fixed first offer no longer applies.
    auto& generator = world.CreateObject("World").AddComponent<WorldGenerator>();
    generator.curLevel = 2;
    run->m_WorldGenerator = &generator;
    // The row for 5 covers level 2 and makes every draw Legendary. Only one such scroll exists, so
    // the two missing picks pass down to Epic, which has enough, and Normal is not reached.
    pickup->SetupCondition(EnemyType::EliteBoss, 2, {Row(5, {0.0f, 0.0f, 0.0f, 1.0f})});
    pickup->ActivateEvent().Detach();
    ASSERT_EQ(shown.scrollOffers.size(), 1u);
    EXPECT_EQ(Kinds(shown.scrollOffers[0]),
              (std::vector<ScrollType>{ScrollType::Legendary, ScrollType::Epic, ScrollType::Epic}));
    EXPECT_FALSE(pickup->CurrentScrollChance()) << "spent";
}

TEST_F(GameEventTriggerTest, TheFirstLevelOfTheFirstChapterOffersTheFixedThree) {
    // Registered in another order than the one expected below, so the order has to come from the
    // pick-up. The armed row asks for Normal while these are Arrow scrolls, so the rarity draw
    // can't be what finds them.
    for (const char* name : {"ArrowDamageUp", "LongRangeShot", "ArrowRareCDBoost"}) {
        Add(name, ScrollType::Arrow);
    }
    pickup->SetupCondition(EnemyType::EliteBoss, 1, {Row(5, {1, 0, 0, 0})});
    pickup->ActivateEvent().Detach();
    ASSERT_EQ(shown.scrollOffers.size(), 1u);
    EXPECT_EQ(shown.scrollOffers[0],
              (Bus::ScrollList{Entry("LongRangeShot"), Entry("ArrowRareCDBoost"),
                               Entry("ArrowDamageUp")}));
}

}  // namespace
}  // namespace Quarn::Game::Testing
