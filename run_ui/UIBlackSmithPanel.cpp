// UIBlackSmithPanel: the blacksmith's trade: take one of the offered weapon scrolls, or leave.
#include "run_ui/UIBlackSmithPanel.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/text/QuarnLocalization.h"
#include "run_ui/ScrollTexts.h"
#include "scrolls/ScrollData.h"

namespace Quarn::UI {

using Localization::QuarnLocalization;

// A refused offer returns before any member changes, so currentOffer and taken_ still describe the
// previous trade.
bool UIBlackSmithPanel::OpenPanel(const Bus::ScrollList& offer, const Bus::ScrollTypeList& types,
                                  int /*activeTimes*/, int /*selectTimes*/) {
    Bus::ScrollList shown;
    std::copy_if(offer.begin(), offer.end(), std::back_inserter(shown),
                 [](const Game::ScrollData* scroll) { return scroll != nullptr; });
    if (shown.empty()) {
        Engine::Log::Warning("UIBlackSmithPanel: the offer holds no scroll; no trade opens");
        return false;
    }
    // Nulls are gone by now, so only real scrolls count against the slots: five scrolls for three
    // slots log 2 and keep the first three.
    if (shown.size() > offerSlots.size()) {
        Engine::Log::Error("UIBlackSmithPanel: {} offered scrolls have no button",
                           shown.size() - offerSlots.size());
        shown.resize(offerSlots.size());
    }
    // The members are set before the panel opens, because OnOpenPanel reads currentOffer to fill
    // the slots.
    currentOffer = std::move(shown);
    offerTypes = types;
    taken_ = false;
    UIPanel::OpenPanel();
    return true;
}

void UIBlackSmithPanel::AfterOpenPanel() {
    UIInGamePanel::AfterOpenPanel();
    // Like the run's other offer panels, an opened trade writes the save.
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
}

void UIBlackSmithPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    if (titleLabel) {
        titleLabel->SetText(QuarnLocalization::Get("Game_Blacksmith"));
    }
    if (leaveLabel) {
        leaveLabel->SetText(QuarnLocalization::Get("UINPCPanel_Leave"));
    }
    for (size_t i = 0; i < offerSlots.size(); ++i) {
        // Slots past the end of the offer are switched off, which also hides buttons left from a
        // longer earlier offer.
        const bool used = i < currentOffer.size();
        if (Engine::SceneObject* slot = offerSlots[i].Get()) {
            slot->SetActive(used);
        }
        // The label list may be shorter than the slot list; a slot without a label still works as
        // a button.
        Engine::Text* label = i < offerLabels.size() ? offerLabels[i].Get() : nullptr;
        if (used && label != nullptr) {
            // The dereference relies on OpenPanel having filtered out the nulls.
            label->SetText(ScrollDisplayName(*currentOffer[i]));
        }
    }
}

void UIBlackSmithPanel::OnTake(int slot) {
    if (taken_ || slot < 0 || static_cast<size_t>(slot) >= currentOffer.size()) {
        return;
    }
    // Set before the event goes out, so another click, or a handler that leads back here, cannot
    // grant a second scroll.
    taken_ = true;
    Bus::Send<Bus::GetScroll>(Bus::ScrollList{currentOffer[static_cast<size_t>(slot)]});
    ClosePanel();
}

// Leaves taken_ untouched, so HasTaken tells a trade that was left from one that was made.
void UIBlackSmithPanel::OnLeave() {
    ClosePanel();
}

}  // namespace Quarn::UI
