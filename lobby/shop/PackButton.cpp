// PackButton: the lobby button that advertises the first pack still for sale.
#include "lobby/shop/PackButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/BuyButtonEvents.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/text/QuarnLocalization.h"

using Quarn::Localization::QuarnLocalization;

// Picks the first configured product whose purchase count is still under its limit and puts its
// name and icon on the button. A click sends that product on the bus as OpenSalePack, and each
// OnGetProduct event runs the choice again, so the button moves on to the next product or hides
// itself. When nothing is left at start, neither the click handler nor the subscription is set up.
void PackButton::OnStart() {
    CheckPack();
    if (m_currentIAPConfig == nullptr) {
        return;
    }
    if (button.Get() == nullptr) {
        button = GetSceneObject().GetComponent<Engine::Button>();
    }
    if (Engine::Button* press = button.Get()) {
        press->onClick.Add(this, &PackButton::OnButtonClick);
    }
    subscriptions_.Add(Quarn::Bus::Subscribe<Quarn::Bus::OnGetProduct>(
        *Quarn::Event::Dispatcher::Instance(), this, &PackButton::OnGetProduct));
}

void PackButton::OnDestroy() {
    subscriptions_.Clear();
}

void PackButton::CheckPack() {
    m_currentIAPConfig = nullptr;
    for (const Quarn::Store::IAPProductConfig* product : m_iapConfigs) {
        // List order decides the offer: with counts 1/1, 0/2 and 0/1 the second product wins,
        // because the loop stops at the first one below its limit.
        if (product != nullptr && product->GetCurrentTimes() < product->limitTime) {
            m_currentIAPConfig = product;
            break;
        }
    }
    if (m_currentIAPConfig == nullptr) {
        GetSceneObject().SetActive(false);
        return;
    }
    if (Engine::Text* label = m_buttonTxt.Get()) {
        label->SetText(QuarnLocalization::Get("Pack_" + m_currentIAPConfig->quarn_product_key));
    }
    if (Engine::Image* icon = m_buttonIcon.Get(); icon != nullptr) {
        icon->SetSprite(m_currentIAPConfig->pack_icon);
    }
}

void PackButton::OnButtonClick() {
    if (m_currentIAPConfig != nullptr) {
        Quarn::Bus::Send<Quarn::Bus::OpenSalePack>(m_currentIAPConfig);
    }
}

void PackButton::OnGetProduct(Quarn::Event::EventArgs& /*args*/) {
    CheckPack();
}
