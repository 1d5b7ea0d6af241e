// UISelectEventPanel: the scroll choice of a run; UISelectWeaponPanel the weapon choice.
#pragma once

#include <optional>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "framework/events/BusEvents.h"
#include "run_ui/UIInGamePanel.h"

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
    /// Notes the save's first pick ever.
    static void MarkFirstSelect();
};

/// The weapon choice: cards with level marks and a start-of-run or level-up title.
class UISelectWeaponPanel : public UISelectEventPanel {
public:
    Engine::Ref<Engine::SceneObject> m_TitleLvUp;
    Engine::Ref<Engine::SceneObject> m_TitleInitBuff;
    Bus::ScrollTypeList lastSelectTypes;
    /// The run level the titles follow (the experience manager's, when the run has one).
    int currentLevel = 1;

    void UpdateScrollItem(const Bus::ScrollList& buffs);

protected:
    void SetupParam(const Bus::ScrollList& buffs, const Bus::ScrollTypeList& selectType,
                    int activeTimes, int selectTimes) override;
    void RefreshUI() override;
};

}  // namespace Quarn::UI
