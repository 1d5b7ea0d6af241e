// Frame loop, component lookup, delay scheduling and event dispatch costs of the engine core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

class Mover : public Engine::Component {
public:
    void OnUpdate() override { position_ += speed_ * GetWorld().GetTime().deltaTime; }

private:
    float position_ = 0.0f;
    float speed_ = 1.0f;
};

// One frame of the loop with N active components that each take OnUpdate.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Engine::World world;
    for (int64_t i = 0; i < state.range(0); ++i) {
        world.CreateObject("mover").AddComponent<Mover>();
    }
    world.Step(1.0f / 60.0f);  // runs every OnStart
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Component types of a game: many kinds, some answering to an interface that lookups ask for.
struct ITargetable {
    virtual ~ITargetable() = default;
};
template <int N>
struct Kind : Engine::Component {};
template <int N>
struct TargetableKind : Engine::Component, ITargetable {};

template <int... N>
void AddKinds(Engine::World& world, std::vector<Engine::SceneObject*>& objects,
              std::integer_sequence<int, N...>) {
    auto make = [&](auto add) {
        Engine::SceneObject& object = world.CreateObject("kind");
        add(object);
        objects.push_back(&object);
    };
    (make([](Engine::SceneObject& o) { o.AddComponent<Kind<N>>(); }), ...);
    (make([](Engine::SceneObject& o) { o.AddComponent<TargetableKind<N>>(); }), ...);
}

// GetComponent of an interface over objects of 200 component types (each looked up many times
// in a run, as contact and targeting passes do): every type's answer should be remembered.
void BM_ComponentLookupAcrossManyTypes(benchmark::State& state) {
    Engine::World world;
    std::vector<Engine::SceneObject*> objects;
    AddKinds(world, objects, std::make_integer_sequence<int, 100>{});
    size_t found = 0;
    for (auto _ : state) {
        for (const Engine::SceneObject* object : objects) {
            found += object->GetComponent<ITargetable>() != nullptr ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}
BENCHMARK(BM_ComponentLookupAcrossManyTypes)->Unit(benchmark::kMicrosecond);

// Parking a root object under a hidden holder and taking it back, switched off and on, as a
// pool does, among N updating roots; the frame still runs, untimed. The moves should not grow
// with N.
void BM_ParkAndTakeBackAmongRoots(benchmark::State& state) {
    constexpr int kMovesPerFrame = 10;
    Engine::World world;
    Engine::SceneObject& holder = world.CreateObject("holder");
    holder.SetActive(false);
    std::vector<Engine::SceneObject*> roots;
    for (int64_t i = 0; i < state.range(0); ++i) {
        roots.push_back(&world.CreateObject("mover"));
        roots.back()->AddComponent<Mover>();
    }
    world.Step(1.0f / 60.0f);
    size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMovesPerFrame; ++i) {
            // Strided through the roots, so the moved ones sit anywhere in the list.
            Engine::SceneObject* object = roots[next];
            next = (next + 7919) % roots.size();
            object->SetActive(false);
            object->SetParent(&holder, false);
            object->SetParent(nullptr, false);
            object->SetActive(true);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kMovesPerFrame);
}
BENCHMARK(BM_ParkAndTakeBackAmongRoots)
    ->Arg(600)
    ->Arg(6000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

Engine::Task<void> WaitFor(float seconds) {
    co_await Engine::Delay(seconds);
}

// Resuming `due` delays while `pending` others wait far in the future: cost follows due.
void BM_ResumeDueDelays(benchmark::State& state) {
    const int64_t pending = state.range(0);
    const int64_t due = state.range(1);
    Engine::World world;
    for (int64_t i = 0; i < pending; ++i) {
        WaitFor(1.0e6f + static_cast<float>(i)).Detach();
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < due; ++i) {
            WaitFor(0.0f).Detach();
        }
        state.ResumeTiming();
        world.Step(1.0f / 60.0f);
    }
    state.counters["pending"] = static_cast<double>(world.GetScheduler().PendingCount());
    state.SetItemsProcessed(state.iterations() * due);
}
BENCHMARK(BM_ResumeDueDelays)
    ->Args({1000, 100})
    ->Args({100000, 100})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMicrosecond);

struct Handler {
    int sum = 0;
    void OnValue(int v) { sum += v; }
};

// Dispatching one event to N (target, method) handlers; items are handler calls.
void BM_EventDispatch(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<size_t>(state.range(0)));
    Engine::Event<int> event;
    for (Handler& h : handlers) {
        event.Add(&h, &Handler::OnValue);
    }
    for (auto _ : state) {
        event.Invoke(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventDispatch)->Arg(1)->Arg(10)->Arg(100);

class Enemy : public Engine::Component {
public:
    void OnHit(int amount) { health_ -= amount; }

private:
    int health_ = 10;
};

// Waves of enemies that subscribe to one event and die without unsubscribing, destroyed by the
// world's frame as a run destroys them. Only each wave's Adds are timed: a list that keeps its
// dead handlers makes the last wave pay for every wave before it.
void BM_EventAddsAcrossWaves(benchmark::State& state) {
    constexpr size_t kWaves = 20;
    constexpr int kPerWave = 200;
    std::vector<double> waveSeconds(kWaves, 0.0);
    for (auto _ : state) {
        Engine::World world;
        Engine::Event<int> onHit;
        std::vector<Enemy*> enemies;
        for (size_t wave = 0; wave < kWaves; ++wave) {
            enemies.clear();
            for (int i = 0; i < kPerWave; ++i) {
                enemies.push_back(&world.CreateObject("enemy").AddComponent<Enemy>());
            }
            const auto start = std::chrono::steady_clock::now();
            for (Enemy* enemy : enemies) {
                onHit.Add(enemy, &Enemy::OnHit);
            }
            waveSeconds[wave] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (Enemy* enemy : enemies) {
                enemy->GetSceneObject().Destroy();
            }
            world.Step(1.0f / 60.0f);
        }
        benchmark::DoNotOptimize(onHit.Count());
    }
    const double perIteration = 1.0e6 / static_cast<double>(state.iterations());
    state.counters["first_wave_us"] = waveSeconds.front() * perIteration;
    state.counters["last_wave_us"] = waveSeconds.back() * perIteration;
    state.counters["last_over_first"] = waveSeconds.back() / waveSeconds.front();
}
BENCHMARK(BM_EventAddsAcrossWaves)->Unit(benchmark::kMillisecond);

}  // namespace
