// Benchmarks of writing and reading the save text of a full record.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/save/GameSave.h"

namespace {

using namespace Quarn::Common;
using namespace Quarn::Framework;

// A record with every field set and every map holding 300 entries.
std::unique_ptr<GameSave> FullRecord() {
    // The clock is fixed before the record is constructed, so a time taken from it does not vary
    // from run to run.
    GameSave::SetClock([] { return DateTime(2024, 5, 1, 10, 20, 30, 0, DateTimeKind::Utc); });
    auto save = std::make_unique<GameSave>();
    constexpr int kEntries = 300;
    // Walks the record's own field table and fills the fields that are text-to-int maps; get_if
    // gives null for other types, which are passed over. The field name goes into the key, so keys
    // differ between maps, and entry 299 holds 299 * 37 = 11063.
    for (const auto& field : GameSave::Fields().Fields()) {
        GameSave::FieldRef ref = field.ref(*save);
        if (auto* map = std::get_if<TextIntMap*>(&ref)) {
            for (int i = 0; i < kEntries; ++i) {
                (*map)->Add(std::string(field.name) + "_Key_" + std::to_string(i), i * 37);
            }
        }
    }
    // These maps and lists have other key or value types, which the loop above does not match, so
    // they are filled by name.
    for (int i = 0; i < kEntries; ++i) {
        std::string key = "Key_" + std::to_string(i);
        save->StageRewardClaimed.Add(key, i % 2 == 0);
        save->StageSkillUnlocked.Add(key, i % 3 == 0);
        save->QuestReward_Daily_Received.Add(key, true);
        save->QuestReward_Weekly_Received.Add(key, false);
        // Cycles through twenty discounts from 0 to 0.95; entry 27 gets 0.05 * 7 = 0.35.
        save->Store_TodayDiscount.Add(key, 0.05f * static_cast<float>(i % 20));
        save->Store_TodayRandomProduct.Add(key, NullableText("Product_" + std::to_string(i)));
        save->ScrollBook_SlotEquipKey.Add(i, NullableText("Scroll_" + std::to_string(i)));
        save->Pet_Slot.Add(i, NullableText("Pet_" + std::to_string(i)));
        save->LifetimeLog.push_back("Event_" + std::to_string(i));
        save->TutorialRecord.push_back("Tutorial_" + std::to_string(i));
    }
    // Three presets of eight slots each. The list owns its presets, so each one is built
    // completely and then moved in.
    for (int p = 0; p < 3; ++p) {
        auto preset = std::make_unique<IntTextMap>();
        for (int i = 0; i < 8; ++i) {
            preset->Add(i, NullableText("Scroll_" + std::to_string(i)));
        }
        save->ScrollBook_Preset.push_back(std::move(preset));
    }
    save->IdleGoldRate = Decimal::Parse("12.50").value();
    // The run record has to be created before Exp can be set, just as the buff list below is
    // emplaced empty before its entry is added.
    save->IngameRecord = std::make_shared<Quarn::Save::FileSavedData>();
    save->IngameRecord->Exp = 1234.5f;
    save->ADBuffDatas.emplace();
    save->ADBuffDatas->emplace_back("Speed", DateTime(2024, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    return save;
}

// The record is built once outside the loop, while the text is created and freed inside it, so
// releasing the string counts towards the time.
void BM_WriteSaveText(benchmark::State& state) {
    auto save = FullRecord();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = save->ToSaveText();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteSaveText)->Unit(benchmark::kMillisecond);

void BM_ReadSaveText(benchmark::State& state) {
    // The record lives only until the end of this statement; the loop reads from the text alone.
    std::string text = FullRecord()->ToSaveText();
    for (auto _ : state) {
        auto save = GameSave::FromSaveText(text);
        benchmark::DoNotOptimize(save.get());
        // Dropping the record is not part of reading it.
        state.PauseTiming();
        save.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadSaveText)->Unit(benchmark::kMillisecond);

}  // namespace
