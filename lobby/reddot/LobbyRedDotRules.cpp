// LobbyRedDotRules: when each of the lobby's badges is lit, read from the player's record.
#include "lobby/reddot/LobbyRedDotRules.h"

#include <algorithm>

#include "economy/ChapterQuestData.h"
#include "economy/QuestManager.h"
#include "economy/QuestName.h"
#include "economy/enhance/UIEnhanceGold.h"
#include "framework/config/ScrollSlotsConfig.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "framework/values/Decimal.h"
#include "lobby/UIEnhancePet.h"
#include "run/PetConfig.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollItemData.h"

namespace Quarn::RedDot::Rules {
namespace {

using Lobby::UnlockSys;

/// The current preset's slot map, or null when the index names no preset.
const Common::IntTextMap* CurrentPreset(const Common::GameSave& save) {
    // The index comes from the record and is range-checked before use, so a negative or too large
    // value yields null. Callers treat null as a dark badge.
    const std::int32_t index = save.ScrollBook_Preset_CurrentIdx.Value();
    if (index < 0 || index >= static_cast<std::int32_t>(save.ScrollBook_Preset.size())) {
        return nullptr;
    }
    return save.ScrollBook_Preset[static_cast<std::size_t>(index)].get();
}

// Searches the values, not the slot numbers, so it finds a scroll in whichever slot of the preset
// holds it.
bool PresetHolds(const Common::IntTextMap& preset, const std::string& name) {
    for (const auto& element : preset.valueList) {
        if (element->Value() == name) {
            return true;
        }
    }
    return false;
}

/// The experience the scroll's next book level asks for, or -1 when it cannot rise.
int RequiredExp(const Common::GameSave& save, const RedDotSources& sources,
                const std::string& name) {
    // Every reason a scroll cannot rise gives -1 rather than 0, because 0 is a possible
    // requirement that any experience would meet.
    if (!IsSysUnlocked(save, UnlockSys::ScrollBook) || sources.scrolls == nullptr) {
        return -1;
    }
    const Game::ScrollData* scroll = sources.scrolls->GetScroll(name);
    if (scroll == nullptr || !scroll->Config) {
        return -1;
    }
    const int level = save.ScrollBook_ScrollLevel.GetValueOrDefault(name);
    const int maxLevel = scroll->Config->maxUpgradeLevel;
    // The row is chosen by the scroll's maximum level and indexed by its current level. With a
    // maximum of 10, level 3 reads row[3] and level 10 gives -1. The row size is tested too, so a
    // short table ends the upgrades early instead of being read past its end.
    const std::vector<int>& row = sources.scrolls->GetLevelRequireExp(maxLevel);
    if (level < 0 || level >= maxLevel || level >= static_cast<int>(row.size())) {
        return -1;
    }
    return row[static_cast<std::size_t>(level)];
}

/// Whether the chapter quest row's state is 2 (claimable).
bool Claimable(const Common::GameSave& save, const Game::ChapterQuestData& row) {
    return save.ChapterQuest_State.GetValueOrDefault(ChapterQuestId(row)) == 2;
}

// Works on the half-open range from first to last, so an empty range gives false. The left and
// right chapter rules rely on that at the ends of the table.
template <class It>
bool AnyClaimable(const Common::GameSave& save, It first, It last) {
    return std::any_of(first, last,
                       [&save](const Game::ChapterQuestData& row) { return Claimable(save, row); });
}

}  // namespace

// A row with mode "Normal" and conditions "3" and "5" gives "Normal#3,5", and one without
// conditions gives "Normal#". The result is the lookup key into ChapterQuest_State, so another
// separator or order would no longer find saved states.
std::string ChapterQuestId(const Game::ChapterQuestData& row) {
    std::string id = row.mode + "#";
    for (std::size_t i = 0; i < row.conditions.size(); ++i) {
        id += (i == 0 ? "" : ",") + row.conditions[i];
    }
    return id;
}

bool IsSysUnlocked(const Common::GameSave& save, UnlockSys system) {
    // The record only: the remote "unlock_all" opens the lock covers, never the badges.
    return save.SystemLock.GetValueOrDefault(std::string(Lobby::ToString(system))) > 0;
}

// An empty key means there is no offer and is tested before the lookup. With a limit of 2 the
// badge is lit at 0 and 1 purchases and dark at 2; a limit of 0 keeps it dark from the start.
bool IsOfferLeft(const Common::GameSave& save, const LimitedOffer& offer) {
    return !offer.key.empty() &&
           save.DailyLimitPurchaseTimes.GetValueOrDefault(offer.key) < offer.dailyPurchaseLimit;
}

bool IsFreeGem(const Common::GameSave& save, const RedDotSources& sources) {
    return IsSysUnlocked(save, UnlockSys::Store) && IsOfferLeft(save, sources.firstGemOffer);
}

// Unlike the table-driven offers this pack has a fixed key and no limit field: a single purchase
// today turns the badge off.
bool IsFreePack(const Common::GameSave& save) {
    return IsSysUnlocked(save, UnlockSys::Store) &&
           save.DailyLimitPurchaseTimes.GetValueOrDefault(kFreePackKey) == 0;
}

// Lit when an opened slot holds nothing and the player has a scroll to put there. An opened slot
// is one whose key exists in the current preset, even if its text is empty.
bool IsEmptySlotExist(const Common::GameSave& save, const RedDotSources& sources, int slot) {
    const Common::IntTextMap* preset = CurrentPreset(save);
    if (!IsSysUnlocked(save, UnlockSys::ScrollBook) || preset == nullptr ||
        sources.slots == nullptr || sources.scrolls == nullptr || slot < 0 ||
        slot >= static_cast<int>(sources.slots->m_slotSettings.size()) ||
        !preset->ContainsKey(slot)) {
        return false;
    }
    const Framework::NullableText held = preset->GetValueOrDefault(slot);
    // A null text and an empty one both count as a free slot.
    if (held && !held->empty()) {
        return false;
    }
    const Game::ScrollType type =
        sources.slots->m_slotSettings[static_cast<std::size_t>(slot)].slotType;
    for (const Game::ScrollData* scroll : sources.scrolls->GetScrollsByType({type})) {
        // A nonzero level marks a scroll the player has. One already placed elsewhere in this
        // preset does not count, so the badge does not point at a slot that nothing is left to
        // fill.
        if (save.ScrollBook_ScrollLevel.GetValueOrDefault(scroll->Name) != 0 &&
            !PresetHolds(*preset, scroll->Name)) {
            return true;
        }
    }
    return false;
}

// Lit when the slot is still closed, no other slot is being unlocked, and its turn has come. An
// unlocking index of 0 or more means one is in progress, which darkens this badge for every slot.
bool IsNoSlotUnlocking(const Common::GameSave& save, const RedDotSources& sources, int slot) {
    const Common::IntTextMap* preset = CurrentPreset(save);
    if (!IsSysUnlocked(save, UnlockSys::ScrollBook) || preset == nullptr ||
        sources.slots == nullptr || slot < 0 ||
        slot >= static_cast<int>(sources.slots->m_slotSettings.size()) ||
        save.ScrollBook_UnlockingIdx.Value() >= 0 || preset->ContainsKey(slot)) {
        return false;
    }
    // The first slot has no predecessor, and returning here also keeps slot - 1 below from
    // becoming a negative index.
    if (slot == 0) {
        return true;
    }
    const auto& settings = sources.slots->m_slotSettings;
    // Slots of one type open in order: the one before must have opened first.
    const bool sameType = settings[static_cast<std::size_t>(slot - 1)].slotType ==
                          settings[static_cast<std::size_t>(slot)].slotType;
    // With slot types X, X, Y, slot 1 waits until slot 0 is in the preset, while slot 2 starts a
    // new type and waits for nothing.
    return !(sameType && !preset->ContainsKey(slot - 1));
}

bool IsScrollExpEnough(const Common::GameSave& save, const RedDotSources& sources,
                       const std::string& name) {
    const int required = RequiredExp(save, sources, name);
    // The test for -1 must come first: without it, any stored experience would pass for a scroll
    // that cannot rise.
    return required >= 0 && save.ScrollBook_ScrollExp.GetValueOrDefault(name) >= required;
}

bool IsScrollUpgradable(const Common::GameSave& save, const RedDotSources& sources,
                        const std::string& name) {
    // Passing this check proves that the scroll table, the scroll and its config exist, which is
    // why the lines below use them without null tests. Keep it ahead of them.
    if (!IsScrollExpEnough(save, sources, name)) {
        return false;
    }
    const Game::ScrollData* scroll = sources.scrolls->GetScroll(name);
    // Rarity is derived from the scroll's type, then used as a number to look up the dust cost.
    // Dust equal to the cost is enough.
    const int rarity = static_cast<int>(Item::ScrollItemData::RarityOf(scroll->GetScrollType()));
    const int dust =
        Game::ScrollContainer::GetLevelRequireDust(rarity, RequiredExp(save, sources, name));
    return save.Currency_ScrollDust.Value() >= dust;
}

bool IsCurrentChapterRewardCanTake(const Common::GameSave& save, const RedDotSources& sources) {
    // Without a callback the mode is an empty string, which is then compared with the rows like
    // any other name.
    const std::string mode = sources.currentMode ? sources.currentMode() : std::string();
    return std::any_of(sources.chapterQuests.begin(), sources.chapterQuests.end(),
                       [&](const Game::ChapterQuestData& row) {
                           return row.mode == mode && Claimable(save, row);
                       });
}

// Left means earlier in table order. For rows of modes A, A, B, C with B shown, the two A rows are
// searched. With A shown the range is empty and the badge is dark. This depends on the rows of a
// chapter standing together.
bool IsLeftChapterRewardCanReceive(const Common::GameSave& save, const RedDotSources& sources) {
    const std::string shown = sources.shownChapterMode ? sources.shownChapterMode() : "";
    const auto& rows = sources.chapterQuests;
    const auto first =
        std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.mode == shown; });
    // A chapter with no rows has nothing before it: dark.
    return first != rows.end() && AnyClaimable(save, rows.begin(), first);
}

