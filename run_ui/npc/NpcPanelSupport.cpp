// NpcPanelSupport: what the characters' and reward panels share.
#include "run_ui/npc/NpcPanelSupport.h"

#include <cmath>
#include <cstdint>
#include <variant>

#include "engine/core/Log.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/config/ResourcesManager.h"
#include "framework/text/QuarnLocalization.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"

namespace Quarn::UI {

using Localization::QuarnLocalization;

// Gives panels null-tolerant lookups of the run's sheet and item pictures, one way to add a float
// amount to an attribute of any numeric type, and ready-made button states. AddToAttribute finds
// the field by name and lets its stored type decide the rounding and the sheet call. The button
// helpers each set up the content and then the availability.
Game::PlayerData* RunSheet() {
    return Game::GameManager::RunningSheet();
}

// An empty key comes back when the resources manager or its item config is absent, so callers need
// no check of their own before asking.
std::string ItemSpriteKey(std::string_view itemName) {
    if (!Res::ResourcesManager::IsExist()) {
        return {};
    }
    const Item::ItemSpriteConfig* items = Res::ResourcesManager::Instance()->ItemConfig();
    return items != nullptr ? items->GetItemSprite(itemName) : std::string{};
}

// Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
float RoundHalfEven(float value) {
    // The default rounding mode rounds to nearest, ties to even.
    return std::nearbyint(value);
}

bool IsSheetAttribute(std::string_view key) {
    return Game::PlayerData::HasAttribute(key);
}

bool AddToAttribute(Game::PlayerData& sheet, std::string_view key, float amount,
                    bool throughAbility) {
    using Sheet = Game::PlayerData;
    Sheet::FieldRef field = Sheet::Fields().RefByName(sheet, key);
    if (std::holds_alternative<std::monostate>(field)) {
        Engine::Log::Error("No attribute '{}' on the hero's sheet; nothing is granted", key);
        return false;
    }
    // This case must precede the type checks, which would otherwise send Health down the path of
    // its stored type.
    if (key == "Health" && throughAbility) {
        sheet.GetBuffValue(key, static_cast<std::int64_t>(RoundHalfEven(amount)));
        return true;
    }
    if (std::holds_alternative<Framework::PlayerAttribute<float>*>(field)) {
        sheet.GetBuffValue(key, amount);
    } else if (std::holds_alternative<Framework::PlayerAttribute<std::int64_t>*>(field)) {
        // Rounding comes before the cast, since a cast alone would cut 2.7 down to 2.
        sheet.AddValue(key, static_cast<std::int64_t>(RoundHalfEven(amount)), false);
    } else {
        sheet.GetBuffValue(key, static_cast<std::int32_t>(RoundHalfEven(amount)));
    }
    return true;
}

void SetAdButton(BuyButton::UIBuyButton& button, std::function<void()> action,
                 const char* textKey) {
    button.Setup(BuyButton::BuyButtonSetting(true, std::move(action), BuyButton::ButtonColor::Blue,
                                             std::nullopt, QuarnLocalization::Get(textKey)));
    button.SetButtonAvailable(true, std::nullopt);
}

void SetTextButton(BuyButton::UIBuyButton& button, const char* textKey,
                   BuyButton::ButtonColor color, std::function<void()> action) {
    button.Setup(
        BuyButton::BuyButtonSetting(QuarnLocalization::Get(textKey), std::move(action), color));
    button.SetButtonAvailable(true, std::nullopt);
}

// The gray button is made unavailable and also carries an action that does nothing.
void SetSpentButton(BuyButton::UIBuyButton& button, const char* textKey) {
    button.Setup(BuyButton::BuyButtonSetting(
        QuarnLocalization::Get(textKey), [] {}, BuyButton::ButtonColor::Gray));
    button.SetButtonAvailable(false, std::nullopt);
}

}  // namespace Quarn::UI
