// The lobby's badge rules over a table of player states, as the lobby scene registers them, and
// the rules' reading of the record once the lobby is gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "lobby/reddot/LobbyRedDotRules.h"
#include "lobby/reddot/RedDotKeys.h"
#include "lobby/reddot/RedDotManager.h"
#include "tests/lobby/periphery/PeripheryFixture.h"

namespace Quarn::Testing {
namespace {

namespace Keys = RedDot::RedDotKeys;
using Common::GameSave;

// Writes player states straight into the live save, has the badge tree evaluated again and
// compares chosen nodes with the expected light. Most states are rows of a table that run one
// after another on the same save. Check closes all systems before each row, but every other value
// stays as earlier rows left it, so the order of the rows matters. Open sets a system's lock entry
// to 1, which the rules of that system need before they light anything. The last test calls the
// chapter rules directly, with no scene and hand-made sources.
void Open(GameSave& save, std::initializer_list<const char*> systems) {
    for (const char* system : systems) {
        save.SystemLock.Set(system, 1);
    }
}

/// Every entry of the map at 0 (an element's reset gives back the value it was made with).
void Zero(Common::TextIntMap& map) {
    // Goes through a copy of the keys, so the loop does not depend on what Set does to the list
    // inside the map.
    for (const std::string& key : std::vector<std::string>(map.keyList)) {
        map.Set(key, 0);
    }
}

// One player state with the nodes it must light and those it must leave dark. Nodes in neither
// list are not checked, and the name appears in the failure messages.
struct Case {
    const char* name;
    std::function<void(GameSave&)> state;
    std::vector<std::string> lit;
    std::vector<std::string> dark;
};

class LobbyRedDotTest : public PeripheryFixture {
protected:
    // Gives the result of the last evaluation, not a fresh reading of the save, so a change shows
    // only after an update.
    bool Lit(const std::string& key) {
        return RedDot::RedDotManager::Instance()->GetNodeState(key);
    }
    /// Puts the save in the state, re-evaluates the tree and checks every listed node.
    void Check(const Case& c) {
        // Must come before the state is applied, or it would close the systems the state has just
        // opened. Only the locks are cleared here, no currencies or counters.
        Zero(Save().SystemLock);
        c.state(Save());
        RedDot::RedDotManager::Instance()->UpdateAll();
        for (const std::string& key : c.lit) {
            EXPECT_TRUE(Lit(key)) << c.name << ": " << key << " should be lit";
        }
        for (const std::string& key : c.dark) {
            EXPECT_FALSE(Lit(key)) << c.name << ": " << key << " should be dark";
        }
    }
};

TEST_F(LobbyRedDotTest, EachRuleLightsAndClearsItsBadge) {
    Enter();
    const std::string pup = Keys::Enhance::PetItem("Pet_Pup");
    const std::vector<Case> cases = {
        {"nine tickets",
         [](GameSave& s) {
             // Nine are enough for a single draw but one short of ten. The store's main badge
             // lights because a badge below it does.
             Open(s, {"Store"});
             s.Currency_ScrollTicket_Normal.Set(9, "test");
         },
         {Keys::Store::ScrollTicketNormal1, Keys::Store::Main},
         {Keys::Store::ScrollTicketNormal10}},
        {"ten tickets",
         [](GameSave& s) {
             // Exactly ten is already enough for the tenfold draw, and the single draw stays lit
             // beside it.
             Open(s, {"Store"});
             s.Currency_ScrollTicket_Normal.Set(10, "test");
             s.Currency_ScrollTicket_Epic.Set(10, "test");
         },
         {Keys::Store::ScrollTicketNormal1, Keys::Store::ScrollTicketNormal10,
          Keys::Store::ScrollTicketEpic1, Keys::Store::ScrollTicketEpic10},
         {}},
        {"a closed store",
         [](GameSave& s) {
             // Nothing is opened here, so fifty tickets and an untaken free pack must still leave
             // the whole store dark, and the gem badge of the battle page with it.
             s.Currency_ScrollTicket_Normal.Set(50, "test");
             s.DailyLimitPurchaseTimes.Set("pack_daily_free", 0);
         },
         {},
         {Keys::Store::Main, Keys::Store::ScrollTicketNormal1, Keys::Store::FreePack,
          Keys::Store::FreeGem, Keys::Battle::ResourcesGem}},
        {"the free pack taken",
         [](GameSave& s) {
             Open(s, {"Store"});
             // A single purchase uses up the day's free pack.
             s.DailyLimitPurchaseTimes.Set("pack_daily_free", 1);
         },
         {},
         {Keys::Store::FreePack}},
        {"29 pet coins",
         [](GameSave& s) {
             // One coin below the first threshold, so neither draw lights.
             Open(s, {"Pet"});
             s.Currency_PetGachaCoin.Set(29, "test");
         },
         {},
         {Keys::Enhance::DrawPet35, Keys::Enhance::DrawPet350}},
        {"30 pet coins",
         [](GameSave& s) {
             // The thresholds are 30 and 300 coins, although the keys carry the numbers 35 and
             // 350.
             Open(s, {"Pet"});
             s.Currency_PetGachaCoin.Set(30, "test");
         },
         {Keys::Enhance::DrawPet35, Keys::Enhance::Pet, Keys::Enhance::Main},
         {Keys::Enhance::DrawPet350}},
        {"300 pet coins",
         [](GameSave& s) {
             Open(s, {"Pet"});
             s.Currency_PetGachaCoin.Set(300, "test");
         },
         {Keys::Enhance::DrawPet35, Keys::Enhance::DrawPet350},
         {}},
        {"free pet draws left",
         [](GameSave& s) {
             // Two of the three free draws are used, so one is left.
             Open(s, {"Pet"});
             s.DailyLimitPurchaseTimes.Set("PetGachaAD", 2);
         },
         {Keys::Enhance::DrawPet},
         {}},
        {"no free pet draws left",
         [](GameSave& s) {
             // The 300 coins of an earlier row are still in the save, and this badge stays dark
             // all the same: it follows the free draws alone.
             Open(s, {"Pet"});
             s.DailyLimitPurchaseTimes.Set("PetGachaAD", 3);
         },
         {},
         {Keys::Enhance::DrawPet}},
        {"an empty pet slot at its draw level",
         [](GameSave& s) {
             Open(s, {"Pet"});
             s.Pet_GachaLevel.SetValue(1);
             s.Pet_Slot.Set(0, std::string(""));
         },
         {Keys::Enhance::PetSlot(0)},
         {Keys::Enhance::PetSlot(1)}},
        {"a deployed pet at 99 with enough food and copies",
         [](GameSave& s) {
             // Copies and food are far more than needed in this row and the next, so the level
             // alone decides between them: 99 can still rise, 100 cannot.
             Open(s, {"Pet"});
             s.Pet_Slot.Set(1, std::string("Pet_Pup"));
             s.Pet_Level.Set("Pet_Pup", 99);
             s.Pet_Exp.Set("Pet_Pup", 1000000);
             s.Currency_PetFood.Set(100000000, "test");
         },
         {pup},
         {}},
        {"a deployed pet at 100",
         [](GameSave& s) {
             Open(s, {"Pet"});
             s.Pet_Slot.Set(1, std::string("Pet_Pup"));
             s.Pet_Level.Set("Pet_Pup", 100);
             s.Pet_Exp.Set("Pet_Pup", 1000000);
             s.Currency_PetFood.Set(100000000, "test");
         },
         {},
         {pup}},
        {"an undeployed pet",
         [](GameSave& s) {
             // The slot is written again because the row before left this pet deployed in it. The
             // level is low and the means are ample, so only the missing deployment keeps the
             // badge dark.
             Open(s, {"Pet"});
             s.Pet_Slot.Set(1, std::string(""));
             s.Pet_Level.Set("Pet_Pup", 5);
             s.Pet_Exp.Set("Pet_Pup", 1000000);
             s.Currency_PetFood.Set(100000000, "test");
         },
         {},
         {pup}},
        {"a flag at 9 with a flag stone",
         [](GameSave& s) {
             // Going up from 9 takes one stone. The leaves are set to 0 so that no flag can light
             // through them, and this still holds for the next two rows.
             Open(s, {"Flag"});
             s.Flags.Set("Health", 9);
             s.Currency_FlagStone.Set(1, "test");
             s.Currency_FlagLeaf.Set(0, "test");
         },
         {Keys::Enhance::FlagItem("Health"), Keys::Enhance::Flag},
         {Keys::Enhance::FlagItem("CritRate")}},
        {"a flag at 19 with one stone",
         [](GameSave& s) {
             // At 19 the step costs two stones, so the one that was enough at 9 no longer is.
             Open(s, {"Flag"});
             s.Flags.Set("Health", 19);
             s.Currency_FlagStone.Set(1, "test");
         },
         {},
         {Keys::Enhance::FlagItem("Health")}},
        {"a flag at 19 with two stones",
         [](GameSave& s) {
             Open(s, {"Flag"});
             s.Flags.Set("Health", 19);
             s.Currency_FlagStone.Set(2, "test");
         },
         {Keys::Enhance::FlagItem("Health")},
         {}},
        {"a flag held back by its limit",
         [](GameSave& s) {
             // A million leaves rule out a lack of means, so the flag that stays dark is held by
             // its limit.
             Open(s, {"Flag"});
             s.Flags.Set("Health", 9);
             s.Currency_FlagLeaf.Set(1000000, "test");
         },
         {Keys::Enhance::FlagItem("CritRate")},
         {Keys::Enhance::FlagItem("CritDmgMulti")}},
        {"a talent point",
         [](GameSave& s) { s.TalentPoint.SetValue(1); },
         {Keys::Enhance::Talent},
         {}},
        {"a challenge ticket",
         [](GameSave& s) {
             // A ticket or a remaining ad attempt is enough by itself: Sub2 lights through the
             // first and Sub3 through the second.
             Open(s, {"Challenge"});
             s.Currency_ChallengeTicket_Sub2.Set(1, "test");
             s.Challenge_AdRemainTimes.Set("Sub3", 1);
             s.Challenge_AdRemainTimes.Set("Sub1", 0);
         },
         {Keys::Challenge::ChallengeSub2, Keys::Challenge::ChallengeSub3, Keys::Challenge::Main},
         {Keys::Challenge::ChallengeSub1, Keys::Challenge::ChallengeSub4}},
        {"a running month card whose count is 0",
         [](GameSave& s) {
             // The card's running time decides and not its count: with 0 cards but an end that
             // lies ahead, the gift can be taken.
             Open(s, {"VIPCard"});
             s.Card_Month.Set(0, "test");
             s.Card_Month_Timestamp.SetValue(4102444800);  // 2100
             // Takes of 0 leave the month card's gift open, while 1 marks the free card's as used,
             // so only one of the two lights.
             s.DailyGiftTakeTimes.Set("Card_Month", 0);
             s.DailyGiftTakeTimes.Set("Card_Free", 1);
         },
         {Keys::VIPCard::MonthCard, Keys::VIPCard::Main},
         {Keys::VIPCard::FreeCard, Keys::VIPCard::NoADCard}},
        {"the month card's gift taken",
         [](GameSave& s) {
             // The card still runs as in the row before; the one take is all that differs for its
             // badge.
             Open(s, {"VIPCard"});
             s.Card_Month_Timestamp.SetValue(4102444800);
             s.DailyGiftTakeTimes.Set("Card_Month", 1);
         },
         {},
         {Keys::VIPCard::MonthCard}},
        {"a scroll with copies but no dust",
         [](GameSave& s) {
             // Two nodes watch one scroll: ScrollNoGold asks only for the copies, while Scroll
             // asks for the dust as well.
             Open(s, {"ScrollBook"});
             s.ScrollBook_ScrollLevel.Set("Arrow_Split", 1);
             s.ScrollBook_ScrollExp.Set("Arrow_Split", 1000000);
             s.Currency_ScrollDust.Set(0, "test");
         },
         {Keys::ScrollBook::ScrollNoGold("Arrow_Split"), Keys::ScrollBook::AllSlots},
         {Keys::ScrollBook::Scroll("Arrow_Split")}},
        {"a scroll with copies and dust",
         [](GameSave& s) {
             Open(s, {"ScrollBook"});
             s.ScrollBook_ScrollLevel.Set("Arrow_Split", 1);
             s.ScrollBook_ScrollExp.Set("Arrow_Split", 1000000);
             s.Currency_ScrollDust.Set(100000000, "test");
         },
         {Keys::ScrollBook::Scroll("Arrow_Split")},
         {}},
        {"a scroll at its top level",
         [](GameSave& s) {
             // The copies and the dust of the row before are still there, so only the level of 11
             // can darken the badge.
             Open(s, {"ScrollBook"});
             s.ScrollBook_ScrollLevel.Set("Arrow_Split", 11);
             s.ScrollBook_ScrollExp.Set("Arrow_Split", 1000000);
         },
         {},
         {Keys::ScrollBook::ScrollNoGold("Arrow_Split")}},
        {"today's stamina offers not taken",
         [](GameSave&) {},
         {Keys::Battle::FreeStamina, Keys::Battle::AdStamina, Keys::Battle::ResourcesStamina},
         {}},
        {"today's stamina offers all taken",
         [](GameSave& s) {
             // The free offer is used up after one take and the ad offer after three. Both are, so
             // the shared stamina badge goes dark too. No system is opened, and none was for the
             // lit row above either.
             s.DailyLimitPurchaseTimes.Set("Stamina_Free", 1);
             s.DailyLimitPurchaseTimes.Set("Stamina_AD", 3);
         },
         {},
         {Keys::Battle::FreeStamina, Keys::Battle::AdStamina, Keys::Battle::ResourcesStamina}},
    };
    // Run in the order of the table, because several rows build on values that earlier ones wrote.
    for (const Case& c : cases) {
        Check(c);
    }
}

TEST_F(LobbyRedDotTest, ABookSlotLightsWhenEmptyWithSomethingToEquipOrReadyToUnlock) {
    Enter();
    // Makes the given slots the only preset and the selected one. The number of entries is also
    // the number of unlocked slots, so a list of two makes slot 2 the next to unlock.
    auto preset = [](GameSave& s, std::vector<std::optional<std::string>> slots) {
        // Needed in each state, since Check has just closed every system.
        Open(s, {"ScrollBook"});
        auto map = std::make_unique<Common::IntTextMap>();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            map->Set(static_cast<int>(i), slots[i]);
        }
        s.ScrollBook_Preset.clear();
        s.ScrollBook_Preset.push_back(std::move(map));
        s.ScrollBook_Preset_CurrentIdx.SetValue(0);
        // With -1 no slot is being unlocked; a case that wants one sets the index after calling
        // this.
        s.ScrollBook_UnlockingIdx.SetValue(-1);
        Zero(s.ScrollBook_ScrollLevel);  // no scroll owned but those a case names
    };
    // Slots 0 and 1 take normal scrolls, 2 and 3 rare, 4 epic and 5 legendary ones (the slot
    // table).
    Check({"an empty normal slot and an owned normal scroll",
           [&](GameSave& s) {
               preset(s, {std::string(""), std::string("DefenseShield")});
               // Owned but in neither slot, so it is the scroll that slot 0 could take. Slot 1
               // stays dark because it is filled.
               s.ScrollBook_ScrollLevel.Set("Heal_Small", 1);
           },
           // Slot 2 (rare) is the next to unlock; slot 3 (rare) waits for it; slot 4 (epic) is
           // of another type than the slot before it.
           {Keys::ScrollBook::Slot(0), Keys::ScrollBook::Main, Keys::ScrollBook::Slot(2),
            Keys::ScrollBook::Slot(4)},
           {Keys::ScrollBook::Slot(1), Keys::ScrollBook::Slot(3)}});
    Check({"every owned scroll already held",
           [&](GameSave& s) {
               // The one owned scroll already sits in slot 1, so there is nothing left to put into
               // slot 0.
               preset(s, {std::string(""), std::string("Heal_Small")});
               s.ScrollBook_ScrollLevel.Set("Heal_Small", 1);
               s.ScrollBook_UnlockingIdx.SetValue(2);  // the next slot is being unlocked
           },
           {},
           {Keys::ScrollBook::Slot(0), Keys::ScrollBook::Slot(2)}});
    Check({"no preset at the index",
           [&](GameSave& s) {
               preset(s, {std::string("")});
               // Index 4 lies past the end of a list of one. The rules must answer dark for such
               // an index.
               s.ScrollBook_Preset_CurrentIdx.SetValue(4);
           },
           {},
           {Keys::ScrollBook::Slot(0), Keys::ScrollBook::Slot(1)}});
}

TEST_F(LobbyRedDotTest, TheRulesReadTheRecordAfterTheLobbyIsGoneAndANewDayLightsTheFreeOffers) {
    Enter([](GameSave& s) {
        // All three free draws are used before the lobby opens, so the badge starts dark without
        // any call to UpdateAll.
        Open(s, {"Pet"});
        s.DailyLimitPurchaseTimes.Set("PetGachaAD", 3);
    });
    RedDot::RedDotManager& tree = *RedDot::RedDotManager::Instance();
    EXPECT_FALSE(tree.GetNodeState(Keys::Enhance::DrawPet));

    // The clock clears the day's counters, then "NewDay": re-evaluated a second later.
    Save().DailyLimitPurchaseTimes.Set("PetGachaAD", 0);
    Bus::Send<Bus::NewDay>();
    // The wait is measured in frames: 30 fall short of the second, and the 70 run in all go past
    // it.
    driver->RunFrames(30);
    EXPECT_FALSE(tree.GetNodeState(Keys::Enhance::DrawPet)) << "not before the second";
    driver->RunFrames(40);
    EXPECT_TRUE(tree.GetNodeState(Keys::Enhance::DrawPet));

    World().GetSceneManager().RegisterScene("Elsewhere", [](Engine::Scene&) {});
    World().GetSceneManager().LoadScene("Elsewhere");
    ASSERT_TRUE(RunUntilScene("Elsewhere"));
    // Changed only after the lobby has been left, so a lit badge here cannot be a leftover from
    // the lobby's own evaluation.
    Save().Currency_PetGachaCoin.Set(300, "test");
    tree.UpdateAll();
    EXPECT_TRUE(tree.GetNodeState(Keys::Enhance::DrawPet350)) << "read from the record";
}

TEST(ChapterQuestRules, EarlierAndLaterChaptersAroundTheShownOne) {
    RedDot::RedDotSources sources;
    // The order of the rows is the order of the chapters: Normal, then Hard, then Hell. A chapter
    // may have several rows.
    sources.chapterQuests = {{"Normal", {"Pass"}, "Gem", 10},
                             {"Normal", {"Kill", "100"}, "Gem", 10},
                             {"Hard", {"Pass"}, "Gem", 20},
                             {"Hell", {"Pass"}, "Gem", 30}};
    std::string current = "Hard";
    std::string shown = "Normal";
    // Both functions hold references to the local strings, so assigning to current or shown
    // changes what the rules see on the next call.
    sources.currentMode = [&] { return current; };
    sources.shownChapterMode = [&] { return shown; };
    GameSave save;
    // The id is the mode, a # and the condition's parts joined by commas. The save's states below
    // are stored under such ids.
    EXPECT_EQ(RedDot::Rules::ChapterQuestId(sources.chapterQuests[1]), "Normal#Kill,100");
    // A state of 2 is a reward ready to be taken; 1, as given to Hard, is not.
    save.ChapterQuest_State.Set("Hell#Pass", 2);
    save.ChapterQuest_State.Set("Hard#Pass", 1);
    EXPECT_FALSE(RedDot::Rules::IsLeftChapterRewardCanReceive(save, sources))
        << "the first chapter has nothing before it";
    // Normal is shown, and Hell, two chapters later, is ready: any later chapter counts, not just
    // the next one.
    EXPECT_TRUE(RedDot::Rules::IsRightChapterRewardCanReceive(save, sources));
    EXPECT_FALSE(RedDot::Rules::IsCurrentChapterRewardCanTake(save, sources));
    // Raising Hard from 1 to 2 is the only change, and it is enough to light the current chapter's
    // rule.
    save.ChapterQuest_State.Set("Hard#Pass", 2);
    EXPECT_TRUE(RedDot::Rules::IsCurrentChapterRewardCanTake(save, sources));
    shown = "Hell";
    // Seen from Hell, Hard is now an earlier chapter with a ready reward, and no row comes after
    // Hell.
    EXPECT_TRUE(RedDot::Rules::IsLeftChapterRewardCanReceive(save, sources));
    EXPECT_FALSE(RedDot::Rules::IsRightChapterRewardCanReceive(save, sources));
    shown = "C40";  // no rows: every row counts as later, none as earlier
    EXPECT_FALSE(RedDot::Rules::IsLeftChapterRewardCanReceive(save, sources));
    // Hard and Hell are both at 2 here, so the light on this side comes from them.
    EXPECT_TRUE(RedDot::Rules::IsRightChapterRewardCanReceive(save, sources));
}

}  // namespace
}  // namespace Quarn::Testing
