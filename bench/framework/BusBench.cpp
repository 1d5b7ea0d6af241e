// The game bus: the cost of a subscription coming and going while many others are registered,
// and of a dispatch.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "framework/events/Dispatcher.h"
#include "framework/singletons/SingletonWorld.h"

namespace {

using Quarn::Event::Dispatcher;
using Quarn::Event::EventArgs;
using Quarn::Event::Subscription;

struct Counter {
    void On(EventArgs&) { ++calls; }
    long calls = 0;
};

// A bus whose "Toast" holds `count` handlers.
struct BusWithHandlers {
    explicit BusWithHandlers(long count) {
        for (long i = 0; i < count; ++i) {
            standing.push_back(bus.Subscribe("Toast", &counter, &Counter::On));
        }
    }
    Engine::World world;
    Quarn::Framework::SingletonWorld::Scope scope{world};
    Dispatcher& bus = *Dispatcher::Instance();
    Counter counter;
    std::vector<Subscription> standing;
};

// One subscription made and dropped on a name that holds N others; items are the pairs.
void BM_BusSubscribeAndDrop(benchmark::State& state) {
    BusWithHandlers fixture(state.range(0));
    for (auto _ : state) {
        Subscription held = fixture.bus.Subscribe("Toast", &fixture.counter, &Counter::On);
        benchmark::DoNotOptimize(held.Active());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusSubscribeAndDrop)->Arg(10)->Arg(100)->Arg(1000);

// A dispatch to N handlers; items are handler calls.
void BM_BusDispatch(benchmark::State& state) {
    BusWithHandlers fixture(state.range(0));
    EventArgs args;
    for (auto _ : state) {
        fixture.bus.Dispatch("Toast", args);
    }
    benchmark::DoNotOptimize(fixture.counter.calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BusDispatch)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
