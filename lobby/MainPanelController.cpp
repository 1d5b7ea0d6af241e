// MainPanelController: the lobby's panel hub, turning bus events into lazily loaded panels.
#include "lobby/MainPanelController.h"

#include <any>
#include <exception>

#include "app/MainManager.h"
#include "app/online/S3ConfigManager.h"
#include "engine/core/Log.h"
#include "engine/services/Browser.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/GameMode.h"
#include "lobby/account/LangPanel.h"
#include "lobby/account/ReportPanel.h"
#include "lobby/account/TransferPanel.h"
#include "lobby/play/UIChooseModePanel.h"
#include "lobby/unlock/UnlockEvents.h"
#include "lobby/unlock/UnlockPanel.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Main {

using Localization::QuarnLocalization;

template <class T>
Engine::Task<void> MainPanelController::Open(MainPanelController* self,
                                             Engine::Ref<T> MainPanelController::*field,
                                             std::string assetRef, std::function<void(T&)> setup) {
    try {
        std::function<void(T*)> store = [self, field](T* panel) { self->*field = panel; };
        auto load = self->LoadPanel<T>(self->*field, store, std::move(assetRef), true);
        T* panel = co_await load;
        if (panel == nullptr) {
            co_return;
        }
        if (setup) {
            setup(*panel);
        }
        panel->OpenPanel();
    } catch (const std::exception& error) {
        Engine::Log::Error("MainPanelController: opening {} failed: {}", typeid(T).name(),
                           error.what());
    }
}

void MainPanelController::OnCreate() {
    subscriptions_.Add(
        Bus::Subscribe<Bus::OpenChoosePanel>(this, &MainPanelController::OpenChooseModePanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::OpenReportPanel>(this, &MainPanelController::OpenReportPanel));
    subscriptions_.Add(Bus::Subscribe<Bus::OpenLang>(this, &MainPanelController::OnOpenLangPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::UnlockSys>(this, &MainPanelController::OnOpenUnlockPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::OpenTransferData>(this, &MainPanelController::OnOpenTransferPanel));
    subscriptions_.Add(
        Bus::Subscribe<Bus::OnLeaveLobby>(this, &MainPanelController::ReleaseAllPanels));
    subscriptions_.Add(Bus::Subscribe<Bus::OpenDiscord>(this, &MainPanelController::OpenDiscord));
}

void MainPanelController::OnDestroy() {
    subscriptions_.Clear();
}

void MainPanelController::ReleaseAllPanels(Event::EventArgs& args) {
    Framework::PanelControllerBase::ReleaseAllPanels(args);
    m_ChooseModePanel = nullptr;
    m_UnlockPanel = nullptr;
    m_LangPanel = nullptr;
    m_ReportPanel = nullptr;
    m_TransferPanel = nullptr;
}

void MainPanelController::OpenChooseModePanel(Event::EventArgs& args) {
    const auto* mode = args.size() < 2 ? nullptr : std::any_cast<GameMode>(&args[0]);
    const auto* callback =
        args.size() < 2 ? nullptr : std::any_cast<std::function<void(GameMode)>>(&args[1]);
    if (mode == nullptr || callback == nullptr) {
        Engine::Log::Error("Invalid arguments for OpenChooseModePanel");
        return;
    }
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

void MainPanelController::OnOpenLangPanel(Event::EventArgs&) {
    Open<Lobby::LangPanel>(this, &MainPanelController::m_LangPanel, m_AssetRefLangPanel, {});
}

void MainPanelController::OnOpenTransferPanel(Event::EventArgs&) {
    Open<Lobby::TransferPanel>(this, &MainPanelController::m_TransferPanel, m_AssetRefTransferPanel,
                               {});
}

void MainPanelController::OpenDiscord(Event::EventArgs&) {
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(
        QuarnLocalization::Get("Common_Go"),
        [](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
            const Network::MainConfig* config =
                Network::S3ConfigManager::Instance()->GetMainConfig();
            Engine::Browser* browser =
                MainManager::IsExist() ? MainManager::Instance()->services.browser : nullptr;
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
