/*
 * Reads the career's figures from the live save, prints them, and judges whether the career left
 * its marks there. Small helpers reduce the save's maps to counts, sums and name lists, which the
 * printed line and the final check share, so both go by the same rules. EquippedBookScrolls() also
 * serves the errands and the watch on the run. Nothing here changes the save, and a missing one is
 * reported instead of read.
 */
#include "app/autoplay/CareerRecord.h"

#include <cstdio>
#include <functional>

#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/values/DateTime.h"

namespace Quarn::Autoplay {

namespace {

int TrueCount(const Common::TextBoolMap& map) {
    int count = 0;
    for (const std::string& key : map.keyList) {
        count += map.GetValueOrDefault(key, false) ? 1 : 0;
    }
    return count;
}

// Sums levels or copies, not keys: values 3, -1 and 2 give 5, as a negative value must not cancel
// a real one.
int PositiveSum(const Common::TextIntMap& map) {
    int sum = 0;
    for (const std::string& key : map.keyList) {
        const int value = map.GetValueOrDefault(key, 0);
        sum += value > 0 ? value : 0;
    }
    return sum;
}

// Chapter quests whose reward was taken (their state 0).
int ChapterQuestsTaken(const Common::GameSave& save) {
    int count = 0;
    for (const std::string& key : save.ChapterQuest_State.keyList) {
        // The default is 1, not 0, because 0 is the taken state and a key without a value must not
        // count.
        count += save.ChapterQuest_State.GetValueOrDefault(key, 1) == 0 ? 1 : 0;
    }
    return count;
}

std::vector<std::string> DeployedPets(const Common::GameSave& save) {
    std::vector<std::string> pets;
    for (const int slot : save.Pet_Slot.keyList) {
        const std::string id = save.Pet_Slot.GetValueOrDefault(slot).value_or("");
        // Both conditions are needed: a slot can be free, and a pet id without a level above 0 is
        // not an owned pet.
        if (!id.empty() && save.Pet_Level.GetValueOrDefault(id, 0) > 0) {
            pets.push_back(id);
        }
    }
    return pets;
}

// The date of a stored time, or "none" for a time never set (year 1).
std::string Day(const Framework::DateTime& time) {
    // Year 1 lies long before 1970, so its Unix seconds are negative. CheckCareerRecord() uses the
    // same border for the idle income.
    return time.ToUnixSeconds() <= 0 ? std::string("none") : time.Date().ToString();
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        // The plus sign goes only between names: "A" and "B" give "A+B", and an empty list gives
        // "none".
        text += (text.empty() ? "" : "+") + name;
    }
    return text.empty() ? "none" : text;
}

}  // namespace

std::vector<std::string> EquippedBookScrolls(const Common::GameSave& save) {
    std::vector<std::string> names;
    const std::int32_t index = save.ScrollBook_Preset_CurrentIdx.Value();
    // Covers a negative index, one past the end (index 2 of 2 presets) and a preset never filled
    // in; each gives an empty list, the same answer as a preset without scrolls.
    if (index < 0 || static_cast<std::size_t>(index) >= save.ScrollBook_Preset.size() ||
        save.ScrollBook_Preset[static_cast<std::size_t>(index)] == nullptr) {
        return names;
    }
    const Common::IntTextMap& preset = *save.ScrollBook_Preset[static_cast<std::size_t>(index)];
    for (const int slot : preset.keyList) {
        // Free slots are skipped, so a name's place in the result is not its slot number: "A",
        // empty, "B" gives two names.
        const std::string name = preset.GetValueOrDefault(slot).value_or("");
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

void PrintCareerRecord(const char* when) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        std::printf("quarn: autoplay: career record %s: no save\n", when);
        std::fflush(stdout);
        return;
    }
    // The casts match %lld whatever the width of std::int64_t's own type. The texts behind c_str()
    // are temporaries that live until the call ends, so they must stay inside it.
    std::printf(
        "quarn: autoplay: career record %s: day %s, gold %lld, gems %lld, stamina %lld, "
        "daily claims %d, weekly points %d, chapter quests taken %d, idle collected %s, "
        "gold enhancements %d, pets %s, book scrolls %s (levels %d, copies %d), Normal best %d, "
        "Hard best %d, "
        "unfinished run %s\n",
        when, Day(save->GetLastPlayDate()).c_str(),
        static_cast<long long>(save->Currency_Gold.Value()),
        static_cast<long long>(save->Currency_Gem.Value()),
        static_cast<long long>(save->CurrentStamina.Value()),
        TrueCount(save->QuestReward_Daily_Received), save->QuestPoint_Weekly.Value(),
        ChapterQuestsTaken(*save), Day(save->GetLastIdleIncome()).c_str(),
        PositiveSum(save->EnhanceGold), Joined(DeployedPets(*save)).c_str(),
        Joined(EquippedBookScrolls(*save)).c_str(), PositiveSum(save->ScrollBook_ScrollLevel),
        PositiveSum(save->ScrollBook_ScrollExp),
        save->StageBestScore.GetValueOrDefault("Normal", 0),
        save->StageBestScore.GetValueOrDefault("Hard", 0),
        save->IngameRecord != nullptr ? "yes" : "no");
    // The career's second leg prints this and then waits to be killed; text still in the buffer
    // would be lost with the process.
    std::fflush(stdout);
}

// Called in the lobby of a restarted app, so the save it reads was loaded from disk and not
// carried over in memory.
std::string CheckCareerRecord() {
    PrintCareerRecord("after a restart");
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return "the restarted game holds no save";
    }
    struct Effect {
        const char* what;
        std::function<bool(const Common::GameSave&)> holds;
    };
    // The order decides which missing effect is returned. The last leg plays "Hard" to a death, so
    // its row asks for a score above 0 and not for a win.
    const Effect effects[] = {
        {"\"Normal\" won",
         [](const auto& s) { return s.StageBestScore.GetValueOrDefault("Normal", 0) > 0; }},
        {"chapter quests taken", [](const auto& s) { return ChapterQuestsTaken(s) > 0; }},
        {"idle income collected",
         [](const auto& s) { return s.GetLastIdleIncome().ToUnixSeconds() > 0; }},
        {"a gold enhancement bought", [](const auto& s) { return PositiveSum(s.EnhanceGold) > 0; }},
        {"a pet deployed", [](const auto& s) { return !DeployedPets(s).empty(); }},
        {"a scroll in the book's preset",
         [](const auto& s) { return !EquippedBookScrolls(s).empty(); }},
        {"\"Hard\" played to its end",
         [](const auto& s) { return s.StageBestScore.GetValueOrDefault("Hard", 0) > 0; }},
        {"no unfinished run left", [](const auto& s) { return s.IngameRecord == nullptr; }},
    };
    std::string wrong;
    for (const Effect& effect : effects) {
        const bool holds = effect.holds(*save);
        std::printf("quarn: autoplay: the record shows %s: %s\n", effect.what,
                    holds ? "yes" : "no");
        // Only the first miss is kept, but the loop goes on: if the third and fifth effects are
        // missing, both print "no" and the third is returned.
        if (!holds && wrong.empty()) {
            wrong = std::string("the record does not show ") + effect.what;
        }
    }
    std::fflush(stdout);
    return wrong;
}

}  // namespace Quarn::Autoplay
