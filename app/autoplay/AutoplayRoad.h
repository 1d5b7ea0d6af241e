// AutoplayRoad: the scripted player's whole road, and the saved record checked after it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/autoplay/ScriptedPlayer.h"
#include "framework/playstate/AppServices.h"

namespace Quarn::Autoplay {

/// Told around each run frame after the run's start-up, the scripted player's step included, for
/// counting a frame's work (a profiler's instructions, an allocation counter): begin before it,
/// drawing (when given) after the player's step of a frame that is going to be drawn, end after
/// it, with whether it counts (a frame of the run that drew nothing).
struct RunFrameProbe {
    std::function<void()> begin;
    std::function<void()> drawing;
    std::function<void(bool counts)> end;
};

struct RoadOptions {
    PlayerOptions player;
    /// The seed of the run's draws.
    std::uint64_t seed = 1;
    /// The seed of the store's scroll-chest draws when it differs from the run's.
    std::optional<std::uint64_t> chestSeed;
    /// Frames each app may run at most.
    std::int64_t frameBudget = 200000;
    /// Called once the player has finished, while the app still lives (before it quits and
    /// writes its save).
    std::function<void()> beforeQuit;
    /// Told around the run's frames (none: nothing is told).
    RunFrameProbe runFrameProbe;
    /// Told the app's services once it has started, before its first frame: the road's own
    /// watchers take what they read of the app here (none: nothing is told).
    std::function<void(const Main::AppServices&)> appStarted;
};

/// What the saved record holds of a run's results.
struct SavedResults {
    std::int64_t gold = 0;
    int bestScore = 0;
    bool playedToTheEnd = false;  ///< the record notes a finished run

    bool operator==(const SavedResults&) const = default;
};

/// What the road found.
struct RoadResult {
    PlayerReport report;
    SavedResults beforeRun;
    SavedResults afterRun;
    std::optional<SavedResults> afterRestart;
    /// Empty when the road passed; else the reason, already printed.
    std::string failure;
    /// Simulated seconds spent in the run scene and the wall seconds they took (the scripted
    /// player's step included).
    double runSimulatedSeconds = 0.0;
    double runWallSeconds = 0.0;
    /// The main thread's processor seconds of the run's frames up to its last sample, and the
    /// simulated seconds of those frames: the wall seconds without the time other processes
    /// held the processor (on a loaded machine). The clock is read every kCpuSampleFrames run
    /// frames, since reading a thread's processor clock is a system call that a frame of the
    /// run would otherwise pay a noticeable share of its time for.
    double runCpuSeconds = 0.0;
    double runCpuSimulatedSeconds = 0.0;
    static constexpr int kCpuSampleFrames = 32;
    /// The wall seconds of the run's first kRunStartupFrames frames (the run's start-up loads
    /// its tables, panels and templates there).
    double runStartupWallSeconds = 0.0;
    /// The longest wall time of a run frame after the start-up that drew nothing, less the time
    /// the frame waited for results under way (the local server's answers): the frame's own
    /// work. A windowed game never waits for them; the headless one does, so that they land on
    /// the same frames on any machine.
    double runWorstFrameSeconds = 0.0;
    /// The same among the frames that also handed no save to the preferences writer (such a
    /// frame writes the save text; the writer's thread waits for the disk).
    double runWorstSimulationFrameSeconds = 0.0;
    /// The longest wall time of such a frame with its wait, and the longest wait itself.
    double runWorstFrameWithWaitSeconds = 0.0;
    double runWorstWaitSeconds = 0.0;

    static constexpr std::int64_t kRunStartupFrames = 60;
};

/// Plays the road in one app (login, lobby, a run of the chapter, its end panel, home), then
/// starts a second app on the same player folder and checks that its saved record holds what
/// the first one ended with: the rewards, the best score and the finished run. Needs the
/// online settings installed (the local server running). Prints one line per milestone.
RoadResult PlayRoad(const RoadOptions& options);

/// Plays one app's part of a road: a headless app on the environment's folders, the run's
/// random draws seeded, the scripted player before each frame until it has finished or the
/// frame budget is spent. Fills the report, the run's timings and the records before and after
/// the run (of the player's chapter); a failure when the player failed or did not finish.
void PlayApp(const RoadOptions& options, RoadResult& result);

/// Starts a headless app on the environment's folders and runs it, its frames waiting for the
/// network as the road's do, until it is in the lobby; then calls inLobby
/// (when given) while the app still lives. The frames it took, or nullopt when frameBudget ran
/// out first.
std::optional<std::int64_t> RunUntilLobby(std::int64_t frameBudget,
                                          const std::function<void()>& inLobby = {});

}  // namespace Quarn::Autoplay
