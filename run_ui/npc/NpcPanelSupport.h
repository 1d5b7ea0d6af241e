// NpcPanelSupport: what the characters' and reward panels share: the hero's sheet, item
// pictures, the buy buttons' settings and the grants of an ability amount.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "framework/buybuttons/ButtonColor.h"

namespace Quarn::BuyButton {
class UIBuyButton;
}
namespace Quarn::Game {
class PlayerData;
}

namespace Quarn::UI {

/// The sheet of the run being played, or null outside a run.
Game::PlayerData* RunSheet();

/// The picture key of an item name from the item table (empty without the table).
std::string ItemSpriteKey(std::string_view itemName);

/// Rounds half to even in single precision (2.5 gives 2, 3.5 gives 4).
float RoundHalfEven(float value);

/// Whether the hero's sheet has an attribute of that exact name.
bool IsSheetAttribute(std::string_view key);

/// Adds amount to the sheet's attribute key in the attribute's own kind: a float as it is, a
/// whole attribute rounded half to even. Health goes through the ability application (the heal
/// rate scales it) when throughAbility is set and is added as it stands otherwise. Whether the
/// attribute took it (an unknown key logs a console error and changes nothing).
bool AddToAttribute(Game::PlayerData& sheet, std::string_view key, float amount,
                    bool throughAbility);

/// An action that calls method on target while target lives, and does nothing afterwards
/// (a button's or an advertisement's action may run after its panel has gone).
template <class T>
std::function<void()> WhileAlive(T& target, void (T::*method)()) {
    Engine::Ref<T> self(&target);
    return [self, method] {
        if (self) {
            ((*self).*method)();
        }
    };
}

/// A blue advertisement button with the localized text of textKey; action runs after the
/// advertisement's reward.
void SetAdButton(BuyButton::UIBuyButton& button, std::function<void()> action, const char* textKey);
/// A plain text button with the localized text of textKey.
void SetTextButton(BuyButton::UIBuyButton& button, const char* textKey,
                   BuyButton::ButtonColor color, std::function<void()> action);
/// A grey button with the localized text of textKey that does nothing and cannot be pressed.
void SetSpentButton(BuyButton::UIBuyButton& button, const char* textKey);

}  // namespace Quarn::UI
