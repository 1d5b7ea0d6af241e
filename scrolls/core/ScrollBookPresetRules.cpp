// ScrollBookPresetRules: the scroll book's rules on the save: presets, slots, equipping, levels.
#include "scrolls/core/ScrollBookPresetRules.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollItemData.h"

namespace Quarn::Game::ScrollBook {

namespace {

// Applies the scroll book's rules directly to the save. SelectedPreset is the common entry point:
// it repairs a bad index or preset before EvaluateSlot, Equip, Unequip and UnlockSlot use the
// result. A slot number present as a key in a preset means the slot is open, and its text names
// the scroll or is empty. Timed unlocks share one index, end time and speed-up count in the save,
// which StartTimeUnlock sets, AdSpeedUp changes and UnlockSlot ends. Upgrade trades stored copies
// for book levels.
bool IsEmptyName(const Framework::NullableText& name) {
    return !name || name->empty();
}

/// A preset with the same open slots as the first live one, all empty.
std::unique_ptr<Common::IntTextMap> EmptyLike(const Common::PresetList& presets) {
    // If no live preset is found, the result has no keys, which means every slot in it is locked.
    auto preset = std::make_unique<Common::IntTextMap>();
    for (const auto& other : presets) {
        if (other) {
            for (std::int32_t slot : other->keyList) {
                preset->Add(slot, Framework::NullableText(""));
            }
            break;
        }
    }
    return preset;
}

}  // namespace

Common::IntTextMap& SelectedPreset(Common::GameSave& save) {
    Common::PresetList& presets = save.ScrollBook_Preset;
    if (presets.empty()) {
        Engine::Log::Error("[ScrollBook] the save has no presets; they are set up again");
        save.ScrollBook_Preset_FirstTimeInit.SetValue(false);
        save.SetupScrollBookPresets(Common::GameSave::kScrollBookPresetCount);
    }
    const std::int32_t index = save.ScrollBook_Preset_CurrentIdx.Value();
    // presets refers to the save's own list, so this test already sees what the setup above put
    // in. The corrected index is written to the save and read back below.
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size()) {
        Engine::Log::Error("[ScrollBook] the selected preset {} does not exist; preset 0 is used",
                           index);
        save.ScrollBook_Preset_CurrentIdx.SetValue(0);
    }
    auto& selected = presets[static_cast<std::size_t>(save.ScrollBook_Preset_CurrentIdx.Value())];
    if (!selected) {
        Engine::Log::Error("[ScrollBook] preset {} is missing; it starts empty",
                           save.ScrollBook_Preset_CurrentIdx.Value());
        // selected is still null while EmptyLike runs, so the slot keys are copied from another
        // preset. The assignment goes through the reference and so changes the save itself.
        selected = EmptyLike(presets);
    }
    return *selected;
}

bool Holds(const Common::IntTextMap& preset, std::string_view name) {
    for (const auto& element : preset.valueList) {
        const Framework::NullableText& value = element->Value();
        if (value && *value == name) {
            return true;
        }
    }
    return false;
}

bool IsEmptySlot(const Common::IntTextMap& preset, int slot) {
    const int at = preset.IndexOf(slot);
    // A negative position means the slot has no key and is locked, which is not the same as empty.
    return at >= 0 && IsEmptyName(preset.valueList[static_cast<std::size_t>(at)]->Value());
}

int BookLevel(const Common::GameSave& save, std::string_view name) {
    const std::int32_t level = save.ScrollBook_ScrollLevel.GetValueOrDefault(std::string(name));
    if (level < 0) {
        Engine::Log::Error("[ScrollBook] {} has the book level {}; it counts as not owned", name,
                           level);
        // The save keeps the bad number until something writes a new one. Upgrade starts from this
        // 0, so it would store level 1.
        return 0;
    }
    return level;
}

int StoredCopies(const Common::GameSave& save, std::string_view name) {
    const std::int32_t copies = save.ScrollBook_ScrollExp.GetValueOrDefault(std::string(name));
    if (copies < 0) {
        Engine::Log::Error("[ScrollBook] {} has {} stored copies; they count as 0", name, copies);
        return 0;
    }
    return copies;
}

