// UIStaminaItem: one row of the stamina offers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/save/QuarnItem.h"

namespace Engine {
class Text;
}
namespace Quarn::BuyButton {
class UIBuyButton;
}
namespace Quarn::Common {
class UIItem;
}

namespace Quarn::Lobby {

/// Shows an offered item and its button: free ("Common_Get"), an advertisement
/// ("Common_Free") or a currency price for the day's purchase number; used up, the button is
/// grey and toasts that the day's purchases are gone.
class UIStaminaItem : public Engine::Component {
public:
    Engine::Ref<Common::UIItem> uiItem;
    Engine::Ref<Engine::Text> remainingCountText;
    Engine::Ref<BuyButton::UIBuyButton> actionButton;

    /// price holds the price of each of the day's purchases in turn; a list shorter than the
    /// day's count keeps its last price.
    void Setup(const Common::QuarnItem& item, int remainTimes, int maxCount,
               const std::string& currencyType, const std::vector<std::int32_t>& price,
               std::function<void()> onClickBuy);
    void UpdateRemainingCount(int remainingCount);
    void SetInteractable(bool interactable);
};

}  // namespace Quarn::Lobby