bool IsRightChapterRewardCanReceive(const Common::GameSave& save, const RedDotSources& sources) {
    const std::string shown = sources.shownChapterMode ? sources.shownChapterMode() : "";
    const auto& rows = sources.chapterQuests;
    // The search runs backwards to find the chapter's last row. For A, A, B, C with B shown it
    // stops at B, and base() then points one past it, at C, so the shown chapter's own rows are
    // left out.
    const auto last = std::find_if(rows.rbegin(), rows.rend(),
                                   [&](const auto& row) { return row.mode == shown; });
    // A shown chapter without rows has every row counted as lying to its right, whereas the left
    // rule stays dark in that case.
    if (last == rows.rend()) {
        return AnyClaimable(save, rows.begin(), rows.end());
    }
    return AnyClaimable(save, last.base(), rows.end());
}

bool IsCoinEnoughUpgrade(const Common::GameSave& save) {
    // The configuration is tested before the level, maximum and price helpers are called.
    if (Lobby::UIEnhanceGold::Config() == nullptr) {
        return false;
    }
    const int total = Lobby::UIEnhanceGold::GetUpgradeLevel();
    // The maximum is tested first, so no price is asked for once the level has reached it. Gold is
    // converted to Decimal for the comparison, and an exact match is enough.
    return total < Lobby::UIEnhanceGold::GetMaxLevel() &&
           Framework::Decimal(save.Currency_Gold.Value()) >=
               Lobby::UIEnhanceGold::GetUpgradeGold(total);
}

