/*
 * Plays headless game sessions frame by frame and judges them by the save they leave behind.
 * PlayRoad lets PlayApp drive the scripted player through one app, then has RestartAndCheck bring
 * up a second app through RunUntilLobby and compare the records. Each session lives in a
 * HeadlessApp on the stack, so the first app has been told to quit and is gone before the second
 * one starts. A RoadResult passes through the steps by reference, and its failure text steers
 * them: while it is empty the road goes on, and once it is set the restart is skipped.
 */
#include "app/autoplay/AutoplayRoad.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/DisplayStack.h"
#include "app/GameApp.h"
#include "app/SceneNames.h"
#include "economy/draw/ScrollChestDraw.h"
#include "economy/enhance/UIEnhanceGold.h"
#include "engine/async/AwaitedWork.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/vocab/GameMode.h"
#include "lobby/UIEnhancePet.h"
#include "run/RunRandom.h"

namespace Quarn::Autoplay {

namespace {

// Serves both as the driver's step and as the amount added to the simulated time, so the two must
// stay one value.
constexpr float kFrameStep = 1.0f / 60.0f;

// Without a current save every field keeps its default, which reads the same as a new player's
// record: no gold, score 0, no finished run. A chapter with no stored score also gives 0.
SavedResults ReadSave(Main::GameMode chapter) {
    SavedResults results;
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return results;
    }
    results.gold = save->Currency_Gold.Value();
    results.bestScore = save->StageBestScore.GetValueOrDefault(Main::ToString(chapter), 0);
    const auto& log = save->LifetimeLog;
    results.playedToTheEnd = std::find(log.begin(), log.end(), "FirstGameOver") != log.end();
    return results;
}

void PrintSave(const char* when, const SavedResults& results) {
    std::printf("quarn: autoplay: saved record %s: gold %lld, best score %d, finished run %s\n",
                when, static_cast<long long>(results.gold), results.bestScore,
                results.playedToTheEnd ? "yes" : "no");
    std::fflush(stdout);
}

// Counts the calling thread only, so worker threads add nothing. Only the difference of two
// readings is used.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

GameAppOptions HeadlessOptions() {
    GameAppOptions options = GameAppOptions::FromEnvironment();
    options.headless = true;
    return options;
}

// One headless app on the environment's folders, started, with its display and frame driver;
// it is told of the quit when it goes. Its frames wait for the replies and loads the frame
// before asked for, so they land on the same frames on any machine.
struct HeadlessApp {
    // The order of these members matters: each initialiser reads the ones above it, and
    // destruction runs in reverse, so the driver and the display go before the app whose world
    // they were given.
    GameAppOptions options = HeadlessOptions();
    GameApp app{options};
    Main::DisplayStack display{app.World(), true, options.dataFolder};
    Engine::HeadlessDriver driver{app.World(), kFrameStep};

    HeadlessApp() {
        Engine::AwaitedWork::SetHeadlessPatience(Engine::AwaitedWork::kGamePatience);
        app.UseInput(&display.GetInput());
        app.Start();
    }
    // The body runs before any member is destroyed, so the quit reaches a world that still has its
    // display and driver.
    ~HeadlessApp() { app.World().SendApplicationQuit(); }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;
};

}  // namespace

