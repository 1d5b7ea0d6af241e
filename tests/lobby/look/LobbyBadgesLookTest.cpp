// Every badge the lobby's buttons carry, drawn offscreen from the game's lobby scene: with the
// record lighting each node of the badge tree, the button that leads to it shows its badge, and
// the screens keep their controls apart with the badges on (the PNGs are kept under
// QUARN_LOBBY_SHOTS when that is set, to be looked at).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "economy/QuestManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Button.h"
#include "framework/panels/UIPanel.h"
#include "lobby/reddot/RedDotManager.h"
#include "lobby/reddot/RedDotUI.h"
#include "tests/lobby/look/LookFixture.h"
#include "tests/support/LayoutCheck.h"

namespace Quarn::Testing {
namespace {

class LobbyBadgesLookTest : public LookFixture {
protected:
    /// A record on which every node with a button of its own is lit.
    static void LightEveryNode(Common::GameSave& save) {
        save.Currency_Gold.Set(50000, "Test");  // the next gold enhancement
        save.TalentPoint = 1;
        save.Currency_FlagLeaf.Set(1000, "Test");
        save.Currency_PetGachaCoin.Set(300, "Test");
        save.Currency_ScrollTicket_Normal.Set(10, "Test");
        save.Currency_ScrollTicket_Epic.Set(10, "Test");
        save.Currency_ChallengeTicket_Sub1.Set(1, "Test");
        save.Currency_ChallengeTicket_Sub2.Set(1, "Test");
        save.Currency_ChallengeTicket_Sub3.Set(1, "Test");
        save.Currency_ChallengeTicket_Sub4.Set(1, "Test");
        save.Card_NoAD.Set(1, "Test");
        save.ChapterQuest_State.Set("Normal#PassLevel_5", 2);
        save.ChapterQuest_State.Set("Hard#PassLevel_5", 2);
        save.QuestPoint_Daily.SetValue(20);
        save.QuestPoint_Weekly.SetValue(100);
        QuarnQuest::QuestManager::Instance()->Init(*Main::MainManager::Instance());
    }
    /// The first object named child under the first object named parent.
    Engine::SceneObject* Under(const std::string& parent, const std::string& child) {
        Engine::SceneObject* root = Object(parent);
        return root != nullptr ? FindIn(*root, child) : nullptr;
    }
    /// The node is lit, and the object carries a badge of it that shows.
    static void ExpectBadge(Engine::SceneObject* object, const std::string& where,
                            const std::string& key) {
        SCOPED_TRACE(where + " / " + key);
        EXPECT_TRUE(RedDot::RedDotManager::Instance()->GetNodeState(key)) << "the node is lit";
        ASSERT_NE(object, nullptr);
        const RedDot::RedDotUI* badge = nullptr;
        for (const RedDot::RedDotUI* candidate : object->GetComponents<RedDot::RedDotUI>()) {
            badge = candidate->Key() == key ? candidate : badge;
        }
        ASSERT_NE(badge, nullptr) << "the button carries the node's badge";
        ASSERT_NE(badge->redDotIndicator.Get(), nullptr);
        EXPECT_TRUE(badge->redDotIndicator->ActiveInHierarchy()) << "the badge shows";
    }
    /// Checks each (object, key) of a screen, then shoots and checks the screen's layout.
    struct Badge {
        Engine::SceneObject* object;
        std::string where;
        std::string key;
    };
    void ExpectScreen(const std::string& screenName, const std::vector<Badge>& badges) {
        driver->RunFrames(5);
        for (const Badge& badge : badges) {
            ExpectBadge(badge.object, badge.where, badge.key);
        }
        Engine::SceneObject* screen = Object(screenName);
        ASSERT_NE(screen, nullptr) << screenName;
        ExpectTidy(*screen, screenName, Shoot("Badges" + screenName));
    }
};

TEST_F(LobbyBadgesLookTest, EachNodeWithAButtonShowsItsBadgeOnThatButton) {
    Enter(&LightEveryNode);
    ExpectScreen("BattlePage",
                 {{Object("StoreButton"), "StoreButton", "Store"},
                  {Object("BattleButton"), "BattleButton", "Battle"},
                  {Object("EnhanceButton"), "EnhanceButton", "Enhance"},
                  {Object("ChallengeButton"), "ChallengeButton", "Challenge"},
                  {Object("GemCell"), "GemCell", "ResourcesGem"},
                  {Object("AddStaminaButton"), "AddStaminaButton", "ResourcesStamina"},
                  {Object("ChapterQuestButton"), "ChapterQuestButton", "Battle.ChapterQuest"},
                  {Object("QuestButton"), "QuestButton", "Quest"},
                  {Object("VipCardButton"), "VipCardButton", "VIPCard"},
                  {Object("PetButton"), "PetButton", "Enhance.Pet"}});

    Press("EnhanceButton");
    ExpectScreen("EnhancePage", {{Object("UpgradeButton"), "UpgradeButton", "Enhance.Gold"},
                                 {Object("TalentButton"), "TalentButton", "Enhance.Talent"},
                                 {Object("FlagButton"), "FlagButton", "Enhance.Flag"}});

    Press("ChallengeButton");
    std::vector<Badge> challenges;
    for (const char* sub : {"Sub1", "Sub2", "Sub3", "Sub4"}) {
        challenges.push_back({Object(std::string("Card") + sub), std::string("Card") + sub,
                              std::string("Challenge.") + sub});
    }
    ExpectScreen("ChallengePage", challenges);

    Press("StoreButton");
    ExpectScreen("StorePage",
                 {{Object("BlackMarketButton"), "BlackMarketButton", "BlackMarket"},
                  {Object("Gem0"), "Gem0", "Store.FreeGem"},
                  {Under("Chest0", "BuyOne"), "Chest0/BuyOne", "Store.ScrollTicketNormal1"},
                  {Under("Chest0", "BuyTen"), "Chest0/BuyTen", "Store.ScrollTicketNormal10"},
                  {Under("Chest1", "BuyOne"), "Chest1/BuyOne", "Store.ScrollTicketEpic1"},
                  {Under("Chest1", "BuyTen"), "Chest1/BuyTen", "Store.ScrollTicketEpic10"}});
}

TEST_F(LobbyBadgesLookTest, ThePanelsShowTheBadgesOfTheirOwnButtons) {
    Enter(&LightEveryNode);
    struct Shot {
        const char* button;
        const char* name;
        std::vector<std::pair<std::string, std::string>> badges;  // object, key
    };
    const Shot shots[] = {
        {"AddStaminaButton",
         "BadgesStamina",
         {{"FreeOffer", "ResourcesStamina.Free"}, {"AdOffer", "ResourcesStamina.Ad"}}},
        {"VipCardButton",
         "BadgesVipCards",
         {{"Card_Free", "VIPCard.FreeCard"}, {"Card_NoAD", "VIPCard.NoADCard"}}},
        {"ChapterQuestButton",
         "BadgesChapterQuests",
         {{"NextChapter", "Battle.ChapterQuestRight"}}},
    };
    for (const Shot& shot : shots) {
        Press(shot.button);
        driver->RunFrames(40);
        UI::UIPanel* panel = OpenPanel();
        ASSERT_NE(panel, nullptr) << shot.name;
        for (const auto& [object, key] : shot.badges) {
            ExpectBadge(FindIn(panel->GetSceneObject(), object), object, key);
        }
        ExpectTidy(panel->GetSceneObject(), shot.name, Shoot(shot.name));
        if (std::string(shot.button) == "ChapterQuestButton") {
            // The next chapter shown: the first one's claimable quest lies before it.
            FindIn(panel->GetSceneObject(), "NextChapter")->GetComponent<Engine::Button>()->Click();
            driver->RunFrames(3);
            ExpectBadge(FindIn(panel->GetSceneObject(), "PreviousChapter"), "PreviousChapter",
                        "Battle.ChapterQuestLeft");
        }
        panel->ClosePanel();
        driver->RunFrames(40);
    }

    // The quest panel's tracks: each receive-all button carries its track's badge.
    Press("QuestButton");
    driver->RunFrames(40);
    UI::UIPanel* quests = OpenPanel();
    ASSERT_NE(quests, nullptr);
    ExpectBadge(Under("DailyTrack", "ReceiveAll"), "DailyTrack", "Quest.ReceiveAllDaily");
    ExpectBadge(Under("WeeklyTrack", "ReceiveAll"), "WeeklyTrack", "Quest.ReceiveAllWeek");
    ExpectTidy(quests->GetSceneObject(), "BadgesQuests", Shoot("BadgesQuests"));
}

}  // namespace
}  // namespace Quarn::Testing
