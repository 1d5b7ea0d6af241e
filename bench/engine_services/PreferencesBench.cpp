// Benchmark: one save of a 200 KB value and two small keys in one transaction.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/services/Preferences.h"

namespace {

void BM_PreferencesSave200KbAndTwoKeys(benchmark::State& state) {
    std::random_device seed;
    const auto folder =
        std::filesystem::temp_directory_path() / ("quarn-bench-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    {
        Engine::Preferences prefs(folder / "prefs.db");
        std::string save(200 * 1024, 'A');
        std::int64_t round = 0;
        for (auto _ : state) {
            save[static_cast<std::size_t>(round % 1000)] = static_cast<char>('B' + round % 20);
            prefs.SetString("SaveData", save);
            prefs.SetString("SimpleInfo", std::to_string(1700000000 + round));
            prefs.SetString("UserID", "3f2a9c1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b");
            if (!prefs.Save()) {
                state.SkipWithError("save failed");
                break;
            }
            ++round;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PreferencesSave200KbAndTwoKeys)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
