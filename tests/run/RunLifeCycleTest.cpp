// Tests of a whole run through the app root: start-up order, the end, rewards, restart, lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "creatures/hero/BaseHero.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "framework/events/BusEvents.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/save/QuarnItem.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/formula/GameFormula.h"
#include "run/speed/SpeedUpBtnController.h"
#include "run/world/WorldGenerator.h"
#include "tests/app/AppFixture.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

using Main::GameMode;

// Everything the test hears, in the order it happens.
std::vector<std::string>* g_order = nullptr;
// Once TearDown has cleared g_order, notes are dropped, so an event that comes late cannot write
// into a list that is gone.
void Note(const std::string& what) {
    if (g_order != nullptr) {
        g_order->push_back(what);
    }
}

class TestHero : public BaseHero {
public:
    // A null config or a coefficient other than exactly 1 is noted as "hero.Init?", which makes
    // the comparison of the whole order fail at that entry.
    void Init(std::shared_ptr<const ::Quarn::Creature::CreatureConfig> config, float hpCoef,
              float atkCoef) override {
        Note(config != nullptr && hpCoef == 1.0f && atkCoef == 1.0f ? "hero.Init" : "hero.Init?");
    }
    void Reset() override { Note("hero.Reset"); }
};

struct BusNote {
    // The "bus:" prefix keeps a bus event apart from the run's own event of a similar name, as
    // with "bus:GameStart" and "OnGameStart".
    std::string name;
    void On(Event::EventArgs&) { Note("bus:" + name); }
};

class RunLifeCycleTest : public Testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Set after the base set-up, so that the list starts with what the test itself causes.
        g_order = &order;
    }
    void TearDown() override {
        // The app is torn down while g_order still points at the live list; the pointer is cleared
        // after that because what is noted on the way down still needs somewhere to go.
        AppFixture::TearDown();
        g_order = nullptr;
    }

    /// The app on a fresh save, on an empty login screen, with a hero template and the run's
    /// events and bus events noted as they happen.
    void StartApp() {
        // The steps depend on each other: the empty "Login" scene must be registered before frames
        // run towards it, and the save, the template and the subscriptions need the started app.
        // The ASSERT_ macros return from the function they stand in, so a helper that uses them
        // has to return void.
        Build();
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Root().GameSaveManager()->InitSave();
        ASSERT_NE(Save(), nullptr);
        app->Services().templates->Register(
            "Hero", [](Engine::SceneObject& root) { root.AddComponent<TestHero>(); });
        for (const char* name :
             {"GameStart", "HideLoadingIcon", "GetScroll", "Victory", "GameOver", "EnterLobby"}) {
            // Each BusNote lives on the heap because the dispatcher is given its address, which
            // must stay the same while the vector grows.
            notes.push_back(std::make_unique<BusNote>(BusNote{name}));
            subscriptions_.Add(
                Event::Dispatcher::Instance()->Subscribe(name, notes.back().get(), &BusNote::On));
        }
        // The run manager belongs to the run scene and does not exist yet, so its events are
        // hooked up as that scene is loaded. That is early enough to hear OnGameInit, which the
        // start-up raises later.
        World().GetSceneManager().sceneLoaded.Add([this](Engine::Scene& scene, Engine::LoadMode) {
            if (scene.Name() != "PrototypeScene") {
                return;
            }
            GameManager* run = GameManager::Instance();
            ASSERT_NE(run, nullptr);
            run->OnGameInit.Add([] { Note("OnGameInit"); });
            run->OnGameStart.Add([] { Note("OnGameStart"); });
            run->OnGameRestart.Add([] { Note("OnGameRestart"); });
            // Mode and level go into one string, so a win on level 1 of "Normal" reads "finish
            // Normal 1".
            run->OnGameFinishEvent.Add([](const std::string& mode, int level) {
                Note("finish " + mode + " " + std::to_string(level));
            });
        });
    }
    /// Starts a run and plays until its start-up has sent "GameStart".
    void PlayUntilStarted(GameMode mode, int startLevel) {
        // Uses the scene handler and bus notes of StartApp, which must have run before. The wait
        // looks through the whole list, so a "bus:GameStart" left from an earlier run would end it
        // at once.
        Root().PlayGame(mode, startLevel);
        ASSERT_TRUE(RunUntilScene("PrototypeScene"));
        ASSERT_TRUE(driver->RunUntil(
            [this] { return std::count(order.begin(), order.end(), "bus:GameStart") > 0; }, 50));
    }
    Main::MainManager& Root() { return *Main::MainManager::Instance(); }
    Common::GameSave* Save() { return Root().GameSaveManager()->SaveData(); }
    GameManager& Run() { return *GameManager::Instance(); }
    // Adds up the entries named Currency_Gold; a list without gold gives 0.
    static std::int64_t GoldOf(const GameManager::RewardList& items) {
        std::int64_t gold = 0;
        for (const auto& item : items) {
            if (item->ItemName() == "Currency_Gold") {
                gold += item->ItemAmount().ToInt64();
            }
        }
        return gold;
    }

    // g_order points here between SetUp and TearDown. Tests clear it between phases to compare
    // just the events of the next step.
    std::vector<std::string> order;
    std::vector<std::unique_ptr<BusNote>> notes;

    // Declared after notes, so it is destroyed before the receivers it was given.
    Quarn::Event::SubscriptionList subscriptions_;
};

