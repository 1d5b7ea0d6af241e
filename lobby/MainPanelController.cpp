// MainPanelController: the lobby's panel hub, turning bus events into lazily loaded panels.
#include "lobby/MainPanelController.h"

#include <algorithm>
#include <any>
#include <exception>
#include <optional>
#include <string>

#include "economy/chapterquest/ChapterQuestPanel.h"
#include "economy/fastplay/FastPlayPanel.h"
#include "economy/flag/UIEnhanceFlag.h"
#include "economy/idle/IdleIncomePanel.h"
#include "economy/questpanel/QuestPanel.h"
#include "economy/talent/UIEnhanceTalent.h"
#include "engine/core/Log.h"
#include "engine/services/Browser.h"
#include "framework/buybuttons/BuyButtonEvents.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/GameMode.h"
#include "lobby/UIEnhancePet.h"
#include "lobby/account/LangPanel.h"
#include "lobby/account/RenamePanel.h"
#include "lobby/account/ReportPanel.h"
#include "lobby/account/TransferPanel.h"
#include "lobby/challenge/ChallengePanel.h"
#include "lobby/draw/DrawCardPanel.h"
#include "lobby/leaderboard/RankPanel.h"
#include "lobby/mastery/MasteryPage.h"
#include "lobby/pets/GachaInfoPanel.h"
#include "lobby/pets/PetDeployPanel.h"
#include "lobby/pets/PetDetailPanel.h"
#include "lobby/pets/PetSelectDeployPanel.h"
#include "lobby/play/UIChooseModePanel.h"
#include "lobby/settings/SettingPanel.h"
#include "lobby/shop/SalePackPanel.h"
#include "lobby/shop/StaminaPanel.h"
#include "lobby/shop/UIBlackMarket.h"
#include "lobby/shop/UIVipCard.h"
#include "lobby/tutorial/TutorialPanel.h"
#include "lobby/unlock/UnlockEvents.h"
#include "lobby/unlock/UnlockPanel.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Main {

using Localization::QuarnLocalization;

// Turns lobby bus events into opened panels: a handler checks the event's untyped arguments,
// copies what it needs, and starts a coroutine that loads the panel, stores it in the hub's cached
// field and shows it. Most handlers go through this template, which names the cache by a member
// pointer and runs an optional setup before the opening; the tutorial and the draw results have
// coroutines of their own because their steps differ. Arguments belong to the dispatch while a
// load may finish later, so values are captured by copy. Leaving the lobby releases the panels and
// clears the cached fields.
template <class T>
Engine::Task<void> MainPanelController::Open(MainPanelController* self,
                                             Engine::Ref<T> MainPanelController::*field,
                                             std::string assetRef, std::function<void(T&)> setup) {
    try {
        // The loader gets the cached instance together with this callback, which writes the loaded
        // panel back to the same field. Both use one member pointer, so an opener cannot read one
        // cache and fill another.
        std::function<void(T*)> store = [self, field](T* panel) { self->*field = panel; };
        auto load = self->LoadPanel<T>(self->*field, store, std::move(assetRef), true);
        T* panel = co_await load;
        // A null panel ends the opening quietly: neither the setup nor OpenPanel runs, and nothing
        // is logged here.
        if (panel == nullptr) {
            co_return;
        }
        // The plain openers pass {}, which makes an empty std::function; calling it would throw
        // std::bad_function_call, so it is tested first. Setup comes before OpenPanel so that the
        // panel already has its data when it is opened.
        if (setup) {
            setup(*panel);
        }
        panel->OpenPanel();
    } catch (const std::exception& error) {
        // Handlers do not look at the result of the opening, so a failed load or setup is reported
        // here. typeid gives an implementation-defined type name, which may appear mangled in the
        // log.
        Engine::Log::Error("MainPanelController: opening {} failed: {}", typeid(T).name(),
                           error.what());
    }
}

void MainPanelController::OnCreate() {
    Hear();
}

// The subscriptions hold a raw this, so they are dropped here, before a later event could call
// into a destroyed hub.
void MainPanelController::OnDestroy() {
    subscriptions_.Clear();
}

// Expands the event list into one Subscribe call per row, in list order. Two events may share a
// handler: NoStamina and OnClickAddStamina both reach OpenStaminaPanel. A new row needs a Bus
// event type and a member function with exactly those names, or the build fails.
void MainPanelController::Hear() {
#define QUARN_LOBBY_HEAR(event, handler) \
    subscriptions_.Add(Bus::Subscribe<Bus::event>(this, &MainPanelController::handler));
    QUARN_LOBBY_PANEL_EVENTS(QUARN_LOBBY_HEAR)
#undef QUARN_LOBBY_HEAR
}

