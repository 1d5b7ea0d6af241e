// UIManager: the run scene's panel controller: bus events open the run panels.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/events/SubscriptionList.h"
#include "framework/save/QuarnItem.h"
#include "run/RunPanels.h"
#include "scrolls/ScrollEvents.h"

namespace Quarn::UI {

class BaseUIController;
class UIAngelPanel;
class UIBlackSmithPanel;
class UIGameOverPanel;
class UIGetEventPanel;
class UIGetItemPanel;
class UIMapPanel;
class UIWeaponPanel;
class UIMerchantPanel;
class UINPCDevilPanel;
class UIRevivePanel;
class UISelectEventPanel;
class UISelectWeaponPanel;
class UIYouAreDeadPanel;
class UIPauseMenuPanel;
class UIPackPanel;

/// Holds at most one instance of each run panel, loads each the first time a bus event asks
/// for it, brings it to the front and opens it with the event's payload. Loading pauses the
/// game first; the panels keep it paused while open (UIInGamePanel). It also starts and
/// resets the heads-up display controllers with the run, and releases every panel when the
/// run is left ("OnLeaveInGame").
///
/// The characters met on the map open their panels the same way: "MeetAngel", "MeetDevil" and
/// "MeetMerchant" with the character's level, "MeetBlackSmith" with the offer and its types. A
/// blacksmith offer with no scroll in it opens nothing, pauses nothing and takes nothing. The
/// reward panels open for "GetAndShowScroll" (granted when closed), "PreviewScroll" (shown
/// only) and "GetInGameItem" (already granted); "OpenMapPanel" opens the map, and the run
/// screen's codex control calls OpenWeaponPanel.
///
/// Two events for one panel that arrive while its first load is pending share that load: one
/// instance is made and opened twice. A panel that cannot be loaded logs an error and, when no
/// other run panel is open, resumes the game rather than leaving it paused with nothing shown.
class UIManager : public Game::RunPanels {
public:
    // --- set by the scene -------------------------------------------------------------------
    /// "PauseMenu" and "OpenStatus" share the pause menu's instance.
    std::string m_AssetRefuiPauseMenuPanel = "UIPauseMenuPanel";
    /// The pack panel, opened by the run screen's pack control.
    std::string m_AssetRefuiPackPanel = "UIPackPanel";
    std::string m_AssetRefuiGameOverPanel = "UIGameOverPanel";
    std::string m_AssetRefuiYouAreDeadPanel = "UIYouAreDeadPanel";
    std::string m_AssetRefuiSelectEventPanel = "UISelectEventPanel";
    std::string m_AssetRefuiSelectWeaponPanel = "UISelectWeaponPanel";
    std::string m_AssetRefuiRevivePanel = "UIRevivePanel";
    std::string m_AssetRefuiAngelPanel = "UIAngelPanel";
    std::string m_AssetRefuiDevilPanel = "UINPCDevilPanel";
    std::string m_AssetRefuiBlackSmithPanel = "UIBlackSmithPanel";
    std::string m_AssetRefuiMerchantPanel = "UIMerchantPanel";
    std::string m_AssetRefuiGetEventPanel = "UIGetEventPanel";
    std::string m_AssetRefuiGetItemPanel = "UIGetItemPanel";
    std::string m_AssetRefuiMapPanel = "UIMapPanel";
    std::string m_AssetRefuiWeaponPanel = "UIWeaponPanel";
    /// The heads-up display controllers of the run screen.
    std::vector<Engine::Ref<BaseUIController>> controllers;

    void SetPanelParent(Engine::SceneObject* parent) { panelParent = parent; }

