// PlayerData: the start scrolls of a run (the scroll book, a daily challenge's scrolls) and texts.
#include <string>

#include "engine/core/Log.h"
#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "framework/tables/SubChallengeConfigs.h"
#include "framework/text/QuarnLocalization.h"
#include "run/PlayerData.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Game {

void PlayerData::InitScrollBook(const Common::GameSave* save, const ScrollManager* scrolls) {
    // A missing save ends the call before the manager is looked at, so a run without a save logs
    // no error here.
    if (save == nullptr) {
        return;
    }
    if (scrolls == nullptr) {
        Engine::Log::Error(
            "PlayerData: no scroll manager in the run; the scroll book is not equipped");
        return;
    }
    InitScrollBook(*save, *scrolls);
}

void PlayerData::InitScrollBook(const Common::GameSave& save, const ScrollManager& scrolls) {
    const int index = save.ScrollBook_Preset_CurrentIdx.Value();
    const Common::IntTextMap* preset = nullptr;
    // The bounds are tested before the element is read, so the order of the three conditions
    // matters. With three presets, index 2 is used if its pointer is set, while -1 or 3 takes the
    // older slots below.
    if (index >= 0 && static_cast<std::size_t>(index) < save.ScrollBook_Preset.size() &&
        save.ScrollBook_Preset[static_cast<std::size_t>(index)] != nullptr) {
        preset = save.ScrollBook_Preset[static_cast<std::size_t>(index)].get();
    } else {
        Engine::Log::Error("scroll preset{} is null, use old data", index);
        preset = &save.ScrollBook_SlotEquipKey;
    }
    Bus::ScrollList found;
    for (const auto& slot : preset->valueList) {
        const Framework::NullableText name = slot->Value();
        // An unset or empty slot is normal and skipped without a message; the remaining scrolls
        // keep their slot order, and a name held by two slots is added twice.
        if (!name || name->empty()) {
            continue;
        }
        if (const ScrollData* scroll = scrolls.GetScroll(*name)) {
            found.push_back(scroll);
        }
    }
    // One event carries the whole list, and it is sent even when no slot gave a scroll.
    Bus::Send<Bus::GetScroll>(found);
}

void PlayerData::InitChallengeBuff(Main::GameMode mode, int level, ScrollManager* scrolls,
                                   const ChallengeTable* table) {
    const auto number = static_cast<int>(mode);
    // The modes are compared as numbers, so Sub1 to Sub4 must stay consecutive in the enum. This
    // test comes before the manager check, so that other modes return without an error.
    if (number < static_cast<int>(Main::GameMode::Sub1) ||
        number > static_cast<int>(Main::GameMode::Sub4) || table == nullptr) {
        return;
    }
    if (scrolls == nullptr) {
        Engine::Log::Error("PlayerData: no scroll manager in the run; no challenge scrolls");
        return;
    }
    InitChallengeBuff(mode, level, *scrolls, *table);
}

void PlayerData::InitChallengeBuff(Main::GameMode mode, int level, ScrollManager& scrolls,
                                   const ChallengeTable& table) {
    const auto number = static_cast<int>(mode);
    // Tested again because this overload can be called directly, without the pointer checks above.
    if (number < static_cast<int>(Main::GameMode::Sub1) ||
        number > static_cast<int>(Main::GameMode::Sub4)) {
        return;
    }
    const auto rows = table.find(Main::ToString(mode));
    // Levels count from 1: with five rows, level 5 reads row 4, while 0 and 6 are logged and grant
    // nothing.
    if (rows == table.end() || level < 1 || static_cast<std::size_t>(level) > rows->second.size()) {
        Engine::Log::Error(
            "PlayerData: the challenge table has no level {} of {}; no start scrolls", level,
            Main::ToString(mode));
        return;
    }
    for (const StringIntPair& pair : rows->second[static_cast<std::size_t>(level - 1)].Skills) {
        // A start scroll missing from the catalogue is skipped (the catalogue names it).
        const ScrollData* scroll = scrolls.GetScroll(pair.Key);
        if (scroll == nullptr || scroll->Config == nullptr) {
            continue;
        }
        // The pair's value is a repeat count: 3 triggers the scroll three times, 0 or less not at
        // all.
        for (int i = 0; i < pair.Value; ++i) {
            scrolls.TriggerScroll(scroll->Config.get());
        }
    }
}

void PlayerData::LateInit(const Common::GameSave* save, Main::GameMode mode, int level,
                          ScrollManager* scrolls, const ChallengeTable* table) {
    // Each step checks its own inputs, so a null save skips the book but still lets the challenge
    // scrolls be granted.
    InitScrollBook(save, scrolls);
    InitChallengeBuff(mode, level, scrolls, table);
}

std::string PlayerData::GetMenuText(std::string_view key) {
    return Localization::QuarnLocalization::Get("Ability_" + std::string(key)) +
           ": TODO: " + std::string(key) + "\n";
}

}  // namespace Quarn::Game
