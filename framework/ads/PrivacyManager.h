// PrivacyManager: a small consent test component for the buttons of a scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdError.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Engine {
class ConsentInformation;
}

namespace Quarn::Main {

/// Tries the consent service by hand: its two operations serve buttons set up in a scene and
/// report every step as a "Toast". No code creates it; it exists where a scene holds it (a
/// global manager once it is there). The consent service and the test device ids are the
/// app's (AdServices sets them; tests set their own). Main thread only.
class PrivacyManager : public Framework::GlobalSingleton<PrivacyManager> {
public:
    /// Sets the consent service of this app run (null: TestAgain reports that there is none).
    static void UseService(Engine::ConsentInformation* service);
    /// The consent service in use, or null.
    static Engine::ConsentInformation* Service();
    /// Sets the ids of the consent test devices named by TestAgain.
    static void UseTestDeviceIds(std::vector<std::string> ids);
    /// The ids of the consent test devices.
    static const std::vector<std::string>& TestDeviceIds();

    /// The advertisement service answers on the main thread already (see the class comment).
    void OnStart() override;

    /// Sends the "Toast" "Testing".
    void ShowTestingText();
    /// Updates the consent information with the test devices, then shows the consent form
    /// when it is required and toasts the resulting status.
    void TestAgain();

private:
    void OnConsentInfoUpdated(std::optional<Engine::AdError> error);
    void OnConsentFormDismissed(std::optional<Engine::AdError> error);
};

}  // namespace Quarn::Main
