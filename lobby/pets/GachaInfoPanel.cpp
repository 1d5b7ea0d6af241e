// GachaInfoPanel: the chances of each rarity at each pet draw level.
#include "lobby/pets/GachaInfoPanel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/save/GameSave.h"
#include "framework/tables/GachaLevelConfigs.h"
#include "framework/values/NumberFormat.h"
#include "lobby/UIEnhancePet.h"
#include "lobby/pets/PetLobby.h"

namespace Quarn::Lobby {

// Pages through the pet draw levels and fills a pool of rows with the chance of each weight slot.
// Opening the panel clamps the saved draw level into the table's range, and the previous and next
// handlers move it one step within the same bounds. These paths all end in Refresh, which redraws
// everything from m_currentLevel. The chances come from differences between prefix sums, not from
// the raw weights.
void GachaRarityRow::Setup(Common::ItemRarity, float rate) {
    if (m_txtRate) {
        m_txtRate->SetText(ToPercent(rate));
    }
}

// A negative rate counts as zero; 0.125 becomes "12.50%".
std::string GachaRarityRow::ToPercent(float rate) {
    return Framework::NumberFormat::Format(std::max(rate, 0.0f) * 100.0f, "0.00") + "%";
}

// Prefix sums are running totals, so a slot's share is its sum less the one before it: sums of 70,
// 95 and 100 with a total of 100 give slot 1 (95 - 70) / 100 = 0.25. The guard avoids a division
// by zero and a read past the sums.
float GachaInfoPanel::DrawnRate(const Game::GachaLevelData& row, std::size_t i) {
    if (row.totalWeight <= 0 || i >= row.prefixSums.size()) {
        return 0.0f;
    }
    const std::int32_t below = i == 0 ? 0 : row.prefixSums[i - 1];
    return static_cast<float>(row.prefixSums[i] - below) / static_cast<float>(row.totalWeight);
}

void GachaInfoPanel::OnOpenPanel() {
    UIPanel::OnOpenPanel();
    const Common::GameSave* save = PetLobby::Save();
    m_minLevel = 1;
    // A null or empty table still gives 1, because std::clamp needs a high bound no lower than its
    // low one.
    m_maxLevel =
        m_gachaLevels != nullptr ? std::max(static_cast<int>(m_gachaLevels->size()), 1) : 1;
    m_currentLevel =
        std::clamp(save != nullptr ? save->Pet_GachaLevel.Value() : 1, m_minLevel, m_maxLevel);
    Refresh();
}

void GachaInfoPanel::Refresh() {
    if (m_txtLevel) {
        m_txtLevel->SetText(PetLobby::Fill("LV.{0}", {m_currentLevel}));
    }
    const Game::GachaLevelData* row = nullptr;
    if (m_gachaLevels != nullptr && m_currentLevel >= 1 &&
        m_currentLevel <= static_cast<int>(m_gachaLevels->size())) {
        row = &(*m_gachaLevels)[static_cast<std::size_t>(m_currentLevel - 1)];
    }
    for (std::size_t i = 0; i < m_rowsPool.size(); ++i) {
        GachaRarityRow* shown = m_rowsPool[i].Get();
        if (shown == nullptr) {
            continue;
        }
        // Pool rows past the level's weights are hidden, as are all rows when the level has no
        // table entry.
        const bool listed = row != nullptr && i < row->weight.size();
        shown->GetSceneObject().SetActive(listed);
        if (listed) {
            const auto rarity = i < UIEnhancePet::kRarityByIndex.size()
                                    ? UIEnhancePet::kRarityByIndex[i]
                                    : Common::ItemRarity::Normal;
            shown->Setup(rarity, DrawnRate(*row, i));
        }
    }
    if (m_btnPrev) {
        m_btnPrev->SetActive(m_minLevel < m_currentLevel);
    }
    if (m_btnNext) {
        m_btnNext->SetActive(m_currentLevel < m_maxLevel);
    }
}

void GachaInfoPanel::OnClickPrev() {
    m_currentLevel = std::max(m_currentLevel - 1, m_minLevel);
    Refresh();
}

void GachaInfoPanel::OnClickNext() {
    m_currentLevel = std::min(m_currentLevel + 1, m_maxLevel);
    Refresh();
}

}  // namespace Quarn::Lobby
