// ScrollBookPresetRules: the scroll book's rules on the save: presets, slots, equipping, levels.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "framework/config/ScrollSlotsConfig.h"
#include "framework/save/GameSave.h"
#include "scrolls/core/ScrollForward.h"

namespace Quarn::Game::ScrollBook {

/// What a slot shows.
enum class SlotState {
    LockedAndBlocked = 0,  ///< locked, and the slot before it of the same kind is locked too
    Locked = 1,            ///< locked; can be unlocked
    Unlocking = 2,         ///< its timed unlock is running
    Unlocked = 3,          ///< open and empty
    Selected = 4,          ///< holds a scroll
};

/// Advertisement speed-ups allowed on one timed unlock, and what each takes off.
inline constexpr int kAdSpeedUps = 4;
inline constexpr int kAdSpeedUpSeconds = 3600;

/// The selected preset. The saved index and list are outside input: an index outside the list
/// or a missing preset is a console error, and the book repairs the save to a preset that
/// exists (preset 0, the presets set up again when the list is empty) instead of indexing out
/// of range. Never null.
Common::IntTextMap& SelectedPreset(Common::GameSave& save);
/// Whether any slot of the preset holds the scroll.
bool Holds(const Common::IntTextMap& preset, std::string_view name);
/// Whether the preset's slot is unlocked and empty.
bool IsEmptySlot(const Common::IntTextMap& preset, int slot);

/// The scroll's book level; a negative stored level is a console error and counts as 0.
int BookLevel(const Common::GameSave& save, std::string_view name);
/// The stored copies of the scroll; a negative count is a console error and counts as 0.
int StoredCopies(const Common::GameSave& save, std::string_view name);
/// The copies that raise the scroll from level to level + 1, or none at its highest level.
/// A level past the scroll's experience row (a damaged save, or a highest level the table does
/// not know) is a console error and counts as the highest level.
std::optional<int> RequiredCopies(const ScrollContainer& catalogue, const ScrollData& scroll,
                                  int level);
/// The scroll dust of that upgrade: by the scroll's item rarity.
int RequiredDust(const ScrollData& scroll, int requiredCopies);

/// The state of slot idx in the selected preset, and its scroll when it holds one. With the
/// lifetime card a locked slot opens in the selected preset.
struct SlotView {
    SlotState state = SlotState::Locked;
    const ScrollData* scroll = nullptr;
};
SlotView EvaluateSlot(Common::GameSave& save, const std::vector<ScrollSlotSetting>& settings,
                      int idx, const ScrollContainer* catalogue);

/// Equipping a scroll into the selected preset.
enum class EquipResult { Equipped, NotOwned, AlreadyEquipped, NoValidSlot };
struct EquipOutcome {
    EquipResult result = EquipResult::NoValidSlot;
    int slot = -1;  ///< the slot filled
};
EquipOutcome Equip(Common::GameSave& save, const std::vector<ScrollSlotSetting>& settings,
                   const ScrollData& scroll);
/// Empties the first slot of the selected preset that holds the scroll; its index, or none.
std::optional<int> Unequip(Common::GameSave& save, std::string_view name);

/// One unlock or level-up of the scroll with its stored copies (the dust was already paid).
enum class UpgradeResult { Upgraded, NotEnoughCopies, AtMax };
UpgradeResult Upgrade(Common::GameSave& save, const ScrollContainer& catalogue,
                      const ScrollData& scroll);

/// Gems for a whole timed unlock, and for the rest of a running one (ceilings of
/// single-precision products, so any time left costs at least one gem).
int UnlockGemPrice(float gemsPerMinute, int seconds);
int SpeedUpGemPrice(float gemsPerMinute, int remainingSeconds);

/// Starts the timed unlock of the slot.
void StartTimeUnlock(Common::GameSave& save, int idx, int seconds, std::int32_t now);
/// One advertisement speed-up of the running unlock. The limit and the running unlock are
/// checked again here, when the reward arrives (an advertisement may end after the dialog was
/// left or another one was watched): refused with a console error, false.
bool AdSpeedUp(Common::GameSave& save, int idx);
/// Opens the slot in every preset (presets that have it keep their scroll) and ends its timed
/// unlock when it is the running one.
void UnlockSlot(Common::GameSave& save, int idx);

}  // namespace Quarn::Game::ScrollBook
