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
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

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

// Arrows through a named pool, as the game takes them.
class ThroughPool {
public:
    explicit ThroughPool(Engine::World& world) : pool_(world, "ArrowPool") {}
    Engine::SceneObject* Spawn(const Engine::ObjectTemplate& arrow, const glm::vec3& position) {
        return pool_.Spawn(arrow, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    void Despawn(Engine::SceneObject* arrow) { pool_.Despawn(arrow); }

private:
    Engine::NamedObjectPool pool_;
};

// The floor under any pool: only the scene moves a pooled arrow needs (park it under a hidden
// root, take it back out, place it, switch it on and off), on a bare stack with no books.
class ByHand {
public:
    explicit ByHand(Engine::World& world)
        : world_(world), root_(world.CreateObject("Pool:ByHand")) {
        root_.SetActive(false);
    }
    Engine::SceneObject* Spawn(const Engine::ObjectTemplate& arrow, const glm::vec3& position) {
        Engine::SceneObject* object = nullptr;
        if (kept_.empty()) {
            object = arrow.Instantiate(world_, &root_);
        } else {
            object = kept_.back();
            kept_.pop_back();
        }
        object->SetParent(nullptr, false);
        object->GetTransform().SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        object->SetActive(true);
        return object;
    }
    void Despawn(Engine::SceneObject* object) {
        object->SetActive(false);
        object->SetParent(&root_, false);
        kept_.push_back(object);
    }

private:
    Engine::World& world_;
    Engine::SceneObject& root_;
    std::vector<Engine::SceneObject*> kept_;
};

// The game's shape: a world stepped by the headless driver at its fixed delta, arrows made from
// a template, and the shooter keeping the ones in flight; arrows land in a seeded random order.
template <class Pool>
class ArrowVolley {
public:
    explicit ArrowVolley(bool physical = false) : physical_(physical) {
        for (std::size_t i = 0; i < kLiveArrows + kTurnoverPerFrame; ++i) {
            live_.push_back(SpawnOne(i));
        }
        for (std::size_t i = 0; i < kTurnoverPerFrame; ++i) {
            pool_.Despawn(live_.back());
            live_.pop_back();
        }
        driver_.RunFrames(2);  // every OnStart has run
    }

    /// Some arrows land and as many are shot.
    void Turnover() {
        for (std::size_t i = 0; i < kTurnoverPerFrame; ++i) {
            const auto slot = static_cast<std::size_t>(random_.Range(0, kLiveArrows));
            pool_.Despawn(live_[slot]);
            live_[slot] = SpawnOne(slot);
        }
    }

    void Frame() { driver_.RunFrames(1); }

private:
    Engine::SceneObject* SpawnOne(std::size_t index) {
        const float lane = static_cast<float>(index % 7) - 3.0f;
        return pool_.Spawn(arrow_, glm::vec3(lane, 1.0f, 0.0f));
    }

    Engine::World world_;
    Engine::HeadlessDriver driver_{world_};
    Engine::Random random_{20240611};
    Pool pool_{world_};
    bool physical_;
    // As the game's arrows fly: a small continuous trigger ball carried by its body's velocity;
    // the plain arrow only moves its transform.
    Engine::ObjectTemplate arrow_{
        "Arrow", [this](Engine::SceneObject& root) {
            if (!physical_) {
                root.AddComponent<ArrowFlight>();
                return;
            }
            auto& ball = root.AddComponent<Engine::SphereCollider>();
            ball.SetRadius(0.1f);
            ball.SetTrigger(true);
            ball.SetContinuous(true);
            root.AddComponent<Engine::PhysicsBody>().SetVelocity(glm::vec3(0.0f, 0.0f, 12.0f));
        }};
    std::vector<Engine::SceneObject*> live_;
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// A whole frame: the spawns and despawns, then the world's step. turnover_share_pct is the
// spawns' and despawns' part of the frame, in per cent.
template <class Pool>
void BM_ArrowFrame(benchmark::State& state) {
    ArrowVolley<Pool> volley(state.range(0) != 0);
    double turnover = 0.0;
    double frame = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        volley.Turnover();
        const auto turned = Clock::now();
        volley.Frame();
        const auto end = Clock::now();
        turnover += Seconds(turned - start);
        frame += Seconds(end - start);
    }
    state.counters["turnover_share_pct"] = frame > 0.0 ? 100.0 * turnover / frame : 0.0;
    state.counters["turnover_us"] = turnover * 1e6 / static_cast<double>(state.iterations());
}
// Argument 0: arrows that only move; 1: arrows that fly as continuous trigger bodies, as the
// game's do, so the frame has the physics step a volley really costs.
BENCHMARK_TEMPLATE(BM_ArrowFrame, ThroughPool)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ArrowFrame, ByHand)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The spawns and despawns of a frame alone; the frame still runs, untimed.
template <class Pool>
void BM_ArrowTurnover(benchmark::State& state) {
    ArrowVolley<Pool> volley;
    for (auto _ : state) {
        const auto start = Clock::now();
        volley.Turnover();
        state.SetIterationTime(Seconds(Clock::now() - start));
        volley.Frame();
    }
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(kTurnoverPerFrame));
}
BENCHMARK_TEMPLATE(BM_ArrowTurnover, ThroughPool)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ArrowTurnover, ByHand)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
