// LoginStepLoadData: the login step that loads the save, runs the ban check and starts the day.
#include "app/login/LoginStepLoadData.h"

#include <functional>
#include <utility>
#include <vector>

#include "app/login/LoginContext.h"
#include "app/login/LoginSession.h"
#include "economy/QuestManager.h"
#include "economy/store/StoreManager.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/services/Browser.h"
#include "framework/clock/TimeManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/NetworkManager.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/TextFormat.h"
#include "lobby/DailyChallengeManager.h"

namespace Quarn::Login {
namespace {

using Localization::QuarnLocalization;

// Turns a missing text into an empty one, because the ban check is called with plain strings.
std::string TextOf(const Framework::NullableText& text) {
    return text.value_or("");
}

// Sets the flag before looking for the browser, so a missing browser cannot keep ShowBanDialog
// waiting. The address is read at the press, and a missing one becomes empty.
void OnGoWebpage(std::shared_ptr<const LoginContext> context, std::shared_ptr<bool> closed,
                 Dialog::UIDialog* dialog) {
    if (dialog != nullptr) {
        dialog->ClosePanel();
    }
    *closed = true;
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    const std::string url = config != nullptr ? config->webpage_url().value_or("") : "";
    if (context->browser == nullptr) {
        Engine::Log::Error("No browser to open the web page {}", url);
        return;
    }
    context->browser->OpenUrl(url);
}

}  // namespace

Engine::Task<bool> LoginStepLoadData::Execute(Engine::CancellationToken token) {
    if (!Begin(Log::CustomEventID::LoginStepLoadData, token)) {
        co_return false;
    }
    SetStatus("Loading user data...");
    // Without a keeper there is no record to bind or check, so the step fails before any of its
    // work.
    Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
    if (keeper == nullptr) {
        Engine::Log::Error("No save keeper: the player's save cannot be loaded");
        co_return false;
    }
    keeper->InitSave();
    // The lobby opens on the story mode the player chose last; the keeper only reads the save.
    if (const Common::GameSave* loaded = keeper->SaveData();
        loaded != nullptr && Context().app != nullptr) {
        Context().app->CurMode = static_cast<Main::GameMode>(loaded->LastChooseDifficulty.Value());
    }
    // The pointer read above ends with its if statement, so it cannot be used after this call,
    // which may drop the record.
    keeper->SetUserID(Network::NetworkManager::Instance()->UserID());
    // Read the record only now: SetUserID drops a record of another account.
    Common::GameSave* save = keeper->SaveData();
    if (save == nullptr) {
        Engine::Log::Error(
            "The stored save could not be loaded for this device's account; it is kept as it is");
        co_return false;
    }

    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    // Only a configuration that is present and sets ignore_server_ban skips the check; a missing
    // one leaves it on.
    if (config == nullptr || !config->ignore_server_ban()) {
        // The first value is true when the player may go on. Otherwise the second holds the
        // reason, or kBanCheckFailed when no answer was obtained.
        std::pair<bool, std::string> ban =
            co_await Network::NetworkManager::Instance()->CheckBanStatusAsync(
                TextOf(save->UserID.Value()), TextOf(save->DeviceRandomID.Value()));
        // The check does not receive the token, so a cancellation during it is noticed only here,
        // before a dialog is shown or a service started.
        if (token.IsCancelled()) {
            co_return false;
        }
        // This must come before the plain ban test: a failed check also has first == false, and
        // its marker would otherwise be shown as a ban reason.
        if (!ban.first && ban.second == Network::NetworkManager::kBanCheckFailed) {
            // The server failed, it did not ban: the retry dialog, as for any other step.
            Engine::Log::Error("The ban check could not be made; the login can be retried");
            co_return false;
        }
        if (!ban.first) {
            // The step fails even after the button was pressed; a retry calls Execute again and
            // repeats the ban check.
            co_await ShowBanDialog(std::move(ban.second));
            co_return false;
        }
    }
    // Comes last, so a run that was cancelled, banned or failed starts no service.
    StartDailyServices();
    co_return true;
}

// Builds the message by putting the localized reason into the localized content: a reason "X" is
// looked up as "Login_Banned_Reason_X". The reason is taken by value so that the coroutine owns it
// across its waits.
Engine::Task<void> LoginStepLoadData::ShowBanDialog(std::string reason) {
    // Returning here lets nobody in, because the caller yields false after this call in any case.
    if (!Dialog::DialogManager::IsExist()) {
        Engine::Log::Error("No dialog service to show the ban dialog");
        co_return;
    }
    // Shared by the button's handler and the wait below, so it stays valid whichever of them ends
    // last.
    auto closed = std::make_shared<bool>(false);
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(QuarnLocalization::Get("Common_Go"),
                         std::bind_front(&OnGoWebpage, SharedContext(), closed),
                         BuyButton::ButtonColor::Green);
    const std::string content =
        Framework::TextFormat::Format(QuarnLocalization::Get("Login_Banned_Content"),
                                      {QuarnLocalization::Get("Login_Banned_Reason_" + reason)});
    Engine::Task<Dialog::UIDialog*> show = Dialog::DialogManager::Instance()->Show(
        QuarnLocalization::Get("Common_Hint"), content, std::move(buttons));
    Engine::Ref<Dialog::UIDialog> dialog = co_await show;
    // Not cancellable: the player leaves a ban only through its button. A dialog that vanished
    // without it (its canvas went away) no longer holds the step.
    auto pressed = Engine::WaitUntil([closed, dialog] { return *closed || !dialog; });
    co_await pressed;
}

// Runs on each successful pass of the step and relies on LoginSession to start a service once: the
// first BeginDailyService for a service gives true, a later one false.
void LoginStepLoadData::StartDailyServices() {
    LoginSession* session = LoginSession::Instance();
    Main::PlayState* app = Context().app;
    if (app == nullptr) {
        Engine::Log::Error("No app root: the challenge and quest managers are not started");
    }
    // The catalogue hears every grant (the month card's days) from the first one on.
    Store::StoreManager::Instance();
    // The app is tested before BeginDailyService on purpose. Without an app the service is not
    // recorded as started, so a later run that has one can still start it; the quest manager below
    // follows the same order.
    if (app != nullptr && session->BeginDailyService(LoginSession::DailyService::DailyChallenge)) {
        Game::DailyChallengeManager::Instance()->Init(*app);
    }
    if (app != nullptr && session->BeginDailyService(LoginSession::DailyService::Quest)) {
        QuarnQuest::QuestManager::Instance()->Init(*app);
    }
    // The new-day loop takes no app, so it starts even when the two managers above were skipped.
    if (session->BeginDailyService(LoginSession::DailyService::NewDayCheck)) {
        Framework::TimeManager::Instance()->StartCheckNewDay();
    }
}

std::string LoginStepLoadData::GetErrorMsg() {
    return "Faild to load data";
}

}  // namespace Quarn::Login
