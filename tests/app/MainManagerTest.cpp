// Tests of the app root: start-up order, locale and frame rate, mode changes and the scene flow.
#include <gtest/gtest.h>

#include "app/MainManager.h"
#include "app/PlayerCultureHelper.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Localization.h"
#include "framework/analytics/LogDispatcher.h"
#include "framework/analytics/LogManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/OnlineSettings.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "run/GameManager.h"
#include "tests/app/AppFixture.h"

namespace Quarn::Main {
namespace {

using Testing::AppFixture;
using Testing::BusRecorder;

// Drives the real app headless and checks what its root does on start-up, on mode changes, when
// entering a run and when going back to the lobby. The usual path is StartToLogin, then a call or
// a bus message, then frames until a named scene is active. The events listed here are recorded in
// order, each with its arguments and the scene active at that moment, and the tests compare that
// record with the root's state, the log and the recorded analytics. Tests clear the record after
// start-up so that it holds only their own steps.
const std::vector<std::string> kFlowEvents = {"ShowLoadingIcon", "HideLoadingIcon", "OnLeaveLobby",
                                              "OnLeaveInGame",   "EnterLobby",      "UpdateRedDot"};

// The app, its frame driver and the scratch folder come from AppFixture; this class adds the
// recorder and the shortcuts for reaching the root.
class MainManagerTest : public AppFixture {
protected:
    /// Builds and starts the app, records the flow events and runs until "Login" is active.
    void StartToLogin() {
        Build();
        // Listening begins between Build and Start: the dispatcher exists by then, and nothing
        // sent during start-up is missed.
        bus.Listen(*Event::Dispatcher::Instance(), World(), kFlowEvents);
        app->Start();
        // The app root's scene flow is under test here; the login screen, which would reach
        // for the network, has tests of its own.
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
    }
    // Looks the root up anew on each call, because a test may tear the app down and build another.
    // Valid only while an app is running.
    MainManager& Root() { return *MainManager::Instance(); }
    // Goes through the dispatcher, so the handler that the root registered is tested too. The
    // effect can be checked right after the call, without running a frame.
    void SendChangeMode(Event::EventArgs args) {
        Event::Dispatcher::Instance()->Dispatch("ChangeMode", args);
    }

    BusRecorder bus;
};

TEST_F(MainManagerTest, StartsInTheSpecifiedOrderAndLandsOnLogin) {
    Build();
    app->Start();
    // Start leaves the Init scene active; the steps checked below happen in the first frame.
    ASSERT_EQ(ActiveScene(), "Init");
    MainManager* root = MainManager::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetSceneObject().Name(), "MainManager");
    // Taken now, while the Init scene still exists, because it is checked after that scene has
    // gone.
    Engine::Ref<Engine::SceneObject> background = root->initBG;

    // At the frame-rate line, analytics are up and "ChangeMode" is not registered yet.
    bool analyticsUpAtFps = false;
    // The value -1 means the line was never logged. Both checks below then fail instead of passing
    // by chance.
    int changeModeHandlersAtFps = -1;
    // The log line serves as a probe in the middle of start-up, a moment that no frame boundary
    // exposes. The function captures locals by reference, so the previous sink is put back right
    // after the frame.
    Engine::Log::Sink previous = Engine::Log::SetSink([&](Engine::LogLevel, std::string_view text) {
        if (text == "FPS: 60") {
            analyticsUpAtFps = Log::Internal::LogDispatcher::Services().design->IsInitialized();
            changeModeHandlersAtFps =
                static_cast<int>(Event::Dispatcher::Instance()->HandlerCount("ChangeMode"));
        }
    });
    driver->RunFrames(1);
    Engine::Log::SetSink(previous);

    EXPECT_TRUE(analyticsUpAtFps);
    EXPECT_EQ(changeModeHandlersAtFps, 0);
    // With the classic locale, C++ streams write numbers with a point and without grouping,
    // whatever the player's language is.
    EXPECT_EQ(std::locale().name(), "C");
    EXPECT_EQ(World().TargetFrameRate(), 60);
    EXPECT_TRUE(root->KeepScreenAwake());
    EXPECT_EQ(root->VSyncCount(), 0);
    // There were no handlers at the frame-rate line and there is one now, so the registration
    // comes after the frame rate is set.
    EXPECT_EQ(Event::Dispatcher::Instance()->HandlerCount("ChangeMode"), 1u);

