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
#include "lobby/LobbyPanelList.h"

#define QUARN_LOBBY_PANEL_FORWARD(ns, type, field, assetRef, key) \
    namespace Quarn::ns {                                         \
    class type;                                                   \
    }
QUARN_LOBBY_PANELS(QUARN_LOBBY_PANEL_FORWARD)
#undef QUARN_LOBBY_PANEL_FORWARD

namespace Engine {
class Browser;
}

namespace Quarn::Main {

/// One per lobby scene. Lobby screens ask for a panel by sending its bus event with the
/// panel's arguments; the hub checks them (a wrong shape is a console error and loads
/// nothing), loads the panel from its template on first use, sets it up and opens it. A run
/// start ("OnLeaveLobby") releases every panel it loaded and forgets them, so the next visit
/// loads afresh. The hub hears every lobby panel's event; for a panel whose screen the game
/// does not have yet it checks the arguments and says so on the console. Its panels, the
/// openers that only open one and the events it hears are declared once, in LobbyPanelList.h.
class MainPanelController : public Framework::PanelControllerBase {
public:
    // One cached instance and one asset reference per panel of the list.
    // clang-format off
#define QUARN_LOBBY_PANEL_FIELD(ns, type, field, assetRef, key) Engine::Ref<ns::type> field;
    QUARN_LOBBY_PANELS(QUARN_LOBBY_PANEL_FIELD)
#undef QUARN_LOBBY_PANEL_FIELD
#define QUARN_LOBBY_PANEL_ASSET(ns, type, field, assetRef, key) std::string assetRef = key;
    QUARN_LOBBY_PANELS(QUARN_LOBBY_PANEL_ASSET)
#undef QUARN_LOBBY_PANEL_ASSET
    // clang-format on

    /// The app's browser, for the community link (set by the scene).
    Engine::Browser* browser = nullptr;

    /// Where the panels are made (set by the scene).
    void SetPanelParent(Engine::SceneObject* parent) {
        panelParent = parent;
    }

    void ReleaseAllPanels(Event::EventArgs& args) override;

    void OnCreate() override;
    void OnDestroy() override;

    /// The console line of a panel whose screen is not there yet.
    static void ReportNotThereYet(const char* panel);

private:
    /// Registers every handler of the event list, in its order; they are removed with the hub.
    void Hear();

    // clang-format off
#define QUARN_LOBBY_PLAIN_OPENER(handler, ns, type, field, assetRef) \
    void handler(Event::EventArgs& args);
    QUARN_LOBBY_PLAIN_OPENERS(QUARN_LOBBY_PLAIN_OPENER)
#undef QUARN_LOBBY_PLAIN_OPENER
    // clang-format on

    void OpenChallengePanel(Event::EventArgs& args);
    void OpenBlackMarket(Event::EventArgs& args);
    void OpenScrollStore(Event::EventArgs& args);
    void OpenTutorial(Event::EventArgs& args);
    void OpenStoryRank(Event::EventArgs& args);
    void OpenTowerRank(Event::EventArgs& args);
    void OpenRenamePanel(Event::EventArgs& args);
    void OnDrawCard(Event::EventArgs& args);
    void OnDrawPet(Event::EventArgs& args);
    void OnOpenSalePackPanel(Event::EventArgs& args);
    void OpenPetDetailPanel(Event::EventArgs& args);
    void OpenPetDeployPanel(Event::EventArgs& args);
    void OpenPetSelectDeployPanel(Event::EventArgs& args);
    void OpenMasteryPanel(Event::EventArgs& args);
    void OpenChooseModePanel(Event::EventArgs& args);
    void OnOpenUnlockPanel(Event::EventArgs& args);
    void OpenReportPanel(Event::EventArgs& args);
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
