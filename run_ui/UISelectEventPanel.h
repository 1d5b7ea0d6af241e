// UISelectEventPanel: the scroll choice of a run; UISelectWeaponPanel the weapon choice.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "framework/events/BusEvents.h"
#include "run_ui/UIInGamePanel.h"
#include "scrolls/ScrollEvents.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::UI {

class SelectScrollItem;

/// Shows an offer of scrolls as cards; the player picks one and confirms, and the pick is
/// granted through "GetScroll" (canActiveTimes times). With more than one pick the panel stays
/// open for the next; the last closes it, and the game resumes when no run panel is open.
class UISelectEventPanel : public UIInGamePanel {
public:
    int currChooseIdx = -1;
    /// The effect on the confirm button, shown while no card is chosen (optional).
    Engine::Ref<Engine::Component> confirmBtnEffect;
    Engine::Ref<Engine::Button> confirmBtn;
    Engine::Ref<Engine::Text> confirmBtnLabel;
    Engine::Ref<Engine::SceneObject> buffItemRoot;
    /// Makes one card (an object carrying a SelectScrollItem).
    std::optional<Engine::ObjectTemplate> buffItemTemplate;
    /// The take-all advertisement button (optional).
    Engine::Ref<BuyButton::UIBuyButton> allSelectBtn;
    Bus::ScrollList currentEvents;
    int canSelectTimes = 1;
    int maxSelectTimes = 1;
    int canActiveTimes = 1;
    Bus::ScrollTypeList lastTimeSelectType;

    using UIPanel::OpenPanel;
    /// Shows the offer and opens the panel.
    void OpenPanel(const Bus::ScrollList& buffs, const Bus::ScrollTypeList& selectType,
                   int activeTimes, int selectTimes);

    void OnClickConfirmBtn();
    /// The take-all advertisement's reward: every offered scroll once, then the panel closes.
    void OnClickAllSelect();
    virtual void OnSelectTalent(int selectIdx);
    /// The cards in child order (children without a card skipped).
    std::vector<SelectScrollItem*> Cards() const;

protected:
    virtual void SetupParam(const Bus::ScrollList& buffs, const Bus::ScrollTypeList& selectType,
                            int activeTimes, int selectTimes);
    virtual void RefreshUI();
    virtual void OnSelectBuff(int selectIdx, int activeTimes);
    virtual void RefreshScroll() {}
    virtual void UpdateSelectItem();
    virtual void UpdateConfirmBtn();

    void OnOpenPanel() override;
    void AfterOpenPanel() override;

    /// Makes cards under buffItemRoot until there are `count`, each selecting its own index.
    void EnsureCards(size_t count);
    /// Logs the save's first pick ever, and marks it once logged.
    static void MarkFirstSelect();
};

/// The weapon choice: cards with level marks and a start-of-run or level-up title. An
/// advertisement re-draws the offer (while the run's re-draw allowance lasts); a choice opened
/// with several picks shows a fresh draw after each pick but the last.
class UISelectWeaponPanel : public UISelectEventPanel {
public:
    /// How many draws a re-draw tries before it keeps the offer.
    static constexpr int kRefreshAttempts = 9;
    /// How many offered scrolls a re-draw compares and draws.
    static constexpr int kRefreshAmount = 3;

    /// The re-draw offer's button object, shown while the run allows a re-draw.
    Engine::Ref<Engine::SceneObject> RefreshBtn;
    Engine::Ref<Engine::SceneObject> m_TitleLvUp;
    Engine::Ref<Engine::SceneObject> m_TitleInitBuff;
    /// The advertisement button of the re-draw.
    Engine::Ref<BuyButton::UIBuyButton> uiBuyButton;
    Bus::ScrollTypeList lastSelectTypes;
    /// The run level the titles follow when the run has no experience manager.
    int currentLevel = 1;
    /// Where re-draws come from (empty: the run's scroll manager).
    std::function<Bus::ScrollList(int, const Bus::ScrollTypeList&)> drawOffers;

    void UpdateScrollItem(const Bus::ScrollList& buffs);
    /// The re-draw advertisement's reward: spends one re-draw of the run, then re-draws.
    void OnClickADRefresh();

protected:
    void SetupParam(const Bus::ScrollList& buffs, const Bus::ScrollTypeList& selectType,
                    int activeTimes, int selectTimes) override;
    void RefreshUI() override;
    /// Draws until the draw differs from the offer's first three, at most kRefreshAttempts
    /// times; a draw that never differs keeps the offer with a console error.
    void RefreshScroll() override;

private:
    int RunLevel() const;
    Bus::ScrollList Draw(int amount);
};

}  // namespace Quarn::UI
