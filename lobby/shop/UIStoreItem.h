// UIStoreItem: one offer cell of a black market.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/save/QuarnItem.h"
#include "framework/values/Decimal.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::BuyButton {
class UIBuyButton;
}
namespace Quarn::Common {
class UIItem;
}
namespace Quarn::RedDot {
class RedDotUI;
}
namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::Lobby {

struct BlackMarketData;

/// Shows one offer (a day's scroll, or a fixed item at the day's discount) with its buy button
/// and what is left of its daily limit. The button pays (currency after a confirmation, or an
/// advertisement) before the cell grants; the limit is checked again when the payment has
/// completed, and a purchase past it gives the currency back, so a cell pays within its limit
/// however the presses and advertisements interleave. Each purchase is written to the save
/// together with its counter. Prices are whole amounts.
class UIStoreItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_itemName;
    Engine::Ref<Engine::SceneObject> m_discountObj;
    Engine::Ref<Engine::SceneObject> m_SoldOutObj;
    Engine::Ref<Engine::Text> m_discountPerc;
    Engine::Ref<Engine::Text> m_limitPurchase;
    Engine::Ref<BuyButton::UIBuyButton> m_buyButton;
    Engine::Ref<Common::UIItem> m_uiItem;
    Engine::Ref<RedDot::RedDotUI> m_reddot;
    /// The red dot's own object (shown by the dot's rule).
    Engine::Ref<Engine::SceneObject> m_reddotObj;

    /// A scroll cell of the day.
    void Setup(const std::string& saleSource, const BlackMarketData& data,
               const Game::ScrollData& scroll);
    /// An item cell at the day's discount (a fraction; 0 for none).
    void Setup(const std::string& saleSource, const BlackMarketData& data, float discountPerc);
    /// Shows what is left of the daily limit, sold out when nothing is.
    void UpdatePurchaseTimes();

    void OnPurchaseItem(const BlackMarketData& data, const Game::ScrollData& scroll);
    void OnPurchaseItem(const BlackMarketData& data);
    /// Counts and grants one purchase under key; false (nothing counted or granted) when the
    /// day's limit is already used up.
    bool OnPurchaseItem(const std::string& gameSaveKey,
                        const std::vector<std::shared_ptr<Common::QuarnItem>>& items);

    /// The price of an offer at a discount, in whole units (rounded to the nearest).
    static Framework::Decimal DiscountedPrice(std::int32_t price, float discount);

    /// The purchase key of what the cell shows.
    const std::string& SaveKey() const { return m_saveKey; }
    const Game::ScrollData* Scroll() const { return m_scroll; }

private:
    void SetupButton(const std::string& reason, const Framework::Decimal& price);
    /// Gives back what the button took for a purchase the limit refused.
    void Refund(const Framework::Decimal& price);

    std::string m_saleSource;
    const BlackMarketData* m_data = nullptr;
    const Game::ScrollData* m_scroll = nullptr;
    std::string m_saveKey;
    Framework::Decimal m_price;
};

}  // namespace Quarn::Lobby
