// How fast a headless game runs: the engine demo scene on the headless display, as
// `quarn --headless --demo` builds it, at the fixed 1/60 s step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/DisplayStack.h"
#include "app/GameApp.h"
#include "content/demo/DemoScene.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// 3,000 frames of the demo from its load, the last one drawn into a screenshot as a headless
// run ends; reported as simulated seconds per wall second ("times real time").
void BM_HeadlessDemoScene(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::int64_t frames = state.range(0);
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / "quarn_bench_headless_demo.png";
    std::uint64_t drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<Engine::World>();
        auto display = std::make_unique<Quarn::Main::DisplayStack>(
            *world, true, Quarn::GameAppOptions::FromEnvironment().dataFolder);
        Quarn::Demo::DemoScene::Register(*world);
        if (!world->GetSceneManager().LoadScene(Quarn::Demo::DemoScene::kName)) {
            state.SkipWithError("the demo scene did not load");
            return;
        }
        Engine::HeadlessDriver driver(*world, kStep);
        state.ResumeTiming();

        driver.RunFrames(frames - 1);
        display->RequestScreenshot(shot);
        driver.RunFrames(1);
        display->WaitForScreenshots();

        state.PauseTiming();
        drawn += display->FramesDrawn();
        display.reset();
        world.reset();
        state.ResumeTiming();
    }
    std::error_code ignored;
    std::filesystem::remove(shot, ignored);
    const double simulatedSeconds = static_cast<double>(frames) * kStep;
    state.counters["times_real_time"] =
        benchmark::Counter(simulatedSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["frames_drawn"] =
        static_cast<double>(drawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessDemoScene)->Arg(3000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
