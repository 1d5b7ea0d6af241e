// StaminaPanel: the day's stamina offers (advertisement, gems, free).
#pragma once

#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"

namespace Quarn::Store {
struct StaminaSaleConfig;
}

namespace Quarn::Lobby {

class UIStaminaItem;

/// Sells extra stamina through three offers, each limited per day; the day's counts live in
/// the save and the game clock clears them, after which "NewDay" rebuilds the rows. Every
/// grant checks the day's count again first (a purchase past the limit gives its gems back),
/// and is written to the save with its count. Opened by the lobby hub on "NoStamina" and
/// "OnClickAddStamina".
class StaminaPanel : public UI::UIPanel {
public:
    Engine::Ref<UIStaminaItem> adStaminaItem;
    Engine::Ref<UIStaminaItem> gemStaminaItem;
    Engine::Ref<UIStaminaItem> freeStaminaItem;
    /// The offers (owned by the store manager; set by the panel's builder).
    const Store::StaminaSaleConfig* adStaminaConfig = nullptr;
    const Store::StaminaSaleConfig* gemStaminaConfig = nullptr;
    const Store::StaminaSaleConfig* freeStaminaConfig = nullptr;

    void OnStart() override;
    void OnDestroy() override;

    void SetupAll();
    void SetupAll(Event::EventArgs& args);
    void OnAdPurchase();
    void OnGemPurchase();
    void OnFreeClaim();
    void ShowDialog(int amount);

private:
    void SetupRow(UIStaminaItem* row, const Store::StaminaSaleConfig* config,
                  void (StaminaPanel::*action)());
    /// The shared steps of the advertisement and free offers.
    void Claim(UIStaminaItem* row, const Store::StaminaSaleConfig* config, const char* reason,
               const char* redDot);
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