std::optional<int> RequiredCopies(const ScrollContainer& catalogue, const ScrollData& scroll,
                                  int level) {
    if (!scroll.Config) {
        return std::nullopt;
    }
    const int maxLevel = scroll.Config->maxUpgradeLevel;
    // At or above the cap there is no further step. With maxUpgradeLevel 5, levels 0 to 4 have a
    // cost and level 5 has none.
    if (level >= maxLevel) {
        return std::nullopt;
    }
    const std::vector<int>& row = catalogue.GetLevelRequireExp(maxLevel);
    if (level < 0 || static_cast<std::size_t>(level) >= row.size()) {
        Engine::Log::Error(
            "[ScrollBook] {} at book level {} of {} has no level-up cost; it counts as the "
            "highest level",
            scroll.Name, level, maxLevel);
        return std::nullopt;
    }
    // The row is chosen by the scroll's highest level and indexed by its current one, so element 0
    // is the cost of the first step, from 0 to 1.
    return row[static_cast<std::size_t>(level)];
}

int RequiredDust(const ScrollData& scroll, int requiredCopies) {
    return ScrollContainer::GetLevelRequireDust(
        static_cast<int>(Item::ScrollItemData::RarityOf(scroll.GetScrollType())), requiredCopies);
}

// This is not a pure query: it may repair the selected preset or add an open slot to the save,
// which is why the save is not const.
SlotView EvaluateSlot(Common::GameSave& save, const std::vector<ScrollSlotSetting>& settings,
                      int idx, const ScrollContainer* catalogue) {
    const bool lifetime = save.Card_Lifetime.Value() > 0;
    // Tested before the preset's keys, so a running unlock decides the answer by itself. The
    // lifetime card skips this test, and the slot then opens below.
    if (!lifetime && idx == save.ScrollBook_UnlockingIdx.Value()) {
        return {SlotState::Unlocking, nullptr};
    }
    Common::IntTextMap& preset = SelectedPreset(save);
    if (!preset.ContainsKey(idx) && lifetime) {
        // The lifetime card opens every slot, preset by preset as they are shown.
        const Framework::NullableText nothing;
        preset.Add(idx, nothing);
    }
    if (preset.ContainsKey(idx)) {
        const Framework::NullableText name = preset.GetValueOrDefault(idx);
        // Without a catalogue a filled slot is also reported as Unlocked, so such a caller learns
        // only whether the slot is open.
        if (IsEmptyName(name) || catalogue == nullptr) {
            return {SlotState::Unlocked, nullptr};
        }
        const ScrollData* scroll = catalogue->GetScroll(*name);
        return scroll != nullptr ? SlotView{SlotState::Selected, scroll}
                                 : SlotView{SlotState::Unlocked, nullptr};
    }
    if (idx <= 0 || static_cast<std::size_t>(idx) >= settings.size()) {
        return {SlotState::Locked, nullptr};
    }
    // If slots 0, 1 and 2 are of one kind and only 0 is open, slot 1 is Locked and slot 2 is
    // LockedAndBlocked. The first slot of a kind is never blocked.
    const bool sameKind = settings[static_cast<std::size_t>(idx - 1)].slotType ==
                          settings[static_cast<std::size_t>(idx)].slotType;
    return {
        sameKind && !preset.ContainsKey(idx - 1) ? SlotState::LockedAndBlocked : SlotState::Locked,
        nullptr};
}

EquipOutcome Equip(Common::GameSave& save, const std::vector<ScrollSlotSetting>& settings,
                   const ScrollData& scroll) {
    // Level 0 means not owned. Checking this first means a refused scroll never reaches
    // SelectedPreset and its repairs.
    if (BookLevel(save, scroll.Name) <= 0) {
        return {EquipResult::NotOwned, -1};
    }
    Common::IntTextMap& preset = SelectedPreset(save);
    if (Holds(preset, scroll.Name)) {
        return {EquipResult::AlreadyEquipped, -1};
    }
    // The position in settings is the slot number, and the lowest open, empty slot of the scroll's
    // kind is taken. With kinds A, A, B and slot 0 filled, a scroll of kind A goes into slot 1.
    for (std::size_t slot = 0; slot < settings.size(); ++slot) {
        const int index = static_cast<int>(slot);
        if (settings[slot].slotType == scroll.GetScrollType() && IsEmptySlot(preset, index)) {
            preset.Set(index, scroll.Name);
            return {EquipResult::Equipped, index};
        }
    }
    return {EquipResult::NoValidSlot, -1};
}

std::optional<int> Unequip(Common::GameSave& save, std::string_view name) {
    Common::IntTextMap& preset = SelectedPreset(save);
    // keyList and valueList run in parallel, and the slot number is the key, not the position.
    // With keys 0 and 3, a match at position 1 returns 3.
    for (std::size_t i = 0; i < preset.keyList.size(); ++i) {
        const Framework::NullableText& value = preset.valueList[i]->Value();
        if (value && *value == name) {
            const std::int32_t slot = preset.keyList[i];
            const Framework::NullableText nothing;
            // IsEmptyName accepts null as well as empty text, so the slot stays open and can be
            // filled again.
            preset.Set(slot, nothing);
            return slot;
        }
    }
    return std::nullopt;
}