// Reads the points alone, with no system lock involved.
bool IsFreeEnhancePoint(const Common::GameSave& save) {
    return save.TalentPoint.Value() > 0;
}

bool IsFlagUpgradable(const Common::GameSave& save, const RedDotSources& sources,
                      const std::string& abilityName) {
    if (!IsSysUnlocked(save, UnlockSys::Flag) || sources.flags == nullptr) {
        return false;
    }
    const auto& rows = sources.flags->flagDatas;
    // Rows are found by ability name with a linear search; a name the table does not have gives a
    // dark badge.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& data) {
        return data.abilityName == abilityName;
    });
    if (row == rows.end()) {
        return false;
    }
    const int level = save.Flags.GetValueOrDefault(abilityName);
    // A flag can depend on another one. An empty limit name means there is no such condition;
    // otherwise the other flag must have reached the stated level.
    if (!row->limitAbilityName.empty() &&
        save.Flags.GetValueOrDefault(row->limitAbilityName) < row->limitAbilityLevel) {
        return false;
    }
    if (level >= row->maxLevel) {
        return false;
    }
    // Levels ending in 9 are paid in stones instead of leaves, and the price grows by one every
    // ten levels: level 9 needs 9 / 10 + 1 = 1 stone, level 19 needs 2. Level 10 is back to
    // leaves, priced by the row.
    if (level % 10 == 9) {
        return save.Currency_FlagStone.Value() >= level / 10 + 1;
    }
    return save.Currency_FlagLeaf.Value() >= row->GetUpgradeCost(level);
}

