// Tests of the consent test component over the scripted consent service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/services/ConsentInformation.h"
#include "framework/ads/PrivacyManager.h"
#include "tests/framework/ads/AdFixture.h"

namespace Quarn::Main {
namespace {

using Strings = std::vector<std::string>;

// Drives PrivacyManager over the fixture's consent service and judges it by the toasts it raises,
// the forms presented and the errors logged. Each consent case resets and scripts the service,
// calls TestAgain and then steps frames so that the answers can arrive before anything is
// compared.
class PrivacyManagerTest : public Testing::AdFixture {
protected:
    // Creates the component on the first call and returns the same one afterwards, so all consent
    // cases of the table run on a single component.
    PrivacyManager& Privacy() {
        if (privacy_ == nullptr) {
            privacy_ = &world_.CreateObject("PrivacyManager").AddComponent<PrivacyManager>();
        }
        return *privacy_;
    }
    PrivacyManager* privacy_ = nullptr;
};

TEST_F(PrivacyManagerTest, TestingTextIsToasted) {
    Privacy().ShowTestingText();
    EXPECT_EQ(toasts_.toasts, Strings{"Testing"});
}

TEST_F(PrivacyManagerTest, TestAgainReportsEachStepOfTheConsentRoad) {
    struct Case {
        const char* name;
        bool required;
        const char* updateError;
        Strings toasts;
        int forms;
    };
    // A failed update ends the sequence: its error text is the only toast and no form appears,
    // although consent is required in that case.
    const std::vector<Case> cases = {
        {"consent not required",
         false,
         nullptr,
         {"update no error", "LoadAndShow no error", " NotRequired, False, True"},
         0},
        {"consent required",
         true,
         nullptr,
         {"update no error", "LoadAndShow no error", " Obtained, True, True"},
         1},
        {"update fails", true, "consent server unreachable", {"consent server unreachable"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ConsentInformation& consent = services_->Consent();
        // The cases share one consent service, so the state left by the previous case is cleared
        // before the new one is scripted.
        consent.Reset();
        consent.SetConsentRequired(c.required);
        if (c.updateError != nullptr) {
            consent.ScriptUpdateError(c.updateError);
        }
        toasts_.toasts.clear();
        // The counter belongs to the shared services, so only its growth during this case is
        // compared.
        const int formsBefore = services_->Headless()->FormsPresented();
        Engine::LogCapture log;
        Privacy().TestAgain();
        Frames(3);
        EXPECT_EQ(toasts_.toasts, c.toasts);
        EXPECT_EQ(services_->Headless()->FormsPresented() - formsBefore, c.forms);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "consent"), c.updateError != nullptr);
    }
}

}  // namespace
}  // namespace Quarn::Main
