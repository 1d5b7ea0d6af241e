// Benchmark: 1,000 lookups in the selected locale's "Default" table.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/services/Localization.h"

namespace {

// Writes a throwaway table of 3,000 texts, loads it once, then times only the Find calls; the file
// work and key building stay outside the measured loop.
void BM_Localization1000Lookups(benchmark::State& state) {
    std::random_device seed;
    const auto folder =
        std::filesystem::temp_directory_path() / ("quarn-bench-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    std::vector<std::string> keys;
    {
        // The inner scope closes the file, flushing it before Localization reads the folder.
        std::ofstream file(folder / "en.json");
        file << "{\"Default\": {";
        for (int i = 0; i < 3000; ++i) {
            // 7919 shares no factor with 100000, so the keys are distinct but out of order: i = 13
            // gives 102947 % 100000 = 2947.
            keys.push_back("Area_Key_" + std::to_string(i * 7919 % 100000));
            file << (i ? "," : "") << '"' << keys.back() << "\": \"Text number " << i << '"';
        }
        file << "}}";
    }
    Engine::Localization localization(folder);
    localization.Initialize("en");
    std::vector<std::string> lookups;
    for (int i = 0; i < 1000; ++i) {
        // Mostly present keys, a few missing ones, as screens ask.
        lookups.push_back(i % 10 == 9 ? "Missing_" + std::to_string(i)
                                      : keys[static_cast<std::size_t>(i * 37 % 3000)]);
    }
    for (auto _ : state) {
        std::size_t found = 0;
        for (const auto& key : lookups) {
            found += localization.Find(key).has_value() ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Localization1000Lookups)->Unit(benchmark::kMicrosecond);

}  // namespace
