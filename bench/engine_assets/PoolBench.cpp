// Object pool costs inside a real headless frame: 600 live arrows, 10 spawns and 10 despawns a
// frame, as a volley of arrows plays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/assets/NamedObjectPool.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

constexpr std::size_t kLiveArrows = 600;
constexpr std::size_t kTurnoverPerFrame = 10;

class ArrowFlight : public Engine::Component {
public:
    void OnUpdate() override {
        GetTransform().Translate(glm::vec3(0.0f, 0.0f, speed_ * GetWorld().GetTime().deltaTime));
    }

private:
    float speed_ = 12.0f;
};

// The game's shape: a world stepped by the headless driver at its fixed delta, arrows made from
// a template by a named pool, and the shooter keeping the ones in flight.
class ArrowVolley {
public:
    ArrowVolley() {
        for (std::size_t i = 0; i < kLiveArrows + kTurnoverPerFrame; ++i) {
            live_.push_back(SpawnOne(i));
        }
        for (std::size_t i = 0; i < kTurnoverPerFrame; ++i) {
            pool_.Despawn(live_.back());
            live_.pop_back();
        }
        driver_.RunFrames(2);  // every OnStart has run
    }

    /// The oldest arrows land and as many are shot.
    void Turnover() {
        for (std::size_t i = 0; i < kTurnoverPerFrame; ++i) {
            const std::size_t slot = (next_ + i) % live_.size();
            pool_.Despawn(live_[slot]);
            live_[slot] = SpawnOne(next_ + i);
        }
        next_ = (next_ + kTurnoverPerFrame) % live_.size();
    }

    void Frame() { driver_.RunFrames(1); }

private:
    Engine::SceneObject* SpawnOne(std::size_t index) {
        const float lane = static_cast<float>(index % 7) - 3.0f;
        return pool_.Spawn(arrow_, glm::vec3(lane, 1.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    Engine::World world_;
    Engine::HeadlessDriver driver_{world_};
    Engine::NamedObjectPool pool_{world_, "ArrowPool"};
    Engine::ObjectTemplate arrow_{
        "Arrow", [](Engine::SceneObject& root) { root.AddComponent<ArrowFlight>(); }};
    std::vector<Engine::SceneObject*> live_;
    std::size_t next_ = 0;
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// A whole frame: the pool's spawns and despawns, then the world's step. pool_share is the pool's
// part of the frame, in per cent.
void BM_ArrowFrame(benchmark::State& state) {
    ArrowVolley volley;
    double pool = 0.0;
    double frame = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        volley.Turnover();
        const auto turned = Clock::now();
        volley.Frame();
        const auto end = Clock::now();
        pool += Seconds(turned - start);
        frame += Seconds(end - start);
    }
    state.counters["pool_share_pct"] = frame > 0.0 ? 100.0 * pool / frame : 0.0;
    state.counters["pool_us_per_frame"] =
        benchmark::Counter(pool * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ArrowFrame)->Unit(benchmark::kMicrosecond);

// The pool's spawns and despawns of a frame alone; the frame still runs, untimed.
void BM_ArrowPoolTurnover(benchmark::State& state) {
    ArrowVolley volley;
    for (auto _ : state) {
        const auto start = Clock::now();
        volley.Turnover();
        state.SetIterationTime(Seconds(Clock::now() - start));
        volley.Frame();
    }
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(kTurnoverPerFrame));
}
BENCHMARK(BM_ArrowPoolTurnover)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
