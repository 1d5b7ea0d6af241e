// The game-server client against the local game server: every endpoint's request and reply,
// and the server refusing a bad signature or token.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "content/scenes/SaveKeeperWiring.h"
#include "engine/services/Preferences.h"
#include "framework/clock/TimeManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/online/NetworkManager.h"
#include "framework/online/RequestSigner.h"
#include "framework/online/S3ConfigManager.h"
#include "tests/framework/online/OnlineTestWorld.h"
#include "tools/server/BanList.h"
#include "tools/server/ChatRelayStore.h"

namespace Quarn::Network {
namespace {

namespace fs = std::filesystem;

// Runs the game-server client against the local server and checks both ends of an exchange: what
// the callbacks receive and what the server has kept. Replies arrive while frames run, so a test
// starts a call, steps the world until a flag or an optional is set, and only then reads the
// results. LoadPlayer puts a save in place whose player id and name the signed requests use. Where
// no answer may come, the test stops the server first.
class NetworkManagerTest : public ::testing::Test {
protected:
    // The folder is created before the database in it is opened. The preferences override is in
    // place before the body readies the network manager, so the network user id is stored in this
    // test's own database.
    NetworkManagerTest()
        : folder_(fs::temp_directory_path() /
                  ("quarn-network-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))),
          preferences_((fs::create_directories(folder_), folder_ / "prefs.db")),
          prefsOverride_(preferences_) {
        // One worker: exchanges run in the order they were started, so once a later callback
        // arrives every earlier exchange has ended.
        Engine::HttpSettings serial = Testing::OnlineTestWorld::HttpSettings();
        serial.workerThreads = 1;
        http_.emplace(online_.World().GetMainThreadQueue(), serial);

        network_ = online_.ReadyNetworkManager(*http_);
    }

    // Drops the client while the world whose queue it was given still stands, then removes the
    // folder without throwing if that fails.
    ~NetworkManagerTest() override {
        http_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A loaded save for the player the signed requests speak for.
    Common::GameSave& LoadPlayer(const std::string& id, const std::string& name) {
        auto& keeper = online_.World().CreateObject("Keeper").AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(&preferences_));
        // InitSave comes first; the id and name are then written over the values of the save it
        // set up. The returned reference points into the keeper, a component of this test's world.
        keeper.InitSave();
        keeper.SaveData()->UserID.SetValue(id);
        keeper.SaveData()->PlayerName.SetValue(name);
        return *keeper.SaveData();
    }

    // Runs frames until flag is set (a callback arrived).
    bool Until(const bool& flag) {
        // The flag is taken by reference so that each frame sees the value the callback wrote; a
        // copy would never change. The wait can give up, so callers assert the result.
        return online_.StepUntil([&flag] { return flag; });
    }

    // Waits for the check and returns its pair: whether the player may go on, and the reason if
    // not.
    std::pair<bool, std::string> BanCheck(const std::string& user, const std::string& device) {
        Engine::Task<std::pair<bool, std::string>> check =
            network_->CheckBanStatusAsync(user, device);
        EXPECT_TRUE(online_.Finish(check));
        return check.Result();
    }

    static inline int next_ = 0;
    Testing::OnlineTestWorld online_;
    fs::path folder_;
    Engine::Preferences preferences_;
    AppPreferences::Override prefsOverride_;
    std::optional<Engine::HttpClient> http_;
    NetworkManager* network_ = nullptr;
};

// A GUID in text form is 32 hexadecimal digits and 4 dashes, 36 characters. The preferences have
// to hold the same id the manager reports.
TEST_F(NetworkManagerTest, TheNetworkUserIdIsAStoredGuid) {
    const std::string id = network_->UserID();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(preferences_.GetString("UserID"), id);
    EXPECT_EQ(network_->SERVER_URL(), online_.Server().BaseUrl());
}

// An empty argument drops its whole parameter, and the first one left takes the question mark.
// Values are escaped: the space in "u 1" becomes %20.
TEST_F(NetworkManagerTest, BanCheckAddresses) {
    EXPECT_EQ(NetworkManager::BanCheckUrl("http://s", "u 1", "", "t"),
              "http://s/api/ban/check?user_guid=u%201&token=t");
    EXPECT_EQ(NetworkManager::BanCheckUrl("http://s", "", "", "t"),
              "http://s/api/ban/check?token=t");
    EXPECT_EQ(NetworkManager::BanCheckUrl("http://s", "u", "d", ""),
              "http://s/api/ban/check?user_guid=u&device_code=d");
}

// Unlike the ban check, slashes, plus signs and equals signs go out as they are. An empty token is
// dropped, but an empty player id still sends "playerId=".
TEST_F(NetworkManagerTest, BoardAddressesCarryTheIdAndTokenUnescaped) {
    EXPECT_EQ(NetworkManager::LeaderboardUrl("http://s", "story", "p:1/a", "t/k+1="),
              "http://s/api/leaderboard/full/story?playerId=p:1/a&token=t/k+1=");
    EXPECT_EQ(NetworkManager::LeaderboardUrl("http://s", "tower", "p-1", ""),
              "http://s/api/leaderboard/full/tower?playerId=p-1");
    EXPECT_EQ(NetworkManager::LeaderboardUrl("http://s", "story", "", "t"),
              "http://s/api/leaderboard/full/story?playerId=&token=t");
}

TEST_F(NetworkManagerTest, BanCheckRepliesAndFailures) {
    EXPECT_EQ(BanCheck("user-ok", "device-ok"), (std::pair<bool, std::string>{true, ""}));
    online_.Server().Bans().Add(Tools::BanList::kDevice, "device-bad", "Cheat", 0);
    EXPECT_EQ(BanCheck("user-ok", "device-bad"), (std::pair<bool, std::string>{false, "Cheat"}));
    // Stopping comes last because the server stays down for the rest of the test. A check without
    // an answer counts as refused, with a fixed text as its reason.
    online_.Server().Stop();
    EXPECT_EQ(BanCheck("user-ok", "device-ok"),
              (std::pair<bool, std::string>{false, "Network error"}));
}

TEST_F(NetworkManagerTest, BackupGivesACodeThatRedeemsTheSaveOnce) {
    std::optional<std::string> code;
    bool done = false;
    // Both callbacks set done, so a refusal ends the wait at once instead of running into its
    // limit; the assertion on code then tells which of them came. They write to locals by
    // reference, so the test has to wait before it leaves.
    network_->BackupSaveData(
        "account-1", R"({"PlayerName":{"Value":"Mira"}})", "device-1",
        [&](const std::string& received) { code = received, done = true; },
        [&](const std::string&) { done = true; });
    ASSERT_TRUE(Until(done));
    ASSERT_TRUE(code);

    std::optional<SaveRedeemResult> redeemed;
    std::optional<std::string> failure;
    // The flag is shared by all three calls and has to be cleared before each. Left true, it would
    // end the next wait before the reply and the checks would read old values.
    done = false;
    network_->RedeemTransferCode(
        *code, "device-2", [&](const SaveRedeemResult& result) { redeemed = result, done = true; },
        [&](const std::string& status) { failure = status, done = true; });
    ASSERT_TRUE(Until(done));
    ASSERT_TRUE(redeemed);
    EXPECT_EQ(redeemed->status, "SUCCESS");
    EXPECT_EQ(redeemed->save_data, R"({"PlayerName":{"Value":"Mira"}})");

    // The same code from a third device: the first redemption has used it up, so the failure
    // callback has to bring a status.
    done = false;
    network_->RedeemTransferCode(
        *code, "device-3", [&](const SaveRedeemResult&) { done = true; },
        [&](const std::string& status) { failure = status, done = true; });
    ASSERT_TRUE(Until(done));
    ASSERT_TRUE(failure);
    EXPECT_NE(*failure, "SUCCESS");
}

// Makes one attempt more than the server's limit, read from its settings so that the test follows
// a change there. With a limit of N, the first N attempts give codes and the last one is refused.
TEST_F(NetworkManagerTest, TooManyBackupsAreRefusedWithTheServersMessage) {
    std::optional<std::string> error;
    int codes = 0;
    for (int attempt = 0; attempt < online_.Server().Settings().transferCodesPerWindow + 1;
         ++attempt) {
        bool done = false;
        network_->BackupSaveData(
            "account-2", "{}", "device-1", [&](const std::string&) { ++codes, done = true; },
            [&](const std::string& message) { error = message, done = true; });
        // done and the callbacks belong to this pass of the loop, so each reply has to arrive
        // before the next attempt starts.
        ASSERT_TRUE(Until(done));
    }
    EXPECT_EQ(codes, online_.Server().Settings().transferCodesPerWindow);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
}

TEST_F(NetworkManagerTest, ARenameTheServerRefusesIsReportedWithWhy) {
    LoadPlayer("player-1", "Mira");
    std::optional<std::string> refused;
    bool accepted = false;
    // Seventeen letters: the server takes at most sixteen.
    network_->RenamePlayer(
        "Abcdefghijklmnopq", [&] { accepted = true; },
        [&](const std::string& why) { refused = why; });
    ASSERT_TRUE(online_.StepUntil([&] { return accepted || refused.has_value(); }));
    EXPECT_FALSE(accepted);
    // Matches any status from 400 to 499: the server answered and refused the name, as opposed to
    // not answering.
    EXPECT_NE(refused->find("HTTP 4"), std::string::npos) << *refused;

    online_.Server().Stop();
    // Cleared so that the second wait can't end on the first refusal. With the server down, even
    // an acceptable name is reported through the same callback.
    refused.reset();
    network_->RenamePlayer(
        "Mira", [&] { accepted = true; }, [&](const std::string& why) { refused = why; });
    ASSERT_TRUE(online_.StepUntil([&] { return refused.has_value(); }));
    EXPECT_FALSE(accepted);
}

TEST_F(NetworkManagerTest, ABackupOrRedeemWithoutAnAnswerSaysSo) {
    online_.Server().Stop();
    std::optional<std::string> backupFailure;
    // The three callbacks stand for a code, a refusal by the server, and no answer at all. Only
    // the last may run here; the others fail the test if they are called.
    network_->BackupSaveData(
        "account-1", "{}", "device-1", [](const std::string&) { FAIL() << "no code can come"; },
        [](const std::string&) { FAIL() << "no server refused it"; },
        [&](const std::string& why) { backupFailure = why; });
    ASSERT_TRUE(online_.StepUntil([&] { return backupFailure.has_value(); }));
    EXPECT_FALSE(backupFailure->empty());

    std::optional<std::string> redeemFailure;
    // "CODE" needn't exist, as no server is there to look it up.
    network_->RedeemTransferCode(
        "CODE", "device-2", [](const SaveRedeemResult&) { FAIL() << "no save can come"; },
        [](const std::string&) { FAIL() << "no server refused it"; },
        [&](const std::string& why) { redeemFailure = why; });
    ASSERT_TRUE(online_.StepUntil([&] { return redeemFailure.has_value(); }));
    EXPECT_FALSE(redeemFailure->empty());
}

// Uploads and the rename come before the boards are read, each waited for in turn, so the boards
// have to show the final state, including the new name.
TEST_F(NetworkManagerTest, SignedUploadsRenamesAndTheBoards) {
    LoadPlayer("player-1", "Mira");
    bool uploaded = false;
    network_->UploadStoryProgress(3, 12, [&] { uploaded = true; });
    ASSERT_TRUE(Until(uploaded));
    // Reused for the tower upload, so it is cleared first.
    uploaded = false;
    network_->UploadTowerProgress(9, [&] { uploaded = true; });
    ASSERT_TRUE(Until(uploaded));
    bool renamed = false;
    network_->RenamePlayer("Mira Two", [&] { renamed = true; });
    ASSERT_TRUE(Until(renamed));

    std::vector<StoryRank> story;
    std::optional<StorySelfRank> storySelf;
    network_->GetStoryLeaderboard(
        [&](const std::vector<StoryRank>& rows, const StorySelfRank& self) {
            story = rows, storySelf = self;
        });
    // The player's own rank signals the arrival: the list of rows may rightly be empty and
    // couldn't tell "not yet" from "no entries".
    ASSERT_TRUE(online_.StepUntil([&] { return storySelf.has_value(); }));
    ASSERT_EQ(story.size(), 1u);
    EXPECT_EQ(story[0].GetUserID(), "player-1");
    EXPECT_EQ(story[0].GetName(), "Mira Two");
    // Both numbers of the upload, 3 and 12, joined into one text; the tower board below shows its
    // single number alone.
    EXPECT_EQ(story[0].GetScore(), "3 - 12");
    // The only player on the board, hence first.
    EXPECT_EQ(storySelf->GetRank(), 1);

    std::optional<TowerSelfRank> towerSelf;
    std::vector<TowerRank> tower;
    network_->GetTowerLeaderboard(
        [&](const std::vector<TowerRank>& rows, const TowerSelfRank& self) {
            tower = rows, towerSelf = self;
        });
    ASSERT_TRUE(online_.StepUntil([&] { return towerSelf.has_value(); }));
    ASSERT_EQ(tower.size(), 1u);
    EXPECT_EQ(tower[0].GetScore(), "9");
    EXPECT_EQ(towerSelf->GetScore(), "9");
}

TEST_F(NetworkManagerTest, TheServerRefusesABadSignatureOrToken) {
    LoadPlayer("player-2", "Ro");
    OnlineSettings settings = OnlineSettings::Current();
    const std::string secret = settings.signingSecret;
    settings.signingSecret = "not-the-real-secret";
    // The wrong secret is installed for the length of one call. The test relies on the upload
    // being signed within that call, before the right secret returns.
    OnlineSettings::Install(settings);
    bool badUpload = false;
    network_->UploadStoryProgress(5, 1, [&] { badUpload = true; });
    settings.signingSecret = secret;
    OnlineSettings::Install(settings);

    // With one worker the bad upload has ended once this board arrives.
    bool boardArrived = false;
    std::vector<StoryRank> rows;
    network_->GetStoryLeaderboard([&](const std::vector<StoryRank>& list, const StorySelfRank&) {
        rows = list, boardArrived = true;
    });
    ASSERT_TRUE(Until(boardArrived));
    // The callback reports success only, so a refused upload leaves the flag false. The empty
    // board confirms that the server stored nothing.
    EXPECT_FALSE(badUpload);
    EXPECT_TRUE(rows.empty());

    // A direct request without the access token is refused too.
    Engine::Task<Engine::HttpResponse> noToken =
        http_->Get(online_.Server().BaseUrl() + "/api/leaderboard/full/story?playerId=x");
    ASSERT_TRUE(online_.Finish(noToken));
    EXPECT_EQ(noToken.Result().statusCode, 403);
    EXPECT_FALSE(NetworkManager::IsSuccess(noToken.Result()));
}

// The sender is chosen when the call is made: the first post goes out before a save exists and
// keeps the network id, though the player is loaded right after it.
TEST_F(NetworkManagerTest, ChatRelayPostsCarryTheNetworkIdUntilASaveIsLoaded) {
    network_->SendDiscordMessage("before the save", "error");
    LoadPlayer("player-3", "Ro");
    network_->SendDiscordMessage("after the save", "report");
    // Waiting for the second post is enough, since the single worker has sent the first one before
    // it.
    ASSERT_TRUE(online_.StepUntil(
        [&] { return online_.Server().ChatRelay().List("report").size() == 1u; }));
    const auto errors = online_.Server().ChatRelay().List("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].playerId, network_->UserID());
    EXPECT_EQ(errors[0].message, "before the save");
    EXPECT_EQ(online_.Server().ChatRelay().List("report")[0].playerId, "player-3");
}

TEST_F(NetworkManagerTest, SignaturesAreDeterministicPerInput) {
    // Ties the manager's signature to RequestSigner with the installed secret and the same
    // argument order.
    EXPECT_EQ(network_->GenerateSignature("player-1", "1700000000", "123456"),
              RequestSigner::Sign(OnlineSettings::Current().signingSecret, "player-1", "1700000000",
                                  "123456"));
    // A change in the last digit of the third argument alone has to give another signature.
    EXPECT_NE(network_->GenerateSignature("player-1", "1700000000", "123456"),
              network_->GenerateSignature("player-1", "1700000000", "123457"));
}

}  // namespace
}  // namespace Quarn::Network
