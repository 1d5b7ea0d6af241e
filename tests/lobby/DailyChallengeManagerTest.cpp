// Tests of the challenge manager: its one-time start, the save entries it fills, and the
// effect of each bus handler on the save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "lobby/DailyChallengeManager.h"
#include "tests/lobby/LobbyFixture.h"
#include "tests/support/EmptyPlayState.h"

namespace Quarn::Game {
namespace {

using Main::GameMode;

// Checks the challenge manager by what it leaves behind: a test seeds the save and the level
// counts, starts the manager with the app root, dispatches a bus event or calls the manager, then
// reads the save, the logged changes and the recorded events. Init subscribes the handlers, so
// tests that dispatch must start the manager first. The save and the shared manager live on
// through the rows of a table test, so the loops reseed what a row depends on and clear the two
// recordings before counting.
class DailyChallengeManagerTest : public Testing::LobbyFixture {
protected:
    DailyChallengeManager& Manager() { return *DailyChallengeManager::Instance(); }
    // Dereferences the looked-up entry directly, so the id must be one with a ticket field: Sub1
    // to Sub4, but not Main, which has none.
    Common::LoggedLong& Tickets(const std::string& id) { return *Save().Challenge_Ticket(id); }
    // Seeding is itself a logged change, with the reason "Test", so a test that counts changes
    // clears the log after calling this.
    void SetTickets(const std::string& id, std::int64_t value) { Tickets(id).Set(value, "Test"); }
    void SetLifetimeCard(bool owned) { Save().Card_Lifetime.Set(owned ? 1 : 0, "Test"); }
    /// Init with the change log and bus recording cleared after it.
    void Start() {
        // Init must come before the clears: it may write to the save, and tests that expect an
        // exact number of changes, such as the four of a NewDay, count from here. Tickets seeded
        // before Start drop out of the count as well.
        Manager().Init(Root());
        changes.clear();
        events.clear();
    }
    static const std::vector<std::string>& DailyIds() {
        static const std::vector<std::string> ids = {"Sub1", "Sub2", "Sub3", "Sub4"};
        return ids;
    }
};

// --- Init ---------------------------------------------------------------------------------

TEST_F(DailyChallengeManagerTest, InitFillsANewSaveOnceAndSubscribesOnce) {
    struct Case {
        bool lifetimeCard;
        int refillTicket;
    };
    for (const Case c : {Case{false, 2}, Case{true, 3}}) {
        SCOPED_TRACE(c.lifetimeCard ? "with the lifetime card" : "without the lifetime card");
        // Must precede Init, which reads the card to choose the refill count: 2 without it, 3 with
        // it.
        SetLifetimeCard(c.lifetimeCard);
        // A fresh manager per case: the one-time rule is per instance and app run.
        Engine::SceneObject& object = World().CreateObject("Manager");
        auto& manager = object.AddComponent<DailyChallengeManager>();
        manager.Init(Root());
        // The repeated Init must do nothing, or the handler counts below would be 2. They also
        // need no other manager on the bus, which is why this test uses neither Manager() nor
        // Start().
        manager.Init(Root());
        EXPECT_TRUE(manager.IsInited());
        for (const char* event : {"NewDay", "StartChallenge", "SweepChallenge", "OnGetProduct"}) {
            EXPECT_EQ(Bus().HandlerCount(event), 1u) << event;
        }
        // The default of -1 tells a missing entry from a stored 0, so this proves that Init wrote
        // the score.
        for (const char* id : {"Main", "Sub1", "Sub2", "Sub3", "Sub4"}) {
            EXPECT_EQ(Save().StageBestScore.GetValueOrDefault(id, -1), 0) << id;
        }
        for (const auto& id : DailyIds()) {
            EXPECT_EQ(Save().Challenge_RefillTicket.GetValueOrDefault(id), c.refillTicket) << id;
            EXPECT_EQ(Save().Challenge_RefillAdTimes.GetValueOrDefault(id), 2) << id;
            EXPECT_EQ(Save().Challenge_AdRemainTimes.GetValueOrDefault(id), 2) << id;
            EXPECT_EQ(Tickets(id).Value(), 0) << "tickets wait for the first new day";
        }
        object.Destroy();
        // Steps one frame so that the destruction has taken effect before the handlers are
        // counted. A handler left behind would also raise the next case's counts to 2.
        World().Step(1.0f / 60.0f);
        for (const char* event : {"NewDay", "StartChallenge", "SweepChallenge", "OnGetProduct"}) {
            EXPECT_EQ(Bus().HandlerCount(event), 0u) << "unsubscribed on destruction: " << event;
        }
        // Empties both refill tables so that the second case's Init again finds no refill entries
        // and has to write them itself.
        Save().Challenge_RefillAdTimes.Clear();
        Save().Challenge_RefillTicket.Clear();
    }
}

TEST_F(DailyChallengeManagerTest, InitOfAFilledSaveKeepsItsValuesButFollowsTheLifetimeCard) {
    for (const auto& id : DailyIds()) {
        // The values 5 and 1 differ from the 2 a new save gets, so an unwanted refill would show.
        // The 3 below is the count that goes with the card; with the card off, Init has to lower
        // it to 2.
        Save().Challenge_RefillAdTimes.Set(id, 5);
        Save().Challenge_AdRemainTimes.Set(id, 1);
        Save().Challenge_RefillTicket.Set(id, 3);
    }
    Save().StageBestScore.Set("Main", 17);
    Save().StageBestScore.Set("Sub2", 4);
    SetLifetimeCard(false);
    Start();
    for (const auto& id : DailyIds()) {
        EXPECT_EQ(Save().Challenge_RefillTicket.GetValueOrDefault(id), 2) << "card gone: " << id;
        EXPECT_EQ(Save().Challenge_RefillAdTimes.GetValueOrDefault(id), 5) << id;
        EXPECT_EQ(Save().Challenge_AdRemainTimes.GetValueOrDefault(id), 1) << id;
    }
    EXPECT_EQ(Save().StageBestScore.GetValueOrDefault("Main"), 17);
    EXPECT_EQ(Save().StageBestScore.GetValueOrDefault("Sub2"), 4);
    // A new save gets a 0 for Sub1, yet here the entry stays missing: Init does not repair single
    // scores in a save that is already filled.
    EXPECT_FALSE(Save().StageBestScore.ContainsKey("Sub1")) << "a migrated save is left alone";
}

// --- NewDay -------------------------------------------------------------------------------

TEST_F(DailyChallengeManagerTest, NewDayRaisesTicketsToTheRefillCountAndRestoresAdRefills) {
    struct Case {
        bool lifetimeCard;
        std::int64_t before;
        std::int64_t after;
    };
    // The result is the larger of the tickets held and the refill count, not their sum: without
    // the card 1 becomes 2, not 3, and 4 stays 4, so saved-up tickets are not cut.
    const Case cases[] = {{false, 0, 2}, {false, 1, 2}, {false, 2, 2}, {false, 4, 4},
                          {true, 0, 3},  {true, 1, 3},  {true, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.lifetimeCard << ", tickets " << c.before);
        SetLifetimeCard(c.lifetimeCard);
        // From the second row on, the Init inside Start is a repeat on the same manager and does
        // nothing. InitSave is therefore called directly to bring the refill count in line with
        // this row's card, for example from 2 to 3 when the rows turn to true.
        Manager().InitSave();
        for (const auto& id : DailyIds()) {
            SetTickets(id, c.before);
            Save().Challenge_AdRemainTimes.Set(id, 0);
        }
        Start();
        Bus().Dispatch("NewDay");
        for (const auto& id : DailyIds()) {
            EXPECT_EQ(Tickets(id).Value(), c.after) << id;
            EXPECT_EQ(Save().Challenge_AdRemainTimes.GetValueOrDefault(id), 2) << id;
        }
        for (const auto& change : changes) {
            EXPECT_EQ(change.reason, "NewDay") << change.item;
        }
        // One change for each daily challenge whose tickets rose. A row already at or above the
        // refill count logs nothing, and the restored ad refills do not appear in this log.
        EXPECT_EQ(changes.size(), c.after == c.before ? 0u : 4u);
    }
}

// --- OnGetProduct -------------------------------------------------------------------------

TEST_F(DailyChallengeManagerTest, TheLifetimeCardRaisesRefillsAndGrantsATicketEach) {
    Start();
    for (const auto& id : DailyIds()) {
        SetTickets(id, 1);
    }
    changes.clear();
    // The card adds one ticket at once instead of filling up to the new count: 1 becomes 2, not 3.
    // The raised count of 3 takes effect with the NewDay dispatched below.
    Bus().Dispatch("OnGetProduct", Event::EventArgs{std::string("card_lifetime")});
    for (const auto& id : DailyIds()) {
        EXPECT_EQ(Save().Challenge_RefillTicket.GetValueOrDefault(id), 3) << id;
        EXPECT_EQ(Tickets(id).Value(), 2) << id;
    }
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].reason, "IAP_card_lifetime");
    Bus().Dispatch("NewDay");
    EXPECT_EQ(Tickets("Sub3").Value(), 3) << "the next day refills to 3";
}

