// UINPCDevilPanel: the devil's deal: lose one thing, gain another.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/tables/DevilConfigs.h"
#include "run_ui/UIInGamePanel.h"

namespace Engine {
class Text;
}
namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::UI {

class UIDevilItem;

/// The devil met at a level proposes one deal drawn by weight among the devil table's valid
/// rows of that level: a side is an ability amount (a share of the current health or damage
/// bonus for those keys) or "Scroll_" and a scroll's name. The player accepts (the loss, then
/// the gain), refuses, or draws another deal for an advertisement, twice per meeting; deals
/// shown in the meeting come again only once every valid deal has been shown.
///
/// A deal is valid when its gain is a sheet attribute or a catalogue scroll the hero lacks,
/// and its loss a sheet attribute or a scroll: a deal that could take without giving is never
/// offered, and one that stopped being valid while shown takes nothing when accepted. A level
/// without a valid deal shows none and only lets the player leave.
class UINPCDevilPanel : public UIInGamePanel {
public:
    static constexpr int maxRefreshTimes = 2;

    int m_DevilLV = 0;
    Engine::Ref<Engine::Text> m_desc;
    Engine::Ref<UIDevilItem> m_LostItem;
    Engine::Ref<UIDevilItem> m_GetItem;
    Engine::Ref<BuyButton::UIBuyButton> m_AcceptBtn;
    Engine::Ref<BuyButton::UIBuyButton> m_RefuseBtn;
    Engine::Ref<BuyButton::UIBuyButton> m_RefreshBtn;
    std::vector<Game::DevilItemData> currentAllValidItems;
    std::set<std::string> selectedItemKeys;
    std::optional<Game::DevilItemData> currentSelectedItem;
    int m_refreshTimes = 0;
    /// The devil table's rows, all levels (set by the template; none: no deal).
    std::function<const std::vector<Game::DevilItemData>&()> devilTable;

    using UIPanel::OpenPanel;
    /// Starts a meeting with the devil of that level and opens the panel.
    void OpenPanel(int lv);

    std::vector<Game::DevilItemData> GetMatchingDevilItems() const;
    std::vector<Game::DevilItemData> GetAllValidItems() const;
    static bool CheckValid(const Game::DevilItemData& itemData);
    static std::optional<Game::DevilItemData> WeightedRandomSelect(
        const std::vector<Game::DevilItemData>& items);
    static std::string GetUniqueKey(const Game::DevilItemData& itemData);
    /// The amount a side shows and applies: a share of the current value for "Health",
    /// "NormalAtk_ExtraDmg" and "Skill_ExtraDmg", the amount itself otherwise.
    static float GetBuffAmount(const std::string& item, float amount);
    void ApplyDevilItemData(const Game::DevilItemData& itemData);
    /// Draws one deal and shows it.
    void Setup();

    void OnClickAccept();
    void OnClickRefuse();
    /// The draw-again advertisement's reward.
    void OnClickRefresh();

protected:
    void OnOpenPanel() override;

private:
    void ShowNoDeal();
    void UpdateRefreshBtn();
};

}  // namespace Quarn::UI
