// LoginStepCheckVersion: the login step that gates old app versions behind an update dialog.
#include "app/login/LoginStepCheckVersion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "app/login/LoginContext.h"
#include "engine/async/Awaitables.h"
#include "engine/async/EndCancelled.h"
#include "engine/core/Log.h"
#include "engine/services/Browser.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Login {
namespace {

using Localization::QuarnLocalization;

// Splits the text at each "." and keeps a part only when from_chars reads all of it as a 32-bit
// integer: "1.2.10" gives {1, 2, 10}. An empty text, "1..2", "1.2b" or a part above 2147483647
// throws, so the result holds at least one part.
std::vector<std::int32_t> ParseVersion(std::string_view text) {
    std::vector<std::int32_t> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = text.find('.', begin);
        const std::string_view part = text.substr(
            begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin);
        std::int32_t value = 0;
        const char* first = part.data();
        const char* last = part.data() + part.size();
        const auto [end, error] = std::from_chars(first, last, value);
        // from_chars reports success for "2b" after reading the 2, so end must also have reached
        // last.
        if (part.empty() || error != std::errc() || end != last) {
            throw std::invalid_argument("Not a version of decimal integers: \"" +
                                        std::string(text) + "\"");
        }
        parts.push_back(value);
        if (dot == std::string_view::npos) {
            return parts;
        }
        // After a trailing dot begin equals the text's size, which substr allows; the empty part
        // then throws on the next round.
        begin = dot + 1;
    }
}

// Reads the configuration when the button is pressed rather than when the dialog was built. A
// missing configuration or store_url becomes an empty address.
void OpenStorePage(const std::shared_ptr<const LoginContext>& context) {
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    const std::string url = config != nullptr ? config->store_url().value_or("") : "";
    if (context->browser == nullptr) {
        Engine::Log::Error("No browser to open the store page {}", url);
        return;
    }
    context->browser->OpenUrl(url);
}

// Leaves the dialog alone, so the wait in Execute goes on after the store page opened. The bound
// context stays alive for as long as the button can be pressed.
void OnGoUpdate(std::shared_ptr<const LoginContext> context, Dialog::UIDialog*) {
    OpenStorePage(context);
}

// The flag is set before the panel closes, and it alone is enough to release the wait in Execute.
void OnCloseSuggested(std::shared_ptr<bool> ok, Dialog::UIDialog* dialog) {
    *ok = true;
    if (dialog != nullptr) {
        dialog->ClosePanel();
    }
}

}  // namespace

bool LoginStepCheckVersion::IsVersionLower(std::string_view appVersion, std::string_view target) {
    const std::vector<std::int32_t> app = ParseVersion(appVersion);
    const std::vector<std::int32_t> goal = ParseVersion(target);
    // Parts compare as numbers: 1.9 against 1.10 is lower because 9 < 10, where a text comparison
    // would say the opposite.
    const std::size_t shared = std::min(app.size(), goal.size());
    for (std::size_t i = 0; i < shared; ++i) {
        if (app[i] != goal[i]) {
            return app[i] < goal[i];
        }
    }
    // All shared parts are equal here: 1.2 is lower than 1.2.0 (two parts against three), and
    // equal versions give false.
    return app.size() < goal.size();
}

Engine::Task<bool> LoginStepCheckVersion::Execute(Engine::CancellationToken token) {
    if (!Begin(Log::CustomEventID::LoginStepCheckVersion, token)) {
        co_return false;
    }
    SetStatus("Checking version...");
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    if (config == nullptr) {
        throw std::invalid_argument("No remote configuration to check the version against");
    }
    if (!config->min_version() || !config->suggest_version()) {
        throw std::invalid_argument(
            "The remote configuration lacks min_version or suggest_version");
    }
    // The minimum is tested first and wins: app 1.0 with minimum 1.2 and suggestion 1.5 is forced,
    // not suggested. The suggestion is then not even parsed.
    const bool forced = IsVersionLower(config->AppVersion(), *config->min_version());
    const bool suggested =
        !forced && IsVersionLower(config->AppVersion(), *config->suggest_version());
    // A new flag for each run: a retry must not find the true left by an earlier dialog, whose
    // close handler still holds the old flag.
    isOK = std::make_shared<bool>(false);

    if (!forced && !suggested) {
        co_await Engine::NextFrame(token);
        co_return true;
    }
    if (!Dialog::DialogManager::IsExist()) {
        Engine::Log::Error("No dialog service to show the update dialog");
        if (suggested) {
            co_return true;
        }
        // A suggestion can be passed over without a dialog, but a forced update may not let the
        // login through, so this waits on a condition that stays false until the token is
        // cancelled.
        auto never = Engine::WaitUntil([] { return false; }, token);
        co_await never;
        co_return false;
    }

    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(QuarnLocalization::Get("Setting_GoUpdate"),
                         std::bind_front(&OnGoUpdate, SharedContext()),
                         BuyButton::ButtonColor::Blue);
    Dialog::DialogManager* dialogs = Dialog::DialogManager::Instance();
    const std::string title = QuarnLocalization::Get("Setting_NewVersion");
    const std::string content = QuarnLocalization::Get("Setting_PleaseUpdate");
    // Only the suggested update hands over a close handler. One branch of the conditional runs, so
    // the buttons are moved once.
    Engine::Task<Dialog::UIDialog*> show =
        forced ? dialogs->Show(title, content, std::move(buttons))
               : dialogs->Show(title, content, std::bind_front(&OnCloseSuggested, isOK),
                               std::move(buttons));
    Engine::Ref<Dialog::UIDialog> dialog = co_await show;

    // The dialog holds the step until it is gone: its close button or a press on its background
    // (suggested update), or never (forced update: only the login's end stops the wait).
    std::shared_ptr<bool> ok = isOK;
    // Both waits are made quiet, so a cancellation comes back as false instead of being raised,
    // and the dialog can still be closed below.
    bool held = false;
    if (forced) {
        auto never = Engine::WaitUntil([] { return false; }, token);
        never.Quietly();
        held = co_await never;
    } else {
        // The predicate owns copies of the flag and the reference. If Show gave no dialog, the
        // reference is empty and the login goes on at once.
        auto released = Engine::WaitUntil([ok, dialog] { return *ok || !dialog; }, token);
        released.Quietly();
        held = co_await released;
    }
    if (!held) {
        // Nobody waits on the dialog any more; a login started later shows its own. The step
        // still ends cancelled, as the login's end expects.
        if (Dialog::UIDialog* open = dialog.Get()) {
            open->ClosePanel();
        }
        co_await Engine::EndCancelled();
        co_return false;
    }
    // Only a suggested update gets here, since the forced wait cannot end with true.
    co_return true;
}

std::string LoginStepCheckVersion::GetErrorMsg() {
    return "Failed to check version!";
}

}  // namespace Quarn::Login
