// UIMerchantItem: one shop slot of the merchant.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/tables/MerchantItemConfigs.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Quarn::BuyButton {
class UIBuyButton;
}
namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::UI {

/// A good for sale: its picture, name, amount or description and a buy button priced in the
/// run's gold (the row's price times the current level). The button spends the gold first and
/// then runs the slot's action with the row (and the scroll, for a scroll good).
class UIMerchantItem : public Engine::Component {
public:
    using BuyAction = std::function<void(BuyButton::UIBuyButton&, const Game::MerchantItemData&)>;
    using BuyScrollAction = std::function<void(
        BuyButton::UIBuyButton&, const Game::MerchantItemData&, const Game::ScrollData&)>;

    Engine::Ref<BuyButton::UIBuyButton> m_buyButton;
    Engine::Ref<Engine::Text> m_itemName;
    Engine::Ref<Engine::Text> m_itemAmount;
    Engine::Ref<Engine::Text> m_itemDesc;
    Engine::Ref<Engine::Image> m_itemIcon;
    Engine::Ref<Engine::Image> m_itemBg;
    Engine::Ref<Engine::Image> m_itemLight;
    std::optional<Game::MerchantItemData> m_itemData;
    const Game::ScrollData* m_scrollData = nullptr;
    BuyAction OnClickBuyAction;
    BuyScrollAction OnClickBuyScrollAction;

    /// Shows a good that is no scroll.
    void Setup(const Game::MerchantItemData& row, BuyAction onClickBuy);
    /// Shows a scroll good with its scroll.
    void Setup(const Game::MerchantItemData& row, const Game::ScrollData& scroll,
               BuyScrollAction onClickBuy);
    /// The row, the picture (the item's when iconKey is empty) and the priced buy button.
    void SetupCommon(const Game::MerchantItemData& row, const std::string& iconKey);
    /// Runs the slot's action after the purchase.
    void OnClickBuy();
    void OnClickPreview() {}

    /// The healing a "Game_Health" good shows and grants at the run's difficulty.
    static std::int64_t HealthOf(const Game::MerchantItemData& row);
    /// What the good costs in run gold at the current level.
    static std::int64_t PriceOf(const Game::MerchantItemData& row);
};

}  // namespace Quarn::UI
