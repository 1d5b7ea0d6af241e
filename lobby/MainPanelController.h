// MainPanelController: the lobby's panel hub, turning bus events into lazily loaded panels.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "framework/buybuttons/BuyButtonEvents.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/PanelControllerBase.h"

namespace Quarn::UI {
class UIChooseModePanel;
class ChallengePanel;
class QuestPanel;
class ChapterQuestPanel;
class RankPanel;
class RenamePanel;
class SettingPanel;
}  // namespace Quarn::UI
namespace Quarn::Lobby {
class UnlockPanel;
class LangPanel;
class ReportPanel;
class TransferPanel;
class DrawCardPanel;
class UIEnhancePet;
class PetDetailPanel;
class PetDeployPanel;
class PetSelectDeployPanel;
class GachaInfoPanel;
class UIEnhanceFlag;
class UIEnhanceTalent;
class IdleIncomePanel;
class FastPlayPanel;
class MasteryPanel;
class UIBlackMarket;
class StaminaPanel;
class UIVipCard;
class SalePackPanel;
}  // namespace Quarn::Lobby

namespace Quarn::Tutorial {
class TutorialPanel;
}

namespace Quarn::Main {

/// One per lobby scene. Lobby screens ask for a panel by sending its bus event with the
/// panel's arguments; the hub checks them (a wrong shape is a console error and loads
/// nothing), loads the panel from its template on first use, sets it up and opens it. A run
/// start ("OnLeaveLobby") releases every panel it loaded and forgets them, so the next visit
/// loads afresh. The hub hears every lobby panel's event; for a panel whose screen the game
/// does not have yet it checks the arguments and says so on the console.
class MainPanelController : public Framework::PanelControllerBase {
public:
    Engine::Ref<UI::UIChooseModePanel> m_ChooseModePanel;
    Engine::Ref<Lobby::UnlockPanel> m_UnlockPanel;
    Engine::Ref<Lobby::LangPanel> m_LangPanel;
    Engine::Ref<Lobby::ReportPanel> m_ReportPanel;
    Engine::Ref<Lobby::TransferPanel> m_TransferPanel;
    Engine::Ref<UI::ChallengePanel> m_ChallengePanel;
    Engine::Ref<UI::QuestPanel> m_QuestPanel;
    Engine::Ref<Lobby::DrawCardPanel> m_DrawCardPanel;
    Engine::Ref<Lobby::UIEnhancePet> m_PetPanel;
    Engine::Ref<Lobby::PetDetailPanel> m_PetDetailPanel;
    Engine::Ref<Lobby::PetDeployPanel> m_PetDeployPanel;
    Engine::Ref<Lobby::PetSelectDeployPanel> m_PetSelectDeployPanel;
    Engine::Ref<Lobby::GachaInfoPanel> m_GachaInfoPanel;
    Engine::Ref<Lobby::UIEnhanceFlag> m_FlagPanel;
    Engine::Ref<Lobby::UIEnhanceTalent> m_TalentPanel;
    Engine::Ref<Lobby::IdleIncomePanel> m_IdleIncomePanel;
    Engine::Ref<Lobby::FastPlayPanel> m_FastPlayPanel;
    Engine::Ref<UI::ChapterQuestPanel> m_ChapterQuestPanel;
    Engine::Ref<UI::RankPanel> m_RankPanel;
    Engine::Ref<UI::RenamePanel> m_RenamePanel;
    Engine::Ref<UI::SettingPanel> m_SettingPanel;
    Engine::Ref<Lobby::MasteryPanel> m_MasteryPanel;
    Engine::Ref<Tutorial::TutorialPanel> m_TutorialPanel;
    Engine::Ref<Lobby::UIBlackMarket> m_BlackMarketPanel;
    Engine::Ref<Lobby::StaminaPanel> m_StaminaPanel;
    Engine::Ref<Lobby::UIVipCard> m_VipCardPanel;
    Engine::Ref<Lobby::SalePackPanel> m_SalePackPanel;

