// UIYouAreDeadPanel: the hero died with no revive charge: revive for an ad, for gems, or give up.
#pragma once

#include "framework/values/Decimal.h"
#include "run_ui/UIInGamePanel.h"

namespace Engine {
class Text;
}
namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::UI {

/// The advertisement revive shows while the run has advertisement revives left; the gem revive
/// costs 100 gems, doubling with every gem revive of the run. Giving up closes the panel; once
/// it has closed with the hero still dead, "GameOver" [false] ends the run. A revive restores
/// the hero within the frame, so the closing finds it alive and sends nothing.
class UIYouAreDeadPanel : public UIInGamePanel {
public:
    Engine::Ref<BuyButton::UIBuyButton> GemReviveBtn;
    Engine::Ref<BuyButton::UIBuyButton> ADReviveBtn;
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> giveUpLabel;

    /// The gem price of the next revive: 100 x 2 ^ gem revives taken.
    static Framework::Decimal GemRevivePrice(int gemReviveTimes);

    void OnGiveUp();
    void OnReviveByAD();
    void OnReviveByGem();

protected:
    void OnOpenPanel() override;
    void AfterClosePanel() override;
};

/// The notice that the hero's own revive charge was spent.
class UIRevivePanel : public UIInGamePanel {
public:
    Engine::Ref<Engine::Text> reviveMsg;
    Engine::Ref<Engine::Text> continueMsg;

protected:
    void OnOpenPanel() override;
};

}  // namespace Quarn::UI