void MainPanelController::ReportNotThereYet(const char* panel) {
    Engine::Log::Warning("MainPanelController: the {} panel is not there yet", panel);
}

namespace {

/// The first argument as text, or null.
const std::string* FirstText(const Event::EventArgs& args) {
    // any_cast on a pointer returns null instead of throwing, and it matches the exact type: a
    // const char* or string_view argument counts as no text. The result points into args, so
    // callers copy the string before a load can outlast the dispatch.
    return args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
}

using Setting = const BuyButton::BuyButtonSetting*;

/// A draw result as its senders send it: buy again, buy more, the items.
struct DrawResult {
    // Null means that the result offers no such button.
    Setting again = nullptr;
    Setting more = nullptr;
    // Points into the event arguments and is not a copy, so a DrawResult must not be kept beyond
    // the dispatch.
    const Bus::ItemList* items = nullptr;
};

/// The draw result in the arguments, or nothing when they are not of the declared shape. A
/// scroll chest always offers to buy again; the pet screen offers none once the day's
/// advertisement draws are spent, so a null buy-again is refused only when one is required.
template <class E>
std::optional<DrawResult> ReadDrawResult(const Event::EventArgs& args, bool againRequired) {
    // There are two levels of pointer here: the outer one is null when the argument is not of the
    // declared type, while the inner one is the sender's setting and may be null itself.
    const Setting* again = Bus::Payload<E, 0>(args);
    const Setting* more = Bus::Payload<E, 1>(args);
    const Bus::ItemList* items = Bus::Payload<E, 2>(args);
    // The count must match exactly, so surplus arguments are refused as well as missing ones. With
    // a well-formed payload whose first setting is null, DrawPet (againRequired false) passes and
    // yields again == nullptr, while DrawCard (true) gets nullopt. A null buy-more setting is
    // accepted for both.
    if (args.size() != E::payloadSize || again == nullptr || more == nullptr || items == nullptr ||
        (againRequired && *again == nullptr)) {
        return std::nullopt;
    }
    return DrawResult{*again, *more, items};
}

}  // namespace

// Defines one member function per row of the plain opener list. These handlers ignore their
// arguments and pass an empty setup, so a panel that needs data before it opens must have a
// handwritten handler instead.
#define QUARN_LOBBY_PLAIN_OPENER(handler, ns, type, field, assetRef)     \
    void MainPanelController::handler(Event::EventArgs&) {               \
        Open<ns::type>(this, &MainPanelController::field, assetRef, {}); \
    }
QUARN_LOBBY_PLAIN_OPENERS(QUARN_LOBBY_PLAIN_OPENER)
#undef QUARN_LOBBY_PLAIN_OPENER

void MainPanelController::OpenChallengePanel(Event::EventArgs& args) {
    const std::string* id = FirstText(args);
    if (id == nullptr) {
        Engine::Log::Error("Invalid arguments for OpenChallengePanel");
        return;
    }
    // The init-capture copies the text into the closure. Capturing the pointer id would leave it
    // dangling if the load finished after the dispatch.
    Open<UI::ChallengePanel>(this, &MainPanelController::m_ChallengePanel, m_AssetRefChallengePanel,
                             [id = *id](UI::ChallengePanel& panel) { panel.SetChallenge(id); });
}

// Shares its panel and cached field with OpenScrollStore. Each of the two sets its page on every
// opening, because a reused panel could otherwise still show the page chosen by the other event.
void MainPanelController::OpenBlackMarket(Event::EventArgs&) {
    Open<Lobby::UIBlackMarket>(this, &MainPanelController::m_BlackMarketPanel,
                               m_AssetRefBlackMarketPanel,
                               [](Lobby::UIBlackMarket& panel) { panel.SetPage(0); });
}

void MainPanelController::OpenScrollStore(Event::EventArgs&) {
    Open<Lobby::UIBlackMarket>(this, &MainPanelController::m_BlackMarketPanel,
                               m_AssetRefBlackMarketPanel,
                               [](Lobby::UIBlackMarket& panel) { panel.SetPage(1); });
}