TEST_F(DailyChallengeManagerTest, OtherOrMalformedProductEventsChangeNothing) {
    Start();
    struct Case {
        const char* name;
        Event::EventArgs args;
        bool logsError;
    };
    // An unknown product is a normal event and passes quietly, whereas a missing argument or one
    // that is not a string is an error. The 2 refills and 0 tickets checked below are what Start
    // leaves without the card.
    const Case cases[] = {{"another product", {std::string("gem_pack_1")}, false},
                          {"no argument", {}, true},
                          {"a number", {42}, true}};
    for (const Case& c : cases) {
        Engine::LogCapture log;
        Event::EventArgs args = c.args;
        Bus().Dispatch("OnGetProduct", args);
        EXPECT_EQ(Save().Challenge_RefillTicket.GetValueOrDefault("Sub1"), 2) << c.name;
        EXPECT_EQ(Tickets("Sub1").Value(), 0) << c.name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error) > 0, c.logsError) << c.name;
    }
}

// --- GetMaxLevel and CheckCanPlay ---------------------------------------------------------

TEST_F(DailyChallengeManagerTest, MaxLevelIsTheTowerTopOrTheLevelCount) {
    UseChallengeLevels(3, 0, 7, 1);
    Start();
    struct Case {
        const char* id;
        int max;
    };
    // Sub2 shows that a known challenge with an empty table gives 0 without an error, while -1 is
    // kept for unknown ids. Ids are case-sensitive, so "sub1" is unknown, and the tower's 200 does
    // not depend on the level counts set above.
    for (const Case& c : {Case{"Main", 200}, Case{"Sub1", 3}, Case{"Sub2", 0}, Case{"Sub3", 7},
                          Case{"Sub4", 1}, Case{"sub1", -1}, Case{"", -1}}) {
        Engine::LogCapture log;
        EXPECT_EQ(Manager().GetMaxLevel(c.id), c.max) << c.id;
        EXPECT_EQ(
            log.Contains(Engine::LogLevel::Error, std::string("Invalid challenge ID: ") + c.id),
            c.max < 0)
            << c.id;
    }
}

