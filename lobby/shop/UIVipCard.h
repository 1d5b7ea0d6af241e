// UIVipCard: the VIP card panel with its get-all button.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"

namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::Lobby {

class VipCardItem;

/// Lists the cards and collects every gift due at once; rebuilds on a granted product, a
/// taken gift ("UpdateVIPCard") and a new day. Opened by the lobby hub on "OpenVipCard".
class UIVipCard : public UI::UIPanel {
public:
    std::vector<Engine::Ref<VipCardItem>> m_items;
    Engine::Ref<BuyButton::UIBuyButton> m_getAllBtn;

    void OnStart() override;
    void OnDestroy() override;

    void SetupAll();
    void SetupGetAllBtn();
    void Setup(Event::EventArgs& args);
    void UpdateVIPCard(Event::EventArgs& args);
    void OnClickGetAll();

protected:
    void OnOpenPanel() override;

private:
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
