// The save keeper: create, read, repair, write, transfer and clear, against a real preferences
// file and the save cipher, with the services it is made with: a temp-folder store, a cipher
// under a test IV, a fake clock and a fake account. Nothing process-wide is set up.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "framework/attributes/GameSaveDeserializationContext.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/NetworkCryptography.h"
#include "framework/save/SaveValueCheck.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Common {
namespace {

namespace fs = std::filesystem;
using Framework::DateTime;
using Framework::DateTimeKind;

// Drives the save keeper through whole lives of a save and checks three places after each step:
// the record in memory, the keys in the store and the messages on the bus. Each test gets its own
// world, folder and store, while the cipher, clock and account are shared with the keeper so that
// a test can break or change them later. InitSave comes first and gives the keeper a record;
// writes then go to the store in memory and reach the file through its writer. Tests that look at
// the file wait for that writer before opening a second store on it.
const DateTime kNow(2024, 5, 1, 9, 30, 0, 0, DateTimeKind::Utc);

// An empty text passes, so callers check the length as well.
bool AllOf(const std::string& text, std::string_view allowed) {
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

struct BusRecorder {
    std::vector<std::string> errors;
    int currencyRefreshes = 0;
    void OnError(Event::EventArgs& args) {
        // An event without arguments is recorded as an empty message. A first argument of another
        // type than std::string would throw std::bad_any_cast out of the dispatch.
        errors.push_back(args.empty() ? "" : std::any_cast<std::string>(args[0]));
    }
    void OnRefresh(Event::EventArgs&) { ++currencyRefreshes; }
};

// The real cipher under a test IV, which a test can break to see a write fail.
class TestCipher final : public SaveCipher {
public:
    std::string Encrypt(std::string_view plainText, std::string_view userID,
                        std::string_view timestamp) const override {
        // Throws before anything is encrypted, so the caller has no partial result to store.
        if (broken) {
            throw std::runtime_error("the test cipher is broken");
        }
        return real_.Encrypt(plainText, userID, timestamp);
    }
    std::string Decrypt(std::string_view cipherText, std::string_view userID,
                        std::string_view timestamp) const override {
        // Deliberately ignores the broken flag, so a test can still read the stored save after a
        // failed write.
        return real_.Decrypt(cipherText, userID, timestamp);
    }
    bool broken = false;

private:
    Network::SaveTextCipher real_{"abcdefghijklmnop"};
};

class FakeClock final : public SaveClock {
public:
    bool IsTimeValid() override { return valid; }
    std::int32_t GetCurrentTimestamp() override { return now; }
    bool valid = true;
    // The seconds of kNow, 1714555800, fit in 32 bits. Store uses the same number as its default
    // time.
    std::int32_t now = static_cast<std::int32_t>(kNow.ToUnixSeconds());
};

class FakeAccount final : public SaveAccount {
public:
    std::string UserID() const override { return id; }
    void SetNewID(const std::string& userID) override { id = userID; }
    std::string id = "net-user";
};

class GameSaveManagerTest : public ::testing::Test {
protected:
    // The folder name joins the process id and a counter, so parallel runs and successive tests
    // never share a file. The comma expression creates the folder before the store opens its file
    // in it. The members are initialised in their declared order, so the services made below
    // preferences_ exist by the time the body builds a keeper.
    GameSaveManagerTest()
        : scope_(world_),
          driver_(world_),
          folder_(fs::temp_directory_path() /
                  ("quarn-keeper-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))),
          preferences_(std::make_unique<Engine::Preferences>(
              (fs::create_directories(folder_), folder_ / "prefs.db"))) {
        keeper_ = NewKeeper();
        // Needs scope_ to be in place, since the bus belongs to the current world.
        auto& bus = *Event::Dispatcher::Instance();
        subscriptions_.Add(bus.Subscribe("NotifyDiscord_Error", &recorder_, &BusRecorder::OnError));
        subscriptions_.Add(
            bus.Subscribe("UpdateCurrencyButtonText", &recorder_, &BusRecorder::OnRefresh));
    }

    ~GameSaveManagerTest() override {
        subscriptions_.Clear();
        // The store is closed before its folder is deleted under it. The deletion takes an error
        // code so that a failure cannot throw out of the destructor.
        preferences_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Null stands for the fixture's own store; another one can be passed to read the same file
    // afresh. The other three are shared pointers, so a later change to clock_ or cipher_ reaches
    // keepers already made.
    SaveKeeperServices Services(Engine::Preferences* preferences = nullptr) {
        return {preferences != nullptr ? preferences : preferences_.get(), cipher_, clock_,
                account_};
    }

    // The world owns the keeper. The pointer is invalid once its object is destroyed or another
    // scene is loaded.
    GameSaveManager* NewKeeper(SaveKeeperServices services) {
        return &world_.CreateObject("Keeper").AddComponent<GameSaveManager>(std::move(services));
    }
    GameSaveManager* NewKeeper() { return NewKeeper(Services()); }

    // Stores a plain save text as a write would: encrypted, with its time and user id.
    void Store(const std::string& plain, const std::string& userID = "user-1",
               const std::string& time = "1714555800") {
        // The time and user id used to encrypt must be the ones stored beside the text, because
        // reading derives the key from them. The three are therefore written as a set.
        preferences_->SetString("SaveData", cipher_->Encrypt(plain, userID, time));
        preferences_->SetString("SimpleInfo", time);
        preferences_->SetString("UserID", userID);
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(preferences_->Save());
    }

    // The plain text of what the store holds, decrypted with the keys stored beside it.
    std::string Stored() {
        return cipher_->Decrypt(preferences_->GetString("SaveData"),
                                preferences_->GetString("UserID"),
                                preferences_->GetString("SimpleInfo"));
    }

    static std::string NamedSave(const std::string& userID, const std::string& name) {
        // Everything but the user id, the name and the device code keeps its default. The fixed
        // device code lets the transfer test tell it from the local one.
        GameSave save;
        save.UserID.SetValue(userID);
        save.PlayerName.SetValue(name);
        save.DeviceRandomID.SetValue("feedfacefeedfacefeedfacefeedface");
        return save.ToSaveText();
    }

    // A save text that is valid JSON but that the record reader refuses: its in-run record
    // nests deeper than the reader accepts.
    static std::string WithUnreadableInRunRecord(const std::string& text) {
        // 600 opening and 600 closing brackets balance, so the text is sound JSON and only its
        // depth is refused.
        const std::string deep = std::string(600, '[') + std::string(600, ']');
        std::string damaged = text;
        const std::string member = "\"IngameRecord\":null";
        const std::size_t at = damaged.find(member);
        // An ASSERT cannot be used in a function that returns a value. Were the member not found,
        // the replace below would throw std::out_of_range.
        EXPECT_NE(at, std::string::npos);
        damaged.replace(at, member.size(), "\"IngameRecord\":" + deep);
        return damaged;
    }

    static inline int next_ = 0;
    Engine::World world_;
    Framework::SingletonWorld::Scope scope_;
    Engine::HeadlessDriver driver_;
    fs::path folder_;
    std::unique_ptr<Engine::Preferences> preferences_;
    std::shared_ptr<TestCipher> cipher_ = std::make_shared<TestCipher>();
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<FakeAccount> account_ = std::make_shared<FakeAccount>();
    GameSaveManager* keeper_ = nullptr;
    BusRecorder recorder_;

    // Declared after the recorder, so the handles are destroyed before the object they call.
    Quarn::Event::SubscriptionList subscriptions_;
};

TEST_F(GameSaveManagerTest, AFreshInstallGetsANewNamedRecordThatIsNotWrittenYet) {
    keeper_->InitSave();
    ASSERT_NE(keeper_->SaveData(), nullptr);
    const std::string name = keeper_->SaveData()->PlayerName.Value().value_or("");
    // Nine letters and seven digits make 16. The check must stop the test on failure, as the lines
    // below index into the name.
    ASSERT_EQ(name.size(), 16u);
    EXPECT_EQ(name.substr(0, 9), "Tessarine");
    // The first digit is never zero, so the number lies between 1000000 and 9999999 and the name
    // keeps its length.
    EXPECT_TRUE(AllOf(name.substr(9), "0123456789") && name[9] != '0') << name;
    const std::string device = keeper_->SaveData()->DeviceRandomID.Value().value_or("");
    EXPECT_EQ(device.size(), 32u);
    EXPECT_TRUE(AllOf(device, "0123456789abcdef")) << device;
    // A new record stays in memory until the first write, so a start alone leaves no save in the
    // store.
    EXPECT_FALSE(preferences_->HasKey("SaveData"));
    EXPECT_FALSE(Framework::GameSaveDeserializationContext::IsDeserializing);
}

TEST_F(GameSaveManagerTest, ASaveWithoutItsTimeIsTreatedAsAFreshInstall) {
    // No time is stored, and without it the text cannot be decrypted. The keeper makes a new
    // record and does not throw, although "00" is no readable save.
    preferences_->SetString("SaveData", "00");
    ASSERT_TRUE(preferences_->Save());
    keeper_->InitSave();
    ASSERT_NE(keeper_->SaveData(), nullptr);
    EXPECT_EQ(keeper_->SaveData()->PlayerName.Value()->rfind("Tessarine", 0), 0u);
}

TEST_F(GameSaveManagerTest, AWriteStoresTheThreeKeysTogetherAndReadsBack) {
    keeper_->InitSave();
    // A new record starts with 1000 gold, so the second keeper below must find 1250.
    keeper_->SaveData()->Currency_Gold.Add(250, "Test");
    EXPECT_EQ(keeper_->SaveGame(), SaveResult::Saved);
    EXPECT_EQ(preferences_->GetString("UserID"), "net-user");
    EXPECT_EQ(preferences_->GetString("SimpleInfo"), std::to_string(kNow.ToUnixSeconds()));
    EXPECT_EQ(Stored(), keeper_->GetSaveString());

    // A second store on the same file proves the write reached the disk; a new keeper made
    // with it reads the save back.
    ASSERT_TRUE(keeper_->WaitForSave());
    Engine::Preferences reopened(folder_ / "prefs.db");
    const std::string written = keeper_->GetSaveString();
    GameSaveManager* reader = NewKeeper(Services(&reopened));
    reader->InitSave();
    ASSERT_NE(reader->SaveData(), nullptr);
    EXPECT_EQ(reader->SaveData()->Currency_Gold.Value(), 1250);
    EXPECT_EQ(reader->GetSaveString(), written);
}

TEST_F(GameSaveManagerTest, AStoredSaveWithADamagedInRunRecordIsRepairedOnce) {
    Store(WithUnreadableInRunRecord(NamedSave("user-1", "Mira")));
    keeper_->InitSave();
    ASSERT_NE(keeper_->SaveData(), nullptr);
    EXPECT_EQ(keeper_->SaveData()->PlayerName.Value(), "Mira");
    // The repair gives up the run in progress and keeps the rest, so the name survives.
    EXPECT_EQ(keeper_->SaveData()->IngameRecord, nullptr);
    // One message means one failed read and one repair that worked.
    ASSERT_EQ(recorder_.errors.size(), 1u);
    EXPECT_EQ(recorder_.errors[0],
              "SavedData Error, Delete InGameRecord. Info: UserID: {\n  \"Value\": \"user-1\"\n}, "
              "Name: {\n  \"Value\": \"Mira\"\n}");
    EXPECT_FALSE(Framework::GameSaveDeserializationContext::IsDeserializing);
}

TEST_F(GameSaveManagerTest, AStoredSaveWithAValueOfTheWrongKindIsNeverWrittenOver) {
    // Each member text must match the saved form exactly, since it is searched for and replaced.
    // All four damaged texts remain valid JSON, so what fails is the reading of a value.
    const struct {
        const char* what;
        const char* member;
        const char* damaged;
    } cases[] = {
        {"text for a number", R"("Currency_Gold":{"Value":1000})",
         R"("Currency_Gold":{"Value":"lots"})"},
        {"integer out of range", R"("StaminaRecoveryRate":{"Value":1200})",
         R"("StaminaRecoveryRate":{"Value":99999999999})"},
        {"non-map for a map", R"("Talents":{"valueList":[],"keyList":[],"Count":0})",
         R"("Talents":"none")"},
        {"array where an object belongs", R"("PlayerName":{"Value":"Mira"})",
         R"("PlayerName":["Mira"])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = NamedSave("user-1", "Mira");
        const std::size_t at = text.find(c.member);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string_view(c.member).size(), c.damaged);
        Store(text);
        // The encrypted text is kept to compare later: even a rewrite of the same save would be
        // noticed if its cipher text differed.
        const std::string cipher = preferences_->GetString("SaveData");
        // The recorder is shared by all the cases, and each one counts its own two messages.
        recorder_.errors.clear();
        GameSaveManager* keeper = NewKeeper();

        Engine::LogCapture log;
        keeper->InitSave();
        EXPECT_EQ(keeper->SaveData(), nullptr) << "no record with part of the save missing";
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "wrong kind"));
        // The first message comes from the failed read, the second from the read after the in-run
        // record was dropped. That repair cannot help, as the damage is elsewhere.
        ASSERT_EQ(recorder_.errors.size(), 2u) << "the repair is tried, and fails, once";
        EXPECT_EQ(recorder_.errors[0].rfind("SavedData Error, Delete InGameRecord.", 0), 0u);
        EXPECT_EQ(recorder_.errors[1].rfind("SavedData Error, Already Delete InGameRecord...", 0),
                  0u);
        EXPECT_FALSE(Framework::GameSaveDeserializationContext::IsDeserializing);

        // Even with a user id given there is no record to write, so both the direct save and the
        // one at quit must leave the store alone. Writing here would replace a save that might
        // still be recovered.
        keeper->SetUserID("user-1");
        EXPECT_EQ(keeper->SaveGame(), SaveResult::Refused);
        keeper->OnApplicationQuit();
        EXPECT_EQ(preferences_->GetString("SaveData"), cipher) << "the stored save is untouched";
        EXPECT_EQ(Stored(), text);
        // Removes this case's keeper before the next one is made; the destruction takes a frame.
        keeper->GetSceneObject().Destroy();
        driver_.RunFrames(1);
    }
}

TEST_F(GameSaveManagerTest, UnreadableStoredSavesEndTheLoginStepOrLeaveNoRecord) {
    Store(NamedSave("user-1", "Mira"), "user-1", "1714555800");
    preferences_->SetString("SimpleInfo", "1714555801");  // another key: the padding check fails
    ASSERT_TRUE(preferences_->Save());
    EXPECT_ANY_THROW(keeper_->InitSave());

    // This one is encrypted correctly, so it passes the decryption and fails only when its plain
    // text is parsed.
    Store("this is no save text");
    EXPECT_ANY_THROW(keeper_->InitSave());
    EXPECT_EQ(keeper_->SaveData(), nullptr);
}

TEST_F(GameSaveManagerTest, SetUserIdAdoptsKeepsOrDropsTheRecord) {
    keeper_->InitSave();
    // The new record has no user id yet, so it adopts this one. The same id again changes nothing,
    // not even the generation, and a different id drops the record, whose text then reads "null".
    keeper_->SetUserID("net-1");
    EXPECT_EQ(keeper_->SaveData()->UserID.Value(), "net-1");
    const std::uint64_t generation = keeper_->SaveGeneration();
    keeper_->SetUserID("net-1");
    EXPECT_EQ(keeper_->SaveGeneration(), generation);
    keeper_->SetUserID("net-2");
    EXPECT_EQ(keeper_->SaveData(), nullptr);
    EXPECT_EQ(keeper_->GetSaveString(), "null");
}

TEST_F(GameSaveManagerTest, TheAutoSaveWritesEveryTwentyFirstTick) {
    keeper_->InitSave();
    // Twenty ticks only count. The twenty-first writes and sets the count back to 0.
    for (int tick = 1; tick <= 20; ++tick) {
        keeper_->CheckSaveGame();
    }
    EXPECT_FALSE(preferences_->HasKey("SaveData"));
    keeper_->CheckSaveGame();
    EXPECT_TRUE(preferences_->HasKey("SaveData"));
    EXPECT_EQ(keeper_->CheckSaveTimes(), 0);
    // Removes the trace of the first write so the second can be seen. The second round then shows
    // that the count began again from zero.
    preferences_->DeleteKey("SaveData");
    for (int tick = 1; tick <= 20; ++tick) {
        keeper_->CheckSaveGame();
    }
    EXPECT_FALSE(preferences_->HasKey("SaveData"));
    keeper_->CheckSaveGame();
    EXPECT_TRUE(preferences_->HasKey("SaveData"));
}

TEST_F(GameSaveManagerTest, WritesAreRefusedInTheLoginSceneAndWithoutAValidClock) {
    keeper_->InitSave();
    world_.GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
    world_.GetSceneManager().RegisterScene("Lobby", [](Engine::Scene&) {});
    ASSERT_TRUE(world_.GetSceneManager().LoadScene("Login"));
    keeper_ = GameSaveManager::Current();  // the keeper does not survive a scene load
    ASSERT_EQ(keeper_, nullptr);
    keeper_ = NewKeeper();
    keeper_->InitSave();
    for (int tick = 0; tick < 5; ++tick) {
        keeper_->CheckSaveGame();
    }
    EXPECT_EQ(keeper_->SaveGame(), SaveResult::Refused);
    // A refused write leaves the count as it was, so the five ticks are still there. A write that
    // succeeds would have set it to 0.
    EXPECT_EQ(keeper_->CheckSaveTimes(), 5);
    ASSERT_TRUE(world_.GetSceneManager().LoadScene("Lobby"));
    // Loading the lobby has destroyed the login scene's keeper as well, so a new one is needed.
    keeper_ = NewKeeper();
    keeper_->InitSave();
    clock_->valid = false;
    EXPECT_EQ(keeper_->SaveGame(), SaveResult::Refused);
    // The quit obeys the same rule as a direct save: without a valid time nothing is written.
    keeper_->OnApplicationQuit();
    EXPECT_FALSE(preferences_->HasKey("SaveData"));
    clock_->valid = true;
    EXPECT_EQ(keeper_->SaveGame(), SaveResult::Saved);
    EXPECT_TRUE(preferences_->HasKey("SaveData"));
}

TEST_F(GameSaveManagerTest, AFailedWriteIsReportedAndKeepsTheStoredSave) {
    keeper_->InitSave();
    ASSERT_EQ(keeper_->SaveGame(), SaveResult::Saved);
    const std::string before = preferences_->GetString("SaveData");
    // Raises the count to 1, so that a failed write which reset it would show up below.
    keeper_->CheckSaveGame();
    cipher_->broken = true;
    Engine::LogCapture log;
    keeper_->SaveData()->Currency_Gem.Add(5, "Test");
    EXPECT_EQ(keeper_->SaveGame(), SaveResult::Failed);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The save could not be written"));
    EXPECT_EQ(keeper_->CheckSaveTimes(), 1);
    // The encryption fails before any key is set, so the earlier save stays whole.
    EXPECT_EQ(preferences_->GetString("SaveData"), before);
}

TEST_F(GameSaveManagerTest, ScrollTicketChangesRefreshTheBuyButtons) {
    keeper_->InitSave();
    keeper_->SaveData()->Currency_ScrollTicket_Epic.Add(2, "Test");
    EXPECT_EQ(recorder_.currencyRefreshes, 1);
    // Sets the value it already has and still sends a refresh, while adding zero below sends none.
    // The refresh thus follows the call and not a difference in value.
    keeper_->SaveData()->Currency_ScrollTicket_Epic.Set(2, "Test");
    EXPECT_EQ(recorder_.currencyRefreshes, 2);
    keeper_->SaveData()->Currency_ScrollTicket_Epic.Add(0, "Test");
    EXPECT_EQ(recorder_.currencyRefreshes, 2);
    keeper_->SaveData()->Currency_ScrollTicket_Normal.Add(1, "Test");
    EXPECT_EQ(recorder_.currencyRefreshes, 3);
}

TEST_F(GameSaveManagerTest, ATransferKeepsTheDeviceCodeAndStoresTheNewAccountTogether) {
    keeper_->InitSave();
    const std::string device = keeper_->SaveData()->DeviceRandomID.Value().value_or("");
    // The incoming save carries its own device code, which the local one must replace. The user id
    // goes the other way: it is taken from the transfer into the store and the account.
    ASSERT_TRUE(keeper_->LoadGameFromServer(NamedSave("moved-account", "Mira")));
    EXPECT_EQ(keeper_->SaveData()->PlayerName.Value(), "Mira");
    EXPECT_EQ(keeper_->SaveData()->DeviceRandomID.Value(), device);
    EXPECT_EQ(preferences_->GetString("UserID"), "moved-account");
    EXPECT_EQ(account_->id, "moved-account");
    // The stored triple stays readable: the save is keyed by the id stored beside it.
    EXPECT_EQ(Stored(), keeper_->GetSaveString());
}

TEST_F(GameSaveManagerTest, AnUnreadableTransferLeavesTheFormerRecordUntouched) {
    keeper_->InitSave();
    ASSERT_EQ(keeper_->SaveGame(), SaveResult::Saved);
    // The address is kept as well as the text, because a failed transfer must leave the same
    // object in place. Code holding a pointer to the record stays valid.
    GameSave* former = keeper_->SaveData();
    const std::string formerText = keeper_->GetSaveString();
    const std::string stored = preferences_->GetString("SaveData");
    const std::string texts[] = {
        "no json at all",
        "[1,2,3]",
        // Damage outside the in-run record: the repair cannot help.
        NamedSave("moved", "Mira")
            .replace(0, 1, "{\"x\":" + std::string(600, '[') + std::string(600, ']') + ","),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_FALSE(keeper_->LoadGameFromServer(text));
        EXPECT_EQ(keeper_->SaveData(), former);
        EXPECT_EQ(keeper_->GetSaveString(), formerText);
        EXPECT_EQ(preferences_->GetString("SaveData"), stored);
    }
}

// The process's peak resident size in kilobytes: a hostile text must not cost what its nesting
// or its length would multiply into.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The value is a high-water mark and never falls. A difference therefore shows only growth
    // beyond the earlier peak, and memory reused below it does not count.
    return usage.ru_maxrss;
}

std::string WithMember(std::string text, const std::string& member, const std::string& value) {
    const std::string key = "\"" + member + "\":";
    const std::size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << member;
    // Takes the first closing brace that is followed by a comma as the end of the value, and keeps
    // the comma. The member must therefore hold an object without inner objects and must not be
    // the last one in the text.
    const std::size_t end = text.find("},", at);
    text.replace(at, end + 1 - at, key + value);
    return text;
}

TEST_F(GameSaveManagerTest, ATransferThatBreaksTheValueRulesIsRefusedAndNothingIsLost) {
    keeper_->InitSave();
    // The account and the record get the same id, which differs from the "moved" of the transfers.
    // An id changed by a refused transfer would be noticed in either place.
    account_->id = "user-here";
    keeper_->SetUserID("user-here");
    ASSERT_EQ(keeper_->SaveGame(), SaveResult::Saved);
    GameSave* former = keeper_->SaveData();
    const std::string formerText = keeper_->GetSaveString();
    const std::string stored = preferences_->GetString("SaveData");
    const std::string good = NamedSave("moved", "Mira");
    const std::string deep100k = std::string(100000, '[') + std::string(100000, ']');
    const std::string deep30k = std::string(30000, '[') + std::string(30000, ']');
    std::string duplicated = good;
    // Placed right behind the opening brace. The text already has this member, so it now occurs
    // twice.
    duplicated.insert(1, R"("Currency_Gem":{"Value":5},)");
    // The last column is a part of the reason that the caller gets back, so each text must fail by
    // its own rule. The name of 7864320 bytes is still within the limit for a whole text and is
    // refused as a name; the text of 9 << 20 bytes, 9437184, is refused for its size.
    const struct {
        const char* what;
        std::string text;
        const char* why;
    } cases[] = {
        {"an empty object", "{}", "UserID is empty"},
        {"negative gems", WithMember(good, "Currency_Gem", R"({"Value":-999999999999})"),
         "Currency_Gem is -999999999999"},
        {"gold beyond any grant",
         WithMember(good, "Currency_Gold", R"({"Value":9000000000000000000})"),
         "Currency_Gold is 9000000000000000000"},
        {"a duplicated member", duplicated, "appears more than once"},
        {"a 7.5 MB name",
         WithMember(good, "PlayerName", "{\"Value\":\"" + std::string(7864320, 'n') + "\"}"),
         "PlayerName is 7864320 bytes long"},
        {"a name nested 100,000 deep",
         WithMember(good, "PlayerName", "{\"Value\":" + deep100k + "}"), "nested too deeply"},
        {"a record nested 30,000 deep", WithMember(good, "Talents", deep30k), "nested too deeply"},
        {"a text beyond any save", "{\"UserID\":{\"Value\":\"" + std::string(9 << 20, 'u') + "\"}}",
         "more than the"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const long before = PeakKilobytes();
        recorder_.errors.clear();
        std::string why;
        EXPECT_FALSE(keeper_->LoadGameFromServer(c.text, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why.substr(0, 200);
        EXPECT_LT(why.size(), 400u) << "the reason quotes none of the text";
        for (const std::string& message : recorder_.errors) {
            EXPECT_LT(message.size(), 1000u) << "operator messages quote excerpts only";
        }
        // The figures are in kilobytes, so 512 * 1024 stands for 512 MB.
        EXPECT_LT(PeakKilobytes() - before, 512 * 1024) << "peak memory grew by more than 512 MB";
        EXPECT_EQ(keeper_->SaveData(), former);
        EXPECT_EQ(keeper_->GetSaveString(), formerText);
        EXPECT_EQ(preferences_->GetString("SaveData"), stored);
        EXPECT_EQ(preferences_->GetString("UserID"), "user-here");
        EXPECT_EQ(account_->id, "user-here");
    }
}

TEST_F(GameSaveManagerTest, ATransferThatCannotBeStoredKeepsTheFormerSaveOnDisk) {
    keeper_->InitSave();
    account_->id = "user-here";
    keeper_->SetUserID("user-here");
    ASSERT_EQ(keeper_->SaveGame(), SaveResult::Saved);
    GameSave* former = keeper_->SaveData();
    const std::string stored = preferences_->GetString("SaveData");
    // Broken only after the first save, so there is a good one to lose. The incoming text itself
    // is valid and fails at the storing step.
    cipher_->broken = true;
    std::string why;
    EXPECT_FALSE(keeper_->LoadGameFromServer(NamedSave("moved", "Mira"), &why));
    EXPECT_NE(why.find("could not be stored"), std::string::npos) << why;
    // The record, the store and the account must all be back at the former user. A mixture would
    // leave a save that its stored id cannot open.
    EXPECT_EQ(keeper_->SaveData(), former);
    EXPECT_EQ(preferences_->GetString("SaveData"), stored);
    EXPECT_EQ(preferences_->GetString("UserID"), "user-here");
    EXPECT_EQ(account_->id, "user-here");
    cipher_->broken = false;
    // Still readable with the keys beside it, and equal to the record in memory.
    EXPECT_EQ(Stored(), keeper_->GetSaveString());
}

TEST_F(GameSaveManagerTest, StoredValuesOutOfRangeAreRepairedAndReported) {
    std::string text =
        WithMember(NamedSave("user-1", "Mira"), "Currency_Gem", R"({"Value":-999999999999})");
    // This number still fits in a signed 64-bit integer, whose limit is about 9.22 times 10 to the
    // 18th. It is read without error and caught by the range check alone.
    text = WithMember(text, "Currency_ScrollDust", R"({"Value":9000000000000000000})");
    text = WithMember(text, "PlayerName", "{\"Value\":\"" + std::string(500, 'n') + "\"}");
    Store(text);
    keeper_->InitSave();
    ASSERT_NE(keeper_->SaveData(), nullptr);
    const GameSave& save = *keeper_->SaveData();
    // A stored save is brought into range where a transfer would be refused: a negative amount
    // becomes 0, one too large becomes the maximum, and a long name is cut to the permitted bytes.
    EXPECT_EQ(save.Currency_Gem.Value(), 0);
    EXPECT_EQ(save.Currency_ScrollDust.Value(), SaveValueCheck::kMaxAmount);
    EXPECT_EQ(save.PlayerName.Value().value_or("").size(), SaveValueCheck::kMaxNameBytes);
    // One message for each of the three values that were changed.
    ASSERT_EQ(recorder_.errors.size(), 3u);
    EXPECT_NE(recorder_.errors[0].find("Currency_Gem was -999999999999, set to 0"),
              std::string::npos)
        << recorder_.errors[0];
}

TEST_F(GameSaveManagerTest, AStoredInRunRecordNestedAHundredThousandDeepIsDroppedInOnePass) {
    std::string text = NamedSave("user-1", "Mira");
    const std::string member = "\"IngameRecord\":null";
    text.replace(text.find(member), member.size(),
                 "\"IngameRecord\":" + std::string(100000, '[') + std::string(100000, ']'));
    Store(text);
    const long before = PeakKilobytes();
    keeper_->InitSave();
    // The text has 200,000 brackets, so this bound of 256 MB would be passed if each level of
    // nesting cost more than about 2.6 KB.
    EXPECT_LT(PeakKilobytes() - before, 256 * 1024);
    ASSERT_NE(keeper_->SaveData(), nullptr);
    EXPECT_EQ(keeper_->SaveData()->PlayerName.Value(), "Mira");
    EXPECT_EQ(keeper_->SaveData()->IngameRecord, nullptr);
    ASSERT_EQ(recorder_.errors.size(), 1u);
}

TEST_F(GameSaveManagerTest, LeavingTheForegroundWrites) {
    keeper_->InitSave();
    // Coming back to the foreground is reported by the same two calls with the opposite values,
    // and must not write.
    world_.SendApplicationPause(false);
    world_.SendApplicationFocus(true);
    EXPECT_FALSE(preferences_->HasKey("SaveData"));
    world_.SendApplicationFocus(false);
    EXPECT_TRUE(preferences_->HasKey("SaveData"));
    ASSERT_TRUE(preferences_->Save());
    // The key is removed and a new record made before each further trigger, so a key found
    // afterwards was written by that trigger.
    keeper_->ClearData();
    keeper_->InitSave();
    world_.SendApplicationPause(true);
    EXPECT_TRUE(preferences_->HasKey("SaveData"));
    keeper_->ClearData();
    keeper_->InitSave();
    world_.SendApplicationQuit();
    EXPECT_TRUE(preferences_->HasKey("SaveData"));
}

TEST_F(GameSaveManagerTest, TheQuitAndClearDataWaitUntilTheWriterHasPutThemOnDisk) {
    keeper_->InitSave();
    keeper_->SaveData()->Currency_Gold.Add(5, "Test");
    world_.SendApplicationQuit();
    EXPECT_FALSE(preferences_->HasPendingChanges()) << "the quit waited for the writer";
    {
        // Reads the file through a separate store, which shows what is on disk and not what is in
        // memory. The block closes it again before the deletion below.
        Engine::Preferences reopened(folder_ / "prefs.db");
        EXPECT_EQ(reopened.GetString("SaveData"), preferences_->GetString("SaveData"));
        EXPECT_EQ(reopened.GetString("UserID"), "net-user");
    }
    keeper_->ClearData();
    EXPECT_FALSE(preferences_->HasPendingChanges()) << "the deletion waited for the writer";
    Engine::Preferences reopened(folder_ / "prefs.db");
    EXPECT_FALSE(reopened.HasKey("SaveData"));
    EXPECT_FALSE(reopened.HasKey("UserID"));
}

TEST_F(GameSaveManagerTest, AFailedCommitReachesTheKeeperInTheNextFrameAndTheNextTickWritesAgain) {
    keeper_->InitSave();
    ASSERT_EQ(keeper_->SaveGame(), SaveResult::Saved);
    ASSERT_TRUE(keeper_->WaitForSave());
    fs::remove_all(folder_);  // the player's folder vanishes under the running game

    Engine::LogCapture log;
    keeper_->SaveData()->Currency_Gem.Add(5, "Test");
    EXPECT_EQ(keeper_->SaveGame(), SaveResult::Saved) << "handed to the writer";
    EXPECT_EQ(keeper_->CheckSaveTimes(), 0);
    // Waits for the writer, so the failure has certainly happened by now. The keeper has still
    // logged nothing, because it learns of the result in the next frame.
    EXPECT_FALSE(preferences_->Flush());
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "preferences store"));
    driver_.RunFrames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "The save could not be written to the preferences store"));
    // The failed commit moves the count to one tick before the next write, so the player does not
    // wait a whole interval for another try.
    EXPECT_EQ(keeper_->CheckSaveTimes(), GameSaveManager::kAutoSaveTicks - 1);
    keeper_->CheckSaveGame();
    EXPECT_EQ(keeper_->CheckSaveTimes(), 0) << "the next tick wrote again";

    // A wait that cannot put the save on disk says so at once.
    EXPECT_FALSE(keeper_->WaitForSave());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The save is not on disk yet"));
    // The changes stay pending after the failure, so they are not lost for a later attempt.
    EXPECT_TRUE(preferences_->HasPendingChanges());
}

TEST_F(GameSaveManagerTest, ClearDataDropsTheRecordAndEveryKey) {
    keeper_->InitSave();
    // This key does not belong to the save. It shows that the whole store is cleared and not just
    // the three save keys.
    preferences_->SetInt("FPS", 30);
    ASSERT_EQ(keeper_->SaveGame(), SaveResult::Saved);
    keeper_->ClearData();
    EXPECT_EQ(keeper_->GetSaveString(), "null");
    for (const char* key : {"SaveData", "SimpleInfo", "UserID", "FPS"}) {
        EXPECT_FALSE(preferences_->HasKey(key)) << key;
    }
}

TEST_F(GameSaveManagerTest, AKeeperMadeWithoutAServiceWritesNothingAndSaysWhy) {
    const struct {
        const char* what;
        // Each case takes one service out of a complete set. The lambdas capture nothing, so they
        // convert to plain function pointers.
        void (*drop)(SaveKeeperServices&);
        SaveResult result;
        const char* error;  // null: a refusal, which is not an error
    } cases[] = {
        {"no clock", [](SaveKeeperServices& s) { s.clock = nullptr; }, SaveResult::Refused,
         nullptr},
        {"no cipher", [](SaveKeeperServices& s) { s.cipher = nullptr; }, SaveResult::Failed,
         "no save cipher"},
        {"no account", [](SaveKeeperServices& s) { s.account = nullptr; }, SaveResult::Failed,
         "no account"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveKeeperServices services = Services();
        c.drop(services);
        GameSaveManager* keeper = NewKeeper(std::move(services));
        // The store is empty, so a new record is made without using the clock, cipher or account.
        // The lack shows only at the write.
        keeper->InitSave();
        ASSERT_NE(keeper->SaveData(), nullptr);
        Engine::LogCapture log;
        EXPECT_EQ(keeper->SaveGame(), c.result);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error));
        }
        EXPECT_FALSE(preferences_->HasKey("SaveData"));
        EXPECT_FALSE(preferences_->HasKey("UserID"));
    }

    SaveKeeperServices storeless = Services();
    storeless.preferences = nullptr;
    GameSaveManager* keeper = NewKeeper(std::move(storeless));
    // The store is the one service that reading cannot do without, so this fails already here and
    // leaves no record.
    EXPECT_THROW(keeper->InitSave(), std::runtime_error);
    EXPECT_EQ(keeper->SaveData(), nullptr);
}

}  // namespace
}  // namespace Quarn::Common
