// VipCardItem: one VIP card with its state, its daily gift and its one button.
#include "lobby/shop/VipCardItem.h"

#include "economy/store/UIProductList.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"
#include "lobby/shop/ShopCommon.h"

namespace Quarn::Lobby {

using BuyButton::ButtonColor;
using BuyButton::BuyButtonSetting;
using Localization::QuarnLocalization;

namespace {

// Derives a card's state from the save and the clock, and turns it into texts, item views and a
// single button. The month card is judged by its expiry timestamp, the free card needs no
// ownership, and the others go by their save value. Whether today's gift is due also depends on a
// per-card counter in the save. Taking the gift raises that counter, saves, redraws the cell and
// then announces the change, so the button moves on to its buying or bought state.
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr const char* kMonthCard = "Card_Month";
constexpr const char* kFreeCard = "Card_Free";

std::int64_t Now() {
    return Framework::TimeManager::Instance()->GetCurrentTimestamp();
}

// Pairs views and items by index. With three views and two items the third view is hidden; with
// two views and four items the last two items are not shown.
void ShowItems(std::vector<Engine::Ref<Common::UIItem>>& views,
               const std::vector<Store::IAPProductConfig::ItemInfo>& items) {
    for (std::size_t i = 0; i < views.size(); ++i) {
        Common::UIItem* view = views[i].Get();
        if (view == nullptr) {
            continue;
        }
        view->GetSceneObject().SetActive(i < items.size());
        if (i < items.size()) {
            view->Setup(static_cast<Common::QuarnItem>(items[i]));
        }
    }
}

}  // namespace

// The free card is answered before the save is asked, since it has no field there. A missing save
// also reads as 0, which callers take as not owned.
std::int64_t VipCardItem::CardValue() const {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr || m_cardKey == kFreeCard) {
        return 0;
    }
    return save->GetValue(m_cardKey);
}

std::int64_t VipCardItem::DaysLeft() const {
    if (m_cardKey != kMonthCard) {
        // For these cards the result is no day count: a positive value merely marks the card as
        // owned, which is enough for the days > 0 tests in Setup.
        return CardValue();
    }
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const std::int64_t expiry = save != nullptr ? save->Card_Month_Timestamp.Value() : 0;
    // Integer division drops the started day: 200000 seconds left give 2, and 50000 seconds left
    // give 0 while IsActive is still true. Long after the expiry the result is negative, so
    // callers test for days > 0 and not for days != 0.
    return (expiry - Now()) / kSecondsPerDay;
}

// The month card is compared with the clock to the second and not through DaysLeft, which already
// reads 0 during its last 24 hours.
bool VipCardItem::IsActive() const {
    if (m_cardKey == kMonthCard) {
        const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
        return save != nullptr && Now() < save->Card_Month_Timestamp.Value();
    }
    return CardValue() > 0;
}

bool VipCardItem::CanTakeDailyItem() const {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // This counter is what blocks a second gift, for the free card as well. TakeDailyItem sets it
    // to 1 under the same card key, so the two must keep using m_cardKey unchanged.
    if (save == nullptr || save->DailyGiftTakeTimes.GetValueOrDefault(m_cardKey, 0) > 0) {
        return false;
    }
    // Must come before the value checks: CardValue is 0 for the free card, so it would otherwise
    // never be due.
    if (m_cardKey == kFreeCard) {
        return true;
    }
    if (m_cardKey == kMonthCard) {
        // Either sign of ownership is enough here: a positive save value or an expiry that still
        // lies ahead.
        return CardValue() > 0 || IsActive();
    }
    return CardValue() > 0;
}

std::vector<Common::QuarnItem> VipCardItem::GetDailyItemInfo() const {
    std::vector<Common::QuarnItem> items;
    for (const auto& gift : m_dailyGiftSetting) {
        items.push_back(static_cast<Common::QuarnItem>(gift));
    }
    return items;
}

