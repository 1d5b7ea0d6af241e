// The device transfer against the local game server: an account moves between two data
// folders through a one-time code, and a refused code leaves the save alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/scenes/SaveKeeperWiring.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Text.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/save/GameSave.h"
#include "lobby/account/TransferPanel.h"
#include "tests/framework/online/OnlineTestWorld.h"

namespace Quarn::Testing {
namespace {

/// One device: its own data folder with a preferences store, a save keeper over it and a
/// transfer panel.
class Device {
public:
    // The override is built on the preferences, so preferences_ must be declared before override_.
    // InitSave comes before the panel is made and before Save() is used, which dereferences the
    // keeper's data without a check.
    Device(Engine::World& world, const std::filesystem::path& folder)
        : preferences_(std::make_unique<Engine::Preferences>(folder / "prefs.db")),
          override_(std::make_unique<Network::AppPreferences::Override>(*preferences_)) {
        // The app root's keeper outlives the restart's scene loads; so does this one.
        root_ = &world.CreateObject("Device");
        root_->MarkDontDestroyOnLoad();
        keeper_ = &root_->AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(preferences_.get()));
        keeper_->InitSave();
        Engine::SceneObject& panelObject = world.CreateObject("TransferPanel", root_);
        panel_ = &panelObject.AddComponent<Lobby::TransferPanel>();
        code_ = &world.CreateObject("Code", &panelObject).AddComponent<Engine::Text>();
        // The panel writes the code it receives into this text, and Code() reads it back from
        // there.
        panel_->m_TransferToOtherCode = code_;
    }
    // The order counts: the root with its keeper and panel is given up first, then the override,
    // and the preferences go last with the members. The keeper's services and the override both
    // refer to those preferences.
    ~Device() {
        root_->Destroy();
        override_.reset();
    }

    Common::GameSave& Save() { return *keeper_->SaveData(); }
    Common::GameSaveManager& Keeper() { return *keeper_; }
    Lobby::TransferPanel& Panel() { return *panel_; }
    std::string Code() const { return code_->GetText(); }
    Engine::Preferences& Preferences() { return *preferences_; }

private:
    std::unique_ptr<Engine::Preferences> preferences_;
    std::unique_ptr<Network::AppPreferences::Override> override_;
    Engine::SceneObject* root_ = nullptr;
    Common::GameSaveManager* keeper_ = nullptr;
    Lobby::TransferPanel* panel_ = nullptr;
    Engine::Text* code_ = nullptr;
};

// Gives a test two folders, "a" and "b", for its devices, and one world and one network manager
// which they share. The Login scene is replaced by a counter, so loginLoads tells how often the
// game was restarted.
class TransferPanelTest : public ::testing::Test {
protected:
    // The process id and the test's name keep runs that overlap out of each other's folders. The
    // folder is still cleared first, since a process id can come round again after a run that left
    // its files behind.
    TransferPanelTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quarn-transfer-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "a");
        std::filesystem::create_directories(folder_ / "b");
        online_.World().GetSceneManager().RegisterScene("Login",
                                                        [this](Engine::Scene&) { ++loginLoads; });
        network_ = online_.ReadyNetworkManager(online_.Http());
    }
    // The devices are locals of the test and are gone by now. Two more frames run before the
    // folder they stored into is deleted.
    ~TransferPanelTest() override {
        online_.Driver().RunFrames(2);
        std::filesystem::remove_all(folder_);
    }
    /// A device whose login adopted the network user id (a new save takes it).
    std::unique_ptr<Device> MakeDevice(const char* name) {
        auto device = std::make_unique<Device>(online_.World(), folder_ / name);
        // Only a save without an id gets a made-up one, such as "account-b". A folder opened again
        // keeps the id stored in it, which is how the first test can find the moved account there.
        if (device->Save().UserID.Value().value_or("").empty()) {
            device->Keeper().SetUserID(std::string("account-") + name);
        }
        // The network manager is shared, so it speaks for the device made last. The tests
        // therefore finish with one device before they make the next.
        network_->SetNewID(device->Save().UserID.Value().value_or(""));
        online_.Driver().RunFrames(1);
        return device;
    }

    std::filesystem::path folder_;
    OnlineTestWorld online_;
    Network::NetworkManager* network_ = nullptr;
    int loginLoads = 0;
};

