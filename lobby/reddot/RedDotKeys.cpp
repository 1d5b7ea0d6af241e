// RedDotKeys: the badge keys the lobby's screens and rules share.
#include "lobby/reddot/RedDotKeys.h"

#include <algorithm>

namespace Quarn::RedDot::RedDotKeys {

const std::vector<std::string>& GetAllAttribute() {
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
                                                 "Challenge.Sub4"};
    return all;
}

bool IsPredefined(const std::string& key) {
    const auto& all = GetAllAttribute();
    return !key.starts_with("---") && std::find(all.begin(), all.end(), key) != all.end();
}

}  // namespace Quarn::RedDot::RedDotKeys