    ASSERT_TRUE(RunUntilScene("Login"));
    // The same object as before, although the Init scene it started with is unloaded, as the last
    // check shows.
    EXPECT_EQ(MainManager::Instance(), root) << "the app root survives the start scene";
    ASSERT_TRUE(background);
    EXPECT_FALSE(background->ActiveSelf()) << "the start-up background hides once Login is in";
    EXPECT_EQ(World().GetSceneManager().GetSceneByName("Init"), nullptr);
}

// The two settings are independent: the row with the unknown locale "xx" falls back to "en" but
// still gets its 120 frames per second.
TEST_F(MainManagerTest, FrameRateAndLocaleComeFromThePreferences) {
    const struct {
        std::optional<int> fps;
        std::optional<std::string> locale;
        int expectedFps;
        std::string expectedLocale;
    } cases[] = {
        {std::nullopt, std::nullopt, 60, "en"},  // first start: defaults, service's own locale
        {30, std::string("de"), 30, "de"},
        {120, std::string("xx"), 120, "en"},  // a locale not offered is ignored
        {std::nullopt, std::string(""), 60, "en"},
    };
    for (const auto& c : cases) {
        SetPreferences([&](Engine::Preferences& store) {
            // Values from the previous case would otherwise remain, and a case without a setting
            // would not be a first start.
            store.DeleteAll();
            if (c.fps) {
                store.SetInt("FPS", *c.fps);
            }
            // No value leaves the key out altogether, while the last case stores an empty string;
            // both must end at "en".
            if (c.locale) {
                store.SetString("selected_locale", *c.locale);
            }
        });
        // Created before the start, because the frame-rate line is logged on the way to Login.
        Engine::LogCapture log;
        StartToLogin();
        EXPECT_EQ(World().TargetFrameRate(), c.expectedFps);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "FPS: " + std::to_string(c.expectedFps)));
        EXPECT_EQ(app->Services().localization->SelectedLocale(), c.expectedLocale)
            << c.locale.value_or("<none>");
        // The driver works on the app's world, so it goes first. The next case then builds both
        // anew.
        driver.reset();
        app.reset();
    }
}

TEST_F(MainManagerTest, TextLookupsFollowTheChosenLocaleOfTheApp) {
    // The preference has to be stored before the app starts, since the locale is chosen during
    // start-up.
    SetPreferences([](Engine::Preferences& store) { store.SetString("selected_locale", "de"); });
    StartToLogin();
    EXPECT_EQ(Localization::QuarnLocalization::Get("Common_OK"), "Gut");
    app.reset();
    // Once the app is gone there is no text to look up, and the key itself comes back.
    EXPECT_EQ(Localization::QuarnLocalization::Get("Common_OK"), "Common_OK");
}

TEST_F(MainManagerTest, ChangeModeSetsTheModeAndAsksForTheChapterQuestBadge) {
    StartToLogin();
    Common::GameSaveManager* keeper = Root().GameSaveManager();
    ASSERT_NE(keeper, nullptr);
    // The Login scene is an empty one in these tests, so the save has to be created by hand before
    // a mode can be stored in it.
    keeper->InitSave();  // what the login's data step does
    ASSERT_NE(keeper->SaveData(), nullptr);
    bus.entries.clear();
    // The argument may be the mode itself, its name or its number. The number 5 gives C6, and a
    // name that is not a mode gives Normal.
    const struct {
        Event::EventArgs args;
        GameMode expected;
    } cases[] = {
        {{GameMode::C12}, GameMode::C12},
        {{std::string("Hell")}, GameMode::Hell},
        {{std::string("not a mode")}, GameMode::Normal},
        {{5}, GameMode::C6},
        {{std::string("Sub3")}, GameMode::Sub3},
    };
    for (const auto& c : cases) {
        // Main is expected by none of the rows, so each result has to come from the message just
        // sent.
        Root().CurMode = GameMode::Main;
        SendChangeMode(c.args);
        EXPECT_EQ(Root().CurMode, c.expected);
        // The chosen mode is also written to the save, as its integer value.
        EXPECT_EQ(keeper->SaveData()->LastChooseDifficulty.Value(), static_cast<int>(c.expected));
    }
    // One recorded event per message: a mode change sends nothing else from the listed flow
    // events.
    ASSERT_EQ(bus.Names().size(), std::size(cases));
    for (const auto& entry : bus.entries) {
        ASSERT_EQ(entry.args.size(), 1u);
        // The cast needs the exact type, so the badge path must be sent as a std::string; a
        // character pointer would make it throw.
        EXPECT_EQ(std::any_cast<std::string>(entry.args[0]), "Battle.ChapterQuest");
    }

    bus.entries.clear();
    Root().CurMode = GameMode::Hard;
    SendChangeMode({});
    EXPECT_EQ(Root().CurMode, GameMode::Hard) << "no argument changes nothing";
    EXPECT_TRUE(bus.entries.empty());
}

