// UIManager: the run scene's panel controller: bus events open the run panels.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/events/SubscriptionList.h"
#include "run/RunPanels.h"

namespace Quarn::UI {

class BaseUIController;
class UIAngelPanel;
class UIBlackSmithPanel;
class UIGameOverPanel;
class UIMerchantPanel;
class UINPCDevilPanel;
class UIRevivePanel;
class UISelectEventPanel;
class UISelectWeaponPanel;
class UIYouAreDeadPanel;

/// Holds at most one instance of each run panel, loads each the first time a bus event asks
/// for it, brings it to the front and opens it with the event's payload. Loading pauses the
/// game first; the panels keep it paused while open (UIInGamePanel). It also starts and
/// resets the heads-up display controllers with the run, and releases every panel when the
/// run is left ("OnLeaveInGame").
///
/// The characters met on the map open their panels the same way: "MeetAngel", "MeetDevil" and
/// "MeetMerchant" with the character's level, "MeetBlackSmith" with the offer and its types. A
/// blacksmith offer with no scroll in it opens nothing, pauses nothing and takes nothing.
///
/// Two events for one panel that arrive while its first load is pending share that load: one
/// instance is made and opened twice. A panel that cannot be loaded logs an error and, when no
/// other run panel is open, resumes the game rather than leaving it paused with nothing shown.
class UIManager : public Game::RunPanels {
public:
    // --- set by the scene -------------------------------------------------------------------
    std::string m_AssetRefuiGameOverPanel = "UIGameOverPanel";
    std::string m_AssetRefuiYouAreDeadPanel = "UIYouAreDeadPanel";
    std::string m_AssetRefuiSelectEventPanel = "UISelectEventPanel";
    std::string m_AssetRefuiSelectWeaponPanel = "UISelectWeaponPanel";
    std::string m_AssetRefuiRevivePanel = "UIRevivePanel";
    std::string m_AssetRefuiAngelPanel = "UIAngelPanel";
    std::string m_AssetRefuiDevilPanel = "UINPCDevilPanel";
    std::string m_AssetRefuiBlackSmithPanel = "UIBlackSmithPanel";
    std::string m_AssetRefuiMerchantPanel = "UIMerchantPanel";
    /// The heads-up display controllers of the run screen.
    std::vector<Engine::Ref<BaseUIController>> controllers;

    void SetPanelParent(Engine::SceneObject* parent) { panelParent = parent; }

    // --- loaded panels (none until first loaded) -----------------------------------------
    Engine::Ref<UIGameOverPanel> m_uiGameOverPanel;
    Engine::Ref<UIYouAreDeadPanel> m_uiYouAreDeadPanel;
    Engine::Ref<UISelectEventPanel> m_uiSelectEventPanel;
    Engine::Ref<UISelectWeaponPanel> m_uiSelectWeaponPanel;
    Engine::Ref<UIRevivePanel> m_uiRevivePanel;
    Engine::Ref<UIAngelPanel> m_uiAngelPanel;
    Engine::Ref<UINPCDevilPanel> m_uiDevilPanel;
    Engine::Ref<UIBlackSmithPanel> m_uiBlackSmithPanel;
    Engine::Ref<UIMerchantPanel> m_uiMerchantPanel;

    /// Init on every listed controller, then on every controller under the run's hero node
    /// (inactive ones included), in hierarchy order.
    void Init() override;
    /// The same walk calling OnReset.
    void OnReset() override;

    /// Releases every panel and forgets all of them.
    void ReleaseAllPanels(Event::EventArgs& args) override;

    void OnCreate() override;
    void OnDestroy() override;

    // --- bus handlers -----------------------------------------------------------------------
    void OpenYouAreDeadPanel(Event::EventArgs& args);
    void OpenGameOverPanel(Event::EventArgs& args);
    void CreateSelectEventPanel(Event::EventArgs& args);
    void CreateSelectWeaponPanel(Event::EventArgs& args);
    void OpenRevivePanel(Event::EventArgs& args);
    void OpenAngelPanel(Event::EventArgs& args);
    void OpenDevilPanel(Event::EventArgs& args);
    void OpenBlackSmithPanel(Event::EventArgs& args);
    void OpenMerchantPanel(Event::EventArgs& args);

protected:
    Engine::Task<Engine::SceneObject*> LoadPanelObject(Engine::Ref<Engine::SceneObject> existing,
                                                       std::string assetRef, bool showLoading,
                                                       const std::type_info& panelType) override;

private:
    template <class T>
    Engine::Task<T*> LoadRunPanel(Engine::Ref<T>* field, std::string assetRef);

    Engine::Task<void> ShowGameOver(bool isVictory);
    Engine::Task<void> ShowYouAreDead();
    Engine::Task<void> ShowRevive();
    Engine::Task<void> ShowSelectEvent(Event::EventArgs args);
    Engine::Task<void> ShowSelectWeapon(Event::EventArgs args, int activeTimes, int selectTimes);
    template <class T>
    Engine::Task<void> ShowLevelPanel(Engine::Ref<T>* field, std::string assetRef, int level);
    Engine::Task<void> ShowBlackSmith(Event::EventArgs args);

    template <class Call>
    void ForEachController(Call call);

    // Asset references whose first load is still running.
    std::set<std::string, std::less<>> pendingLoads_;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::UI
