// UIBlackSmithPanel: the blacksmith's trade: take one of the offered weapon scrolls, or leave.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/events/BusEvents.h"
#include "run_ui/UIInGamePanel.h"
#include "scrolls/ScrollEvents.h"

namespace Engine {
class Text;
}

namespace Quarn::UI {

/// First version: one button per offered scroll, by name; taking one grants it through
/// "GetScroll" and closes the panel, leaving closes it and takes nothing. An offer with nothing
/// in it is no trade: the panel does not open. Offers beyond the buttons the template made are
/// not shown (a console error names how many).
class UIBlackSmithPanel : public UIInGamePanel {
public:
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> leaveLabel;
    /// The offer buttons' objects and their labels, one pair per slot, set by the template.
    std::vector<Engine::Ref<Engine::SceneObject>> offerSlots;
    std::vector<Engine::Ref<Engine::Text>> offerLabels;

    /// The scrolls on offer now (no null entries).
    Bus::ScrollList currentOffer;
    Bus::ScrollTypeList offerTypes;

    using UIPanel::OpenPanel;
    /// Shows the offer and opens the panel; false (and nothing opens) when the offer holds no
    /// scroll. activeTimes and selectTimes are one each for the blacksmith.
    bool OpenPanel(const Bus::ScrollList& offer, const Bus::ScrollTypeList& types, int activeTimes,
                   int selectTimes);
    /// Grants the scroll of that slot once and closes; a slot without a scroll does nothing.
    void OnTake(int slot);
    void OnLeave();

    /// Whether a scroll has been taken since the panel last opened.
    bool HasTaken() const { return taken_; }

protected:
    void OnOpenPanel() override;
    /// Writes the save once the trade shows.
    void AfterOpenPanel() override;

private:
    bool taken_ = false;
};

}  // namespace Quarn::UI
