// SaveGame of a full record as the saving frame pays for it: serialise, encrypt, hex and hand the
// keys to the preferences writer (whose commit runs on its own thread).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/scenes/SaveKeeperWiring.h"
#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "framework/clock/TimeManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/online/OnlineSettings.h"
#include "framework/singletons/SingletonWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace Quarn;

// Every map of the record holds a few hundred entries, as a long-played account does.
void Fill(Common::GameSave& save) {
    // The same 300 keys go into every map and list here, numbered from Key_0 to Key_299, with the
    // loop index as the value of the integer maps.
    for (int i = 0; i < 300; ++i) {
        const std::string key = "Key_" + std::to_string(i);
        save.EnhanceGold.Add(key, i);
        save.ProductPurchaseTimes.Add(key, i);
        save.DailyLimitPurchaseTimes.Add(key, i);
        save.Talents.Add(key, i);
        save.Flags.Add(key, i);
        save.ScrollBook_ScrollLevel.Add(key, i);
        save.ScrollBook_ScrollExp.Add(key, i);
        save.Pet_Level.Add(key, i);
        save.Pet_Exp.Add(key, i);
        save.Quest_Goal.Add(key, i);
        save.Store_TodayDiscount.Add(key, 0.5f);
        save.LifetimeLog.push_back(key);
        save.TutorialRecord.push_back(key);
    }
}

void BM_SaveGameOfAFullRecord(benchmark::State& state) {
    // The folder name is fixed, so whatever an earlier run or repetition left there is removed
    // before the database is opened.
    const fs::path folder = fs::temp_directory_path() / "quarn-bench-save";
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // The inner block ends before the folder is removed, so the keeper's world and the
        // preferences are gone by then. Locals go in reverse order: the override before the
        // preferences, and the singleton scope before its world.
        Engine::World world;
        Framework::SingletonWorld::Scope scope(world);
        Engine::Preferences preferences(folder / "prefs.db");
        Network::AppPreferences::Override prefs(preferences);
        Network::OnlineSettings settings;
        settings.cipherIv = "abcdefghijklmnop";
        // The settings are installed before the first save, whose text is encrypted.
        Network::OnlineSettings::Install(settings);
        Framework::TimeManager::Instance()->SetServerTimeEnvironment(
            Main::ServerTimeManager::Environment{});
        // The world is never stepped here, so Init must already be finished when it returns; a
        // task still running counts as a failed start.
        Engine::Task<bool> init = Framework::TimeManager::Instance()->Init();
        if (!init.IsDone() || !init.Result()) {
            state.SkipWithError("the clock did not start");
            return;
        }
        auto& keeper = world.CreateObject("Keeper").AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(&preferences));
        // Must come before Fill, which dereferences the record that SaveData returns.
        keeper.InitSave();
        Fill(*keeper.SaveData());
        // Measured once before the loop, so building this extra string adds nothing to the timed
        // saves.
        state.counters["save_bytes"] = static_cast<double>(keeper.GetSaveString().size());
        for (auto _ : state) {
            // The record does not change between iterations, so each one saves the same content.
            // SkipWithError does not leave the loop by itself, hence the break.
            if (keeper.SaveGame() != Common::SaveResult::Saved) {
                state.SkipWithError("the save was not written");
                break;
            }
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveGameOfAFullRecord)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