// Three draws a day are counted under the pet page's advertisement key: 0, 1 or 2 used keeps the
// badge lit, 3 turns it off.
bool IsFreeDrawPet(const Common::GameSave& save) {
    return IsSysUnlocked(save, UnlockSys::Pet) &&
           save.DailyLimitPurchaseTimes.GetValueOrDefault(Lobby::UIEnhancePet::AdKey) < 3;
}

bool IsPetSlotEmpty(const Common::GameSave& save, const RedDotSources& sources, int slot) {
    // The slot is range-checked before it indexes the unlock levels, and the draw level must have
    // reached that slot's value. A slot not yet opened is therefore never reported as empty.
    if (!IsSysUnlocked(save, UnlockSys::Pet) || sources.pets == nullptr || slot < 0 ||
        slot >= static_cast<int>(sources.pets->PetSlotUnlockLevel.size()) ||
        save.Pet_GachaLevel.Value() <
            sources.pets->PetSlotUnlockLevel[static_cast<std::size_t>(slot)]) {
        return false;
    }
    const Framework::NullableText held = save.Pet_Slot.GetValueOrDefault(slot);
    return !held || held->empty();
}

// Only pets placed in a slot light a badge, so upgrades available for the others stay unannounced.
bool IsPetEquipAndUpgradable(const Common::GameSave& save, const RedDotSources& sources,
                             const std::string& petId) {
    if (!IsSysUnlocked(save, UnlockSys::Pet) || sources.pets == nullptr) {
        return false;
    }
    const Game::PetConfig::PetData* pet = sources.pets->GetPet(petId);
    bool deployed = false;
    // Looks through slots 0 to 2, the same three that have slot badges. A match in one is enough.
    for (int slot = 0; slot < 3; ++slot) {
        deployed = deployed || save.Pet_Slot.GetValueOrDefault(slot) == petId;
    }
    if (pet == nullptr || !deployed) {
        return false;
    }
    const int level = save.Pet_Level.GetValueOrDefault(petId);
    const int exp = save.Pet_Exp.GetValueOrDefault(petId);
    // Food and experience must both cover the cost for the current level and the pet's rarity, and
    // the level must be under 100: 99 can still rise, 100 cannot.
    return save.Currency_PetFood.Value() >=
               sources.pets->GetPetUpgradeRequireFood(level, pet->rarity) &&
           level < 100 && exp >= sources.pets->GetPetUpgradeRequireExp(level, pet->rarity);
}