TEST_F(RunLifeCycleTest, AFreshRunStartsInOrderEndsOncePaysOnceRestartsAndGoesHome) {
    StartApp();
    RunRandom::Seed(3);
    PlayUntilStarted(GameMode::Normal, 1);
    // The whole list is compared, so an additional, missing or swapped event fails the test. The
    // loading icon is hidden twice, once before OnGameInit and once after OnGameStart.
    EXPECT_EQ(order, (std::vector<std::string>{"bus:HideLoadingIcon", "OnGameInit", "hero.Init",
                                               "OnGameStart", "bus:HideLoadingIcon",
                                               "bus:GetScroll", "bus:GameStart"}));
    EXPECT_TRUE(Run().isInited);
    ASSERT_NE(Run().GameData().Hero(), nullptr);
    EXPECT_EQ(Run().GameData().Hero()->GetSceneObject().Parent(), Run().GetHeros());
    EXPECT_EQ(Run().BuffTypes(),
              (std::vector<BuffType>{BuffType::General, BuffType::Arrow, BuffType::Sword}));
    EXPECT_EQ(Run().SaveData(), Save()) << "the run plays on the player's own save";

    // Victory, and a second end in the same run: reported and paid once.
    order.clear();
    // Read before the run ends; the later sums are measured against it.
    const std::int64_t goldBefore = Save()->Currency_Gold.Value();
    // Three ends in a row, the last of the opposite kind: the first one decides, and the other two
    // must leave no trace.
    Bus::Send<Bus::Victory>(true);
    Bus::Send<Bus::Victory>(true);
    Bus::Send<Bus::GameOver>(false);
    EXPECT_EQ(std::count(order.begin(), order.end(), "finish Normal 1"), 1);
    // Counting by prefix also catches a second report with another level, such as the "finish
    // Normal 0" of a loss, which the exact match above would miss.
    EXPECT_EQ(std::count_if(order.begin(), order.end(),
                            [](const std::string& s) { return s.starts_with("finish"); }),
              1);
    EXPECT_EQ(Save()->PassedMode.Value(), 1);
    const auto rewards = Run().GetGameOverRewards(true);
    EXPECT_EQ(GoldOf(rewards), 174) << "Normal level 1: 173.5 rounded half to even";
    EXPECT_EQ(Save()->Currency_Gold.Value(), goldBefore + 174);
    // The second call returns the same amount for display but leaves the save alone, so a result
    // panel may ask again.
    const auto again = Run().GetGameOverRewards(true);
    EXPECT_EQ(GoldOf(again), 174);
    EXPECT_EQ(Save()->Currency_Gold.Value(), goldBefore + 174) << "never paid twice";

    // A restart is a new run in the same scene: it can end and pay again.
    order.clear();
    // No frame runs between this call and the comparison, so the restart has to raise these events
    // before it returns.
    Run().GameRestart();
    // The book's preset is granted once, by the scroll manager in the restart event: the run
    // sends no second "GetScroll" for it.
    EXPECT_EQ(order, (std::vector<std::string>{"hero.Reset", "OnGameRestart", "OnGameStart",
                                               "bus:HideLoadingIcon"}));
    EXPECT_FALSE(Run().IsGameFinished());
    EXPECT_EQ(Run().CurMode(), GameMode::Normal);
    order.clear();
    // The restarted run is lost on level 1, so no level is complete and the report says 0, where
    // the win above said 1.
    Bus::Send<Bus::GameOver>(false);
    EXPECT_EQ(std::count(order.begin(), order.end(), "finish Normal 0"), 1)
        << "a loss reports the last level completed";
    Run().GetGameOverRewards(false);
    // In this mode a loss on level 1 pays as well: one payment of 174 per run gives 348 over the
    // two.
    EXPECT_EQ(Save()->Currency_Gold.Value(), goldBefore + 2 * 174);
    EXPECT_EQ(Save()->PassedMode.Value(), 1) << "a loss passes nothing";

    order.clear();
    Run().GoLobby();
    ASSERT_TRUE(RunUntilScene("Lobby"));
    // The run manager goes away with its scene.
    EXPECT_FALSE(GameManager::IsExist());
    EXPECT_EQ(std::count(order.begin(), order.end(), "bus:EnterLobby"), 1);
    EXPECT_EQ(World().GetTime().timeScale, 1.0f);
}

