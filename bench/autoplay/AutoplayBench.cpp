// The scripted player's road headless against the local server in this process, as
// `quarn --headless` plays it: the chapter's run at the window's 1/60 s step, and the login.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/autoplay/AutoplayRoad.h"
#include "app/autoplay/CareerRoad.h"
#include "bench/autoplay/BenchRoad.h"

namespace {

using Quarn::Bench::FreshHome;
using Quarn::Bench::PeakResidentMegabytes;
using Quarn::Bench::Server;

// The whole road with a fixed seed, the player out to win (the chapter to its last boss); reported
// as the run scene's simulated time over its wall time, the scripted player's step included (with
// and without the run's start-up frames, where it loads its tables, panels and templates), the
// start-up's wall time, the worst undrawn frame after it and the program's peak resident memory.
// The worst frame is the frame's own work: of all frames, and of those that handed no save to the
// preferences writer (the run saves as an offer opens; the frame pays for writing the save text,
// the writer's thread for the disk's flush). The headless driver also waits before a frame for the
// local server's answers to the frame before, which a windowed game never does; that wait, and the
// worst frame with it, are given beside them.
void BM_ScriptedChapter(benchmark::State& state) {
    Server();
    double simulated = 0.0;
    double wall = 0.0;
    double cpu = 0.0;
    double cpuSimulated = 0.0;
    double worst = 0.0;
    double worstSimulation = 0.0;
    double worstWithWait = 0.0;
    double worstWait = 0.0;
    double startup = 0.0;
    for (auto _ : state) {
        FreshHome home;
        Quarn::Autoplay::RoadOptions options;
        options.seed = 7;
        options.player.outcome = Quarn::Autoplay::Outcome::Win;
        options.player.screenshots = home.Path() / "screenshots";
        const Quarn::Autoplay::RoadResult result = Quarn::Autoplay::PlayRoad(options);
        if (!result.failure.empty()) {
            state.SkipWithError(result.failure.c_str());
            return;
        }
        simulated += result.runSimulatedSeconds;
        wall += result.runWallSeconds;
        cpu += result.runCpuSeconds;
        cpuSimulated += result.runCpuSimulatedSeconds;
        worst = std::max(worst, result.runWorstFrameSeconds);
        worstSimulation = std::max(worstSimulation, result.runWorstSimulationFrameSeconds);
        worstWithWait = std::max(worstWithWait, result.runWorstFrameWithWaitSeconds);
        worstWait = std::max(worstWait, result.runWorstWaitSeconds);
        startup += result.runStartupWallSeconds;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double startupSimulated =
        static_cast<double>(Quarn::Autoplay::RoadResult::kRunStartupFrames) / 60.0 * iterations;
    state.counters["times_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
    // The same over the main thread's processor time: what the figure is on a machine of its own.
    state.counters["times_cpu_time"] = cpu > 0.0 ? cpuSimulated / cpu : 0.0;
    state.counters["times_real_time_after_startup"] =
        wall > startup ? (simulated - startupSimulated) / (wall - startup) : 0.0;
    state.counters["run_startup_ms"] = startup / iterations * 1000.0;
    state.counters["run_game_seconds"] = simulated / iterations;
    state.counters["worst_frame_ms"] = worst * 1000.0;
    state.counters["worst_frame_without_save_ms"] = worstSimulation * 1000.0;
    state.counters["worst_frame_with_wait_ms"] = worstWithWait * 1000.0;
    state.counters["worst_server_wait_ms"] = worstWait * 1000.0;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}
BENCHMARK(BM_ScriptedChapter)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The career road with a fixed seed, its three legs one after the other in this process, the
// server's clock a day on for the second and third (the second is not killed here: its app
// quits with the run's record in the save, which the third resumes). Reported over the three
// legs' runs ("Normal" won, "Hard" to a saved node, its resumed rest): their simulated time over
// their wall time, the scripted player's step included, the worst undrawn run frame after each
// run's start-up (its own work, and with the wait for the local server), and the program's peak
// resident memory.
void BM_ScriptedCareer(benchmark::State& state) {
    using Quarn::Autoplay::CareerLeg;
    Server();
    double simulated = 0.0;
    double wall = 0.0;
    double worst = 0.0;
    double worstWithWait = 0.0;
    for (auto _ : state) {
        FreshHome home;
        Quarn::Autoplay::RoadOptions options;
        options.seed = 7;
        options.player.screenshots = home.Path() / "screenshots";
        for (const CareerLeg leg : {CareerLeg::First, CareerLeg::Second, CareerLeg::Third}) {
            Server().Clock().SetOffset(leg == CareerLeg::First ? std::chrono::microseconds(0)
                                                               : std::chrono::hours(24));
            const Quarn::Autoplay::RoadResult result = Quarn::Autoplay::PlayCareerLeg(leg, options);
            if (!result.failure.empty()) {
                Server().Clock().SetOffset(std::chrono::microseconds(0));
                state.SkipWithError(result.failure.c_str());
                return;
            }
            simulated += result.runSimulatedSeconds;
            wall += result.runWallSeconds;
            worst = std::max(worst, result.runWorstFrameSeconds);
            worstWithWait = std::max(worstWithWait, result.runWorstFrameWithWaitSeconds);
        }
        Server().Clock().SetOffset(std::chrono::microseconds(0));
    }
    state.counters["times_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["run_game_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["worst_frame_ms"] = worst * 1000.0;
    state.counters["worst_frame_with_wait_ms"] = worstWithWait * 1000.0;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}
BENCHMARK(BM_ScriptedCareer)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A new player's start: the login's nine steps against the local server until the lobby, each
// repetition in a fresh player folder; the median of the repetitions is the figure to read.
void BM_LoginToLobby(benchmark::State& state) {
    Server();
    for (auto _ : state) {
        FreshHome home;
        if (!Quarn::Autoplay::RunUntilLobby(20000)) {
            state.SkipWithError("the login did not reach the lobby");
            return;
        }
    }
}
BENCHMARK(BM_LoginToLobby)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