UpgradeResult Upgrade(Common::GameSave& save, const ScrollContainer& catalogue,
                      const ScrollData& scroll) {
    const int level = BookLevel(save, scroll.Name);
    const std::optional<int> required = RequiredCopies(catalogue, scroll, level);
    if (!required) {
        return UpgradeResult::AtMax;
    }
    const int copies = StoredCopies(save, scroll.Name);
    if (copies < *required) {
        return UpgradeResult::NotEnoughCopies;
    }
    // Both writes come after all the checks, so a refused upgrade changes nothing. With 12 copies
    // and 10 required, 2 copies remain and the level rises by one.
    save.ScrollBook_ScrollExp.Set(scroll.Name, copies - *required);
    save.ScrollBook_ScrollLevel.Set(scroll.Name, level + 1);
    if (scroll.Config) {
        // The lobby's views read the asset's cached value: the next read takes the new level.
        scroll.Config->currentLevelValue.reset();
    }
    return UpgradeResult::Upgraded;
}

int UnlockGemPrice(float gemsPerMinute, int seconds) {
    // Multiplies before dividing, while SpeedUpGemPrice divides first. Rounding can differ in the
    // last bit and the ceiling can turn that into a whole gem, so the two forms are not
    // interchangeable. At 1.5 gems per minute, 90 seconds give 2.25 and cost 3.
    const float product = gemsPerMinute * static_cast<float>(seconds);
    return static_cast<int>(std::ceil(product / 60.0f));
}

int SpeedUpGemPrice(float gemsPerMinute, int remainingSeconds) {
    const float minutes = static_cast<float>(remainingSeconds) / 60.0f;
    return static_cast<int>(std::ceil(gemsPerMinute * minutes));
}

void StartTimeUnlock(Common::GameSave& save, int idx, int seconds, std::int32_t now) {
    // What is stored is the end time, so now and seconds must use the same unit. Only one unlock
    // can run at a time, and starting another replaces it.
    save.ScrollBook_UnlockingTimestamp.SetValue(now + seconds);
    save.ScrollBook_UnlockingIdx.SetValue(idx);
    save.ScrollBook_UnlockingSpeedUpTimes.SetValue(0);
}

bool AdSpeedUp(Common::GameSave& save, int idx) {
    const std::int32_t running = save.ScrollBook_UnlockingIdx.Value();
    const std::int32_t used = save.ScrollBook_UnlockingSpeedUpTimes.Value();
    // An index of -1 marks that nothing is running. The negative test stops an idx of -1 from
    // matching it.
    if (running < 0 || running != idx) {
        Engine::Log::Error("[ScrollBook] an advertisement sped up slot {}, which is not unlocking",
                           idx);
        return false;
    }
    if (used >= kAdSpeedUps) {
        Engine::Log::Error("[ScrollBook] slot {} was sped up {} times already; no more", idx, used);
        return false;
    }
    save.ScrollBook_UnlockingSpeedUpTimes.SetValue(used + 1);
    // Moves the end time earlier without opening the slot; that is left to UnlockSlot. Four
    // speed-ups take off at most 14400 seconds.
    save.ScrollBook_UnlockingTimestamp.SetValue(save.ScrollBook_UnlockingTimestamp.Value() -
                                                kAdSpeedUpSeconds);
    return true;
}

void UnlockSlot(Common::GameSave& save, int idx) {
    // SelectedPreset also refills an empty preset list, so the loop below has presets to work on.
    // A repeated unlock is only logged and then carries on.
    if (SelectedPreset(save).ContainsKey(idx)) {
        Engine::Log::Warning("[UIScrollSlots] Unlock twice??");
    }
    // A timed unlock running on a different slot is left alone.
    if (save.ScrollBook_UnlockingIdx.Value() == idx) {
        save.ScrollBook_UnlockingTimestamp.SetValue(-1);
        save.ScrollBook_UnlockingIdx.SetValue(-1);
    }
    for (auto& preset : save.ScrollBook_Preset) {
        if (!preset) {
            preset = std::make_unique<Common::IntTextMap>();
        }
        if (!preset->ContainsKey(idx)) {
            preset->Add(idx, Framework::NullableText(""));
        }
    }
}

}  // namespace Quarn::Game::ScrollBook
