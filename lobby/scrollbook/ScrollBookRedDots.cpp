// ScrollBookRedDots: the scroll book's badge rules.
#include "lobby/scrollbook/ScrollBookRedDots.h"

#include <string>

#include "framework/config/ResourcesManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/reddot/RedDotKeys.h"
#include "lobby/reddot/RedDotManager.h"
#include "lobby/unlock/UnlockSys.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/core/ScrollBookPresetRules.h"

namespace Quarn::Lobby {

namespace {

namespace Book = Game::ScrollBook;
namespace Keys = RedDot::RedDotKeys;

// Lights the scroll book's badges from the live save and the loaded configuration. OnStart
// registers one node per slot under "ScrollBook" and two per scroll under "AllSlots", then queues
// both parents for their first evaluation. The conditions fetch the save, catalogue and settings
// anew at each run, so they follow a changed save, and they answer dark when something they need
// is absent or the book is still locked.
const Game::ScrollContainer* Catalogue() {
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollContainer()
                                            : nullptr;
}

// Null both without a resources manager and without a loaded slot configuration, so callers need a
// single check.
const std::vector<Game::ScrollSlotSetting>* Settings() {
    const Game::ScrollSlotsConfig* config =
        Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollSlotsConfig()
                                         : nullptr;
    return config != nullptr ? &config->m_slotSettings : nullptr;
}

/// The live save when the scroll book is open, else null.
Common::GameSave* OpenBook() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr ||
        save->SystemLock.GetValueOrDefault(std::string(ToString(UnlockSys::ScrollBook))) <= 0) {
        return nullptr;
    }
    return save;
}

/// The selected preset, or null when the index names none (the badges stay dark).
const Common::IntTextMap* Preset(const Common::GameSave& save) {
    const std::int32_t index = save.ScrollBook_Preset_CurrentIdx.Value();
    if (index < 0 || static_cast<std::size_t>(index) >= save.ScrollBook_Preset.size()) {
        return nullptr;
    }
    return save.ScrollBook_Preset[static_cast<std::size_t>(index)].get();
}

bool SlotLit(int slot) {
    const Common::GameSave* save = OpenBook();
    const Game::ScrollContainer* catalogue = Catalogue();
    const auto* settings = Settings();
    const Common::IntTextMap* preset = save != nullptr ? Preset(*save) : nullptr;
    if (preset == nullptr || catalogue == nullptr || settings == nullptr ||
        static_cast<std::size_t>(slot) >= settings->size()) {
        return false;
    }
    const Game::ScrollType kind = (*settings)[static_cast<std::size_t>(slot)].slotType;
    // First reason to light: the slot is empty and the book has a scroll of its kind, with a level
    // other than zero, that the preset does not hold yet. Finding none does not end the method;
    // the second reason is still tested.
    if (Book::IsEmptySlot(*preset, slot)) {
        for (const Game::ScrollData* scroll : catalogue->GetByType(kind)) {
            if (Book::BookLevel(*save, scroll->Name) != 0 && !Book::Holds(*preset, scroll->Name)) {
                return true;
            }
        }
    }
    // Second reason, for a slot whose key the preset lacks: it can only light while the unlocking
    // index is negative.
    if (save->ScrollBook_UnlockingIdx.Value() >= 0 || preset->ContainsKey(slot)) {
        return false;
    }
    // Slots of a kind open in order, each run of equal kinds starting by itself. With kinds A, A,
    // B and no keys in the preset, slots 0 and 2 pass and slot 1 waits for key 0. Testing slot 0
    // first keeps the index from reaching -1.
    return slot == 0 || (*settings)[static_cast<std::size_t>(slot - 1)].slotType != kind ||
           preset->ContainsKey(slot - 1);
}

bool ScrollLit(const Game::ScrollData* scroll, bool withDust) {
    const Common::GameSave* save = OpenBook();
    const Game::ScrollContainer* catalogue = Catalogue();
    if (save == nullptr || catalogue == nullptr) {
        return false;
    }
    const int level = Book::BookLevel(*save, scroll->Name);
    const std::optional<int> required = Book::RequiredCopies(*catalogue, *scroll, level);
    // No required count means dark, and it must be tested before the value is read. Otherwise the
    // stored copies must reach it: 4 of 5 stay dark, 5 of 5 go on.
    if (!required || Book::StoredCopies(*save, scroll->Name) < *required) {
        return false;
    }
    // With enough copies, a dust cost of 100 and 99 in the save, the plain node stays dark while
    // its _NoGold twin lights.
    return !withDust || save->Currency_ScrollDust.Value() >= Book::RequiredDust(*scroll, *required);
}

}  // namespace

void ScrollBookRedDots::OnStart() {
    RedDot::RedDotManager* redDots = RedDot::RedDotManager::Instance();
    // Both parents come before the loops, because RegisterNode links a child only to a parent that
    // already exists. The empty condition leaves one set earlier in place.
    redDots->RegisterNode("ScrollBook", {}, "");
    redDots->RegisterNode("AllSlots", {}, "");
    if (const auto* settings = Settings()) {
        for (std::size_t i = 0; i < settings->size(); ++i) {
            const int slot = static_cast<int>(i);
            redDots->RegisterNode(
                Keys::ScrollBook::Slot(slot), [slot] { return SlotLit(slot); }, "ScrollBook");
        }
    }
    if (const Game::ScrollContainer* catalogue = Catalogue()) {
        for (const Game::ScrollData& scroll : catalogue->GetAllScroll()) {
            // The conditions keep this pointer for as long as the nodes live, so the catalogue's
            // entries must stay in place that long.
            const Game::ScrollData* entry = &scroll;
            redDots->RegisterNode(
                Keys::ScrollBook::Scroll(scroll.Name), [entry] { return ScrollLit(entry, true); },
                "AllSlots");
            redDots->RegisterNode(
                Keys::ScrollBook::ScrollNoGold(scroll.Name),
                [entry] { return ScrollLit(entry, false); }, "AllSlots");
        }
    }
    // "AllSlots" is not linked under "ScrollBook" here, so each needs its own entry for its
    // subtree to be evaluated.
    redDots->Queue("ScrollBook");
    redDots->Queue("AllSlots");
}

}  // namespace Quarn::Lobby
