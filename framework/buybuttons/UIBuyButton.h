// UIBuyButton: the button that shows a price, performs the payment and then runs an action.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/CurrencyType.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"

namespace Quarn::BuyButton {

/// Every button that costs something or only acts: one UIBuyButton set up with one
/// BuyButtonSetting. It shows the layout of the setting's type, keeps its price text in step
/// with the currencies (the bus event "UpdateCurrencyButtonText"), and on a press performs the
/// whole payment (an advertisement through "ShowAD", a store product through its reward
/// operation, or a save or run currency, optionally after a confirmation dialog) before it
/// runs the caller's action, so callers never spend currency themselves.
///
/// The references below are set by the button's template. The balance is checked again when
/// a confirmation is accepted, so two open confirmations cannot overspend; a currency that
/// cannot be read or spent is reported on the console and the press does nothing. Main thread
/// only; the advertisement callback and dialog actions run later and act on the setting of
/// that moment (nothing when the button has been destroyed meanwhile).
class UIBuyButton : public Engine::Button {
public:
    // --- template references ------------------------------------------------------------
    /// Layout of Normal and RealCurrency.
    Engine::Ref<Engine::SceneObject> btnObjTextOnly;
    Engine::Ref<Engine::Text> nbText;
    /// Layout of GameCurrency and Advertisement.
    Engine::Ref<Engine::SceneObject> btnObjPrice;
    Engine::Ref<Engine::Image> pbCurrencyIcon;
    Engine::Ref<Engine::Text> pbText;
    /// Dark plates behind the price texts, shown while the price is more than the player owns:
    /// the warning red reads on no button face, so it stands on a plate of its own.
    Engine::Ref<Engine::Image> pbPricePlate;
    /// Layout of GameCurrencyWithText and AdvertisementWithText.
    Engine::Ref<Engine::SceneObject> btnObjPriceWithText;
    Engine::Ref<Engine::Image> pwtbCurrencyIcon;
    Engine::Ref<Engine::Text> pwtbCurrencyValue;
    Engine::Ref<Engine::Image> pwtbPricePlate;
    Engine::Ref<Engine::Text> pwtbActionText;
    /// Layout of RealCurrencyWithText.
    Engine::Ref<Engine::SceneObject> btnObjTextWithText;
    Engine::Ref<Engine::Text> twtbActionText;
    Engine::Ref<Engine::Text> twtbbPriceText;
    /// Background sprite keys by colour.
    std::string buttonSpriteRed;
    std::string buttonSpriteYellow;
    std::string buttonSpriteGreen;
    std::string buttonSpriteBlue;
    std::string buttonSpriteGray;
    /// Kept with the template; nothing reads them.
    std::string adIcon;
    std::string testGemIcon;
    std::string testGoldIcon;

    // --- state ----------------------------------------------------------------------------
    /// The setting's action, taken over by Setup.
    std::function<void()> onClickCallback;
    /// The bound setting (none until the first Setup).
    std::optional<BuyButtonSetting> buyButtonSetting;

    /// Registers the price refresh on the bus.
    void OnStart() override;
    /// Removes the price refresh while the bus still exists.
    void OnDestroy() override;

    /// Binds the setting and shows it; may be called again with another setting.
    void Setup(const BuyButtonSetting& setting);
    /// Marks the button (un)available; an unavailable one toasts toastText when pressed, or is
    /// disabled when there is no text.
    void SetButtonAvailable(bool isAvailable, std::optional<std::string> toastText);
    /// Asks for confirmation before spending (the store's rows switch it on after Setup).
    void SetDoubleCheck(bool isEnabled);
    /// Writes the text into each price or main label that is active in the hierarchy.
    void UpdateButtonText(const std::string& text);
    /// Sets the background of the colour and turns the action labels white.
    void UpdateColor(ButtonColor color);
    /// Whether the payable currency covers its price; only for save and run currency
    /// settings (any other kind: console error and false).
    bool IsResourcesEnough();
    /// Refreshes the price text and icon (the bus handler; arguments ignored).
    void UpdateCurrencyButtonText(Event::EventArgs& args);
    /// The same, without arguments.
    void UpdateCurrencyButtonText();
    /// The press: availability, then the payment of the currency's kind, then the action.
    void OnButtonClicked();

    /// The background sprite key of a colour (gray for any unknown value).
    std::string GetButtonSprite(ButtonColor color) const;
    /// The action text colour of a colour (white for all).
    static Engine::Color GetButtonTextColor(ButtonColor color);

    /// The kind of a currency name (empty: None; "RealCurrency", "AD"; a save field: game
    /// currency; a run sheet field: run currency; anything else: RealCurrency).
    static CurrencyType GetCurrencyType(std::string_view currencyName);

    /// Whether a confirmation's "do not ask again" was ticked in this app run.
    static bool NoMoreDoubleCheck() { return m_noMoreDoubleCheck; }
    /// Forgets the ticked "do not ask again" (a new app run starts without it).
    static void ResetNoMoreDoubleCheck() { m_noMoreDoubleCheck = false; }

    bool IsButtonAvailable() const { return m_buttonAvailable; }
    bool IsDoubleCheckEnabled() const { return m_doubleCheckEnabled; }

private:
    struct Target {
        std::string name;
        Framework::Decimal price;
    };

    Target PayableCurrency();
    bool CheckEnough(const std::string& currencyName, const Framework::Decimal& price);
    std::optional<Framework::Decimal> GetCurrencyNum(const std::string& currencyName);
    bool SpendCurrency(const std::string& currencyName, const Framework::Decimal& price);
    void PayAndRun();
    void ShowDoubleCheck();
    void OnADFinished();
    void SetBackground(ButtonColor color);

    bool m_buttonAvailable = true;
    std::string m_adInvalidHint;
    bool m_doubleCheckEnabled = false;
    static inline bool m_noMoreDoubleCheck = false;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::BuyButton
