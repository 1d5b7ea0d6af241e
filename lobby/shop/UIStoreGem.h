// UIStoreGem: one gem offer of the store page.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/values/Decimal.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::Store {

class IAPProductConfig;

/// A gem product's name, amount, first-purchase bonus and product button; a daily-limited
/// offer shows the purchases left today on its button.
class UIStoreGem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> gemName;
    Engine::Ref<Engine::Text> gemAmount;
    Engine::Ref<Engine::SceneObject> firstPurchaseObj;
    Engine::Ref<Engine::Text> firstPurchaseText;
    Engine::Ref<BuyButton::UIBuyButton> buyButton;

    void Setup(const std::string& name, const Framework::Decimal& amount,
               const std::optional<std::string>& bonusText, const IAPProductConfig* productConfig);
    void HideBonus();
    void UpdatePurchaseTimes(int currentTimes, int maxTimes);
};

}  // namespace Quarn::Store