TEST_F(RunLifeCycleTest, ADailyChallengeWinPaysItsRowAndSpendsOneTicketALossNothing) {
    // The table is on disk before StartApp builds the app. It holds a single Sub1 row, and level 1
    // is paid from it although its Hard is 2.
    std::filesystem::create_directories(root / "data" / "tables");
    WriteFile("data/tables/sub_challenge.json", R"({"Sub1": [{"Hard": 2, "Rewards": [
        {"Key": "Currency_Gold", "Value": 500}, {"Key": "Currency_Gem", "Value": 5}],
        "Skills": []}]})");
    StartApp();
    PlayUntilStarted(GameMode::Sub1, 1);
    EXPECT_EQ(Run().CurMode(), GameMode::Sub1);
    EXPECT_FLOAT_EQ(Run().Formula().GetFlySwordDistance(10.0f), 5.5f)
        << "the daily challenges reach one further";
    // The balances are taken after the start-up and before the win, so the differences below come
    // from the end of the run alone.
    const std::int64_t tickets = Save()->Currency_ChallengeTicket_Sub1.Value();
    const std::int64_t gold = Save()->Currency_Gold.Value();
    const std::int64_t gems = Save()->Currency_Gem.Value();
    Bus::Send<Bus::Victory>(true);
    EXPECT_EQ(GoldOf(Run().GetGameOverRewards(true)), 500);
    // A second request, so the sums below also show that gold, gems and the ticket are booked
    // once.
    Run().GetGameOverRewards(true);
    EXPECT_EQ(Save()->Currency_Gold.Value(), gold + 500);
    EXPECT_EQ(Save()->Currency_Gem.Value(), gems + 5);
    EXPECT_EQ(Save()->Currency_ChallengeTicket_Sub1.Value(), tickets - 1);
    EXPECT_EQ(Save()->PassedMode.Value(), 0) << "a challenge passes no story mode";

    Run().GameRestart();
    Bus::Send<Bus::GameOver>(false);
    // Unlike a lost "Normal" run, a lost challenge returns an empty list.
    EXPECT_TRUE(Run().GetGameOverRewards(false).empty());
    EXPECT_EQ(Save()->Currency_ChallengeTicket_Sub1.Value(), tickets - 1)
        << "a loss spends nothing";
    EXPECT_EQ(Save()->Currency_Gold.Value(), gold + 500);
}