void MainPanelController::OpenTutorial(Event::EventArgs& args) {
    if (FirstText(args) == nullptr) {
        Engine::Log::Error("Invalid arguments for OpenTutorial");
        return;
    }
    // The step is passed by value, so the coroutine owns its own string before the event arguments
    // go away. Nothing waits for the task, hence the Detach.
    OpenTutorialAsync(this, *FirstText(args)).Detach();
}

// Kept apart from Open because the order differs: here the panel is opened first, then moved
// behind its siblings in the order, and set up last. It is static and takes self as a parameter;
// self and step are thus held in the coroutine frame across the await.
Engine::Task<void> MainPanelController::OpenTutorialAsync(MainPanelController* self,
                                                          std::string step) {
    std::function<void(Tutorial::TutorialPanel*)> store = [self](Tutorial::TutorialPanel* panel) {
        self->m_TutorialPanel = panel;
    };
    auto load = self->LoadPanel<Tutorial::TutorialPanel>(self->m_TutorialPanel, store,
                                                         self->m_AssetRefTutorialPanel, true);
    Tutorial::TutorialPanel* panel = co_await load;
    if (panel == nullptr) {
        co_return;
    }
    panel->OpenPanel().Detach();
    // Last place among the siblings is requested on each opening, since panels created after a
    // cached tutorial panel would otherwise come later in the order.
    panel->GetSceneObject().SetAsLastSibling();
    panel->Setup(step);
}

void MainPanelController::OpenRank(const char* mode) {
    // Copies the name into a string that the closure owns, so the setup does not depend on the
    // lifetime of the caller's pointer. Story and Tower share one panel, which is why the board is
    // set on each opening.
    const std::string board = mode;
    Open<UI::RankPanel>(this, &MainPanelController::m_RankPanel, m_AssetRefRankPanel,
                        [board](UI::RankPanel& panel) { panel.Setup(board); });
}

void MainPanelController::OpenStoryRank(Event::EventArgs&) {
    OpenRank("Story");
}

void MainPanelController::OpenTowerRank(Event::EventArgs&) {
    OpenRank("Tower");
}

void MainPanelController::OpenRenamePanel(Event::EventArgs&) {
    // IsExist is asked before Instance, so a missing config manager just gives a null config. The
    // ban list is consulted when both config and save are present; if either is missing, the check
    // is skipped and the panel opens.
    const Network::MainConfig* config = Network::S3ConfigManager::IsExist()
                                            ? Network::S3ConfigManager::Instance()->GetMainConfig()
                                            : nullptr;
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (config != nullptr && save != nullptr) {
        const auto& banned = config->banned_nickname_id();
        const std::string id = save->UserID.Value().value_or(std::string());
        // The match is on the whole user id, and a listed player gets the toast instead of the
        // panel, which is then not even loaded.
        if (std::find(banned.begin(), banned.end(), id) != banned.end()) {
            Dialog::DialogManager::SendToast(QuarnLocalization::Get("Rename_Banned"));
            return;
        }
    }
    Open<UI::RenamePanel>(this, &MainPanelController::m_RenamePanel, m_AssetRefRenamePanel, {});
}

void MainPanelController::OnDrawCard(Event::EventArgs& args) {
    // A scroll draw must carry a buy-again setting, so true makes a null one an invalid event.
    const std::optional<DrawResult> result = ReadDrawResult<Bus::DrawCard>(args, true);
    if (!result) {
        Engine::Log::Error("Invalid arguments for OnDrawCard");
        return;
    }
    ShowDrawResult(result->again, result->more, *result->items, true);
}

void MainPanelController::OnDrawPet(Event::EventArgs& args) {
    // Passing false lets a null buy-again setting through; ShowDrawResult turns it into an empty
    // optional and the panel receives null for it.
    const std::optional<DrawResult> result = ReadDrawResult<Bus::DrawPet>(args, false);
    if (!result) {
        Engine::Log::Error("Invalid arguments for OnDrawPet");
        return;
    }
    ShowDrawResult(result->again, result->more, *result->items, false);
}

void MainPanelController::OnOpenSalePackPanel(Event::EventArgs& args) {
    const auto* product =
        args.empty() ? nullptr : std::any_cast<const Store::IAPProductConfig*>(&args[0]);
    // Two cases are refused: an argument of another type, where product is null, and a stored null
    // pointer, where *product is null. The cast wants exactly a pointer to const; a pointer to a
    // non-const config does not match.
    if (product == nullptr || *product == nullptr) {
        Engine::Log::Error("Invalid arguments for OnOpenSalePackPanel");
        return;
    }
    // What the closure captures is the pointer, not the product, so the config object has to stay
    // alive until the setup has run.
    const Store::IAPProductConfig* config = *product;
    Open<Lobby::SalePackPanel>(this, &MainPanelController::m_SalePackPanel, m_AssetRefSalePackPanel,
                               [config](Lobby::SalePackPanel& panel) { panel.Setup(config); });
}