// The features see the root only through the play-state service: the same object, its mode,
// its start pack and its run start, and nothing once the app is gone.
TEST_F(MainManagerTest, TheFeaturesReachTheRootThroughThePlayState) {
    EXPECT_FALSE(PlayState::IsExist()) << "no app root before the app";
    StartToLogin();
    ASSERT_TRUE(PlayState::IsExist());
    PlayState* state = PlayState::Instance();
    // The root is itself a PlayState, so the service is the same object and not a second one that
    // would need syncing.
    ASSERT_EQ(state, static_cast<PlayState*>(&Root()));

    SendChangeMode({GameMode::C12});
    EXPECT_EQ(state->CurMode, GameMode::C12);
    EXPECT_EQ(state->GameSaveManager(), Root().GameSaveManager());

    GameMode entered = GameMode::Normal;
    // Called inside PlayGame, which is why the mode can be checked before any frame has run.
    state->OnEnterGame.Add([&entered](GameMode mode) { entered = mode; });
    state->PlayGame(GameMode::Hard, 1);
    EXPECT_EQ(entered, GameMode::Hard);
    // The start pack is optional and is filled by PlayGame before the run's scene loads, so the
    // scene can rely on it.
    ASSERT_TRUE(state->GameStartPack().has_value());
    EXPECT_EQ(state->GameStartPack()->Mode(), GameMode::Hard);
    ASSERT_TRUE(RunUntilScene("PrototypeScene"));

    app.reset();
    EXPECT_FALSE(PlayState::IsExist());
}

TEST_F(MainManagerTest, AppThatQuitsWhileARunIsLoadingShutsDownCleanly) {
    StartToLogin();
    // No frame runs between this call and the reset, so the scene load is still pending when the
    // app is destroyed.
    Root().PlayGame(GameMode::Normal, 1);
    EXPECT_NO_THROW(app.reset());
}

TEST_F(MainManagerTest, PlayGameEntersTheRunBeforeItsSceneAndHidesTheIconAfter) {
    StartToLogin();
    bus.entries.clear();
    std::string sceneAtEnterGame;
    // The starting values here are the opposite of what is expected, so a handler that is never
    // called fails the checks.
    bool runManagerAtEnterGame = true;
    GameMode enteredMode = GameMode::Normal;
    // Listeners run while Login is still the active scene and no GameManager exists, so they
    // cannot use the run's objects yet.
    Root().OnEnterGame.Add([&](GameMode mode) {
        enteredMode = mode;
        sceneAtEnterGame = ActiveScene();
        runManagerAtEnterGame = Game::GameManager::IsExist();
    });

    Root().PlayGame(GameMode::C21, 1);
    EXPECT_EQ(enteredMode, GameMode::C21);
    EXPECT_EQ(sceneAtEnterGame, "Login");
    EXPECT_FALSE(runManagerAtEnterGame);
    ASSERT_TRUE(Root().GameStartPack().has_value());
    EXPECT_EQ(Root().GameStartPack()->Mode(), GameMode::C21);
    EXPECT_EQ(Root().GameStartPack()->StartLevel(), 1);

    ASSERT_TRUE(RunUntilScene("PrototypeScene"));
    // One more frame lets the run's own start finish, which sends the second HideLoadingIcon.
    driver->RunFrames(1);
    // The scene's load hides the icon, and so does the run's own start once it is done.
    ASSERT_EQ(bus.Names(), (std::vector<std::string>{"ShowLoadingIcon", "OnLeaveLobby",
                                                     "HideLoadingIcon", "HideLoadingIcon"}));
    // Index 2 is the first HideLoadingIcon, sent when the new scene is already active.
    EXPECT_EQ(bus.entries[2].activeScene, "PrototypeScene");
    ASSERT_TRUE(Game::GameManager::IsExist());
    EXPECT_EQ(Game::GameManager::Instance()->CurMode(), GameMode::C21);

    // Entering the run is also logged: status Start, the mode's name and the start level as the
    // text "1". There is no score, since nothing has been played.
    const auto progression = app->RecordedAnalytics()->EventsOf("design");
    const auto logged = std::find_if(progression.begin(), progression.end(),
                                     [](const auto& e) { return e.kind == "progression"; });
    // Ends the test before the end iterator would be dereferenced below.
    ASSERT_NE(logged, progression.end());
    EXPECT_EQ(std::get<std::string>(*logged->Field("status")), "Start");
    EXPECT_EQ(std::get<std::string>(*logged->Field("progression1")), "C21");
    EXPECT_EQ(std::get<std::string>(*logged->Field("progression2")), "1");
    EXPECT_EQ(logged->Field("score"), nullptr);
}