    std::string m_AssetRefChooseModePanel = "UIChooseModePanel";
    std::string m_AssetRefUnlockPanel = "UnlockPanel";
    std::string m_AssetRefLangPanel = "LangPanel";
    std::string m_AssetRefReportPanel = "ReportPanel";
    std::string m_AssetRefTransferPanel = "TransferPanel";
    std::string m_AssetRefChallengePanel = "ChallengePanel";
    std::string m_AssetRefQuestPanel = "QuestPanel";
    std::string m_AssetRefDrawCardPanel = "DrawCardPanel";
    std::string m_AssetRefPetPanel = "UIEnhancePet";
    std::string m_AssetRefPetDetailPanel = "PetDetailPanel";
    std::string m_AssetRefPetDeployPanel = "PetDeployPanel";
    std::string m_AssetRefPetSelectDeployPanel = "PetSelectDeployPanel";
    std::string m_AssetRefGachaInfoPanel = "GachaInfoPanel";
    std::string m_AssetRefFlagPanel = "UIEnhanceFlag";
    std::string m_AssetRefTalentPanel = "UIEnhanceTalent";
    std::string m_AssetRefIdleIncomePanel = "IdleIncomePanel";
    std::string m_AssetRefFastPlayPanel = "FastPlayPanel";
    std::string m_AssetRefChapterQuestPanel = "ChapterQuestPanel";
    std::string m_AssetRefRankPanel = "RankPanel";
    std::string m_AssetRefRenamePanel = "RenamePanel";
    std::string m_AssetRefSettingPanel = "SettingPanel";
    std::string m_AssetRefMasteryPanel = "MasteryPanel";
    std::string m_AssetRefTutorialPanel = "TutorialPanel";
    std::string m_AssetRefBlackMarketPanel = "UIBlackMarket";
    std::string m_AssetRefStaminaPanel = "StaminaPanel";
    std::string m_AssetRefVipCardPanel = "UIVipCard";
    std::string m_AssetRefSalePackPanel = "SalePackPanel";

    /// Where the panels are made (set by the scene).
    void SetPanelParent(Engine::SceneObject* parent) { panelParent = parent; }

    void ReleaseAllPanels(Event::EventArgs& args) override;

    void OnCreate() override;
    void OnDestroy() override;

    /// The console line of a panel whose screen is not there yet.
    static void ReportNotThereYet(const char* panel);

private:
    /// Registers every handler, in the hub's order; they are removed with the hub.
    void Hear();

    void OpenStaminaPanel(Event::EventArgs& args);
    void OpenIdleIncomePanel(Event::EventArgs& args);
    void OpenFastPlayPanel(Event::EventArgs& args);
    void OpenChallengePanel(Event::EventArgs& args);
    void OpenUIEnhanceTalent(Event::EventArgs& args);
    void OpenUIEnhanceFlag(Event::EventArgs& args);
    void OpenBlackMarket(Event::EventArgs& args);
    void OpenScrollStore(Event::EventArgs& args);
    void OpenTutorial(Event::EventArgs& args);
    void OpenStoryRank(Event::EventArgs& args);
    void OpenTowerRank(Event::EventArgs& args);
    void OpenRenamePanel(Event::EventArgs& args);
    void OnDrawCard(Event::EventArgs& args);
    void OnDrawPet(Event::EventArgs& args);
    void OnOpenQuestPanel(Event::EventArgs& args);
    void OnOpenSettingPanel(Event::EventArgs& args);
    void OnOpenVIPCardPanel(Event::EventArgs& args);
    void OnOpenSalePackPanel(Event::EventArgs& args);
    void OnOpenChapterQuestPanel(Event::EventArgs& args);
    void OpenPetPanel(Event::EventArgs& args);
    void OpenPetDetailPanel(Event::EventArgs& args);
    void OpenPetDeployPanel(Event::EventArgs& args);
    void OpenPetSelectDeployPanel(Event::EventArgs& args);
    void OpenGachaInfo(Event::EventArgs& args);
    void OpenMasteryPanel(Event::EventArgs& args);
    void OpenChooseModePanel(Event::EventArgs& args);
    void OnOpenUnlockPanel(Event::EventArgs& args);
    void OpenReportPanel(Event::EventArgs& args);
    void OnOpenLangPanel(Event::EventArgs& args);
    void OnOpenTransferPanel(Event::EventArgs& args);
    void OpenDiscord(Event::EventArgs& args);
    /// Opens the tutorial panel and then sets its step up, once the opening has started.
    static Engine::Task<void> OpenTutorialAsync(MainPanelController* self, std::string step);
    /// Opens the leaderboard panel on the board of mode ("Story" or "Tower").
    void OpenRank(const char* mode);

    /// Shows a draw result: the panel opens itself and is brought in front of what opened since.
    void ShowDrawResult(const BuyButton::BuyButtonSetting* again,
                        const BuyButton::BuyButtonSetting* more, const Bus::ItemList& items,
                        bool scroll);
    static Engine::Task<void> ShowDrawResultAsync(MainPanelController* self, bool scroll,
                                                  std::optional<BuyButton::BuyButtonSetting> again,
                                                  std::optional<BuyButton::BuyButtonSetting> more,
                                                  Bus::ItemList items);

    /// The opener every handler shares: load (or reuse) the panel, set it up, open it.
    template <class T>
    static Engine::Task<void> Open(MainPanelController* self,
                                   Engine::Ref<T> MainPanelController::*field, std::string assetRef,
                                   std::function<void(T&)> setup);

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Main