TEST_F(DailyChallengeManagerTest, OnlyTheTowerPlaysWithoutTickets) {
    Start();
    SetTickets("Sub2", 1);
    // The two overloads differ for the tower: the mode form lets it play without tickets, while
    // the text form looks at the ticket field alone and refuses it.
    EXPECT_TRUE(Manager().CheckCanPlay(GameMode::Main));
    EXPECT_FALSE(Manager().CheckCanPlay("Main")) << "the tower has no ticket field";
    EXPECT_TRUE(Manager().CheckCanPlay(GameMode::Sub2));
    EXPECT_FALSE(Manager().CheckCanPlay(GameMode::Sub1));
    EXPECT_FALSE(Manager().CheckCanPlay(GameMode::Normal));
}

// --- StartChallenge -----------------------------------------------------------------------

TEST_F(DailyChallengeManagerTest, StartChallengeStartsTheRunOnlyWithATicketAndSpendsNone) {
    UseChallengeLevels(5, 5, 5, 5);
    struct Case {
        const char* name;
        Event::EventArgs args;
        std::int64_t sub1Tickets;
        bool starts;
        GameMode mode;
        int level;
        bool toast;
        bool logsError;
    };
    // Rows that test bad arguments hold one ticket, so their refusal cannot come from a lack of
    // tickets. Levels run from 1 to the table's count, here 5, and up to 200 for the tower, so 0,
    // 6 and 201 fail. An unknown id is refused with neither toast nor error. Mode and level are
    // just fillers where no run starts.
    const Case cases[] = {
        {"tower without tickets",
         {std::string("Main"), 7},
         0,
         true,
         GameMode::Main,
         7,
         false,
         false},
        {"daily with a ticket", {std::string("Sub1"), 3}, 1, true, GameMode::Sub1, 3, false, false},
        {"daily without tickets", {std::string("Sub1"), 3}, 0, false, {}, 0, true, false},
        {"unknown id", {std::string("Sub9"), 1}, 1, false, {}, 0, false, false},
        {"one argument", {std::string("Sub1")}, 1, false, {}, 0, false, true},
        {"level as text", {std::string("Sub1"), std::string("2")}, 1, false, {}, 0, false, true},
        {"id as number", {1, 2}, 1, false, {}, 0, false, true},
        {"level 0", {std::string("Sub1"), 0}, 1, false, {}, 0, false, true},
        {"level past the table", {std::string("Sub1"), 6}, 1, false, {}, 0, false, true},
        {"tower past its top", {std::string("Main"), 201}, 0, false, {}, 0, false, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTickets("Sub1", c.sub1Tickets);
        events.clear();
        changes.clear();
        const int startsBefore = CountOf("OnLeaveLobby");
        Engine::LogCapture log;
        Event::EventArgs args = c.args;
        Bus().Dispatch("StartChallenge", args);
        EXPECT_EQ(CountOf("OnLeaveLobby") - startsBefore, c.starts ? 1 : 0);
        // Refused rows do not look at the start pack, because the root is shared and may still
        // hold one from an earlier row; the OnLeaveLobby count judges them.
        if (c.starts) {
            ASSERT_TRUE(Root().GameStartPack().has_value());
            EXPECT_EQ(Root().GameStartPack()->Mode(), c.mode);
            EXPECT_EQ(Root().GameStartPack()->StartLevel(), c.level);
        }
        EXPECT_EQ(Tickets("Sub1").Value(), c.sub1Tickets) << "starting spends no ticket";
        EXPECT_EQ(CountOf("Toast", "No tries left today"), c.toast ? 1 : 0);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error) > 0, c.logsError);
    }
}

