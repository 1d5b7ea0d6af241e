// LobbyRedDotRules: when each of the lobby's badges is lit, read from the player's record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/ChapterQuestData.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Common {
class GameSave;
}
namespace Quarn::Game {
class EnhanceFlagConfig;
class PetConfig;
class ScrollContainer;
class ScrollSlotsConfig;
}  // namespace Quarn::Game

namespace Quarn::RedDot {

/// A daily-limited offer a badge watches: its purchase key and its daily limit.
struct LimitedOffer {
    std::string key;
    std::int32_t dailyPurchaseLimit = 0;
};

/// The tables and offers the rules read besides the record. Everything here is owned by the
/// app (the loaded tables) or copied in, never a lobby component, so a rule evaluated after
/// its page or the whole lobby went still reads live data.
struct RedDotSources {
    const Game::ScrollSlotsConfig* slots = nullptr;
    const Game::ScrollContainer* scrolls = nullptr;
    const Game::EnhanceFlagConfig* flags = nullptr;
    const Game::PetConfig* pets = nullptr;
    /// The chapter quest rows in table order.
    std::vector<Game::ChapterQuestData> chapterQuests;
    /// The chosen chapter's mode name, and the one the chapter quest panel shows.
    std::function<std::string()> currentMode;
    std::function<std::string()> shownChapterMode;
    /// The store's first gem offer (empty key: none).
    LimitedOffer firstGemOffer;
    LimitedOffer freeStamina;
    LimitedOffer adStamina;
    /// The black market's advertisement offers.
    std::vector<LimitedOffer> blackMarketAdOffers;
    /// The current Unix time.
    std::function<std::int64_t()> now;
};

/// The conditions, one per rule; each is false for anything the record or tables lack.
namespace Rules {

/// The store's free daily pack: the product whose daily purchases light "Store.FreePack".
inline constexpr const char* kFreePackKey = "pack_daily_free";

bool IsSysUnlocked(const Common::GameSave& save, Lobby::UnlockSys system);
bool IsFreeGem(const Common::GameSave& save, const RedDotSources& sources);
bool IsFreePack(const Common::GameSave& save);
bool IsEmptySlotExist(const Common::GameSave& save, const RedDotSources& sources, int slot);
bool IsNoSlotUnlocking(const Common::GameSave& save, const RedDotSources& sources, int slot);
bool IsScrollUpgradable(const Common::GameSave& save, const RedDotSources& sources,
                        const std::string& name);
bool IsScrollExpEnough(const Common::GameSave& save, const RedDotSources& sources,
                       const std::string& name);
/// Today's purchases of the offer below its daily limit.
bool IsOfferLeft(const Common::GameSave& save, const LimitedOffer& offer);
bool IsCurrentChapterRewardCanTake(const Common::GameSave& save, const RedDotSources& sources);
bool IsLeftChapterRewardCanReceive(const Common::GameSave& save, const RedDotSources& sources);
bool IsRightChapterRewardCanReceive(const Common::GameSave& save, const RedDotSources& sources);
bool IsCoinEnoughUpgrade(const Common::GameSave& save);
bool IsFreeEnhancePoint(const Common::GameSave& save);
bool IsFlagUpgradable(const Common::GameSave& save, const RedDotSources& sources,
                      const std::string& abilityName);
bool IsFreeDrawPet(const Common::GameSave& save);
bool IsPetSlotEmpty(const Common::GameSave& save, const RedDotSources& sources, int slot);
bool IsPetEquipAndUpgradable(const Common::GameSave& save, const RedDotSources& sources,
                             const std::string& petId);
/// "Sub1" to "Sub4": a ticket or an advertisement entry left.
bool IsChallengeAvailable(const Common::GameSave& save, const std::string& sub);
bool BlackMarketAdItem(const Common::GameSave& save, const LimitedOffer& offer);
bool CheckVipCard(const Common::GameSave& save, const std::string& cardKey, std::int64_t now);
bool VipCardFree(const Common::GameSave& save);
bool IsAnyQuestCanReceive(const Common::GameSave& save);
bool IsDailyQuestCanReceive();
bool IsWeekQuestCanReceive();

/// The chapter quest id of a row: the mode, "#", the conditions joined with ",".
std::string ChapterQuestId(const Game::ChapterQuestData& row);

}  // namespace Rules

}  // namespace Quarn::RedDot
