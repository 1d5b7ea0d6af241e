// The version gate: the comparison rule, the forced update that never lets the login go on, and
// the suggested update that goes on once its dialog is gone.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/login/LoginStepCheckVersion.h"
#include "engine/core/Ref.h"
#include "tests/app/login/LoginFixture.h"

namespace Quarn::Login {
namespace {

struct VersionCase {
    const char* app;
    const char* target;
    bool lower;
};

TEST(LoginStepCheckVersionCompare, ComparesPartByPartAndFewerPartsAreLower) {
    const VersionCase cases[] = {
        {"1.2.3", "1.2.10", true}, {"1.10", "1.9", false},    {"1.2.0", "1.2.0", false},
        {"1.2", "1.2.0", true},    {"1.2.0", "1.2", false},   {"0.9.9", "1.0", true},
        {"2", "10", true},         {"1.2.0", "1.1.9", false}, {"1", "1.0.0", true},
        {"01.2", "1.2", false},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(LoginStepCheckVersion::IsVersionLower(c.app, c.target), c.lower)
            << c.app << " < " << c.target;
    }
}

TEST(LoginStepCheckVersionCompare, TextsThatAreNotDottedIntegersRaise) {
    for (const char* bad : {"", "1.", ".1", "1..2", "1.2a", "v1.2", "1.2 ", "99999999999"}) {
        EXPECT_THROW(LoginStepCheckVersion::IsVersionLower(bad, "1.0"), std::invalid_argument)
            << '"' << bad << '"';
        EXPECT_THROW(LoginStepCheckVersion::IsVersionLower("1.0", bad), std::invalid_argument)
            << '"' << bad << '"';
    }
}

class LoginStepCheckVersionTest : public Testing::LoginFixture {
protected:
    /// Starts a login of an app below the minimum version: its forced update's dialog.
    Dialog::UIDialog* StartForcedUpdate() {
        appVersion_ = "1.2";
        WriteConfig({{"min_version", "1.2.0"}, {"suggest_version", "1.2.0"}});
        ScriptSteps();
        StartLogin();
        return AwaitDialog();
    }
};

TEST_F(LoginStepCheckVersionTest, AnAppBelowTheMinimumWaitsForEver) {
    Dialog::UIDialog* dialog = StartForcedUpdate();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Title(dialog), "New version");
    EXPECT_EQ(Content(dialog), "Please update");
    EXPECT_EQ(ButtonText(dialog, 0), "Update");
    EXPECT_FALSE(dialog->closeButton->GetSceneObject().ActiveSelf());

    Press(dialog, 0);
    dialog->OnClickBG();  // without a close button the background does not close it
    Frames(600);
    EXPECT_EQ(opened_, std::vector<std::string>{kStoreUrl});
    EXPECT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(runs_, (std::vector<int>{1, 2}));
    EXPECT_EQ(ActiveScene(), "Login");
}

// The login's end (here its scene loaded again) stops the forced update's wait: the dialog it
// showed, which outlives the scene with the dialog service, is closed, and the new login shows
// its own.
TEST_F(LoginStepCheckVersionTest, TheLoginsEndClosesTheForcedUpdatesDialog) {
    Dialog::UIDialog* first = StartForcedUpdate();
    ASSERT_NE(first, nullptr);
    const Engine::Ref<Dialog::UIDialog> left(first);

    ReloadLogin();
    Frames(2);
    EXPECT_FALSE(left);
    ASSERT_NE(AwaitDialog(), nullptr);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_NE(Dialogs().front(), left.Get());
    EXPECT_EQ(ActiveScene(), "Login");
}

// The suggested update: the store button leaves the dialog and the login waiting; the close
// button, or a press on the background, removes the dialog and the login goes on.
TEST_F(LoginStepCheckVersionTest, ASuggestedUpdateGoesOnOnceItsDialogIsClosed) {
    for (const bool byBackground : {false, true}) {
        SCOPED_TRACE(byBackground ? "background" : "close button");
        WriteConfig({{"min_version", "1.1"}, {"suggest_version", "1.3"}});
        runs_.clear();
        opened_.clear();
        ScriptSteps();
        if (server_ == nullptr) {
            StartLogin();
        } else {
            ReloadLogin();
        }
        Dialog::UIDialog* dialog = AwaitDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->closeButton->GetSceneObject().ActiveSelf());

        Press(dialog, 0);
        Frames(30);
        EXPECT_EQ(opened_, std::vector<std::string>{kStoreUrl});
        EXPECT_EQ(runs_, (std::vector<int>{1, 2}));
        ASSERT_EQ(Dialogs().size(), 1u);

        if (byBackground) {
            dialog->OnClickBG();
        } else {
            dialog->closeButton->Click();
        }
        ASSERT_TRUE(ReachedLobby());
        EXPECT_EQ(runs_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_TRUE(Dialogs().empty());
    }
}

TEST_F(LoginStepCheckVersionTest, AVersionEqualToTheSuggestedOneShowsNothing) {
    WriteConfig({{"min_version", "1.2.0"}, {"suggest_version", "1.2.0"}});
    StartLogin();
    ASSERT_TRUE(ReachedLobby());
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(LoginStepCheckVersionTest, AMalformedVersionInTheConfigurationOffersTheRetryDialog) {
    WriteConfig({{"min_version", "one.two"}});
    StartLogin();
    Dialog::UIDialog* dialog = AwaitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Title(dialog), "Network error");
    EXPECT_EQ(Content(dialog), "Failed to check version!");

    WriteConfig({});
    Press(dialog, 0);
    EXPECT_TRUE(ReachedLobby());
}

}  // namespace
}  // namespace Quarn::Login