TEST_F(RunLifeCycleTest, TheTowerPaysEveryClearedLevelMergedByItemName) {
    StartApp();
    // The tower goes on above the best level reached.
    Save()->StageBestScore.Set("Main", 4);
    PlayUntilStarted(GameMode::Main, 1);
    // Level 1 was asked for, but the best score of 4 in the save wins: 4 + 1 = 5.
    EXPECT_EQ(Run().GetStartLevel(), 5);
    Bus::Send<Bus::GameOver>(false);
    EXPECT_TRUE(Run().GetGameOverRewards(false).empty()) << "a loss on the start level";

    Run().GameRestart();
    // Set by hand after the restart, to make a run from level 1 to 3. A win counts the current
    // level as cleared, so three levels are paid.
    Run().GetWorldGenerator()->startLevel = 1;
    Run().GetWorldGenerator()->curLevel = 3;
    const std::int64_t dust = Save()->Currency_ScrollDust.Value();
    Bus::Send<Bus::Victory>(true);
    // Kept as pairs in list order, so the comparison also fixes the order of the items and shows
    // one entry for each name.
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& item : Run().GetGameOverRewards(true)) {
        items.emplace_back(item->ItemName(), item->ItemAmount().ToString());
    }
    // Levels 1 to 3: gold 100 + 200 + 200, dust of 1 and 3, normal tickets of 2.
    EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{
                         {"Currency_Gold", "500"},
                         {"Currency_ScrollDust", "200"},
                         {"Currency_ScrollTicket_Normal", "2"}}));
    EXPECT_EQ(Save()->Currency_ScrollDust.Value(), dust + 200);
}

TEST_F(RunLifeCycleTest, ResumeRestoresTheChosenGameSpeedAndPauseStopsTime) {
    StartApp();
    PlayUntilStarted(GameMode::Normal, 1);
    int paused = 0;
    Run().OnPauseGame.Add([&] { ++paused; });
    Run().PauseGame();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(World().GetTime().timeScale, 0.0f);
    // Chosen during the pause: resuming has to read the speed level at that moment, not put back
    // the scale from before the pause.
    SpeedUpBtnController::Instance()->speedUpLevel = 2;
    Run().ResumeGame();
    EXPECT_EQ(World().GetTime().timeScale, 2.0f);
}

TEST_F(RunLifeCycleTest, AStartUpThatFailsIsLoggedAndStillStartsTheRun) {
    StartApp();
    // A run scene without its world: the start-up stops at the world's step.
    World().GetSceneManager().RegisterScene(
        "PrototypeScene", [](Engine::Scene& scene) { Quarn::Testing::BuildRunManagers(scene); });
    // Capturing begins before PLAY, so that the message of the failing start-up is not missed.
    Engine::LogCapture log;
    Root().PlayGame(GameMode::Normal, 1);
    ASSERT_TRUE(RunUntilScene("PrototypeScene"));
    // PlayUntilStarted cannot be used here, as it waits for the "GameStart" that this run does not
    // send.
    ASSERT_TRUE(driver->RunUntil([&] { return log.Contains("the run's start-up failed"); }, 50));
    // A few more frames give a late "GameStart" or a further hide of the icon the chance to show
    // up in the counts below.
    driver->RunFrames(5);
    EXPECT_TRUE(Run().isInited) << "the run goes on with what was set up";
    EXPECT_EQ(std::count(order.begin(), order.end(), "bus:GameStart"), 0)
        << "a start-up that did not finish is not announced";
    EXPECT_EQ(std::count(order.begin(), order.end(), "bus:HideLoadingIcon"), 2)
        << "the loading icon never stays up";
    Run().GoLobby();
    EXPECT_TRUE(RunUntilScene("Lobby")) << "the way home stays open";
}

}  // namespace
}  // namespace Quarn::Game
