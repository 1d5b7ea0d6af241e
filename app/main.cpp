// The quarn executable: parses the command line and runs the game, or the engine demo scene.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DisplayStack.h"
#include "app/GameApp.h"
#include "app/GameContent.h"
#include "app/SceneNames.h"
#include "app/autoplay/AutoplayRoad.h"
#include "app/autoplay/CareerRoad.h"
#include "engine/async/AwaitedWork.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClockDriver.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/FolderLock.h"
#include "engine/services/PlayerDataFolder.h"
#include "framework/online/OnlineSettings.h"
#include "framework/vocab/GameMode.h"

namespace {

Engine::World* g_world = nullptr;

void RequestQuit(int) {
    if (g_world != nullptr) {
        g_world->RequestQuit();
    }
}

struct CommandLine {
    bool headless = false;
    bool demo = false;
    std::int64_t frames = 600;
    bool framesGiven = false;
    std::vector<std::string> online;
    // The scripted player's road (headless only). Unset: the road, unless --frames asks for a
    // frame count, which keeps the login-only run that scripts rely on.
    std::string until;
    std::uint64_t seed = 1;
    std::string chapter = "Normal";
    std::string outcome = "die";
    // "chapter" (one chapter, the default) or "career"; a career is played leg by leg.
    std::string road = "chapter";
    std::string leg;
};

// Frames each app of the scripted player's road may run when --frames does not say.
constexpr std::int64_t kRoadFrames = 200000;

// Frames a headless game keeps running once it is in the lobby (2.5 s), so the lobby is drawn
// after the login's toasts have gone.
constexpr std::int64_t kFramesInLobby = 150;

// Headless runs take one screenshot of their last frame into the player's folder. With a goal
// they stop once it is met (plus kFramesInLobby), or after options.frames at the latest.
void Drive(Engine::World& world, Quarn::Main::DisplayStack& display, const CommandLine& options,
           const char* shotName, const std::function<bool()>& goal = {}) {
    g_world = &world;
    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);
    if (options.headless) {
        // Each frame waits for the replies and loads the one before it asked for, so the login
        // goes as fast as the server answers and lands on the same frames every time.
        Engine::AwaitedWork::SetHeadlessPatience(Engine::AwaitedWork::kGamePatience);
        Engine::HeadlessDriver driver(world, 1.0f / 60.0f);
        const std::int64_t budget = options.frames > 1 ? options.frames - 1 : 0;
        if (goal) {
            if (driver.RunUntil(goal, budget)) {
                driver.RunFrames(kFramesInLobby);
            }
        } else {
            driver.RunFrames(budget);
        }
        display.RequestScreenshot(Engine::PlayerDataFolder::FromEnvironment().Path() /
                                  "screenshots" / shotName);
        driver.RunFrames(1);
        display.WaitForScreenshots();
    } else {
        Engine::WallClockDriver driver(world);
        driver.Run();
    }
    world.SendApplicationQuit();
    g_world = nullptr;
}

int RunDemo(const CommandLine& options) {
    Engine::World world;
    Quarn::Main::DisplayStack display(world, options.headless,
                                      Quarn::GameAppOptions::FromEnvironment().dataFolder);
    const Quarn::Main::GameContent* content = Quarn::Main::GameContent::Provided();
    if (content == nullptr) {
        std::fprintf(stderr, "quarn: no game content is linked in\n");
        return 1;
    }
    content->registerDemo(world);
    if (!world.GetSceneManager().LoadScene(content->demoSceneName)) {
        return 1;
    }
    Drive(world, display, options, "demo.png");
    std::printf("quarn: %s demo: %s\n", options.headless ? "headless" : "windowed",
                content->demoSummary(world).c_str());
    return 0;
}

int RunRoad(const CommandLine& options) {
    Quarn::Autoplay::RoadOptions road;
    const std::optional<Quarn::Main::GameMode> chapter =
        Quarn::Main::ParseGameMode(options.chapter);
    if (!chapter) {
        std::fprintf(stderr, "quarn: --chapter %s names no chapter (Normal, Hard, Hell, C4..)\n",
                     options.chapter.c_str());
        return 2;
    }
    road.player.chapter = *chapter;
    road.player.outcome =
        options.outcome == "win" ? Quarn::Autoplay::Outcome::Win : Quarn::Autoplay::Outcome::Die;
    road.player.screenshots = Engine::PlayerDataFolder::FromEnvironment().Path() / "screenshots";
    road.seed = options.seed;
    road.frameBudget = options.framesGiven ? options.frames : kRoadFrames;
    if (options.road == "career") {
        const std::optional<Quarn::Autoplay::CareerLeg> leg =
            Quarn::Autoplay::ParseCareerLeg(options.leg);
        if (!leg) {
            std::fprintf(stderr,
                         "quarn: the career is played in legs (--leg first, second or third), "
                         "one start each; scripts/career-road.sh plays them all\n");
            return 2;
        }
        return Quarn::Autoplay::PlayCareerLeg(*leg, road, &Quarn::Autoplay::WaitToBeKilled)
                       .failure.empty()
                   ? 0
                   : 1;
    }
    return Quarn::Autoplay::PlayRoad(road).failure.empty() ? 0 : 1;
}

