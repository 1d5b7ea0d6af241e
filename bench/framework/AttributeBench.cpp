// Benchmark of setting an integer attribute that has two handlers.
#include <benchmark/benchmark.h>

#include "framework/attributes/PlayerAttribute.h"

namespace {

using Quarn::Framework::PlayerAttribute;

// The sum of differences is 64 bits wide while each difference is 32, which leaves room for many
// calls.
struct Listener {
    std::int64_t diffSum = 0;
    std::int32_t last = 0;
    void OnDiff(std::int32_t diff) { diffSum += diff; }
    void OnUpdated(std::int32_t value) { last = value; }
};

void BM_SetIntAttributeWithTwoHandlers(benchmark::State& state) {
    PlayerAttribute<std::int32_t> attribute(0);
    Listener listener;
    attribute.OnValueDiff.Add(&listener, &Listener::OnDiff);
    attribute.OnValueUpdated.Add(&listener, &Listener::OnUpdated);
    std::int32_t value = 0;
    for (auto _ : state) {
        // The attribute starts at 0 and the first value set is 1, so each call is a change of
        // exactly 1 and no call repeats the current value.
        attribute.SetValue(++value);
        benchmark::DoNotOptimize(listener.last);
    }
}
BENCHMARK(BM_SetIntAttributeWithTwoHandlers);

}  // namespace