// --- SweepChallenge -----------------------------------------------------------------------

TEST_F(DailyChallengeManagerTest, SweepSpendsOneTicketGrantsTheLevelRewardsAndSaves) {
    UseChallengeLevels(5, 5, 5, 5);
    Start();
    SetTickets("Sub2", 2);
    const std::int64_t gold = Save().Currency_Gold.Value();
    changes.clear();
    // Sweeping level 4 of the fixture's table pays 4 gold and 4 scroll dust. With the spent ticket
    // that makes three logged changes, the ticket first, all under one reason built from the
    // challenge id.
    Bus().Dispatch("SweepChallenge", Event::EventArgs{std::string("Sub2"), 4});
    EXPECT_EQ(Tickets("Sub2").Value(), 1);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 4);
    EXPECT_EQ(Save().Currency_ScrollDust.Value(), 4);
    ASSERT_EQ(changes.size(), 3u);
    for (const auto& change : changes) {
        EXPECT_EQ(change.reason, "Sweep_Sub2") << change.item;
    }
    EXPECT_EQ(changes[0].item, "Currency_ChallengeTicket_Sub2");
    EXPECT_EQ(CountOf("UpdateRedDot", "Challenge"), 1);
}

// The login hands the manager its app root: with another play state in the locator (one with
// no challenge levels, whose runs start nowhere) the levels, the sweep's rewards and the runs
// started are still the app's.
TEST_F(DailyChallengeManagerTest, ItReadsTheLevelsAndStartsTheRunsOfTheAppItIsStartedWith) {
    // Sub2 gets 6 levels and the others 5, so level 6 is accepted below only if Sub2's own table
    // in the app is read.
    UseChallengeLevels(5, 6, 5, 5);
    Start();
    Testing::EmptyPlayState decoy;
    EXPECT_EQ(Manager().GetMaxLevel("Sub2"), 6);
    // Two tickets are needed: the sweep spends one, and the start that follows requires one to be
    // left.
    SetTickets("Sub2", 2);
    const std::int64_t gold = Save().Currency_Gold.Value();
    Bus().Dispatch("SweepChallenge", Event::EventArgs{std::string("Sub2"), 6});
    EXPECT_EQ(Tickets("Sub2").Value(), 1);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 6);
    Bus().Dispatch("StartChallenge", Event::EventArgs{std::string("Sub2"), 6});
    ASSERT_TRUE(Root().GameStartPack().has_value());
    EXPECT_EQ(Root().GameStartPack()->Mode(), GameMode::Sub2);
    EXPECT_EQ(Root().GameStartPack()->StartLevel(), 6);
    EXPECT_TRUE(decoy.started.empty());
}

