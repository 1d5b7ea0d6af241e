// RedDotKeys: the badge keys the lobby's screens and rules share.
#include "lobby/reddot/RedDotKeys.h"

#include <fmt/format.h>

#include <algorithm>

namespace Quarn::RedDot::RedDotKeys {

// Holds the shared list of fixed badge keys and builds the keys of nodes that exist once per slot,
// scroll, flag row, pet or offer. RedDotUI::Setup searches the list to decide whether a key is
// stored as predefined or as custom, so a built key that is not listed takes the custom path. The
// text of a key decides no parenthood: links in the tree come from the parent named to
// RedDotManager::RegisterNode.
const std::vector<std::string>& GetAllAttribute() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid and later calls rebuild nothing. Selectable keys stand beside group headers and
    // markers, so being listed does not by itself make an entry a catalogue key; IsPredefined
    // draws that line.
    static const std::vector<std::string> all = {"---Store---",
                                                 "Store",
                                                 "Store.ScrollTicketNormal1",
                                                 "Store.ScrollTicketNormal10",
                                                 "Store.ScrollTicketEpic1",
                                                 "Store.ScrollTicketEpic10",
                                                 "Store.FreeGem",
                                                 "Store.FreePack",
                                                 "---Quest---",
                                                 "Quest",
                                                 "Quest.ReceiveAllDaily",
                                                 "Quest.ReceiveAllWeek",
                                                 "---ScrollBook---",
                                                 "ScrollBook",
                                                 "AllSlots",
                                                 "---Battle---",
                                                 "Battle",
                                                 "ResourcesGem",
                                                 "ResourcesStamina",
                                                 "ResourcesStamina.Free",
                                                 "ResourcesStamina.Ad",
                                                 "Battle.ChapterQuest",
                                                 "Battle.ChapterQuestLeft",
                                                 "Battle.ChapterQuestRight",
                                                 "---Enhance---",
                                                 "Enhance",
                                                 "Enhance.Gold",
                                                 "Enhance.Talent",
                                                 "Enhance.Pet",
                                                 "Enhance.Pet.FreeDraw",
                                                 "Enhance.Pet.Draw15",
                                                 "Enhance.Pet.Draw35",
                                                 "Enhance.Flag",
                                                 "---BlackMarket---",
                                                 "BlackMarket",
                                                 "BlackMarket.General",
                                                 "---VIPCard---",
                                                 "VIPCard",
                                                 "VIPCard.MonthCard",
                                                 "VIPCard.LifetimeCard",
                                                 "VIPCard.NoADCard",
                                                 "VIPCard.FreeCard",
                                                 "---Challenge---",
                                                 "Challenge",
                                                 "Challenge.Sub1",
                                                 "Challenge.Sub2",
                                                 "Challenge.Sub3",
                                                 "Challenge.Sub4",
                                                 kCustomKeyHeader,
                                                 kCustomKeyMarker,
                                                 kRuntimeKeyMarker};
    return all;
}

bool IsPredefined(const std::string& key) {
    const auto& all = GetAllAttribute();
    // The dash test drops the group headers and kCustomKeyHeader, which also begins with dashes;
    // the other two markers have none and need their own comparisons. "Store" passes,
    // "---Store---" fails before the search, and "ScrollBook.Slot.0" fails the search because it
    // is not listed.
    return !key.starts_with("---") && key != kCustomKeyMarker && key != kRuntimeKeyMarker &&
           std::find(all.begin(), all.end(), key) != all.end();
}

namespace ScrollBook {
// Slot(0) gives "ScrollBook.Slot.0". The index is the zero-based one ScrollBookRedDots registers
// with; any other text would name a different node.
std::string Slot(int index) {
    return fmt::format("ScrollBook.Slot.{}", index);
}
std::string Scroll(std::string_view name) {
    return fmt::format("ScrollBook.Scroll.{}", name);
}
// The suffix gives the same scroll a second node, so both conditions can be registered side by
// side instead of one replacing the other.
std::string ScrollNoGold(std::string_view name) {
    return fmt::format("ScrollBook.Scroll.{}_NoGold", name);
}
}  // namespace ScrollBook

namespace Enhance {
std::string FlagItem(std::string_view abilityName) {
    return fmt::format("Enhance.Flag.{}", abilityName);
}
// Shares its prefix with listed keys, so an ID must not equal one of their endings: "FreeDraw"
// would yield the key of the free draw's node.
std::string PetItem(std::string_view petID) {
    return fmt::format("Enhance.Pet.{}", petID);
}
// "Slot_" keeps slots apart from pets with numeric IDs: PetSlot(2) gives "Enhance.Pet.Slot_2",
// PetItem("2") gives "Enhance.Pet.2".
std::string PetSlot(int slotIdx) {
    return fmt::format("Enhance.Pet.Slot_{}", slotIdx);
}
}  // namespace Enhance

namespace BlackMarket {
std::string AdItem(std::string_view name) {
    return fmt::format("BlackMarket.General.{}", name);
}
}  // namespace BlackMarket

}  // namespace Quarn::RedDot::RedDotKeys
