// LobbyStepStoreReview: asks once per account for a store review.
#include "lobby/startup/LobbyStepStoreReview.h"

#include <algorithm>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/services/Browser.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/MainConfig.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/startup/ChapterDistance.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

namespace {

// State of one review request. The callbacks and the coroutine share it through a shared_ptr, so a
// late callback still finds valid memory after Execute has ended.
struct ReviewAttempt {
    bool useDialog = false;
    bool isOpen = false;
};

}  // namespace

Engine::Task<void> LobbyStepStoreReview::Execute(Engine::CancellationToken token) {
    // Checked before anything is recorded, so a visit that is already over does not use up the
    // account's single attempt.
    if (token.IsCancelled()) {
        co_return;
    }
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // Each condition alone ends the step. A save without a "Normal" score counts as 0. With a
    // first chapter of 50 levels the score must reach 40, so 39 is too low; with one of 30 levels,
    // 30 is enough.
    if (config == nullptr || !config->review_enable() || save == nullptr ||
        save->StageBestScore.GetValueOrDefault("Normal", 0) <
            ReachableDistance(1, kReviewDistance) ||
        std::find(save->TutorialRecord.begin(), save->TutorialRecord.end(), appReviewKey) !=
            save->TutorialRecord.end()) {
        co_return;
    }
    // Recorded first: a failed request is not made again on later entries.
    save->TutorialRecord.emplace_back(appReviewKey);
    auto attempt = std::make_shared<ReviewAttempt>();
    // Kept in a member because the request's callback uses the service again to launch the review,
    // possibly after this function has moved on.
    _reviewManager = MakeReviewService();
    _reviewManager->RequestReview([this, attempt](const Engine::StoreReview::Result& result) {
        if (!result.ok) {
            attempt->useDialog = true;
            return;
        }
        _playReviewInfo = true;
        _reviewManager->LaunchReview(
            [this](const Engine::StoreReview::Result&) { _playReviewInfo = false; });
    });
    attempt->isOpen = false;
    // Read right after the request returns, so only a failure reported during the call itself
    // brings up the dialog. A result that arrives later does not hold up the sequence.
    if (attempt->useDialog) {
        // Set before the dialog appears, so a quick press cannot clear the flag first and leave
        // the wait below without an end.
        attempt->isOpen = true;
        std::vector<Dialog::DialogButtonSetting> buttons;
        buttons.emplace_back(
            QuarnLocalization::Get("Review_Later"),
            [attempt](Dialog::UIDialog* dialog) {
                dialog->ClosePanel();
                attempt->isOpen = false;
            },
            BuyButton::ButtonColor::Red);
        buttons.emplace_back(
            QuarnLocalization::Get("Review_ReviewNow"),
            [attempt, browser = browser_](Dialog::UIDialog* dialog) {
                // Works on the captured browser pointer and a static method, so this button does
                // not need the step object.
                OpenStorePage(browser);
                dialog->ClosePanel();
                attempt->isOpen = false;
            },
            BuyButton::ButtonColor::Green);
        Engine::Task<Dialog::UIDialog*> dialog = Dialog::DialogManager::Instance()->Show(
            QuarnLocalization::Get("Review_Title"), QuarnLocalization::Get("Review_Content"),
            std::move(buttons));
        co_await dialog;
    }
    // Keeps the unlock step from starting while the dialog is open. Without a dialog isOpen is
    // false and there is nothing to wait for.
    auto closed = Engine::WaitUntil([attempt] { return !attempt->isOpen; }, token);
    co_await closed;
}

void LobbyStepStoreReview::OpenStorePage(Engine::Browser* browser) {
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    // Covers both a missing configuration and one without a store link; the link is dereferenced
    // only after this check.
    if (config == nullptr || !config->store_url()) {
        Engine::Log::Error("LobbyStepStoreReview: the configuration names no store page");
        return;
    }
    // A link from the remote configuration opens only as a web page.
    if (!Engine::Browser::IsWebLink(*config->store_url())) {
        Engine::Log::Error("LobbyStepStoreReview: the store page is not an http or https link");
        return;
    }
    // Without a browser the call ends silently, whereas a missing or unsuitable link is logged.
    if (browser != nullptr) {
        browser->OpenUrl(*config->store_url());
    }
}

}  // namespace Quarn::Lobby