// A manager the login has not started yet knows no daily challenge's levels and starts nothing.
TEST_F(DailyChallengeManagerTest, BeforeItsStartItKnowsNoLevelsAndStartsNoRun) {
    UseChallengeLevels(5, 5, 5, 5);
    Engine::LogCapture log;
    // The tower's top is known without the app root. A daily challenge needs the root's level
    // table, so Sub1 gives -1 even though five levels are set up.
    EXPECT_EQ(Manager().GetMaxLevel("Main"), 200);
    EXPECT_EQ(Manager().GetMaxLevel("Sub1"), -1);
    // Called directly because the handlers are subscribed by Init, so a StartChallenge event would
    // not reach this manager yet.
    Manager().PlayDailyChallenge(GameMode::Main, 1);
    EXPECT_FALSE(Root().GameStartPack().has_value());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
}

TEST_F(DailyChallengeManagerTest, RefusedSweepsChangeNothing) {
    UseChallengeLevels(5, 5, 5, 5);
    struct Case {
        const char* name;
        Event::EventArgs args;
        std::int64_t tickets;
        bool toast;
        const char* error;
    };
    // Unlike a start, a sweep of the tower is refused as having no tries left, since it has no
    // tickets to spend. Argument types must match exactly, so 2.0f does not pass for level 2. The
    // last two rows hold a ticket and fail on the level range 1 to 5.
    const Case cases[] = {
        {"no tickets", {std::string("Sub3"), 2}, 0, true, nullptr},
        {"the tower", {std::string("Main"), 2}, 0, true, nullptr},
        {"no arguments", {}, 1, false, "sweep challenge arguments error"},
        {"one argument", {std::string("Sub3")}, 1, false, "sweep challenge arguments error"},
        {"level as float",
         {std::string("Sub3"), 2.0f},
         1,
         false,
         "sweep challenge arguments error"},
        {"best level 0", {std::string("Sub3"), 0}, 1, false, "has no level 0"},
        {"level past the table", {std::string("Sub3"), 9}, 1, false, "has no level 9"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTickets("Sub3", c.tickets);
        const std::int64_t gold = Save().Currency_Gold.Value();
        changes.clear();
        events.clear();
        Engine::LogCapture log;
        Event::EventArgs args = c.args;
        Bus().Dispatch("SweepChallenge", args);
        // Also covers the rows refused for their level: the ticket they held must still be there,
        // with no change logged.
        EXPECT_EQ(Tickets("Sub3").Value(), c.tickets);
        EXPECT_EQ(Save().Currency_Gold.Value(), gold);
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(CountOf("Toast", "No tries left today"), c.toast ? 1 : 0);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error));
        }
    }
}

// --- tickets and advertisement refills ----------------------------------------------------

TEST_F(DailyChallengeManagerTest, AdRefillTradesOneRefillForOneTicket) {
    Start();
    // Lowers the 2 refills that Start leaves to 1, so the first refill uses up the last one and
    // the second call meets the refusal.
    Save().Challenge_AdRemainTimes.Set("Sub4", 1);
    Manager().ADRefill(GameMode::Sub4);
    EXPECT_EQ(Tickets("Sub4").Value(), 1);
    EXPECT_EQ(Save().Challenge_AdRemainTimes.GetValueOrDefault("Sub4"), 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].reason, "ADRefill_Sub4");
    EXPECT_EQ(CountOf("UpdateRedDot", "Challenge"), 1);

    Engine::LogCapture log;
    Manager().ADRefill(GameMode::Sub4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GameMode Sub4 no ad refill times"));
    EXPECT_EQ(Tickets("Sub4").Value(), 1);
    EXPECT_EQ(Save().Challenge_AdRemainTimes.GetValueOrDefault("Sub4"), 0);
}

TEST_F(DailyChallengeManagerTest, TheTowerHasNoTicketsToAdd) {
    Start();
    // For the tower the call ends without a logged change and without the red dot update that a
    // real ticket change sends.
    Manager().AddTicketTimes(GameMode::Main, 3, "Test");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(CountOf("UpdateRedDot"), 0);
    // Nothing clamps the amount or the result: from 0 tickets, adding -1 leaves -1.
    Manager().AddTicketTimes(GameMode::Sub1, -1, "Test");
    EXPECT_EQ(Tickets("Sub1").Value(), -1) << "a negative amount is taken as given";
}

}  // namespace
}  // namespace Quarn::Game
