// UIStoreItem: one offer cell of a black market.
#include "lobby/shop/UIStoreItem.h"

#include <fmt/format.h>

#include <cmath>

#include "economy/store/BlackMarketConfig.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"
#include "lobby/reddot/RedDotUI.h"
#include "lobby/shop/ShopCommon.h"
#include "scrolls/ScrollData.h"

namespace Quarn::Lobby {

using BuyButton::ButtonColor;
using BuyButton::BuyButtonSetting;
using Localization::QuarnLocalization;

namespace {

// Shows one black market offer, either a scroll or a plain item, and carries out its purchase.
// Setup stores the offer and its save key, and SetupButton binds the offer and price into the
// button's action. That action reaches OnPurchaseItem, which checks the limit, then counts,
// grants, saves and refreshes, or returns false so that a currency price is refunded. The cell
// keeps bare pointers to the offer data and scroll, so both must outlive their use here.
constexpr const char* kRedDotPrefix = "BlackMarket.General.";

void SetText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* shown = label.Get()) {
        shown->SetText(text);
    }
}

void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

Shop::ItemList One(const std::string& name, std::int32_t amount) {
    return {std::make_shared<Common::QuarnItem>(name, Framework::Decimal(amount))};
}

}  // namespace

Framework::Decimal UIStoreItem::DiscountedPrice(std::int32_t price, float discount) {
    // Whole units: a fractional price would show and charge amounts the currency cannot hold.
    // The discount is read as the hundredths of a percent it was authored in, so that 15 % of
    // 150 rounds from 127.5 and not from the float's 127.4999.
    const std::int64_t basisPoints = std::llround(static_cast<double>(discount) * 10000.0);
    // Widened to 64 bits before multiplying, since a 32-bit price times 10000 could overflow.
    const std::int64_t scaled = static_cast<std::int64_t>(price) * (10000 - basisPoints);
    // Adding half the divisor rounds halves away from zero. A price of 150 at 15 % gives 150 *
    // 8500 = 1275000, plus 5000 is 1280000, and the division yields 128. Integer division
    // truncates towards zero, so a negative value is negated, rounded and negated back.
    const std::int64_t whole = scaled >= 0 ? (scaled + 5000) / 10000 : -((-scaled + 5000) / 10000);
    return Framework::Decimal(whole);
}

void UIStoreItem::Setup(const std::string& saleSource, const BlackMarketData& data,
                        const Game::ScrollData& scroll) {
    // The offer is stored first because SetupButton captures these pointers and
    // UpdatePurchaseTimes reads m_data and m_saveKey.
    m_data = &data;
    m_scroll = &scroll;
    m_saleSource = saleSource;
    m_saveKey = data.GetSaveKey(saleSource, scroll.Name, false);
    // A reused cell may have been hidden by an earlier offer; the advertisement test at the end
    // may hide it again.
    GetSceneObject().SetActive(true);
    SetText(m_itemName, Shop::ScrollName(scroll));
    SetShown(m_discountObj, false);
    if (Common::UIItem* view = m_uiItem.Get()) {
        view->Setup(Common::QuarnItem(scroll.Name, Framework::Decimal(1)));
    }
    SetShown(m_reddotObj, false);
    SetupButton("BlackMarket_" + scroll.Name, Framework::Decimal(data.Price));
    UpdatePurchaseTimes();
    if (data.CurrencyName == "AD" && !Shop::IsAdEnabled()) {
        GetSceneObject().SetActive(false);
    }
}

void UIStoreItem::Setup(const std::string& saleSource, const BlackMarketData& data,
                        float discountPerc) {
    m_data = &data;
    // A null scroll marks a plain item offer and clears the scroll of an earlier one; the button's
    // action chooses its purchase overload by it.
    m_scroll = nullptr;
    m_saleSource = saleSource;
    m_saveKey = data.GetSaveKey(saleSource);
    GetSceneObject().SetActive(true);
    SetText(m_itemName, QuarnLocalization::Get(data.ItemName));
    SetShown(m_discountObj, discountPerc > 0.0f);
    if (discountPerc > 0.0f) {
        // A discount of 0.15 shows as "15%" and 0.125 as "12.5%"; at most two decimals appear.
        SetText(m_discountPerc,
                Framework::NumberFormat::Format(static_cast<double>(discountPerc) * 100.0, "0.##") +
                    "%");
    }
    if (data.CurrencyName == "AD") {
        if (RedDot::RedDotUI* dot = m_reddot.Get()) {
            // OnPurchaseItem sends its red dot update with the same prefix and save key, so buying
            // the offer refreshes this dot.
            dot->Setup(kRedDotPrefix + m_saveKey, m_reddotObj.Get());
        }
    } else {
        SetShown(m_reddotObj, false);
    }
    if (Common::UIItem* view = m_uiItem.Get()) {
        view->Setup(Common::QuarnItem(data.ItemName, Framework::Decimal(data.ItemAmount)));
    }
    // The rounded price goes to the button and into m_price, so the amount shown and the amount
    // refunded after a failed purchase agree.
    SetupButton("BlackMarket_" + data.ItemName, DiscountedPrice(data.Price, discountPerc));
    UpdatePurchaseTimes();
}

