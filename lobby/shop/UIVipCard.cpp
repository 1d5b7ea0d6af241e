// UIVipCard: the VIP card panel with its get-all button.
#include "lobby/shop/UIVipCard.h"

#include <string>

#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/shop/ShopCommon.h"
#include "lobby/shop/VipCardItem.h"

namespace Quarn::Lobby {

using BuyButton::ButtonColor;
using BuyButton::BuyButtonSetting;
using Localization::QuarnLocalization;

// Keeps the card cells and the collect-all button in step with the save: start, opening the panel,
// a granted product, a new day and a taken gift all redo both. The button is available while at
// least one card has a gift due. Its press takes the gifts card by card and shows what was granted
// in a single reward window. The bus subscriptions made here last until OnDestroy clears them.
void UIVipCard::OnStart() {
    SetupAll();
    SetupGetAllBtn();
    Event::Dispatcher& bus = *Event::Dispatcher::Instance();
    subscriptions_.Add(Bus::Subscribe<Bus::OnGetProduct>(bus, this, &UIVipCard::UpdateVIPCard));
    subscriptions_.Add(Bus::Subscribe<Bus::NewDay>(bus, this, &UIVipCard::Setup));
    subscriptions_.Add(Bus::Subscribe<Bus::UpdateVIPCard>(bus, this, &UIVipCard::UpdateVIPCard));
}

void UIVipCard::OnDestroy() {
    subscriptions_.Clear();
    UIPanel::OnDestroy();
}

void UIVipCard::OnOpenPanel() {
    // The month card may have run out while the panel was closed.
    SetupAll();
    SetupGetAllBtn();
}

void UIVipCard::SetupAll() {
    for (auto& item : m_items) {
        if (VipCardItem* card = item.Get()) {
            card->Setup();
        }
    }
}

void UIVipCard::Setup(Event::EventArgs& /*args*/) {
    SetupAll();
    SetupGetAllBtn();
}

// Unlike the new-day handler, this one also asks for the "VIPCard" red dot to be refreshed,
// because a purchase or a taken gift can change what is still due.
void UIVipCard::UpdateVIPCard(Event::EventArgs& /*args*/) {
    SetupAll();
    SetupGetAllBtn();
    Bus::Send<Bus::UpdateRedDot>(std::string("VIPCard"));
}

void UIVipCard::SetupGetAllBtn() {
    BuyButton::UIBuyButton* button = m_getAllBtn.Get();
    if (button == nullptr) {
        return;
    }
    bool due = false;
    for (auto& item : m_items) {
        const VipCardItem* card = item.Get();
        // An empty reference counts as a card with nothing due, and once one card is due the
        // remaining ones are no longer asked.
        due = due || (card != nullptr && card->CanTakeDailyItem());
    }
    if (due) {
        // The press handler holds a Ref and checks it when pressed, so it does not rely on the
        // panel still being there.
        Engine::Ref<UIVipCard> self(this);
        button->Setup(BuyButtonSetting(
            QuarnLocalization::Get("Common_GetAll"),
            [self] {
                if (UIVipCard* panel = self.Get()) {
                    panel->OnClickGetAll();
                }
            },
            ButtonColor::Yellow));
    } else {
        button->Setup(
            BuyButtonSetting(QuarnLocalization::Get("Common_GetAll"), {}, ButtonColor::Gray));
    }
    button->SetButtonAvailable(due, std::nullopt);
}

void UIVipCard::OnClickGetAll() {
    std::vector<Common::QuarnItem> gathered;
    for (auto& item : m_items) {
        VipCardItem* card = item.Get();
        if (card == nullptr || !card->CanTakeDailyItem()) {
            continue;
        }
        const std::vector<Common::QuarnItem> gift = card->GetDailyItemInfo();
        // The gift list is read beforehand and added only after a successful take, so the window
        // never lists a gift that was refused. Each take also writes the save and sends
        // UpdateVIPCard by itself.
        if (card->TakeDailyItem()) {
            gathered.insert(gathered.end(), gift.begin(), gift.end());
        }
    }
    SetupGetAllBtn();
    Shop::ShowYouGet(std::move(gathered));
}

}  // namespace Quarn::Lobby
