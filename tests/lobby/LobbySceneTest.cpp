// The lobby as the player meets it, through the game's own lobby scene: the play area's
// buttons, the panel hub's events, the locks, the unlock announcement, the badges, stamina and
// the enhancement page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/chapterquest/ChapterQuestPanel.h"
#include "economy/enhance/EnhanceGoldPanel.h"
#include "economy/enhance/UIEnhanceMain.h"
#include "economy/idle/IdleIncomePanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/buybuttons/BuyButtonEvents.h"
#include "framework/events/BusEvents.h"
#include "framework/save/FileSavedData.h"
#include "framework/values/DateTime.h"
#include "lobby/StaminaManager.h"
#include "lobby/account/LangPanel.h"
#include "lobby/account/TransferPanel.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/play/UIPlayGame.h"
#include "lobby/reddot/RedDotManager.h"
#include "lobby/shop/StaminaPanel.h"
#include "lobby/startup/LobbyEvent.h"
#include "lobby/unlock/UnlockPanel.h"
#include "lobby/unlock/UnlockSys.h"
#include "tests/lobby/LobbySceneFixture.h"
#include "tests/support/EmptyPlayState.h"

namespace Quarn::Testing {
namespace {

// Each test shapes the save in the callback it gives EnterLobby, which runs before the lobby scene
// is loaded, so the lobby's start-up already sees those values. It then acts through buttons, bus
// events or panel pointers and steps frames until the effect shows. Save changes made after
// EnterLobby only test how the running lobby reacts to them.
class LobbySceneTest : public LobbySceneFixture {
protected:
    void TearDown() override {
        // The page index belongs to the class, not to a scene object, so it outlives the scene.
        // Without this reset the next test in the process would start from the page this one left.
        Lobby::UIMainControl::ResetCurrentIdx();
        LobbySceneFixture::TearDown();
    }
    /// Every lobby system already announced, so no announcement covers the lobby.
    static void OpenEverySystem(Common::GameSave& save) {
        // Walks the enum by number, from 0 up to and including Pet, and marks each name as 1 in
        // SystemLock. This relies on the values having no gaps and on Pet being the last one: a
        // system placed after Pet would stay unmarked, and its announcement could open over the
        // lobby in these tests.
        for (int value = 0; value <= static_cast<int>(Lobby::UnlockSys::Pet); ++value) {
            save.SystemLock.Set(std::string(Lobby::ToString(static_cast<Lobby::UnlockSys>(value))),
                                1);
        }
    }
};

TEST_F(LobbySceneTest, PlayWithTooLittleStaminaTellsThePlayerAndStartsNothing) {
    EnterLobby([](Common::GameSave& save) {
        OpenEverySystem(save);
        save.CurrentStamina.Set(4, "Test");
        save.PermanentMaxStamina = 4;  // full: no recovery tops it up meanwhile
    });
    Press("PlayButton");
    // Press has already run one frame. The further ones let the hub load its panel, and would let
    // a run that did start change the active scene before the checks below.
    driver->RunFrames(5);
    EXPECT_EQ(Count("NoStamina"), 1);
    // Find also returns inactive components, so a non-null pointer only shows that the panel
    // exists; IsOpen is the check that it is showing.
    auto* offers = Find<Lobby::StaminaPanel>();
    ASSERT_NE(offers, nullptr) << "the stamina offers open instead";
    EXPECT_TRUE(offers->IsOpen());
    EXPECT_EQ(Save().CurrentStamina.Value(), 4) << "nothing is taken";
    EXPECT_EQ(ActiveScene(), "Lobby") << "no run starts";
}

// The scene hands the play button the app root: with another play state in the locator (whose
// runs start nowhere) PLAY starts the chosen chapter on the app.
TEST_F(LobbySceneTest, PlayStartsTheRunOnTheAppRootTheSceneHandsIn) {
    EnterLobby([](Common::GameSave& save) {
        OpenEverySystem(save);
        save.LastChooseDifficulty = static_cast<int>(Main::GameMode::Hard);
    });
    // Created only after the lobby has loaded and been wired. A button that looked up the play
    // state at the moment of the press would reach this one and leave an entry in its started
    // list.
    Testing::EmptyPlayState decoy;
    Main::MainManager& app = *Main::MainManager::Instance();
    EXPECT_EQ(Find<Lobby::UIPlayGame>()->app, &app);
    Press("PlayButton");
    // Fatal on failure, because the next lines dereference the optional.
    ASSERT_TRUE(app.GameStartPack().has_value());
    EXPECT_EQ(app.GameStartPack()->Mode(), Main::GameMode::Hard);
    EXPECT_EQ(app.GameStartPack()->StartLevel(), 1);
    EXPECT_TRUE(decoy.started.empty());
}

// The scene hands the resume offer the app root: "No" clears the app's chosen run and "Yes"
// resumes the recorded run on the app, whatever other play state the locator holds.
TEST_F(LobbySceneTest, TheResumeOfferDropsTheChosenRunOfTheAppRootTheSceneHandsIn) {
    EnterLobby([](Common::GameSave& save) {
        OpenEverySystem(save);
        save.IngameRecord = std::make_shared<Save::FileSavedData>();
    });
    Lobby::LobbyStepCheckUnfinishedGame& offer = Find<Lobby::LobbyEvent>()->UnfinishedGameStep();
    // The offer opens in the course of the lobby's start-up steps, not on the first frame, so the
    // test waits for it, for at most 60 frames.
    ASSERT_TRUE(driver->RunUntil([&] { return offer.IsOpen(); }, 60));
    Testing::EmptyPlayState decoy;
    Main::MainManager& app = *Main::MainManager::Instance();
    auto chosen = std::make_shared<Save::FileSavedData>();
    // The app and the decoy get the same chosen run, so after Cancel the only difference between
    // them is which one was told to drop it.
    app.SetFileSavedData(chosen);
    decoy.SetFileSavedData(chosen);
    offer.Cancel();
    EXPECT_EQ(app.SelectSavedData(), nullptr);
    // Declining also removes the record from the save, not just the app's choice.
    EXPECT_EQ(Save().IngameRecord, nullptr);
    EXPECT_EQ(decoy.SelectSavedData(), chosen);
}

TEST_F(LobbySceneTest, TheResumeOfferResumesTheRunOnTheAppRootTheSceneHandsIn) {
    // Held outside the callback so that the check on SelectSavedData can compare pointers: the app
    // must resume this very record, not an equal one. Its Hard mode then has to turn up in the
    // start pack as well.
    auto record = std::make_shared<Save::FileSavedData>();
    record->Mode = Main::GameMode::Hard;
    EnterLobby([&](Common::GameSave& save) {
        OpenEverySystem(save);
        save.IngameRecord = record;
    });
    Lobby::LobbyStepCheckUnfinishedGame& offer = Find<Lobby::LobbyEvent>()->UnfinishedGameStep();
    ASSERT_TRUE(driver->RunUntil([&] { return offer.IsOpen(); }, 60));
    Testing::EmptyPlayState decoy;
    Main::MainManager& app = *Main::MainManager::Instance();
    offer.Confirm();
    EXPECT_TRUE(offer.Resumed());
    EXPECT_EQ(app.SelectSavedData(), record);
    ASSERT_TRUE(app.GameStartPack().has_value());
    EXPECT_EQ(app.GameStartPack()->Mode(), Main::GameMode::Hard);
    EXPECT_EQ(decoy.SelectSavedData(), nullptr);
    EXPECT_TRUE(decoy.started.empty());
}

TEST_F(LobbySceneTest, TheHubHearsEveryLobbyPanelEventAndNamesThePanelsStillToCome) {
    EnterLobby(&LobbySceneTest::OpenEverySystem);
    const std::vector<std::string> events = {"NoStamina",
                                             "OnClickAddStamina",
                                             "IdleIncome",
                                             "FastPlay",
                                             "OpenChoosePanel",
                                             "OnClickChallenge",
                                             "OpenTalentPanel",
                                             "OpenFlagPanel",
                                             "OpenBlackMarket",
                                             "OpenScrollStore",
                                             "OpenTutorialPanel",
                                             "OpenStoryRank",
                                             "OpenTowerRank",
                                             "OpenRenamePanel",
                                             "OpenReportPanel",
                                             "DrawCard",
                                             "DrawPet",
                                             "OpenQuest",
                                             "OpenSetting",
                                             "OpenLang",
                                             "OpenVipCard",
                                             "UnlockSys",
                                             "OpenSalePack",
                                             "OpenChapterQuest",
                                             "OpenTransferData",
                                             "OnLeaveLobby",
                                             "OpenPetPanel",
                                             "GoPet",
                                             "OpenPetDetailPanel",
                                             "OpenPetDeployPanel",
                                             "OpenPetSelectDeployPanel",
                                             "OpenGachaInfo",
                                             "OpenMasteryPanel",
                                             "OpenDiscord"};
    // Guards the list itself: a name dropped or added by accident fails here, so a deliberate
    // change to the list must change this number too.
    ASSERT_EQ(events.size(), 34u);
    Event::Dispatcher& dispatcher = *Event::Dispatcher::Instance();
    for (const std::string& name : events) {
        EXPECT_TRUE(Bus::IsDeclared(name)) << name;
        // At least one handler, not exactly one, because the fixture's recorder listens to some of
        // these names as well.
        EXPECT_GE(dispatcher.HandlerCount(name), 1u) << name;
    }

    // Screens of later issues: a console line, nothing loaded; wrong arguments are refused.
    struct Case {
        const char* event;
        Event::EventArgs args;
        const char* line;
    };
    // The refused arguments cover a number where the handler wants something else, a missing
    // argument, text of the wrong kind and empty std::any values. Each line names the handler,
    // which often differs from the event: DrawCard is reported as OnDrawCard.
    const std::vector<Case> cases = {
        {"OnClickChallenge", {3}, "Invalid arguments for OpenChallengePanel"},
        {"OpenTutorialPanel", {}, "Invalid arguments for OpenTutorial"},
        {"OpenPetSelectDeployPanel",
         {std::string("0")},
         "Invalid arguments for OpenPetSelectDeployPanel"},
        {"OpenMasteryPanel", {}, "Invalid arguments for OpenMasteryPanel"},
        {"DrawCard", {std::any(), std::any(), Bus::ItemList{}}, "Invalid arguments for OnDrawCard"},
        {"DrawPet", {std::string("pet")}, "Invalid arguments for OnDrawPet"},
        {"OpenSalePack", {std::string("pack")}, "Invalid arguments for OnOpenSalePackPanel"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier case cannot satisfy a later
        // one.
        Engine::LogCapture log;
        // Handlers take the arguments by mutable reference, so they get a copy and the const table
        // stays as written.
        Event::EventArgs args = c.args;
        dispatcher.Dispatch(c.event, args);
        driver->RunFrames(1);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.line) ||
                    log.Contains(Engine::LogLevel::Warning, c.line))
            << c.event << ": " << c.line;
    }
    EXPECT_TRUE(Hub().LoadedPanelInstances().empty()) << "no panel was loaded for them";
}

TEST_F(LobbySceneTest, ThePlayAreaButtonsAskTheHubOrSayHowToOpenTheirSystem) {
    EnterLobby([](Common::GameSave& save) {
        OpenEverySystem(save);
        // Must follow OpenEverySystem, which would otherwise set this lock back to 1.
        save.SystemLock.Set("FastPlay", 0);  // still locked
    });
    Press("ChapterQuestButton");
    Press("IdleIncomeButton");
    EXPECT_EQ(Count("OpenChapterQuest"), 1);
    EXPECT_EQ(Count("IdleIncome"), 1);
    EXPECT_TRUE(driver->RunUntil(
        [this] { return Hub().m_IdleIncomePanel && Hub().m_IdleIncomePanel->IsOpen(); }, 60));
    EXPECT_TRUE(Hub().m_ChapterQuestPanel) << "both panels were loaded";

    // The locked button's cover takes the press: the toast says what opens the system.
    Engine::SceneObject* fastPlay = Object("FastPlayButton");
    ASSERT_NE(fastPlay, nullptr);
    EXPECT_FALSE(fastPlay->GetComponent<Engine::Button>()->Enabled());
    Engine::SceneObject* cover = nullptr;
    for (Engine::SceneObject* child : fastPlay->Children()) {
        // Looks only at direct children, since Object("Lock") would return the first object of
        // that name anywhere in the scene. The cover stays null when there is none, which the
        // assertion below catches.
        cover = child->Name() == "Lock" ? child : cover;
    }
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->ActiveSelf());
    cover->GetComponent<Engine::Button>()->Click();
    driver->RunFrames(1);
    EXPECT_EQ(Count("FastPlay"), 0);
    // Compares the whole list, so it also fails if any other toast was sent since the lobby was
    // entered.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Keep playing to unlock Fast Play."});
}

