// UIPackItem: one pack cell with its title, count, contents, value and buy button.
#include "lobby/shop/UIPackItem.h"

#include <fmt/format.h>

#include <any>
#include <string>

#include "economy/store/UIProductList.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/shop/ShopCommon.h"

namespace Quarn::Lobby {

using BuyButton::ButtonColor;
using BuyButton::BuyButtonSetting;
using LimitType = Store::IAPProductConfig::LimitType;
using Localization::QuarnLocalization;

// Keeps one pack cell in step with purchases and period changes. Setup stores the product and
// draws the whole cell, contents included. After that, bus events only rerun UpdatePack, which
// redraws the parts that depend on the purchase count: title, buy button and red dot. The handlers
// tolerate a cell without a product, since an event can arrive before Setup has stored one.
void UIPackItem::OnStart() {
    Event::Dispatcher& bus = *Event::Dispatcher::Instance();
    subscriptions_.Add(Bus::Subscribe<Bus::OnGetProduct>(bus, this, &UIPackItem::OnGetProduct));
    subscriptions_.Add(Bus::Subscribe<Bus::NewDay>(bus, this, &UIPackItem::OnNewDay));
    subscriptions_.Add(Bus::Subscribe<Bus::NewWeek>(bus, this, &UIPackItem::OnNewWeek));
    subscriptions_.Add(Bus::Subscribe<Bus::NewMonth>(bus, this, &UIPackItem::OnNewMonth));
}

void UIPackItem::OnDestroy() {
    subscriptions_.Clear();
}

void UIPackItem::Setup(const Store::IAPProductConfig* config) {
    m_packConfig = config;
    if (config == nullptr) {
        Engine::Log::Error("UIPackItem: no pack to show");
        GetSceneObject().SetActive(false);
        return;
    }
    UpdatePack();
    if (Engine::SceneObject* root = m_uiItemRoot.Get()) {
        // Removes the item views of an earlier Setup, so setting the cell up again does not list
        // the contents twice.
        for (Engine::SceneObject* child : root->Children()) {
            child->Destroy();
        }
        if (m_uiItem) {
            for (std::size_t i = 0; i < config->items.size(); ++i) {
                m_uiItem(*root, *config, i);
            }
        }
    }
    if (Engine::Text* ratio = m_valueRatio.Get()) {
        ratio->SetText(fmt::format("{}X", config->value_ratio));
    }
    if (Engine::Image* picture = m_packImg.Get()) {
        picture->GetSceneObject().SetActive(!config->pack_img.empty());
        if (!config->pack_img.empty()) {
            picture->SetSprite(config->pack_img);
        }
    }
    // Switches off the whole cell, buy button included, when the remote configuration hides this
    // product.
    if (Shop::IsHiddenProduct(config->quarn_product_key)) {
        GetSceneObject().SetActive(false);
    }
}

void UIPackItem::UpdatePack() {
    const Store::IAPProductConfig* config = m_packConfig;
    if (config == nullptr) {
        return;
    }
    const std::int32_t bought = config->GetCurrentTimes();
    if (Engine::Text* title = m_packTitle.Get()) {
        title->SetText(fmt::format("{} ({}/{})",
                                   QuarnLocalization::Get("Pack_" + config->quarn_product_key),
                                   bought, config->limitTime));
    }
    BuyButton::UIBuyButton* button = m_uiBuyButton.Get();
    // With a limit of 3 and 2 bought, the title ends in "(2/3)" and the button still sells. At 3
    // of 3 this turns false, which greys and disables the button and puts out the red dot.
    const bool left = bought < config->limitTime;
    if (button != nullptr) {
        if (left) {
            button->Setup(Store::UIProductList::SellSetting(config, ButtonColor::Green));
        } else {
            button->Setup(BuyButtonSetting(QuarnLocalization::Get("Common_Purchased"), {},
                                           ButtonColor::Gray));
        }
        button->SetButtonAvailable(left, std::nullopt);
    }
    if (Engine::SceneObject* dot = m_redDot.Get()) {
        dot->SetActive(left && config->store_product_id == "FREE");
    }
}

void UIPackItem::OnGetProduct(Event::EventArgs& args) {
    // The pointer form of any_cast yields null on a wrong type instead of throwing, so an empty or
    // mistyped event ends in the error below.
    const auto* key = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    if (key == nullptr) {
        Engine::Log::Error("Invalid arguments for OnGetProduct");
        return;
    }
    if (m_packConfig == nullptr) {
        return;
    }
    // Stands before the key comparison, so a free pack's cell asks for a red dot update on any
    // product's grant, not just its own.
    if (m_packConfig->store_product_id == "FREE") {
        Bus::Send<Bus::UpdateRedDot>(std::string("Store.FreePack"));
    }
    if (*key == m_packConfig->quarn_product_key) {
        UpdatePack();
    }
}

void UIPackItem::OnNewDay(Event::EventArgs& /*args*/) {
    // The three period handlers each react to a single limit type, so a weekly pack ignores
    // NewDay. A pack of any other type matches none of them and is redrawn only by a grant or a
    // new Setup.
    if (m_packConfig != nullptr && m_packConfig->limitType == LimitType::Daily) {
        UpdatePack();
    }
}

void UIPackItem::OnNewWeek(Event::EventArgs& /*args*/) {
    if (m_packConfig != nullptr && m_packConfig->limitType == LimitType::Weekly) {
        UpdatePack();
    }
}

void UIPackItem::OnNewMonth(Event::EventArgs& /*args*/) {
    if (m_packConfig != nullptr && m_packConfig->limitType == LimitType::Monthly) {
        UpdatePack();
    }
}

}  // namespace Quarn::Lobby
