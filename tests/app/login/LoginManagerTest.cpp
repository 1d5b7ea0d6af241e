// The login sequence end to end against the local server: the happy path into the lobby, the
// retry dialog after failed steps, reruns from the first step, and the scene's destruction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/login/LoginStepChooseLoginMethod.h"
#include "tests/app/login/LoginFixture.h"

namespace Quarn::Login {
namespace {

using Testing::ScriptedStep;

class LoginManagerTest : public Testing::LoginFixture {};

// Runs a callback after each real step has finished (to read the status label then).
class StatusProbe : public LoginStepBase {
public:
    StatusProbe(std::shared_ptr<LoginStepBase> inner, std::function<void()> after)
        : LoginStepBase(nullptr), inner_(std::move(inner)), after_(std::move(after)) {}
    Engine::Task<bool> Execute(Engine::CancellationToken token) override {
        const bool ok = co_await inner_->Execute(token);
        after_();
        co_return ok;
    }
    std::string GetErrorMsg() override { return inner_->GetErrorMsg(); }

private:
    std::shared_ptr<LoginStepBase> inner_;
    std::function<void()> after_;
};

const std::vector<int> kAllSteps = {1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST_F(LoginManagerTest, AllStepsSucceedAndTheLobbyIsAnnouncedBeforeItHasLoaded) {
    ScriptSteps();
    StartLogin();
    ASSERT_TRUE(ReachedLobby());
    Frames(2);

    EXPECT_EQ(runs_, kAllSteps);
    EXPECT_TRUE(Dialogs().empty());
    ASSERT_EQ(bus_.Names(),
              (std::vector<std::string>{"ShowLoadingIcon", "EnterLobby", "HideLoadingIcon"}));
    EXPECT_EQ(bus_.entries[1].scene, "Login");  // only global managers hear it
    EXPECT_EQ(bus_.entries[2].scene, "Lobby");
    ASSERT_NE(Common::GameSaveManager::CurrentSave(), nullptr);
    EXPECT_EQ(Common::GameSaveManager::CurrentSave()->UserID.Value(),
              Network::NetworkManager::Instance()->UserID());
    EXPECT_TRUE(Framework::TimeManager::Instance()->IsCheckingNewDay());
}

TEST_F(LoginManagerTest, EachStepLeavesItsStatusTextAndTheLastReadsLoginSuccessful) {
    std::vector<std::string> statusAfterStep;
    onStepsBuilt_ = [&](std::vector<std::shared_ptr<LoginStepBase>>& steps) {
        for (auto& step : steps) {
            step =
                std::make_shared<StatusProbe>(step, [&] { statusAfterStep.push_back(Status()); });
        }
    };
    std::string statusAtEnterLobby;
    bus_.onEvent = [&](const std::string& name) {
        if (name == "EnterLobby") {
            statusAtEnterLobby = Status();
        }
    };
    StartLogin();
    ASSERT_TRUE(ReachedLobby());

    EXPECT_EQ(statusAfterStep,
              (std::vector<std::string>{"Downloading main config from S3...", "Checking version...",
                                        "Fetch Server Time...", "Server is online!",
                                        "Server is online!",  // the login method shows nothing
                                        "Init Resources...", "Loading user data...", "Init AD...",
                                        "Init Asset..."}));
    EXPECT_EQ(statusAtEnterLobby, "Login Successful!");
}

TEST_F(LoginManagerTest, TheLoginMethodIsAlwaysTheDeviceAndTheButtonsStayHidden) {
    StartLogin();
    Engine::SceneObject* group = manager_->loginBtns.Get();
    ASSERT_NE(group, nullptr);
    Frames(1);
    ASSERT_NE(manager_->StepChooseLoginMethod(), nullptr);
    EXPECT_FALSE(group->ActiveSelf());
    ASSERT_TRUE(StepUntil(
        [&] { return manager_->StepChooseLoginMethod()->Method() == LoginMethod::Device; }));
    EXPECT_FALSE(group->ActiveSelf());
}

TEST_F(LoginManagerTest, AServerThatIsDownFailsTheFirstStepAndARetryAfterItIsUpSucceeds) {
    StartServer({}, 0);
    const int port = server_->HttpPort();
    server_->Stop();
    BuildWorld();
    ScriptSteps();
    AwaitLoginScene();

    Dialog::UIDialog* dialog = AwaitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(runs_, std::vector<int>{1});
    EXPECT_EQ(Content(dialog), "Failed to download main config!");
    EXPECT_EQ(ActiveScene(), "Login");

    StartServer({}, port);
    runs_.clear();
    Press(dialog, 0);
    EXPECT_TRUE(Dialogs().empty());
    ASSERT_TRUE(ReachedLobby());
    EXPECT_EQ(runs_, kAllSteps);
}

// A failure at step 6 (yielded, or raised as an error) shows the step's own text; the retry runs
// steps 1 to 5 again before step 6.
TEST_F(LoginManagerTest, AFailedStepSixShowsItsTextAndTheRetryRerunsFromTheFirstStep) {
    for (ScriptedStep::Failure failure :
         {ScriptedStep::Failure::Yield, ScriptedStep::Failure::Raise}) {
        SCOPED_TRACE(failure == ScriptedStep::Failure::Yield ? "yields false" : "raises");
        runs_.clear();
        bus_.entries.clear();
        ScriptSteps();
        onStepsBuilt_ = [this, failure, build = onStepsBuilt_](auto& steps) {
            build(steps);
            scripted_[5]->FailNext(failure);
        };
        if (server_ == nullptr) {
            StartLogin();
        } else {
            ReloadLogin();
        }

        Dialog::UIDialog* dialog = AwaitDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(runs_, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(Title(dialog), "Network error");
        EXPECT_EQ(Content(dialog), "Resources Load Error!");
        EXPECT_EQ(ButtonText(dialog, 0), "Retry");
        EXPECT_FALSE(dialog->closeButton->GetSceneObject().ActiveSelf());

        Press(dialog, 0);
        ASSERT_TRUE(ReachedLobby());
        EXPECT_EQ(runs_, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_TRUE(Dialogs().empty());
    }
}

TEST_F(LoginManagerTest, ErrorTextsAreShownAsTheyAreWhileTitleAndButtonAreLocalized) {
    StartServer({}, 0);
    server_->Stop();
    BuildWorld();
    AwaitLoginScene();
    Dialog::UIDialog* dialog = AwaitDialog();
    ASSERT_NE(dialog, nullptr);
    // The table has an entry under the error text itself: it must not be used.
    EXPECT_EQ(Content(dialog), "Failed to download main config!");
    EXPECT_EQ(Title(dialog), "Network error");
    EXPECT_EQ(ButtonText(dialog, 0), "Retry");
    EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(LoginManagerTest, DestroyingTheSceneMidStepShowsNoDialogAndLoadsNoLobby) {
    WriteConfig({{"min_version", "1.3"}});  // the forced update: the step waits for ever
    ScriptSteps();
    StartLogin();
    Dialog::UIDialog* update = AwaitDialog();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(Title(update), "New version");
    EXPECT_EQ(runs_, (std::vector<int>{1, 2}));

    world_.GetSceneManager().LoadScene("Elsewhere");
    manager_ = nullptr;
    Frames(30);
    EXPECT_EQ(ActiveScene(), "Elsewhere");
    EXPECT_EQ(runs_, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Dialogs().empty());  // no retry dialog, and the update dialog went with it
    EXPECT_THAT(bus_.Names(), ::testing::Not(::testing::Contains("EnterLobby")));
}

TEST_F(LoginManagerTest, ARetryAfterTheDataStepStartsTheDailyServicesOnlyOnce) {
    ScriptSteps();
    onStepsBuilt_ = [this, build = onStepsBuilt_](auto& steps) {
        build(steps);
        scripted_[8]->FailNext(ScriptedStep::Failure::Yield);
    };
    StartLogin();
    Dialog::UIDialog* dialog = AwaitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Content(dialog), "Faild to load addressable");
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    const std::size_t newDayHandlers = bus->HandlerCount("NewDay");
    const std::size_t newWeekHandlers = bus->HandlerCount("NewWeek");
    ASSERT_GE(newWeekHandlers, 1u);  // the quest manager's, which a second start would double
    EXPECT_TRUE(Framework::TimeManager::Instance()->IsCheckingNewDay());

    Press(dialog, 0);
    ASSERT_TRUE(ReachedLobby());
    EXPECT_EQ(runs_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(bus->HandlerCount("NewDay"), newDayHandlers);
    EXPECT_EQ(bus->HandlerCount("NewWeek"), newWeekHandlers);
}

}  // namespace
}  // namespace Quarn::Login