bool VipCardItem::TakeDailyItem() {
    Common::GameSave* save = Shop::LiveSave("VipCardItem");
    // Checked again at the moment of taking, because the button may have been set up earlier. A
    // repeated call finds the counter at 1 and returns false without granting anything.
    if (save == nullptr || !CanTakeDailyItem()) {
        return false;
    }
    Shop::ItemList items;
    for (const Common::QuarnItem& item : GetDailyItemInfo()) {
        items.push_back(std::make_shared<Common::QuarnItem>(item));
    }
    // The second argument names the source of the grant by card, for example "VipCard_Card_Month".
    save->GetItems(items, "VipCard_" + m_cardKey);
    // Set before SaveNow so that the grant and its mark go into the same write. Setup follows
    // because it reads this counter, and the event comes last so that its listeners find the new
    // state.
    save->DailyGiftTakeTimes.Set(m_cardKey, 1);
    Shop::SaveNow();
    Setup();
    Bus::Send<Bus::UpdateVIPCard>();
    return true;
}

void VipCardItem::OnClickGet() {
    const std::vector<Common::QuarnItem> items = GetDailyItemInfo();
    if (TakeDailyItem()) {
        Shop::ShowYouGet(items);
    }
}

void VipCardItem::Setup() {
    // A card sold for nothing (the free card) gives nothing at once: its views stay hidden.
    ShowItems(m_getImmediatelyItem, m_productConfig != nullptr
                                        ? m_productConfig->items
                                        : std::vector<Store::IAPProductConfig::ItemInfo>{});
    ShowItems(m_dailyGiftItem, m_dailyGiftSetting);
    const std::int64_t days = DaysLeft();
    if (Engine::Text* status = m_cardStatus.Get()) {
        status->SetText(QuarnLocalization::Get(IsActive() ? "Common_Active" : "Common_Inactive"));
    }
    if (Engine::SceneObject* remain = m_timeRemainObj.Get()) {
        // Shown for any card with a positive DaysLeft, and hidden at 0 or below.
        remain->SetActive(days > 0);
        if (days > 0 && m_timeRemainTxt.Get() != nullptr) {
            // The whole days left, as the player counts them (not one fewer).
            m_timeRemainTxt->SetText(
                Shop::Formatted("Pack_DayRemain", Framework::NumberFormat::Format(days, "N0")));
        }
    }
    BuyButton::UIBuyButton* button = m_uiBuyButton.Get();
    if (button == nullptr) {
        return;
    }
    Engine::Ref<VipCardItem> self(this);
    const bool lifetime =
        m_productConfig != nullptr &&
        m_productConfig->limitType == Store::IAPProductConfig::LimitType::Lifetime;
    // The order of these branches decides what the button offers, and a due gift comes before any
    // sale. A month card with ten days left first shows "Common_Get" and, once the gift is taken,
    // "Common_ExtendTime"; an owned card with a lifetime product shows "Common_Purchased" instead.
    if (CanTakeDailyItem()) {
        button->Setup(BuyButtonSetting(
            QuarnLocalization::Get("Common_Get"),
            [self] {
                if (VipCardItem* card = self.Get()) {
                    card->OnClickGet();
                }
            },
            ButtonColor::Green));
        button->SetButtonAvailable(true, std::nullopt);
    } else if (m_productConfig == nullptr) {
        // The free card, or a card without a product: nothing to buy, today's gift is taken.
        button->Setup(BuyButtonSetting(QuarnLocalization::Get("Quest_HasReceived_Text"), {},
                                       ButtonColor::Gray));
        button->SetButtonAvailable(false, std::nullopt);
    } else if (days > 0 && !lifetime) {
        button->Setup(Store::UIProductList::SellSetting(
            m_productConfig, ButtonColor::Green, QuarnLocalization::Get("Common_ExtendTime")));
        button->SetButtonAvailable(true, std::nullopt);
    } else if (days > 0 && lifetime) {
        button->Setup(
            BuyButtonSetting(QuarnLocalization::Get("Common_Purchased"), {}, ButtonColor::Gray));
        button->SetButtonAvailable(false, std::nullopt);
    } else {
        // Reached with a product and no positive DaysLeft, so the product is offered without the
        // extend label.
        button->Setup(Store::UIProductList::SellSetting(m_productConfig, ButtonColor::Green));
        button->SetButtonAvailable(true, std::nullopt);
    }
}

}  // namespace Quarn::Lobby
