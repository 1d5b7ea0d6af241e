// Benchmarks: one save of a 200 KB value and two small keys, committed in one transaction (the
// writer's work, waited for), and the same save as the saving frame pays for it (handed over).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/services/Preferences.h"

namespace {

// Sets the three keys of save number round and saves; flushed waits for the disk.
bool SaveOnce(Engine::Preferences& prefs, std::string& save, std::int64_t round, bool flushed) {
    save[static_cast<std::size_t>(round % 1000)] = static_cast<char>('B' + round % 20);
    prefs.SetString("SaveData", save);
    prefs.SetString("SimpleInfo", std::to_string(1700000000 + round));
    prefs.SetString("UserID", "3f2a9c1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b");
    return flushed ? prefs.Flush() : prefs.Save();
}

void SaveRounds(benchmark::State& state, bool flushed) {
    std::random_device seed;
    const auto folder =
        std::filesystem::temp_directory_path() / ("quarn-bench-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    {
        Engine::Preferences prefs(folder / "prefs.db");
        std::string save(200 * 1024, 'A');
        std::int64_t round = 0;
        for (auto _ : state) {
            if (!SaveOnce(prefs, save, round++, flushed)) {
                state.SkipWithError("save failed");
                break;
            }
        }
        if (!prefs.Flush()) {
            state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(folder);
}

void BM_PreferencesSave200KbAndTwoKeys(benchmark::State& state) {
    SaveRounds(state, true);
}
BENCHMARK(BM_PreferencesSave200KbAndTwoKeys)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// The writer folds saves that queue up behind a flush, so this is the saving thread's cost.
void BM_PreferencesHandOver200KbAndTwoKeys(benchmark::State& state) {
    SaveRounds(state, false);
}
BENCHMARK(BM_PreferencesHandOver200KbAndTwoKeys)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