void MainPanelController::ShowDrawResult(const BuyButton::BuyButtonSetting* again,
                                         const BuyButton::BuyButtonSetting* more,
                                         const Bus::ItemList& items, bool scroll) {
    // The settings live only during the dispatch; the panel's buttons copy them.
    std::optional<BuyButton::BuyButtonSetting> againCopy;
    // The optionals carry "no button" across the load: a null setting leaves its optional empty,
    // and the coroutine turns that back into a null pointer.
    std::optional<BuyButton::BuyButtonSetting> moreCopy;
    if (again != nullptr) {
        againCopy = *again;
    }
    if (more != nullptr) {
        moreCopy = *more;
    }
    // The coroutine takes its parameters by value, so items is copied here as well and the
    // sender's list may go away once the handler returns.
    ShowDrawResultAsync(this, scroll, std::move(againCopy), std::move(moreCopy), items);
}

Engine::Task<void> MainPanelController::ShowDrawResultAsync(
    MainPanelController* self, bool scroll, std::optional<BuyButton::BuyButtonSetting> again,
    std::optional<BuyButton::BuyButtonSetting> more, Bus::ItemList items) {
    std::function<void(Lobby::DrawCardPanel*)> store = [self](Lobby::DrawCardPanel* panel) {
        self->m_DrawCardPanel = panel;
    };
    auto load = self->LoadPanel<Lobby::DrawCardPanel>(self->m_DrawCardPanel, store,
                                                      self->m_AssetRefDrawCardPanel, true);
    Lobby::DrawCardPanel* panel = co_await load;
    if (panel == nullptr) {
        co_return;
    }
    // These pointers refer to the coroutine's own parameters, which are destroyed when it ends.
    // The panel may use them during the call below but must not keep them.
    const BuyButton::BuyButtonSetting* a = again ? &*again : nullptr;
    const BuyButton::BuyButtonSetting* m = more ? &*more : nullptr;
    // The two kinds differ in the method that fills the panel. OpenPanel is not called on this
    // path, unlike in the other openers, so a change to the common opening does not reach draw
    // results.
    if (scroll) {
        panel->ShowScroll(a, m, items);
    } else {
        panel->ShowPet(a, m, items);
    }
    panel->GetSceneObject().SetAsLastSibling();
}

void MainPanelController::OpenPetDetailPanel(Event::EventArgs& args) {
    if (FirstText(args) == nullptr) {
        Engine::Log::Error("Invalid arguments for OpenPetDetailPanel");
        return;
    }
    const std::string id = *FirstText(args);
    Open<Lobby::PetDetailPanel>(this, &MainPanelController::m_PetDetailPanel,
                                m_AssetRefPetDetailPanel,
                                [id](Lobby::PetDetailPanel& panel) { panel.Setup(id); });
}

void MainPanelController::OpenPetDeployPanel(Event::EventArgs& args) {
    if (FirstText(args) == nullptr) {
        Engine::Log::Error("Invalid arguments for OpenPetDeployPanel");
        return;
    }
    const std::string id = *FirstText(args);
    Open<Lobby::PetDeployPanel>(this, &MainPanelController::m_PetDeployPanel,
                                m_AssetRefPetDeployPanel,
                                [id](Lobby::PetDeployPanel& panel) { panel.Setup(id); });
}

void MainPanelController::OpenPetSelectDeployPanel(Event::EventArgs& args) {
    // The slot must be stored as exactly int; an unsigned or 64-bit value gives a null cast and is
    // refused. Its range is not checked here.
    if (args.empty() || std::any_cast<int>(&args[0]) == nullptr) {
        Engine::Log::Error("Invalid arguments for OpenPetSelectDeployPanel");
        return;
    }
    const int slot = *std::any_cast<int>(&args[0]);
    Open<Lobby::PetSelectDeployPanel>(this, &MainPanelController::m_PetSelectDeployPanel,
                                      m_AssetRefPetSelectDeployPanel,
                                      [slot](Lobby::PetSelectDeployPanel& panel) {
                                          // The slot goes in first because Setup takes no
                                          // argument; in the other order it would run with the
                                          // slot of the previous opening.
                                          panel.m_slotIdx = slot;
                                          panel.Setup();
                                      });
}

