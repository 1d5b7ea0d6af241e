// RouletteItem: one slot of the angel's wheel.
#include "run_ui/npc/RouletteItem.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/tables/AngelRouletteConfigs.h"
#include "framework/text/UnitTool.h"
#include "run/GameManager.h"
#include "run_ui/npc/NpcPanelSupport.h"

namespace Quarn::UI {

// Fills one wheel slot from a prize row and can later take its re-roll mark away; each widget is
// optional and skipped when its reference is empty.
void RouletteItem::Setup(const Game::AngelItemData& itemChance, bool canReroll) {
    if (m_itemIcon) {
        m_itemIcon->SetSprite(ItemSpriteKey(itemChance.itemName));
    }
    if (m_itemAmount) {
        // Healing follows the run: at difficulty 1.5 an itemAmount of 20 is shown as ToQty(30).
        // Outside a run the factor is 1.
        if (itemChance.itemName == "Game_Health") {
            const float difficulty = Game::GameManager::IsExist()
                                         ? Game::GameManager::Instance()->GetCurrentDifficulty()
                                         : 1.0f;
            m_itemAmount->SetText(
                Utility::UnitTool::ToQty(difficulty * static_cast<float>(itemChance.itemAmount)));
        } else {
            m_itemAmount->SetText(fmt::format("{}", itemChance.itemAmount));
        }
    }
    if (m_rerollIcon) {
        // Set both ways, so a slot filled again loses the mark left by an earlier row.
        m_rerollIcon->SetActive(canReroll && itemChance.reroll == 1);
    }
}

void RouletteItem::HideReroll() {
    if (m_rerollIcon) {
        m_rerollIcon->SetActive(false);
    }
}

}  // namespace Quarn::UI
