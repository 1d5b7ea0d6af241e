// UIYouAreDeadPanel: the hero died with no revive charge: revive for an ad, for gems, or give up.
#include "run_ui/UIYouAreDeadPanel.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/text/QuarnLocalization.h"
#include "run/GameManager.h"

namespace Quarn::UI {

namespace {

using Localization::QuarnLocalization;

}  // namespace

Framework::Decimal UIYouAreDeadPanel::GemRevivePrice(int gemReviveTimes) {
    // No gem revive so far gives 100, one gives 200 and three give 800.
    return Framework::Decimal::FromDouble(std::pow(2.0, gemReviveTimes) * 100.0);
}

void UIYouAreDeadPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    Game::PlayerData* sheet = Game::GameManager::RunningSheet();
    // Without a run both counts are 0, which hides the advertisement button and prices the gem
    // revive at 100.
    const int adLeft = sheet != nullptr ? sheet->Ad_ReviveTimes.Value() : 0;
    const int gemTimes = sheet != nullptr ? sheet->Gem_ReviveTimes.Value() : 0;
    if (titleLabel) {
        titleLabel->SetText(QuarnLocalization::Get("UIYouAreDeadPanel_Title"));
    }
    if (giveUpLabel) {
        giveUpLabel->SetText(QuarnLocalization::Get("UIYouAreDeadPanel_GiveUp"));
    }
    // The buttons keep their callbacks beyond this call, so each holds a Ref and tests it before
    // use instead of capturing this.
    Engine::Ref<UIYouAreDeadPanel> self(this);
    if (ADReviveBtn) {
        ADReviveBtn->GetSceneObject().SetActive(adLeft > 0);
        ADReviveBtn->Setup(BuyButton::BuyButtonSetting(
            true,
            [self] {
                if (self) {
                    self->OnReviveByAD();
                }
            },
            BuyButton::ButtonColor::Yellow));
    }
    if (GemReviveBtn) {
        // The setup is repeated at each opening, which is how the price follows the number of gem
        // revives taken.
        GemReviveBtn->Setup(BuyButton::BuyButtonSetting(
            "Currency_Gem", GemRevivePrice(gemTimes), "Revive",
            [self] {
                if (self) {
                    self->OnReviveByGem();
                }
            },
            BuyButton::ButtonColor::Blue));
    }
}

void UIYouAreDeadPanel::OnReviveByAD() {
    if (Game::PlayerData* sheet = Game::GameManager::RunningSheet()) {
        // There is no test for 0 here; OnOpenPanel shows the button only while a revive is left.
        sheet->Ad_ReviveTimes = sheet->Ad_ReviveTimes.Value() - 1;
    }
    // The event goes out before the panel closes because AfterClosePanel looks at the hero's
    // health; closing first could find it still at 0 and end the run.
    Bus::Send<Bus::ReviveByAD>();
    ClosePanel();
}

void UIYouAreDeadPanel::OnReviveByGem() {
    if (Game::PlayerData* sheet = Game::GameManager::RunningSheet()) {
        // This count sets the next price: going from 1 to 2 raises it from 200 to 400.
        sheet->Gem_ReviveTimes = sheet->Gem_ReviveTimes.Value() + 1;
    }
    Bus::Send<Bus::ReviveByGem>();
    ClosePanel();
}

void UIYouAreDeadPanel::OnGiveUp() {
    // Nothing is sent here; AfterClosePanel finds the hero's health still at 0 and sends the end
    // of the run.
    ClosePanel();
}

void UIYouAreDeadPanel::AfterClosePanel() {
    UIInGamePanel::AfterClosePanel();
    Game::PlayerData* sheet = Game::GameManager::RunningSheet();
    // This runs after every closing, so the health tells a revive from giving up. Without a run
    // nothing is sent.
    if (sheet != nullptr && sheet->Health.Value() <= 0) {
        Bus::Send<Bus::GameOver>(false);
    }
}

void UIRevivePanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    if (reviveMsg) {
        reviveMsg->SetText(QuarnLocalization::Get("UIRevivePanel_ReviveMsg"));
        // The message is also switched on, so a label that was inactive before still appears.
        reviveMsg->GetSceneObject().SetActive(true);
    }
    if (continueMsg) {
        continueMsg->SetText(QuarnLocalization::Get("UIRevivePanel_ContinueMsg"));
        continueMsg->GetSceneObject().SetActive(true);
    }
}

}  // namespace Quarn::UI