void UIStoreItem::SetupButton(const std::string& reason, const Framework::Decimal& price) {
    BuyButton::UIBuyButton* button = m_buyButton.Get();
    if (button == nullptr || m_data == nullptr) {
        return;
    }
    // The action can run long after this setup. It therefore holds a Ref, which can report a
    // destroyed cell, and its own copies of the offer pointers to compare with what the cell shows
    // then.
    Engine::Ref<UIStoreItem> self(this);
    const BlackMarketData* data = m_data;
    const Game::ScrollData* scroll = m_scroll;
    std::function<void()> action = [self, data, scroll, price] {
        UIStoreItem* cell = self.Get();
        if (cell == nullptr || cell->m_data != data || cell->m_scroll != scroll) {
            // The cell was destroyed or shows another offer since the press: pay back.
            Engine::Log::Warning("UIStoreItem: a purchase arrived for an offer no longer shown");
            if (cell != nullptr && data->CurrencyName != "AD") {
                cell->Refund(price);
            }
            return;
        }
        if (scroll != nullptr) {
            cell->OnPurchaseItem(*data, *scroll);
        } else {
            cell->OnPurchaseItem(*data);
        }
    };
    if (data->CurrencyName == "AD") {
        button->Setup(BuyButtonSetting(true, std::move(action), ButtonColor::Gray));
    } else {
        button->Setup(BuyButtonSetting(data->CurrencyName, price, reason, std::move(action),
                                       ButtonColor::Gray));
        // Only currency offers ask for the double check; an advertisement costs no currency.
        button->SetDoubleCheck(true);
    }
    // Kept for the OnPurchaseItem overloads, which refund this price when the purchase is refused.
    m_price = price;
}

void UIStoreItem::Refund(const Framework::Decimal& price) {
    Common::GameSave* save = Shop::LiveSave("UIStoreItem");
    // An advertisement offer took no currency, so there is nothing to return.
    if (save == nullptr || m_data == nullptr || m_data->CurrencyName == "AD") {
        return;
    }
    // The price goes back as an item named after the currency, through the same call that grants
    // purchased items.
    save->GetItems({std::make_shared<Common::QuarnItem>(m_data->CurrencyName, price)},
                   "BlackMarket_Refund");
    Bus::Send<Bus::UpdateCurrencyButtonText>();
}

void UIStoreItem::UpdatePurchaseTimes() {
    if (m_data == nullptr) {
        return;
    }
    const Common::GameSave* save = Shop::LiveSave("UIStoreItem");
    const std::int32_t bought =
        save != nullptr ? save->DailyLimitPurchaseTimes.GetValueOrDefault(m_saveKey, 0) : 0;
    const std::int32_t limit = m_data->limitPurchaseTimes;
    if (Engine::Text* label = m_limitPurchase.Get()) {
        // A limit of zero or less means unlimited: no label, no sold-out mark, and the button
        // stays. With a limit of 3 and 1 bought the label is given 2 and 3; at 3 bought the
        // sold-out mark replaces the button.
        label->GetSceneObject().SetActive(limit > 0);
        if (limit > 0) {
            label->SetText(Shop::Formatted("Common_LimitPurchase", limit - bought, limit));
        }
    }
    SetShown(m_SoldOutObj, limit > 0 && limit - bought <= 0);
    if (BuyButton::UIBuyButton* button = m_buyButton.Get()) {
        button->GetSceneObject().SetActive(limit <= 0 || limit - bought > 0);
    }
}

void UIStoreItem::OnPurchaseItem(const BlackMarketData& data, const Game::ScrollData& scroll) {
    // The key is built from the same source and scroll name as in Setup, so the purchase is
    // counted where UpdatePurchaseTimes reads it.
    if (!OnPurchaseItem(data.GetSaveKey(m_saleSource, scroll.Name, false),
                        One(scroll.Name, data.ItemAmount)) &&
        data.CurrencyName != "AD") {
        Refund(m_price);
    }
}

void UIStoreItem::OnPurchaseItem(const BlackMarketData& data) {
    if (!OnPurchaseItem(data.GetSaveKey(m_saleSource), One(data.ItemName, data.ItemAmount)) &&
        data.CurrencyName != "AD") {
        Refund(m_price);
    }
}

bool UIStoreItem::OnPurchaseItem(const std::string& gameSaveKey, const Shop::ItemList& items) {
    Common::GameSave* save = Shop::LiveSave("UIStoreItem");
    // Nothing has been counted or granted yet, so the caller can refund the whole price.
    if (save == nullptr) {
        return false;
    }
    const std::int32_t bought = save->DailyLimitPurchaseTimes.GetValueOrDefault(gameSaveKey, 0);
    // The limit is checked against the save once more, because the count may have changed since
    // the button was last refreshed.
    if (m_data != nullptr && m_data->limitPurchaseTimes > 0 &&
        bought >= m_data->limitPurchaseTimes) {
        Dialog::DialogManager::SendToast(QuarnLocalization::Get("Store_OutOfDailyTimes"));
        UpdatePurchaseTimes();
        return false;
    }
    // Both the count and the items are applied before SaveNow, so one save holds the two together;
    // saving between them could keep a grant without its count or the reverse.
    save->DailyLimitPurchaseTimes.Set(gameSaveKey, bought + 1);
    save->GetItems(items, Log::ResourceReason::BlackMarket);
    Shop::SaveNow();
    Shop::ShowYouGet(items);
    Bus::Send<Bus::UpdateCurrencyButtonText>();
    Bus::Send<Bus::ScrollBook_RefreshList>();
    // Sent after the count has changed, so whoever answers by reading the save finds this purchase
    // included.
    Bus::Send<Bus::UpdateRedDot>(kRedDotPrefix + gameSaveKey);
    Bus::Send<Bus::UpdateRedDot>(std::string("ScrollBook"));
    UpdatePurchaseTimes();
    // Tells the calling overload to keep the price.
    return true;
}

}  // namespace Quarn::Lobby