void PlayApp(const RoadOptions& options, RoadResult& result) {
    HeadlessApp game;
    GameApp& app = game.app;
    Engine::HeadlessDriver& driver = game.driver;
    if (options.appStarted) {
        options.appStarted(app.Services());
    }
    // The run's and the lobby's draws (chests, pets, gold enhancements) follow the seed, so a
    // road plays alike each time.
    Game::RunRandom::Seed(options.seed);
    // With seed 1 and chestSeed 4, the chests draw from 4 while the run, the pets and the gold
    // enhancements draw from 1.
    Store::ScrollChestDraw::DrawRandom().Seed(options.chestSeed.value_or(options.seed));
    Lobby::UIEnhancePet::DrawRandom().Seed(options.seed);
    Lobby::UIEnhanceGold::DrawRandom().Seed(options.seed);

    // The caller's options are const, so the milestone hook is wrapped on a copy. The caller's own
    // hook is kept in tell and still hears every milestone, after the record has been read.
    PlayerOptions playerOptions = options.player;
    const auto tell = playerOptions.onMilestone;
    playerOptions.onMilestone = [&result, &options, tell](const std::string& name) {
        if (name == "lobby") {
            result.beforeRun = ReadSave(options.player.chapter);
            PrintSave("before the run", result.beforeRun);
        }
        if (tell) {
            tell(name);
        }
    };
    ScriptedPlayer player(app.World(), game.display, std::move(playerOptions));
    std::int64_t runFrames = 0;
    double runCpuStart = 0.0;
    double lastRunCpu = 0.0;
    double sampledSimulated = 0.0;
    for (std::int64_t frame = 0; frame < options.frameBudget && !player.Finished(); ++frame) {
        // The player's look at the screen is part of the frame it plays, and is timed with it.
        const bool inRun = player.InRun();
        // These counters are read before the frame and compared after it, which tells whether this
        // very frame drew, handed over a save or waited.
        const std::uint64_t drawn = game.display.FramesDrawn();
        const std::uint64_t commits = Engine::Preferences::CommitCount();
        const auto waitedBefore = Engine::AwaitedWork::TimeWaited();
        const auto start = std::chrono::steady_clock::now();
        if (inRun && runFrames == 0) {
            runCpuStart = ThreadCpuSeconds();
            lastRunCpu = runCpuStart;
        }
        // runFrames counts the run frames already finished, so with a start-up of 60 the first
        // probed frame is the 61st. Both begin and end must be given, and every begin is then
        // paired with an end.
        const bool probed = inRun && runFrames >= RoadResult::kRunStartupFrames &&
                            options.runFrameProbe.begin && options.runFrameProbe.end;
        if (probed) {
            options.runFrameProbe.begin();
        }
        player.BeforeFrame();
        if (probed && options.runFrameProbe.drawing && game.display.DrawsNextFrame()) {
            options.runFrameProbe.drawing();
        }
        driver.RunFrames(1);
        if (probed) {
            options.runFrameProbe.end(player.InRun() && game.display.FramesDrawn() == drawn);
        }
        // The frame that leaves the run builds the lobby: it belongs to the lobby. The run's
        // frames follow each other, so its processor time is read at its two ends.
        if (inRun && !player.InRun() && result.runCpuSeconds == 0.0) {
            // The figures reach only to the last sample. A run of 100 counted frames is sampled at
            // 96, so the last four are left out of both numbers; a run shorter than 32 frames
            // leaves both at 0.
            result.runCpuSeconds = lastRunCpu - runCpuStart;
            result.runCpuSimulatedSeconds = sampledSimulated;
        }
        if (inRun && player.InRun()) {
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            result.runSimulatedSeconds += kFrameStep;
            result.runWallSeconds += wall;

            if (++runFrames <= RoadResult::kRunStartupFrames) {
                result.runStartupWallSeconds += wall;
            } else if (game.display.FramesDrawn() == drawn) {
                // A frame of 20 ms that waited 15 ms counts as 5 ms of work. The maxima are kept
                // apart, so they may come from different frames.
                const double waited =
                    std::chrono::duration<double>(Engine::AwaitedWork::TimeWaited() - waitedBefore)
                        .count();
                const double work = wall - waited;
                result.runWorstFrameSeconds = std::max(result.runWorstFrameSeconds, work);
                result.runWorstFrameWithWaitSeconds =
                    std::max(result.runWorstFrameWithWaitSeconds, wall);
                result.runWorstWaitSeconds = std::max(result.runWorstWaitSeconds, waited);
                if (Engine::Preferences::CommitCount() == commits) {
                    result.runWorstSimulationFrameSeconds =
                        std::max(result.runWorstSimulationFrameSeconds, work);
                }
            }
            if (runFrames % RoadResult::kCpuSampleFrames == 0) {
                // Both values are taken on the same frame so that they cover the same stretch of
                // the run.
                lastRunCpu = ThreadCpuSeconds();
                sampledSimulated = result.runSimulatedSeconds;
            }
        }
        if (app.World().QuitRequested()) {
            break;
        }
    }
    driver.RunFrames(1);  // the last milestone's screenshot
    game.display.WaitForScreenshots();
    // The report must be filled in before beforeQuit, because a hook may look through its
    // milestones, as the second career leg does.
    result.report = player.Report();
    if (options.beforeQuit) {
        options.beforeQuit();
    }
    // Read while the app still lives, after the hook and before the quit that comes when game goes
    // out of scope.
    result.afterRun = ReadSave(options.player.chapter);
    PrintSave("after the run", result.afterRun);
    if (!player.Finished()) {
        result.failure =
            "the road did not end within " + std::to_string(options.frameBudget) + " frames";
    } else if (!result.report.failure.empty()) {
        result.failure = result.report.failure;
    }
}

namespace {

void RestartAndCheck(const RoadOptions& options, RoadResult& result) {
    // The frame count is not needed here: afterRestart stays empty unless the lobby was reached.
    RunUntilLobby(options.frameBudget,
                  [&] { result.afterRestart = ReadSave(options.player.chapter); });
    if (!result.afterRestart) {
        result.failure = "the restarted game did not reach the lobby";
        return;
    }
    PrintSave("after a restart", *result.afterRestart);
    // Equality comes first, so the checks below can look at afterRun alone and speak for both
    // records.
    if (!(*result.afterRestart == result.afterRun)) {
        result.failure = "the restarted game's record differs from the one the run left";
    } else if (!result.afterRun.playedToTheEnd) {
        result.failure = "the record does not note the finished run";
    } else if (result.afterRun.gold < result.beforeRun.gold) {
        result.failure = "the run's rewards are missing from the record";
    } else if (result.report.shownScore >= 0 &&
               result.afterRun.bestScore <
                   std::max(result.beforeRun.bestScore, result.report.shownScore)) {
        // A negative shown score skips this check. With an earlier best of 500 and a shown 420 the
        // record must hold at least 500; with a shown 650, at least 650.
        result.failure = "the record's best score is below the score the end panel showed";
    }
}

}  // namespace

std::optional<std::int64_t> RunUntilLobby(std::int64_t frameBudget,
                                          const std::function<void()>& inLobby) {
    HeadlessApp game;
    Engine::SceneManager& scenes = game.app.World().GetSceneManager();
    // The scene is looked at before each frame, so the result is the number of frames already run,
    // and 0 is possible.
    for (std::int64_t frame = 0; frame < frameBudget; ++frame) {
        if (scenes.ActiveSceneName() == Main::SceneNames::Lobby) {
            if (inLobby) {
                inLobby();
            }
            return frame;
        }
        game.driver.RunFrames(1);
    }
    return std::nullopt;
}

RoadResult PlayRoad(const RoadOptions& options) {
    RoadResult result;
    PlayApp(options, result);
    if (result.failure.empty()) {
        std::printf("quarn: autoplay: restarting the game on the same player folder\n");
        RestartAndCheck(options, result);
    }
    if (result.failure.empty()) {
        std::printf("quarn: autoplay: road complete\n");
    } else {
        std::printf("quarn: autoplay: road failed: %s\n", result.failure.c_str());
    }
    std::fflush(stdout);
    return result;
}

}  // namespace Quarn::Autoplay
