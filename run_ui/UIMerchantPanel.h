// UIMerchantPanel: the merchant's shop of goods for the run's gold.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/tables/MerchantItemConfigs.h"
#include "run_ui/UIInGamePanel.h"

namespace Quarn::BuyButton {
class UIBuyButton;
}
namespace Quarn::Game {
class PlayerData;
struct ScrollData;
}  // namespace Quarn::Game

namespace Quarn::UI {

class UIMerchantItem;

/// The merchant met at a level: each shop slot shows one good drawn by weight among the
/// merchant table's rows of that level and slot, then the hero's trade perk adds copies of the
/// last good and its discount lowers the prices (of the shown copies only). Scroll goods show
/// random scrolls of their rarity. Each good is bought once for run gold; the whole shop may be
/// drawn again once per visit for an advertisement.
///
/// Only goods the merchant can hand over are offered: a row naming anything else is left out
/// with a console error, so gold is never taken for nothing. An empty offer shows no good.
class UIMerchantPanel : public UIInGamePanel {
public:
    /// The goods the shop can grant.
    static bool IsSoldGood(const std::string& itemName);

    int m_MerchantLV = 0;
    std::vector<Engine::Ref<UIMerchantItem>> m_shopItems;
    Engine::Ref<BuyButton::UIBuyButton> m_rerollBtn;
    int rerollTime = 0;
    /// The merchant table's rows, all levels (set by the template; none: an empty shop).
    std::function<const std::vector<Game::MerchantItemData>&()> merchantTable;
    /// The goods shown now, in slot order (copies, discounted).
    std::vector<Game::MerchantItemData> offer;

    using UIPanel::OpenPanel;
    /// Keeps the level and opens the panel.
    void OpenPanel(int lv);
    /// Draws and shows the shop.
    void Setup();
    /// The row for slot i among rows (by weight among the rows of that position), or none.
    static const Game::MerchantItemData* GetItem(
        const std::vector<const Game::MerchantItemData*>& merchantData, int i);

    void OnClickBuy(BuyButton::UIBuyButton& buyButton, const Game::MerchantItemData& itemChance);
    void OnClickBuyScroll(BuyButton::UIBuyButton& buyButton,
                          const Game::MerchantItemData& itemChance,
                          const Game::ScrollData& scrollData);
    /// The re-roll advertisement's reward.
    void OnClickReroll();
    void OnClickExit();

protected:
    void OnOpenPanel() override;
};

}  // namespace Quarn::UI
