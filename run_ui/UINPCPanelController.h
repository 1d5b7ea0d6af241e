// UINPCPanelController: opens the characters' panels when the hero meets them.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "framework/panels/PanelControllerBase.h"

namespace Quarn::UI {

class UIAngelPanel;
class UIBlackSmithPanel;
class UIMerchantPanel;
class UINPCDevilPanel;

/// Hears "MeetAngel", "MeetDevil", "MeetMerchant" and "MeetBlackSmith", loads the matching
/// panel the first time (pausing the game first, as every run panel does) and opens it with
/// the meeting's payload. An event whose payload does not fit logs "Invalid arguments for
/// <handler>" and opens nothing. A blacksmith offer with no scroll in it opens nothing, pauses
/// nothing and takes nothing. A panel that cannot be loaded logs an error and resumes the game
/// when no other run panel is open. Leaving the run ("OnLeaveInGame") releases the panels.
class UINPCPanelController : public Framework::PanelControllerBase {
public:
    // --- set by the scene -------------------------------------------------------------------
    std::string m_AssetRefuiAngelPanel = "UIAngelPanel";
    std::string m_AssetRefuiDevilPanel = "UINPCDevilPanel";
    std::string m_AssetRefuiMerchantPanel = "UIMerchantPanel";
    std::string m_AssetRefuiBlackSmithPanel = "UIBlackSmithPanel";

    void SetPanelParent(Engine::SceneObject* parent) { panelParent = parent; }

    // --- loaded panels (none until first loaded) -----------------------------------------
    Engine::Ref<UIAngelPanel> m_uiAngelPanel;
    Engine::Ref<UINPCDevilPanel> m_uiDevilPanel;
    Engine::Ref<UIMerchantPanel> m_uiMerchantPanel;
    Engine::Ref<UIBlackSmithPanel> m_uiBlackSmithPanel;

    void ReleaseAllPanels(Event::EventArgs& args) override;

    void OnCreate() override;
    void OnDestroy() override;

    // --- bus handlers -----------------------------------------------------------------------
    void OpenAngelPanel(Event::EventArgs& args);
    void OpenDevilPanel(Event::EventArgs& args);
    void OpenMerchantPanel(Event::EventArgs& args);
    void OpenBlackSmithPanel(Event::EventArgs& args);

protected:
    Engine::Task<Engine::SceneObject*> LoadPanelObject(Engine::Ref<Engine::SceneObject> existing,
                                                       std::string assetRef, bool showLoading,
                                                       const std::type_info& panelType) override;

private:
    template <class T>
    Engine::Task<T*> LoadNPCPanel(Engine::Ref<T>* field, std::string assetRef);
    template <class T>
    Engine::Task<void> ShowLevelPanel(Engine::Ref<T>* field, std::string assetRef, int level);
    Engine::Task<void> ShowBlackSmith(Event::EventArgs args);
};

}  // namespace Quarn::UI
