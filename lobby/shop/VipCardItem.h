// VipCardItem: one VIP card with its state, its daily gift and its one button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/save/QuarnItem.h"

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

namespace Quarn::Lobby {

/// A card is owned through its save field ("Card_NoAD", "Card_Month", "Card_Lifetime"; the
/// free card "Card_Free" has none). Its button collects today's gift when it is due, else
/// buys or extends the card through its product, or says it is bought. The month card's days
/// left are the whole days until its expiry; a gift is marked taken in the step that grants
/// it, and written to the save with it.
class VipCardItem : public Engine::Component {
public:
    std::string m_cardKey;
    /// The card's product (owned by the store manager); may be none.
    const Store::IAPProductConfig* m_productConfig = nullptr;
    std::vector<Store::IAPProductConfig::ItemInfo> m_dailyGiftSetting;
    Engine::Ref<Engine::Text> m_cardStatus;
    Engine::Ref<BuyButton::UIBuyButton> m_uiBuyButton;
    Engine::Ref<Engine::SceneObject> m_timeRemainObj;
    Engine::Ref<Engine::Text> m_timeRemainTxt;
    std::vector<Engine::Ref<Common::UIItem>> m_getImmediatelyItem;
    std::vector<Engine::Ref<Common::UIItem>> m_dailyGiftItem;

    void Setup();
    bool CanTakeDailyItem() const;
    std::vector<Common::QuarnItem> GetDailyItemInfo() const;
    /// Grants today's gift (when due) and marks it taken; false when it was not due.
    bool TakeDailyItem();

    /// The card's save value (0 for the free card or a name that is no field).
    std::int64_t CardValue() const;
    /// Whole days until the month card runs out (rounded toward zero); other cards: their value.
    std::int64_t DaysLeft() const;
    bool IsActive() const;

private:
    void OnClickGet();
};

}  // namespace Quarn::Lobby
