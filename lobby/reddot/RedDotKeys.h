// RedDotKeys: the badge keys the lobby's screens and rules share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Quarn::RedDot::RedDotKeys {

namespace Store {
inline constexpr const char* Main = "Store";
inline constexpr const char* ScrollTicketNormal1 = "Store.ScrollTicketNormal1";
inline constexpr const char* ScrollTicketNormal10 = "Store.ScrollTicketNormal10";
inline constexpr const char* ScrollTicketEpic1 = "Store.ScrollTicketEpic1";
inline constexpr const char* ScrollTicketEpic10 = "Store.ScrollTicketEpic10";
inline constexpr const char* FreeGem = "Store.FreeGem";
inline constexpr const char* FreePack = "Store.FreePack";
}  // namespace Store
namespace Quest {
inline constexpr const char* Main = "Quest";
inline constexpr const char* ReceiveAllDaily = "Quest.ReceiveAllDaily";
inline constexpr const char* ReceiveAllWeek = "Quest.ReceiveAllWeek";
}  // namespace Quest
namespace ScrollBook {
inline constexpr const char* Main = "ScrollBook";
inline constexpr const char* AllSlots = "AllSlots";
/// The node of one book slot: "ScrollBook.Slot.{index}".
std::string Slot(int index);
/// The node of one scroll's level-up with its dust cost: "ScrollBook.Scroll.{name}".
std::string Scroll(std::string_view name);
/// The same without the dust cost: "ScrollBook.Scroll.{name}_NoGold".
std::string ScrollNoGold(std::string_view name);
}  // namespace ScrollBook
namespace Battle {
inline constexpr const char* Main = "Battle";
inline constexpr const char* ResourcesGem = "ResourcesGem";
inline constexpr const char* ResourcesStamina = "ResourcesStamina";
inline constexpr const char* FreeStamina = "ResourcesStamina.Free";
inline constexpr const char* AdStamina = "ResourcesStamina.Ad";
inline constexpr const char* ChapterQuest = "Battle.ChapterQuest";
inline constexpr const char* ChapterQuestLeft = "Battle.ChapterQuestLeft";
inline constexpr const char* ChapterQuestRight = "Battle.ChapterQuestRight";
}  // namespace Battle
namespace Enhance {
inline constexpr const char* Main = "Enhance";
inline constexpr const char* GoldEnhance = "Enhance.Gold";
inline constexpr const char* Talent = "Enhance.Talent";
inline constexpr const char* Pet = "Enhance.Pet";
inline constexpr const char* DrawPet = "Enhance.Pet.FreeDraw";
inline constexpr const char* DrawPet35 = "Enhance.Pet.Draw15";
inline constexpr const char* DrawPet350 = "Enhance.Pet.Draw35";
inline constexpr const char* Flag = "Enhance.Flag";
/// The node of one flag row: "Enhance.Flag.{abilityName}".
std::string FlagItem(std::string_view abilityName);
/// The node of one pet's level-up: "Enhance.Pet.{petID}".
std::string PetItem(std::string_view petID);
/// The node of one deploy slot: "Enhance.Pet.Slot_{index}".
std::string PetSlot(int slotIdx);
}  // namespace Enhance
namespace BlackMarket {
inline constexpr const char* Main = "BlackMarket";
inline constexpr const char* General = "BlackMarket.General";
/// The node of one advertisement offer: "BlackMarket.General.{purchase key}".
std::string AdItem(std::string_view name);
}  // namespace BlackMarket
namespace VIPCard {
inline constexpr const char* Main = "VIPCard";
inline constexpr const char* MonthCard = "VIPCard.MonthCard";
inline constexpr const char* LifetimeCard = "VIPCard.LifetimeCard";
inline constexpr const char* NoADCard = "VIPCard.NoADCard";
inline constexpr const char* FreeCard = "VIPCard.FreeCard";
}  // namespace VIPCard
namespace Challenge {
inline constexpr const char* Main = "Challenge";
inline constexpr const char* ChallengeSub1 = "Challenge.Sub1";
inline constexpr const char* ChallengeSub2 = "Challenge.Sub2";
inline constexpr const char* ChallengeSub3 = "Challenge.Sub3";
inline constexpr const char* ChallengeSub4 = "Challenge.Sub4";
}  // namespace Challenge

/// The markers of a badge's key selector: written when the custom key is switched on; a
/// predefined key containing it selects the custom key; a predefined key containing it means
/// the key is given at run time.
inline constexpr const char* kCustomKeyHeader = "---自定義KEY---";
inline constexpr const char* kCustomKeyMarker = "自定義KEY";
inline constexpr const char* kRuntimeKeyMarker = "Runtime才定義KEY";

/// The selector's choice list: each group headed by "---" + group + "---" and followed by its
/// keys in catalogue order, then the three markers.
const std::vector<std::string>& GetAllAttribute();
/// Whether key is one of the catalogue's predefined keys (no group header, no marker).
bool IsPredefined(const std::string& key);

}  // namespace Quarn::RedDot::RedDotKeys