TEST_F(MainManagerTest, GoLobbySendsEnterLobbyBeforeTheLobbyHasLoaded) {
    StartToLogin();
    Root().PlayGame(GameMode::Normal, 1);
    ASSERT_TRUE(RunUntilScene("PrototypeScene"));
    // The active scene alone is not enough: the run finishes its own start later, and the way back
    // is tested from a run that is ready.
    ASSERT_TRUE(driver->RunUntil([] { return Game::GameManager::Instance()->isInited; }, 50));
    bus.entries.clear();
    int backToLobby = 0;
    Game::GameManager::Instance()->OnBackToLobby.Add([&] { ++backToLobby; });

    Game::GameManager::Instance()->GoLobby();
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(1);
    EXPECT_EQ(backToLobby, 1);
    // The scene flow comes first; the lobby's own start (its chapter, its badges) follows.
    std::vector<std::string> names = bus.Names();
    // Guards the resize, which would pad a shorter list with empty names.
    ASSERT_GE(names.size(), 4u);
    names.resize(4);
    ASSERT_EQ(names, (std::vector<std::string>{"ShowLoadingIcon", "OnLeaveInGame", "EnterLobby",
                                               "HideLoadingIcon"}));
    // EnterLobby goes out while the run's scene is still active, so its listeners cannot count on
    // lobby objects. The icon is hidden only once the lobby is in.
    EXPECT_EQ(bus.entries[2].activeScene, "PrototypeScene");
    EXPECT_EQ(bus.entries[3].activeScene, "Lobby");
    // The run's manager goes with its scene, and Instance() then returns null instead of creating
    // a new one.
    EXPECT_FALSE(Game::GameManager::IsExist());
    EXPECT_EQ(Game::GameManager::Instance(), nullptr);
}

// Builds its own app from options instead of using the fixture's, so that events are written to a
// file under the scratch folder.
TEST_F(MainManagerTest, AnalyticsOfARealRunGoToThePlayersFolderAsJsonLines) {
    GameAppOptions options;
    options.dataFolder = root / "data";
    options.homeFolder = root / "home";
    options.attributionDevKey = "0123456789abcdefABCDEF";
    {
        // Lives in an inner block, so the app is shut down before its file is read.
        GameApp fileApp(options);
        fileApp.Start();
        Engine::HeadlessDriver(fileApp.World()).RunFrames(5);
        const std::string url = MainManager::Instance()->ServerConfigUrl();
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix and leaves the changing end of the address open.
        EXPECT_EQ(url.rfind(Network::OnlineSettings::Current().configHost + "/server.config?t=", 0),
                  0u)
            << url;
    }
    std::ifstream file(root / "home" / "analytics" / "events.jsonl");
    ASSERT_TRUE(file.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    ASSERT_FALSE(lines.empty());
    // A plain text search over the lines, so it finds a word in any field, and quotes have to be
    // part of the search text.
    const auto mentions = [&](const char* text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != line.npos; });
    };
    EXPECT_TRUE(mentions("analytics_initialized"));
    EXPECT_TRUE(mentions("\"attribution\""));
    EXPECT_FALSE(mentions("0123456789abcdefABCDEF")) << "the developer key is never written";
}

// Needs no app, as the function is static. Normal, Hard and Hell are chapters 1 to 3, and from C4
// on the name carries the number. A mode that is no chapter gives -1.
TEST(MainManagerStaticTest, ModeToChapterIdx) {
    Engine::LogCapture log;
    const struct {
        GameMode mode;
        int chapter;
    } cases[] = {{GameMode::Normal, 1}, {GameMode::Hard, 2}, {GameMode::Hell, 3},
                 {GameMode::C4, 4},     {GameMode::C40, 40}, {GameMode::Sub1, -1},
                 {GameMode::Main, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(MainManager::ModeToChapterIdx(c.mode), c.chapter) << ToString(c.mode);
    }
    // Two of the rows give -1, so each logs one error and the valid modes log none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Not Valid Mode"));
}

}  // namespace
}  // namespace Quarn::Main
