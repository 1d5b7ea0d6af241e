// UIBlackSmithPanel: the blacksmith's trade: take one of the offered weapon scrolls.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "run_ui/UISelectEventPanel.h"

namespace Quarn::UI {

/// A scroll choice of weapon scrolls: the same cards, selection, confirmation and grant as the
/// scroll choice, without the take-all button, plus one re-draw of the whole offer for an
/// advertisement per visit. The leave button shows only while the offer is empty. Opening
/// writes the save.
///
/// The re-draw is offered only when a draw finds weapon scrolls, and a re-draw that finds none
/// keeps the offer and the allowance: no advertisement is asked for nothing.
class UIBlackSmithPanel : public UISelectEventPanel {
public:
    Engine::Ref<BuyButton::UIBuyButton> ADRefreshBtn;
    /// Re-draws left in this visit.
    int limitRefreshTimes = 1;
    Engine::Ref<Engine::SceneObject> backBtn;
    /// Where re-draws come from (empty: the run's scroll manager).
    std::function<Bus::ScrollList(int, const Bus::ScrollTypeList&)> drawOffers;

    void UpdateScrollItem(const Bus::ScrollList& buffs);
    void UpdateBtns();
    /// The re-draw advertisement's reward.
    void OnClickADRefresh();
    void OnClickBack() { ClosePanel(); }

protected:
    void OnOpenPanel() override;
    void AfterClosePanel() override { UIInGamePanel::AfterClosePanel(); }
    void RefreshUI() override;

private:
    /// Draws a new offer of the current offer's length; whether one was found and shown.
    bool RefreshBlackSmithScroll();
    Bus::ScrollList Draw(int amount);
};

}  // namespace Quarn::UI