// Unlike the other tests, this one does not call OpenEverySystem: the systems must still be
// unannounced for the panel to open by itself.
TEST_F(LobbySceneTest, TheAnnouncementShakesTheLockFliesTheIconAndFlashesTheRings) {
    // Back from the first run: the gold upgrades are announced first.
    EnterLobby([](Common::GameSave& save) { save.StageBestScore.Set("Normal", 1); });
    ASSERT_TRUE(driver->RunUntil(
        [this] { return Hub().m_UnlockPanel && Hub().m_UnlockPanel->IsOpen(); }, 120));
    Lobby::UnlockPanel& panel = *Hub().m_UnlockPanel;
    EXPECT_EQ(panel.m_icon->SpriteKey(), "sys/GoldUpgrade")
        << "the icon of the item key Sys_GoldUpgrade";
    EXPECT_TRUE(panel.IsLockShaking());
    auto* lock = panel.m_lockObj->GetComponent<Engine::RectTransform>();
    std::vector<glm::vec2> places;
    for (int frame = 0; frame < 20; ++frame) {
        driver->RunFrames(1);
        places.push_back(lock->AnchoredPosition());
    }
    // std::unique drops only neighbouring duplicates, so equal positions must first be sorted
    // together; glm::vec2 has no less-than operator, hence the comparison by x and then y. Samples
    // (0,0), (1,0), (0,0) sort to (0,0), (0,0), (1,0) and leave two places. The check asks for at
    // least four out of 20 frames.
    std::sort(places.begin(), places.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    places.erase(std::unique(places.begin(), places.end()), places.end());
    EXPECT_GT(places.size(), 3u) << "the lock moves about";

    panel.OnClickNext();
    float brightest = 0.0f;
    ASSERT_TRUE(driver->RunUntil(
        [&] {
            // The peak alpha is collected inside the wait, because the flash comes and goes while
            // the panel is still open; reading the colour after the close could miss it.
            brightest = std::max(brightest, panel.m_finalCircle->GetColor().a);
            return !panel.IsOpen();
        },
        240));
    EXPECT_GT(brightest, 0.5f) << "the rings flashed at the landing";
    driver->RunFrames(2);
    EXPECT_FALSE(panel.IsLockShaking()) << "the shake ends with the announcement";
}

TEST_F(LobbySceneTest, SettingsButtonsOpenTheLanguageAndTransferPanelsThroughTheHub) {
    EnterLobby(&LobbySceneTest::OpenEverySystem);
    Press("Language");
    ASSERT_TRUE(
        driver->RunUntil([this] { return Hub().m_LangPanel && Hub().m_LangPanel->IsOpen(); }, 60));
    // The lobby's builder hands the panel the app's store, where the start-up reads the choice.
    EXPECT_EQ(Hub().m_LangPanel->preferences, app->Services().preferences);
    EXPECT_EQ(Hub().m_LangPanel->localization, app->Services().localization);
    Hub().m_LangPanel->ClosePanel();
    Press("Transfer");
    ASSERT_TRUE(driver->RunUntil(
        [this] { return Hub().m_TransferPanel && Hub().m_TransferPanel->IsOpen(); }, 60));
    // Two, although the language panel was closed before: a closed panel stays among the loaded
    // instances.
    EXPECT_EQ(Hub().LoadedPanelInstances().size(), 2u);
}

TEST_F(LobbySceneTest, ATicketChangeQueuesTheBadgesBoundToIt) {
    EnterLobby([](Common::GameSave& save) {
        OpenEverySystem(save);
        save.DailyLimitPurchaseTimes.Set("pack_daily_free",
                                         1);  // the free pack lights the store too
    });
    RedDot::RedDotManager& redDots = *RedDot::RedDotManager::Instance();
    // The baseline: with the free pack used up and no tickets added, nothing lights the store, so
    // the later change can only come from the tickets.
    EXPECT_FALSE(redDots.GetNodeState("Store"));
    Save().Currency_ScrollTicket_Normal.Add(10, "Test");
    // Read before any frame runs. A ticket change only queues the bound keys; their states are
    // worked out in the frame that follows.
    const auto& queued = redDots.QueuedKeys();
    EXPECT_NE(std::find(queued.begin(), queued.end(), "Store.ScrollTicketNormal1"), queued.end());
    EXPECT_NE(std::find(queued.begin(), queued.end(), "Store.ScrollTicketNormal10"), queued.end());
    driver->RunFrames(1);
    EXPECT_TRUE(redDots.GetNodeState("Store.ScrollTicketNormal10"));
    EXPECT_TRUE(redDots.GetNodeState("Store")) << "a lit leaf lights its parent";

    // A second visit binds nothing twice: the record keeps its one handler per badge key.
    const std::size_t handlers = Save().Currency_ScrollTicket_Normal.OnValueUpdated.Count();
    // The save outlives the scene, and so do the handlers bound to its ticket record. Loading the
    // lobby again would add a second set if the binding did not check for the first.
    World().GetSceneManager().LoadScene("Lobby");
    driver->RunFrames(10);
    ASSERT_EQ(ActiveScene(), "Lobby");
    EXPECT_EQ(Save().Currency_ScrollTicket_Normal.OnValueUpdated.Count(), handlers);
    // Takes back the ten tickets added above, this time after the reload, which shows that the
    // handlers kept from the first visit still work.
    Save().Currency_ScrollTicket_Normal.Add(-10, "Test");
    driver->RunFrames(1);
    EXPECT_FALSE(redDots.GetNodeState("Store")) << "the bound keys still follow the tickets";
}

TEST_F(LobbySceneTest, RecoveryKeepsTheFractionOfASecondSoTheClockDoesNotDrift) {
    // Stamina 10 of 30 whose period began 20 min 1.7 s ago: one point, and 1.7 s of the next
    // (the resource bar lets a point in once its countdown has passed zero by a second).
    const Framework::DateTime start = Framework::DateTime::FromUnixSeconds(1'700'000'000);
    // A tick is 100 ns, so 12,017,000,000 ticks are 1201.7 s, or 20 min 1.7 s.
    Framework::DateTime now = start.AddTicks(12'017'000'000);
    EnterLobby([&](Common::GameSave& save) {
        // The clock reads now by reference, so assigning to now later moves it. It is set before
        // the lobby loads, so recovery there is reckoned from this time and not from the real one.
        Game::StaminaManager::Instance()->SetClock([&now] { return now; });
        OpenEverySystem(save);
        save.CurrentStamina.Set(10, "Test");
        save.SetLastStaminaUpdate(start);
    });
    driver->RunFrames(70);
    EXPECT_EQ(Save().CurrentStamina.Value(), 11);
    // The stamp advances by one whole period of 1200 s, not to the current time. Had it moved to
    // now, at 1201.7 s, the last step at 2401.2 s would be only 1199.5 s into the next period and
    // would give no point.
    EXPECT_EQ(Save().GetLastStaminaUpdate(), start.AddTicks(12'000'000'000));
    now = start.AddTicks(24'000'000'000);  // 20 min after the first point: not yet past zero
    driver->RunFrames(70);
    EXPECT_EQ(Save().CurrentStamina.Value(), 11);
    now = start.AddTicks(24'012'000'000);  // 20 min 1.2 s after the first point
    driver->RunFrames(70);
    EXPECT_EQ(Save().CurrentStamina.Value(), 12) << "the kept 1.7 s counts toward the next";
}

TEST_F(LobbySceneTest, TheEnhancePageShowsGoldAndItsResultPanelClosesWhenThePageIsLeft) {
    EnterLobby([](Common::GameSave& save) {
        OpenEverySystem(save);
        // A locked Talent system together with one talent point gives the unlock check something
        // to announce when the result panel closes.
        save.SystemLock.Set("Talent", 0);
        save.TalentPoint = 1;  // closing the result announces the talents
    });
    Bus::Send<Bus::GoTalent>();  // the enhancement page
    driver->RunFrames(3);
    auto* main = Find<Lobby::UIEnhanceMain>();
    ASSERT_NE(main, nullptr);
    // The gold page must be active along with all its parents to be seen, hence ActiveInHierarchy;
    // for the mastery page its own switch being off is enough.
    EXPECT_TRUE(main->m_goldPage->ActiveInHierarchy());
    EXPECT_FALSE(main->m_masteryPage->ActiveSelf());

    auto* result = Find<Lobby::EnhanceGoldPanel>();
    ASSERT_NE(result, nullptr);
    result->OpenPanel();
    driver->RunFrames(30);
    ASSERT_TRUE(result->IsOpen());
    // Announcements may already have been recorded by now, so the test counts from here and
    // expects exactly one more.
    const int announced = Count("UnlockSys");
    // Nothing closes the result panel directly: moving to the store page has to do it, and that
    // closing must run the same checks as any other.
    Bus::Send<Bus::GoStore>();
    driver->RunFrames(30);
    EXPECT_FALSE(result->IsOpen());
    EXPECT_EQ(Count("UnlockSys"), announced + 1) << "its closing ran the unlock checks";
    Bus::Send<Bus::GoTalent>();
    driver->RunFrames(30);
    EXPECT_FALSE(result->IsOpen()) << "it stays closed when the page comes back";
}

}  // namespace
}  // namespace Quarn::Testing