// Exit status of a game turned away because another one plays on its player folder.
constexpr int kFolderInUse = 3;
// Exit status of a game that cannot keep the player's data (the folder or its store unusable).
constexpr int kFolderUnusable = 4;

int RunGame(const CommandLine& options) {
    // Two games on one player folder would each write the save and the last would silently undo
    // the other's progress: the first one holds the folder until it ends.
    const std::filesystem::path home = Engine::PlayerDataFolder::FromEnvironment().Path();
    std::string why;
    bool heldElsewhere = false;
    const std::optional<Engine::FolderLock> folderLock =
        Engine::FolderLock::TryAcquire(home, &why, &heldElsewhere);
    if (!folderLock && heldElsewhere) {
        std::fprintf(stderr,
                     "quarn: the player folder %s is in use by another game (%s); close that game "
                     "or set QUARN_HOME to another folder\n",
                     home.string().c_str(), why.c_str());
        return kFolderInUse;
    }
    if (!folderLock) {
        Engine::Application::ShowFatalError(
            "The game cannot start",
            "The player folder " + home.string() + " cannot be written (" + why +
                "). Check its permissions and the free space, or set QUARN_HOME to another "
                "folder.");
        return kFolderUnusable;
    }
    Quarn::GameAppOptions appOptions = Quarn::GameAppOptions::FromEnvironment();
    std::optional<Quarn::Network::OnlineSettings> online =
        Quarn::Network::OnlineSettings::LoadForStartup(appOptions.dataFolder, options.online);
    if (!online) {
        return 2;
    }
    Quarn::Network::OnlineSettings::Install(std::move(*online));
    const bool road = options.until.empty() ? !options.framesGiven : options.until == "end";
    if (options.headless && road) {
        return RunRoad(options);
    }

    appOptions.headless = options.headless;
    Quarn::GameApp app(appOptions);
    if (const std::optional<std::string>& failure = app.StorageFailure()) {
        // Before the login: no account is made and nothing reaches a server.
        Engine::Application::ShowFatalError(
            "The game cannot start",
            "The player's data cannot be kept: " + *failure +
                ". Close other programs that use the player folder, free some disk space, and "
                "start the game again.");
        return kFolderUnusable;
    }
    Quarn::Main::DisplayStack display(app.World(), options.headless, appOptions.dataFolder);
    app.UseInput(&display.GetInput());
    app.Start();
    Engine::SceneManager& scenes = app.World().GetSceneManager();
    bool enteredLobby = false;
    scenes.sceneLoaded.Add([&enteredLobby](Engine::Scene& scene, Engine::LoadMode) {
        if (scene.Name() == Quarn::Main::SceneNames::Lobby && !enteredLobby) {
            enteredLobby = true;
            std::printf("quarn: entered the lobby\n");
            std::fflush(stdout);
        }
    });
    Drive(app.World(), display, options, "game.png", [&enteredLobby] { return enteredLobby; });
    std::printf("quarn: %s game ended in scene \"%s\" after %lld frames\n",
                options.headless ? "headless" : "windowed", scenes.ActiveSceneName().c_str(),
                static_cast<long long>(app.World().GetTime().frameCount));
    if (options.headless && !enteredLobby) {
        std::fprintf(stderr, "quarn: the headless game did not reach the lobby\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"quarn"};
    CommandLine options;
    cli.add_flag("--headless", options.headless, "Run without a display");
    cli.add_flag("--demo", options.demo, "Run the engine demo scene instead of the game");
    cli.add_option("--frames", options.frames,
                   "Frames to run headless before exiting (alone: the login-only run; with "
                   "--until end: each app of the scripted player's road)")
        ->check(CLI::PositiveNumber)
        ->each([&options](const std::string&) { options.framesGiven = true; });
    cli.add_option("--until", options.until,
                   "Headless: play the whole road with the scripted player (end, the default "
                   "without --frames), or only log in and stop in the lobby (lobby)")
        ->check(CLI::IsMember({"end", "lobby"}));
    cli.add_option("--seed", options.seed, "The seed of the scripted player's run");
    cli.add_option("--chapter", options.chapter, "The chapter the scripted player plays");
    cli.add_option("--outcome", options.outcome, "Whether the scripted player aims to win or die")
        ->check(CLI::IsMember({"win", "die"}));
    cli.add_option("--road", options.road,
                   "The scripted player's road: one chapter (chapter, the default) or a new "
                   "player's first days (career)")
        ->check(CLI::IsMember({"chapter", "career"}));
    cli.add_option("--leg", options.leg,
                   "The part of the career this start plays (first, second, third)")
        ->check(CLI::IsMember({"first", "second", "third"}));
    cli.add_option("--online", options.online,
                   "An online setting as key=value (config_host, ntp_host, ntp_port, "
                   "time_service, signing_secret, cipher_iv); repeatable");
    CLI11_PARSE(cli, argc, argv);
    return options.demo ? RunDemo(options) : RunGame(options);
}
