// PrivacyManager: a small consent test component for the buttons of a scene.
#include "framework/ads/PrivacyManager.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/services/ConsentInformation.h"
#include "framework/ads/AdSettings.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/events/Dispatcher.h"

namespace Quarn::Main {

namespace {

// Runs a consent check as a chain of asynchronous steps, reporting each outcome as a toast.
// TestAgain requests an update, its answer leads to OnConsentInfoUpdated, which asks for the form,
// and the form's answer leads to OnConsentFormDismissed, which shows the resulting status. An
// error or an absent service ends the chain at that step. The service pointer and the test device
// ids sit in function-local statics shared by all instances, so they can be set before a component
// exists; the pointer is not owned.
Engine::ConsentInformation*& ServiceSlot() {
    static Engine::ConsentInformation* service = nullptr;
    return service;
}

std::vector<std::string>& TestDevicesSlot() {
    // Filled on the first call from a default AdSettings, so the two default devices apply until
    // UseTestDeviceIds replaces them.
    static std::vector<std::string> ids = AdSettings{}.consentTestDeviceIds;
    return ids;
}

// Gives capitalised words, where fmt would print a bool as true or false.
const char* YesNo(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void PrivacyManager::UseService(Engine::ConsentInformation* service) {
    ServiceSlot() = service;
}

Engine::ConsentInformation* PrivacyManager::Service() {
    return ServiceSlot();
}

void PrivacyManager::UseTestDeviceIds(std::vector<std::string> ids) {
    TestDevicesSlot() = std::move(ids);
}

const std::vector<std::string>& PrivacyManager::TestDeviceIds() {
    return TestDevicesSlot();
}

void PrivacyManager::OnStart() {
    // The local advertisement service always answers through the world's main-thread queue,
    // so its callbacks need no switch to the main thread.
}

void PrivacyManager::ShowTestingText() {
    Dialog::DialogManager::SendToast("Testing");
}

void PrivacyManager::TestAgain() {
    Engine::ConsentInformation* consent = Service();
    if (consent == nullptr) {
        Engine::Log::Error("PrivacyManager: no consent service");
        Dialog::DialogManager::SendToast("no consent service");
        return;
    }
    Engine::ConsentInformation::RequestParameters parameters;
    // The ids are read anew for each request, so a list set later counts from the next TestAgain.
    parameters.testDeviceIds = TestDeviceIds();
    // The answer arrives later through the queue, when this component may be destroyed. The
    // callback therefore holds a Ref and drops the answer if it yields null; a captured this could
    // dangle.
    const Engine::Ref<PrivacyManager> self(this);
    consent->Update(parameters, [self](std::optional<Engine::AdError> error) {
        if (PrivacyManager* manager = self.Get()) {
            manager->OnConsentInfoUpdated(std::move(error));
        }
    });
}

void PrivacyManager::OnConsentInfoUpdated(std::optional<Engine::AdError> error) {
    if (error) {
        Engine::Log::Error("PrivacyManager: consent update failed: {}", error->message);
        Dialog::DialogManager::SendToast(error->message);
        return;
    }
    Dialog::DialogManager::SendToast("update no error");
    // The service is fetched again because it may have been withdrawn since the request, as the
    // AdServices destructor does. The chain then stops without a further message, after the
    // success toast.
    Engine::ConsentInformation* consent = Service();
    if (consent == nullptr) {
        return;
    }
    const Engine::Ref<PrivacyManager> self(this);
    consent->LoadAndShowConsentFormIfRequired([self](std::optional<Engine::AdError> formError) {
        if (PrivacyManager* manager = self.Get()) {
            manager->OnConsentFormDismissed(std::move(formError));
        }
    });
}

// An empty error means success, as in the step before; only then is the status read.
void PrivacyManager::OnConsentFormDismissed(std::optional<Engine::AdError> error) {
    if (error) {
        Engine::Log::Error("PrivacyManager: consent form failed: {}", error->message);
        Dialog::DialogManager::SendToast(error->message);
        return;
    }
    Dialog::DialogManager::SendToast("LoadAndShow no error");
    const Engine::ConsentInformation* consent = Service();
    if (consent == nullptr) {
        return;
    }
    // The text starts with a space, then the status name and two flags. With a form available but
    // ads not allowed, it ends in "True, False".
    Dialog::DialogManager::SendToast(
        fmt::format(" {0}, {1}, {2}", Engine::ConsentInformation::Name(consent->ConsentStatus()),
                    YesNo(consent->IsConsentFormAvailable()), YesNo(consent->CanRequestAds())));
}

}  // namespace Quarn::Main
