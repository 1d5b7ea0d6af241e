// IdleIncomePanel: the idle store's panel: time collected, its cap, the rewards and collect.
#pragma once

#include <functional>
#include <vector>

#include "economy/idle/IdleIncome.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/panels/UIPanel.h"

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

/// Opened by the hub on "IdleIncome". While open it redraws the time every second of real time
/// and the rewards every ten. Collecting grants what is held and restarts the accrual; time
/// beyond the cap is dropped.
class IdleIncomePanel : public UI::UIPanel {
public:
    Engine::Ref<Engine::Text> m_collectionTimeText;
    Engine::Ref<Engine::Text> m_maxCollectionTimeText;
    /// Makes one reward view under the root (the item template).
    std::function<Common::UIItem*(Engine::SceneObject& parent)> m_uiItemTemplate;
    Engine::Ref<Engine::SceneObject> m_rewardItemRoot;
    Engine::Ref<BuyButton::UIBuyButton> m_collectButton;
    bool m_isGetRewardAvailable = false;

    void SetupPanel();
    void UpdateIdleTime();
    void UpdateRewards(bool forceUpdateBtn);
    void UpdateRewardItems(const IdleIncome::Items& rewards);
    /// The collect button's action.
    void CollectRewards();
    /// The reward views made so far (shown ones first).
    const std::vector<Engine::Ref<Common::UIItem>>& RewardViews() const {
        return _rewardItemsCache;
    }

    void OnUpdate() override;

protected:
    void OnOpenPanel() override;
    void OnClosePanel() override;

private:
    std::vector<Engine::Ref<Common::UIItem>> _rewardItemsCache;
    bool refreshing_ = false;
    float waited_ = 0.0f;
    int ticks_ = 0;
};

}  // namespace Quarn::Lobby
