// LoginStepAddressable: the login step that updates the remote content catalogs.
#include "app/login/LoginStepAddressable.h"

#include <fmt/format.h>

#include <exception>
#include <utility>
#include <vector>

#include "app/login/LoginContext.h"
#include "engine/assets/ContentCatalogs.h"
#include "engine/core/Log.h"
#include "framework/dialogs/DialogManager.h"

namespace Quarn::Login {
namespace {

// Brings the content catalogs up to date in phases: initialise, check, update, then size and
// download for each locator. Each phase starts an operation, sets the status text, awaits
// completion and tests the result before the next one begins. Execute guards the whole sequence
// and turns errors into a toast and a false result, while cancellation passes through to the
// manager. Messages go through ShowToast, which falls back to a log warning when there is no
// dialog service.
void ShowToast(std::string text) {
    if (!Dialog::DialogManager::IsExist()) {
        Engine::Log::Warning("No dialog service for the toast: {}", text);
        return;
    }
    Dialog::DialogManager::Instance()->Toast(std::move(text)).Detach();
}

// Call only after Succeeded has returned false. The text joins the operation's name and error, as
// in "Name failed: reason".
template <class T>
void ToastFailure(const Engine::ContentOperation<T>& operation) {
    ShowToast(operation.Name() + " failed: " + operation.Error());
}

// Meaningful once Completion has been awaited; any status other than Succeeded counts as failure.
// Result is dereferenced only after this returns true.
template <class T>
bool Succeeded(const Engine::ContentOperation<T>& operation) {
    return operation.Status() == Engine::AssetStatus::Succeeded;
}

}  // namespace

Engine::Task<bool> LoginStepAddressable::Execute(Engine::CancellationToken token) {
    if (!Begin(Log::CustomEventID::LoginStepAddressable, token)) {
        co_return false;
    }
    SetStatus("Init Asset...");
    Engine::ContentCatalogs* catalogs = Context().catalogs;
    if (catalogs == nullptr) {
        Engine::Log::Warning("No content service: the content catalogs are not updated");
        co_return true;
    }
    try {
        // Awaited inside the try block so that errors raised while Update runs are caught here.
        co_return co_await Update(*catalogs, SharedContext());
    } catch (const Engine::OperationCancelled&) {
        // Passed on unchanged so that ExecuteStep can tell the login's own cancellation from a
        // failure and end without a dialog.
        throw;
    } catch (const std::exception& error) {
        ShowToast(fmt::format("Execute encountered an error: {0}", error.what()));
        co_return false;
    }
}

// The context is taken by value, so the coroutine frame keeps it alive across the awaits. The
// catalogs are only referenced and must outlive the task.
Engine::Task<bool> LoginStepAddressable::Update(Engine::ContentCatalogs& catalogs,
                                                std::shared_ptr<const LoginContext> context) {
    Engine::ContentOperation<Engine::ContentDone> init = catalogs.InitializeAsync();
    context->SetStatus("Initializing content catalogs...");
    co_await init.Completion();
    if (!Succeeded(init)) {
        co_return false;
    }

    Engine::ContentOperation<std::vector<std::string>> check =
        catalogs.CheckForCatalogUpdatesAsync();
    context->SetStatus("checkUpdatesOp...");
    co_await check.Completion();
    if (!Succeeded(check)) {
        ToastFailure(check);
        co_return false;
    }
    // An empty list means that no catalog has changed, so the step succeeds without reaching the
    // locators or their downloads.
    if (check.Result()->empty()) {
        co_return true;
    }

    ShowToast("Found updates, downloading...");
    Engine::ContentOperation<std::vector<Engine::ContentLocator>> update =
        catalogs.UpdateCatalogsAsync(*check.Result());
    context->SetStatus("update catalogs...");
    co_await update.Completion();
    if (!Succeeded(update)) {
        ToastFailure(update);
        co_return false;
    }

    // A copy, so the loop does not depend on the operation's stored result while it is suspended.
    const std::vector<Engine::ContentLocator> locators = *update.Result();
    for (const Engine::ContentLocator& locator : locators) {
        std::string failure;
        try {
            co_await ProcessLocator(catalogs, locator, context);
        } catch (const Engine::OperationCancelled&) {
            // Must leave the loop: handled as a locator failure, a cancellation would let the
            // remaining locators go on.
            throw;
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (!failure.empty()) {
            ShowToast(
                fmt::format("Error while processing locator {0}: {1}", locator.catalogId, failure));
        }
    }
    co_return true;
}

// Returns nothing because its failures do not decide the step's result: they are toasted here, or
// thrown to the loop in Update. The locator is taken by value, so its keys last through both
// operations.
Engine::Task<void> LoginStepAddressable::ProcessLocator(
    Engine::ContentCatalogs& catalogs, Engine::ContentLocator locator,
    std::shared_ptr<const LoginContext> context) {
    Engine::ContentOperation<std::int64_t> size = catalogs.GetDownloadSizeAsync(locator.keys);
    context->SetStatus("Getting download size...");
    co_await size.Completion();
    if (!Succeeded(size)) {
        ToastFailure(size);
        co_return;
    }
    const std::int64_t bytes = *size.Result();
    ShowToast(fmt::format("Total size {0}", bytes));
    // The size toast comes first, so a locator with nothing to fetch still shows "Total size 0"
    // and then stops before any download starts.
    if (bytes <= 0) {
        co_return;
    }
    Engine::ContentOperation<Engine::ContentDone> download =
        catalogs.DownloadDependenciesAsync(locator.keys);
    context->SetStatus("Downloading content...");
    co_await download.Completion();
    if (Succeeded(download)) {
        ShowToast(fmt::format("Downloaded update of {0}", locator.catalogId));
    } else {
        ToastFailure(download);
    }
}

// Each call shows the toast again, in addition to the retry dialog that uses the returned text.
std::string LoginStepAddressable::GetErrorMsg() {
    ShowToast("Faild to load addressable");
    return "Faild to load addressable";
}

}  // namespace Quarn::Login
