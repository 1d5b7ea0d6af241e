// UIStoreChest: one scroll chest's cell on the store page.
#pragma once

#include <functional>
#include <string>

#include "economy/draw/ScrollChestChanceData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::Lobby {

/// Name, description, the draws left until each pity falls due, and the one- and ten-draw
/// buttons, which take their price before the draw runs.
class UIStoreChest : public Engine::Component {
public:
    using Price = Store::ScrollChestChanceData::PriceInfo;

    Engine::Ref<Engine::Text> chestName;
    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::Text> guaranteedRewardCountEpic;
    Engine::Ref<Engine::Text> guaranteedRewardCountLegendary;
    Engine::Ref<Engine::SceneObject> guaranteedRewardObjEpic;
    Engine::Ref<Engine::SceneObject> guaranteedRewardObjLegendary;
    Engine::Ref<BuyButton::UIBuyButton> BuyOneButton;
    Engine::Ref<BuyButton::UIBuyButton> BuyTenButton;
    std::string chestKey;

    void Setup(const std::string& name, const std::string& desc, const std::string& key,
               const Price& price1, const Price& price10, std::function<void()> onBuyOne,
               std::function<void()> onBuyTen);
    void UpdateButton(const Price& price1, const Price& price10, std::function<void()> onBuyOne,
                      std::function<void()> onBuyTen);
    void UpdateGuaranteedCountEpic(int currentCount, int requiredCount);
    void UpdateGuaranteedCountLegendary(int currentCount, int requiredCount);
    /// Makes both buttons refuse to take a payment, with a toast of why.
    void Disable(const std::string& toast);
    void OnProbabilityHint();
};

}  // namespace Quarn::Lobby
