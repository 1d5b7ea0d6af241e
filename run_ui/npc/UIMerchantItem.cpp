// UIMerchantItem: one shop slot of the merchant.
#include "run_ui/npc/UIMerchantItem.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/config/ScrollHelper.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/text/UnitTool.h"
#include "run/GameManager.h"
#include "run_ui/ScrollTexts.h"
#include "run_ui/npc/NpcPanelSupport.h"
#include "scrolls/ScrollData.h"

namespace Quarn::UI {

using Localization::QuarnLocalization;

// Turns a row of the merchant's table into a shop slot and passes its purchase on. Both Setup
// overloads fill the widgets and leave the row and the priced button to SetupCommon, which binds
// the button to OnClickBuy. The caller's action stays in the slot and is looked up at the press.
// Each overload clears the other kind's action, so a slot used again cannot run an old one.
std::int64_t UIMerchantItem::HealthOf(const Game::MerchantItemData& row) {
    const float difficulty =
        Game::GameManager::IsExist() ? Game::GameManager::Instance()->GetCurrentDifficulty() : 1.0f;
    // A half goes to the even neighbour: at difficulty 1.5 an itemAmount of 15 gives 22.5 and
    // returns 22, while 25 gives 37.5 and returns 38.
    return static_cast<std::int64_t>(
        RoundHalfEven(difficulty * static_cast<float>(row.itemAmount)));
}

std::int64_t UIMerchantItem::PriceOf(const Game::MerchantItemData& row) {
    const int level =
        Game::GameManager::IsExist() ? Game::GameManager::Instance()->GetCurrentLevel() : 1;
    // The price is widened first so that the product is formed in 64 bits; 50 at level 4 gives
    // 200.
    return static_cast<std::int64_t>(row.price) * level;
}

void UIMerchantItem::SetupCommon(const Game::MerchantItemData& row, const std::string& iconKey) {
    m_itemData = row;
    if (m_itemIcon) {
        m_itemIcon->SetSprite(iconKey.empty() ? ItemSpriteKey(row.itemName) : iconKey);
    }
    if (m_buyButton) {
        // WhileAlive keeps a press from reaching a destroyed slot. The price is worked out here,
        // so a new level counts only after the next setup.
        m_buyButton->Setup(BuyButton::BuyButtonSetting(
            "InGameGold", Framework::Decimal(PriceOf(row)), "InGameGold",
            WhileAlive(*this, &UIMerchantItem::OnClickBuy), BuyButton::ButtonColor::Blue));
        m_buyButton->SetButtonAvailable(true, std::nullopt);
    }
}

void UIMerchantItem::Setup(const Game::MerchantItemData& row, BuyAction onClickBuy) {
    m_scrollData = nullptr;
    SetupCommon(row, {});
    const Engine::Color color = Game::ScrollHelper::GetScrollTextColor(row.itemName);
    if (m_itemName) {
        m_itemName->SetText(QuarnLocalization::Get(row.itemName));
        m_itemName->SetColor(color);
    }
    const std::string amount = row.itemName == "Game_Health"
                                   ? Utility::UnitTool::ToQty(HealthOf(row))
                                   : "x" + std::to_string(row.itemAmount);
    if (m_itemDesc) {
        m_itemDesc->SetText("<size=48>" + amount + "</size>");
    }
    for (const auto& image : {m_itemBg, m_itemLight}) {
        if (image) {
            image->SetColor(color);
        }
    }
    OnClickBuyAction = std::move(onClickBuy);
    OnClickBuyScrollAction = nullptr;
}

void UIMerchantItem::Setup(const Game::MerchantItemData& row, const Game::ScrollData& scroll,
                           BuyScrollAction onClickBuy) {
    // Only the address is kept, so the scroll data must outlive its use by this slot; the row is
    // copied into m_itemData.
    m_scrollData = &scroll;
    if (m_itemName) {
        m_itemName->SetText(ScrollDisplayName(scroll));
        m_itemName->SetColor(Game::ScrollHelper::GetScrollTextColor(row.itemName));
    }
    if (m_itemDesc) {
        m_itemDesc->SetText(ScrollLevelDescription(scroll));
    }
    SetupCommon(row, scroll.Icon);
    for (const auto& image : {m_itemBg, m_itemLight}) {
        if (image) {
            image->SetColor(Game::ScrollHelper::GetScrollBGColor(row.itemName));
        }
    }
    OnClickBuyScrollAction = std::move(onClickBuy);
    OnClickBuyAction = nullptr;
}

void UIMerchantItem::OnClickBuy() {
    if (!m_buyButton || !m_itemData) {
        return;
    }
    if (OnClickBuyAction) {
        OnClickBuyAction(*m_buyButton, *m_itemData);
    }
    // The action takes the scroll by reference, so the pointer has to be checked before it is
    // followed.
    if (OnClickBuyScrollAction && m_scrollData != nullptr) {
        OnClickBuyScrollAction(*m_buyButton, *m_itemData, *m_scrollData);
    }
}

}  // namespace Quarn::UI