void MainPanelController::OpenMasteryPanel(Event::EventArgs& args) {
    if (FirstText(args) == nullptr) {
        Engine::Log::Error("Invalid arguments for OpenMasteryPanel");
        return;
    }
    // The type is not used by the grid; the grid is laid out before the opening.
    Open<Lobby::MasteryPanel>(this, &MainPanelController::m_MasteryPanel, m_AssetRefMasteryPanel,
                              [](Lobby::MasteryPanel& panel) { panel.InitLoopGrid(); });
}

void MainPanelController::ReleaseAllPanels(Event::EventArgs& args) {
    // The base class releases the panels first, then each cached field of the panel list is
    // cleared, so that the next opener starts with an empty cache rather than a released panel.
    // Because the fields come from the list, a new row is covered without a change here.
    Framework::PanelControllerBase::ReleaseAllPanels(args);
#define QUARN_LOBBY_FORGET(ns, type, field, assetRef, key) field = nullptr;
    QUARN_LOBBY_PANELS(QUARN_LOBBY_FORGET)
#undef QUARN_LOBBY_FORGET
}

void MainPanelController::OpenChooseModePanel(Event::EventArgs& args) {
    // Both arguments are read only when at least two exist, so a single-argument event leaves both
    // pointers null and ends in the error below. Further arguments are ignored.
    const auto* mode = args.size() < 2 ? nullptr : std::any_cast<GameMode>(&args[0]);
    // The callback must have been stored as this very std::function type; a bare lambda put into
    // the argument has its own type and is refused.
    const auto* callback =
        args.size() < 2 ? nullptr : std::any_cast<std::function<void(GameMode)>>(&args[1]);
    if (mode == nullptr || callback == nullptr) {
        Engine::Log::Error("Invalid arguments for OpenChooseModePanel");
        return;
    }
    // The mode and the callback are copied out of args now, because the setup runs after the load.
    const GameMode current = *mode;
    std::function<void(GameMode)> pick = *callback;
    std::function<void(UI::UIChooseModePanel&)> setup =
        [current, pick](UI::UIChooseModePanel& panel) { panel.Prepare(current, pick); };
    Open<UI::UIChooseModePanel>(this, &MainPanelController::m_ChooseModePanel,
                                m_AssetRefChooseModePanel, setup);
}

void MainPanelController::OnOpenUnlockPanel(Event::EventArgs& args) {
    const auto* system = args.empty() ? nullptr : std::any_cast<Lobby::UnlockSys>(&args[0]);
    if (system == nullptr) {
        Engine::Log::Error("Invalid arguments for OnOpenUnlockPanel");
        return;
    }
    // Copied for the same reason as in the other openers: system points into args, which the load
    // may outlast.
    const Lobby::UnlockSys value = *system;
    std::function<void(Lobby::UnlockPanel&)> setup = [value](Lobby::UnlockPanel& panel) {
        panel.Setup(value);
    };
    Open<Lobby::UnlockPanel>(this, &MainPanelController::m_UnlockPanel, m_AssetRefUnlockPanel,
                             setup);
}

void MainPanelController::OpenReportPanel(Event::EventArgs& args) {
    const auto* info = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    if (info == nullptr) {
        Engine::Log::Error("Invalid arguments for OpenReportPanel");
        return;
    }
    const std::string text = *info;
    std::function<void(Lobby::ReportPanel&)> setup = [text](Lobby::ReportPanel& panel) {
        panel.Setup(text);
    };
    Open<Lobby::ReportPanel>(this, &MainPanelController::m_ReportPanel, m_AssetRefReportPanel,
                             setup);
}

void MainPanelController::OpenDiscord(Event::EventArgs&) {
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(
        QuarnLocalization::Get("Common_Go"),
        [browser = browser](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
            // The config is read at the click, not when the dialog is built, so the address is the
            // one current at that moment. If the config, the address or the browser is missing,
            // the click just closes the dialog.
            const Network::MainConfig* config =
                Network::S3ConfigManager::Instance()->GetMainConfig();
            if (config != nullptr && config->discord_url() && browser != nullptr) {
                browser->OpenUrl(*config->discord_url());
            }
        },
        BuyButton::ButtonColor::Green);
    Dialog::DialogManager::Instance()->Show(
        QuarnLocalization::Get("Discord_Title"), QuarnLocalization::Get("Discord_Content"),
        [](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
        },
        std::move(buttons));
}

}  // namespace Quarn::Main