    // --- loaded panels (none until first loaded) -----------------------------------------
    Engine::Ref<UIPauseMenuPanel> m_uiPauseMenuPanel;
    Engine::Ref<UIPackPanel> m_uiPackPanel;
    Engine::Ref<UIGameOverPanel> m_uiGameOverPanel;
    Engine::Ref<UIYouAreDeadPanel> m_uiYouAreDeadPanel;
    Engine::Ref<UISelectEventPanel> m_uiSelectEventPanel;
    Engine::Ref<UISelectWeaponPanel> m_uiSelectWeaponPanel;
    Engine::Ref<UIRevivePanel> m_uiRevivePanel;
    Engine::Ref<UIAngelPanel> m_uiAngelPanel;
    Engine::Ref<UINPCDevilPanel> m_uiDevilPanel;
    Engine::Ref<UIBlackSmithPanel> m_uiBlackSmithPanel;
    Engine::Ref<UIMerchantPanel> m_uiMerchantPanel;
    Engine::Ref<UIGetEventPanel> m_uiGetEventPanel;
    Engine::Ref<UIGetItemPanel> m_uiGetItemPanel;
    Engine::Ref<UIMapPanel> m_uiMapPanel;
    /// The weapon codex, opened by the run screen's control (OpenWeaponPanel), not by an event.
    Engine::Ref<UIWeaponPanel> m_uiWeaponPanel;

    /// Init on every listed controller, then on every controller under the run's hero node
    /// (inactive ones included), in hierarchy order.
    void Init(Game::GameManager& run) override;
    /// The same walk calling OnReset.
    void OnReset(Game::GameManager& run) override;

    /// Releases every panel and forgets all of them.
    void ReleaseAllPanels(Event::EventArgs& args) override;

    void OnCreate() override;
    void OnDestroy() override;
    /// Escape: closes the pause menu when it is open, else opens it (in front of any other run
    /// panel).
    void OnUpdate() override;

    /// Loads (once) and opens the pack panel; bound to the run screen's pack control.
    void OpenPackPanel();

    // --- bus handlers -----------------------------------------------------------------------
    void OpenPauseMenu(Event::EventArgs& args);
    void OpenStatus(Event::EventArgs& args);
    void OpenYouAreDeadPanel(Event::EventArgs& args);
    void OpenGameOverPanel(Event::EventArgs& args);
    void CreateSelectEventPanel(Event::EventArgs& args);
    void CreateSelectWeaponPanel(Event::EventArgs& args);
    void OpenRevivePanel(Event::EventArgs& args);
    void OpenAngelPanel(Event::EventArgs& args);
    void OpenDevilPanel(Event::EventArgs& args);
    void OpenBlackSmithPanel(Event::EventArgs& args);
    void OpenMerchantPanel(Event::EventArgs& args);
    /// "GetAndShowScroll": the scrolls won, granted when their panel closes.
    void CreateGetEventPanel(Event::EventArgs& args);
    /// "PreviewScroll": the scrolls shown only.
    void CreatePreviewEventPanel(Event::EventArgs& args);
    /// "GetInGameItem": an item already granted, shown.
    void CreateGetItemPanel(Event::EventArgs& args);
    void OpenMapPanel(Event::EventArgs& args);

    /// Opens the scroll reward panel (granting on close unless isPreview).
    Engine::Task<void> CreateGetEventPanel(Bus::ScrollList scrolls, bool isPreview);
    /// Opens the item reward panel.
    Engine::Task<void> CreateGetItemPanel(Common::QuarnItem item);
    /// Opens the weapon codex (for the control that shows it).
    void OpenWeaponPanel();

protected:
    Engine::Task<Engine::SceneObject*> LoadPanelObject(Engine::Ref<Engine::SceneObject> existing,
                                                       std::string assetRef, bool showLoading,
                                                       const std::type_info& panelType) override;

private:
    template <class T>
    Engine::Task<T*> LoadRunPanel(Engine::Ref<T>* field, std::string assetRef);

    Engine::Task<void> ShowPauseMenu(bool full);
    Engine::Task<void> ShowPack();
    Engine::Task<void> ShowGameOver(bool isVictory);
    Engine::Task<void> ShowYouAreDead();
    Engine::Task<void> ShowRevive();
    Engine::Task<void> ShowSelectEvent(Event::EventArgs args);
    Engine::Task<void> ShowSelectWeapon(Event::EventArgs args, int activeTimes, int selectTimes);
    template <class T>
    Engine::Task<void> ShowLevelPanel(Engine::Ref<T>* field, std::string assetRef, int level);
    Engine::Task<void> ShowBlackSmith(Event::EventArgs args);
    template <class T>
    Engine::Task<void> ShowPanel(Engine::Ref<T>* field, std::string assetRef);

    template <class Call>
    void ForEachController(Game::GameManager& run, Call call);

    // Asset references whose first load is still running.
    std::set<std::string, std::less<>> pendingLoads_;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::UI