bool IsChallengeAvailable(const Common::GameSave& save, const std::string& sub) {
    if (!IsSysUnlocked(save, UnlockSys::Challenge)) {
        return false;
    }
    // Each sub has its own ticket field. A name outside the four gives a null pointer, which the
    // return below turns into false.
    const Common::LoggedLong* tickets = sub == "Sub1"   ? &save.Currency_ChallengeTicket_Sub1
                                        : sub == "Sub2" ? &save.Currency_ChallengeTicket_Sub2
                                        : sub == "Sub3" ? &save.Currency_ChallengeTicket_Sub3
                                        : sub == "Sub4" ? &save.Currency_ChallengeTicket_Sub4
                                                        : nullptr;
    // Either source is enough: with no tickets, one remaining advertisement entry still lights the
    // badge.
    return tickets != nullptr &&
           (tickets->Value() > 0 || save.Challenge_AdRemainTimes.GetValueOrDefault(sub) > 0);
}

bool BlackMarketAdItem(const Common::GameSave& save, const LimitedOffer& offer) {
    return IsSysUnlocked(save, UnlockSys::BlackMarket) && offer.dailyPurchaseLimit > 0 &&
           IsOfferLeft(save, offer);
}

// Ownership is decided per card, then the gift counter under the same key must be 0, so taking
// today's gift turns the badge off. An unknown key leaves owned false.
bool CheckVipCard(const Common::GameSave& save, const std::string& cardKey, std::int64_t now) {
    if (!IsSysUnlocked(save, UnlockSys::VIPCard)) {
        return false;
    }
    bool owned = false;
    if (cardKey == "Card_NoAD") {
        owned = save.Card_NoAD.Value() > 0;
    } else if (cardKey == "Card_Lifetime") {
        owned = save.Card_Lifetime.Value() > 0;
    } else if (cardKey == "Card_Month") {
        // A month card counts through its own value or through an end time still ahead. The
        // comparison is strict, so at the exact end time the second condition no longer holds.
        owned = save.Card_Month.Value() > 0 || now < save.Card_Month_Timestamp.Value();
    }
    return owned && save.DailyGiftTakeTimes.GetValueOrDefault(cardKey) == 0;
}

// Needs no card: once the system is unlocked, the badge is lit until the day's "Card_Free" gift is
// taken.
bool VipCardFree(const Common::GameSave& save) {
    return IsSysUnlocked(save, UnlockSys::VIPCard) &&
           save.DailyGiftTakeTimes.GetValueOrDefault("Card_Free") == 0;
}

bool IsAnyQuestCanReceive(const Common::GameSave& save) {
    // The quest manager's existence is tested before Instance() is used, so without one the badge
    // is simply dark.
    if (!IsSysUnlocked(save, UnlockSys::Quest) || !QuarnQuest::QuestManager::IsExist()) {
        return false;
    }
    const QuarnQuest::QuestManager& quests = *QuarnQuest::QuestManager::Instance();
    for (const std::string& id : quests.GetAllQuestID()) {
        // A quest's state is asked for together with a goal, so the quest's normal target is
        // fetched first. The loop stops at the first claimable quest.
        if (quests.GetQuestState(id, quests.GetNormalQuestTargetGoal(id)) ==
            QuarnQuest::QuestStateName::CanReceive) {
            return true;
        }
    }
    return false;
}

namespace {

// A milestone has a list of goals, each with its own state, and one claimable goal is enough. An
// empty list gives false.
bool MilestoneCanReceive(std::string_view milestone) {
    if (!QuarnQuest::QuestManager::IsExist()) {
        return false;
    }
    const QuarnQuest::QuestManager& quests = *QuarnQuest::QuestManager::Instance();
    for (int goal : quests.GetAllMileStoneTargetGoal(milestone)) {
        if (quests.GetQuestState(milestone, goal) == QuarnQuest::QuestStateName::CanReceive) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The daily and weekly rules differ only in the milestone name they pass on.
bool IsDailyQuestCanReceive() {
    return MilestoneCanReceive(QuarnQuest::QuestName::Milestone_Daily);
}

bool IsWeekQuestCanReceive() {
    return MilestoneCanReceive(QuarnQuest::QuestName::Milestone_Weekly);
}

}  // namespace Quarn::RedDot::Rules