TEST_F(TransferPanelTest, ACodeMovesTheAccountToTheOtherDataFolder) {
    std::string code, accountId, deviceB;
    {
        // The inner block ends device a before b is made, so the two overrides of the app's
        // preferences never overlap. Only the code and the account id are carried out of it.
        auto a = MakeDevice("a");
        a->Save().PlayerName = std::string("Alice");
        a->Save().Currency_Gold.Set(777, "Test");
        accountId = a->Save().UserID.Value().value_or("");
        a->Panel().OnStatTransferToOther();
        ASSERT_TRUE(a->Panel().IsTransfering());
        // The six dots stand in the text while the code is on its way. Any other text ends the
        // wait, so an empty one is ruled out separately below.
        ASSERT_TRUE(online_.StepUntil([&a] { return a->Code() != "......"; }));
        code = a->Code();
        ASSERT_FALSE(code.empty());
        // Leaving the screen once a code was asked for restarts the game at the login.
        a->Panel().OnCancelTransfer();
        online_.Driver().RunFrames(3);
        EXPECT_EQ(loginLoads, 1);
    }
    auto b = MakeDevice("b");
    deviceB = b->Save().DeviceRandomID.Value().value_or("");
    // Without this check the later comparison of the ids could pass with nothing moved.
    ASSERT_NE(b->Save().UserID.Value().value_or(""), accountId);
    // The blanks around the code show that a pasted code is accepted with them.
    b->Panel().ConfirmTransfer("  " + code + " ");
    // The name is waited for because it changes only once the transferred save is in place.
    ASSERT_TRUE(
        online_.StepUntil([&b] { return b->Save().PlayerName.Value().value_or("") == "Alice"; }));
    online_.Driver().RunFrames(3);
    // The counter runs on through the test: one load from leaving the screen on a, one from the
    // transfer on b.
    EXPECT_EQ(loginLoads, 2);
    EXPECT_EQ(b->Save().Currency_Gold.Value(), 777);
    EXPECT_EQ(b->Save().UserID.Value().value_or(""), accountId);
    // The random id belongs to the device and not to the account, so it is the one value here that
    // must not come over.
    EXPECT_EQ(b->Save().DeviceRandomID.Value().value_or(""), deviceB);
    // The account id is held in three places, the save, the preferences and the network manager,
    // and they have to agree after the move.
    EXPECT_EQ(b->Preferences().GetString("UserID"), accountId);
    EXPECT_EQ(network_->UserID(), accountId);

    // What device B stored is the account: a keeper reading its folder afresh finds it.
    b.reset();
    // Lets the world finish with the old device before the same folder is opened again.
    online_.Driver().RunFrames(2);
    auto again = MakeDevice("b");
    EXPECT_EQ(again->Save().PlayerName.Value().value_or(""), "Alice");
    EXPECT_EQ(again->Save().Currency_Gold.Value(), 777);
}

TEST_F(TransferPanelTest, ARefusedCodeLeavesTheSaveAlone) {
    auto b = MakeDevice("b");
    b->Save().Currency_Gold.Set(55, "Test");
    // The whole save is taken as one string, so a change to a field nobody thought of shows up as
    // well.
    const std::string before = b->Keeper().GetSaveString();
    b->Panel().ConfirmTransfer("NOSUCHCODE");
    // The refusal is meant to change nothing that could be waited for, so a fixed 120 frames give
    // the answer time to arrive.
    online_.Driver().RunFrames(120);
    EXPECT_EQ(b->Keeper().GetSaveString(), before);
    EXPECT_EQ(loginLoads, 0);
}

TEST_F(TransferPanelTest, ACodeWhoseSaveBreaksTheRulesIsRefusedAndTheSaveKept) {
    auto b = MakeDevice("b");
    b->Save().Currency_Gold.Set(55, "Test");
    // The save is written out and waited for before the stored text is read. A write still under
    // way could otherwise land later and make the comparison fail for no good reason.
    ASSERT_EQ(b->Keeper().SaveGame(), Common::SaveResult::Saved);
    b->Keeper().WaitForSave();
    const std::string before = b->Keeper().GetSaveString();
    const std::string stored = b->Preferences().GetString("SaveData");
    const std::string ownId = network_->UserID();
    // Another player's code made on the honest server for a save without an account.
    std::optional<std::string> code;
    // The save behind the code is an empty object, so it has no UserID. The code itself is valid,
    // which means the refusal has to come from the check of the received save.
    network_->BackupSaveData(
        "account-x", "{}", "device-x", [&](const std::string& received) { code = received; },
        nullptr);
    // The callback fills the optional on a later frame. Waiting here also keeps the locals it
    // refers to alive until it has run.
    ASSERT_TRUE(online_.StepUntil([&] { return code.has_value(); }));

    Engine::LogCapture log;
    b->Panel().ConfirmTransfer(*code);
    // The error line marks the moment of the refusal. The three frames after it give a wrongly
    // requested restart time to show up in loginLoads.
    ASSERT_TRUE(online_.StepUntil(
        [&] { return log.Contains(Engine::LogLevel::Error, "The transferred save is refused"); }));
    online_.Driver().RunFrames(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "UserID is empty"));
    // Memory, stored text and network id are checked one by one, as a transfer could have changed
    // one of them before it was refused.
    EXPECT_EQ(b->Keeper().GetSaveString(), before);
    EXPECT_EQ(b->Preferences().GetString("SaveData"), stored);
    EXPECT_EQ(network_->UserID(), ownId);
    EXPECT_EQ(loginLoads, 0) << "no restart into a save that was not taken";
}

}  // namespace
}  // namespace Quarn::Testing
