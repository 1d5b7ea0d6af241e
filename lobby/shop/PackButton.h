// PackButton: the lobby button that advertises the first pack still for sale.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine
namespace Quarn::Store {
class IAPProductConfig;
}

/// Shows the first product of its list that can still be bought in its period, and opens it
/// in the sale-pack panel ("OpenSalePack"); hidden when every product is sold out (it is
/// evaluated afresh when the lobby scene makes it again).
class PackButton : public Engine::Component {
public:
    std::vector<const Quarn::Store::IAPProductConfig*> m_iapConfigs;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Text> m_buttonTxt;
    Engine::Ref<Engine::Image> m_buttonIcon;
    const Quarn::Store::IAPProductConfig* m_currentIAPConfig = nullptr;

    void OnStart() override;
    void OnDestroy() override;

    void CheckPack();
    virtual void OnButtonClick();
    void OnGetProduct(Quarn::Event::EventArgs& args);

private:
    Quarn::Event::SubscriptionList subscriptions_;
};
