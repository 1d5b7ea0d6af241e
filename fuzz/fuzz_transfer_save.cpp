// A transferred save as the device that redeems its code receives it: any text either replaces
// the record (then it names its account, keeps the value rules, and is on disk, readable, under
// that account) or is refused with a reason, and then the record, the account and the stored
// save are exactly what they were.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "framework/attributes/GameSaveDeserializationContext.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/NetworkCryptography.h"
#include "framework/save/SaveValueCheck.h"
#include "framework/singletons/SingletonWorld.h"
#include "fuzz/FuzzInput.h"

namespace {

namespace fs = std::filesystem;
using namespace Quarn;

// Time stands still and counts as valid from the start, so the wall clock cannot make the same
// input behave differently between runs.
class FixedClock final : public Common::SaveClock {
public:
    bool IsTimeValid() override { return true; }
    std::int32_t GetCurrentTimestamp() override { return 1714555800; }
};

// Holds the account id in memory only. The harness shares this object with the keeper, so an id
// set through SetNewID shows up here for the checks after each load.
class Account final : public Common::SaveAccount {
public:
    std::string UserID() const override { return id; }
    void SetNewID(const std::string& userID) override { id = userID; }
    std::string id = "user-here";
};

// Member order matters: scope and driver are built on world, so world is declared before them and
// outlives them. The keeper pointer owns nothing, because the component belongs to an object in
// world.
struct Harness {
    fs::path folder;
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Engine::HeadlessDriver driver{world};
    std::unique_ptr<Engine::Preferences> preferences;
    std::shared_ptr<Account> account = std::make_shared<Account>();
    Common::GameSaveManager* keeper = nullptr;

    // The process id in the folder name keeps fuzzers running side by side from sharing one store.
    Harness()
        : folder(fs::temp_directory_path() /
                 ("quarn-fuzz-transfer-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
        preferences = std::make_unique<Engine::Preferences>(folder / "prefs.db");
        keeper = &world.CreateObject("Keeper").AddComponent<Common::GameSaveManager>(
            Common::SaveKeeperServices{
                preferences.get(), std::make_shared<Network::SaveTextCipher>("abcdefghijklmnop"),
                std::make_shared<FixedClock>(), account});
        keeper->InitSave();
        keeper->SetUserID(account->id);
    }
    // Teardown runs against the order of setup. The keeper was given a raw pointer to the
    // preferences, so its object is destroyed and a frame is run before they are released, and the
    // folder goes last. With the error code, a failed removal does not throw out of the
    // destructor.
    ~Harness() {
        keeper->GetSceneObject().Destroy();
        driver.RunFrames(1);
        preferences.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Harness* harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietConsole();
    // Built once, on the first call, and kept until the process exits. Inputs therefore share one
    // keeper and store, and each starts from the save that the last taken input left.
    static Harness shared;
    harness = &shared;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Common::GameSaveManager& keeper = *harness->keeper;
    Engine::Preferences& preferences = *harness->preferences;
    // The pointer is kept along with the text, so that a refused load which swaps in an equal copy
    // is noticed too.
    Common::GameSave* former = keeper.SaveData();
    const std::string formerText = keeper.GetSaveString();
    const std::string formerStored = preferences.GetString(Common::GameSaveManager::SaveKey);
    const std::string formerID = harness->account->id;

    std::string refusal;
    const bool taken = keeper.LoadGameFromServer(Fuzz::TextOf(data, size), &refusal);
    // Checked before the outcomes part, because the flag must be down after a refusal as well as
    // after a success.
    if (Framework::GameSaveDeserializationContext::IsDeserializing) {
        Fuzz::Fail("the keeper left the save reader's assignment window open");
    }
    if (!taken) {
        if (refusal.empty()) {
            Fuzz::Fail("a refused transfer gave no reason");
        }
        if (keeper.SaveData() != former || keeper.GetSaveString() != formerText ||
            preferences.GetString(Common::GameSaveManager::SaveKey) != formerStored ||
            harness->account->id != formerID) {
            Fuzz::Fail("a refused transfer changed the save, the store or the account");
        }
        return 0;
    }
    Common::GameSave* taken_save = keeper.SaveData();
    // The null test comes first, since the value check dereferences the save.
    if (taken_save == nullptr || taken_save == former ||
        !Common::SaveValueCheck::Problems(*taken_save, true).empty()) {
        Fuzz::Fail("a transfer was taken that breaks the value rules");
    }
    // A save without a user id compares as empty text, so it fails against an account such as
    // "user-here".
    if (harness->account->id != taken_save->UserID.Value().value_or("") ||
        preferences.GetString(Common::GameSaveManager::UID_KEY) != harness->account->id) {
        Fuzz::Fail("a taken transfer is not stored under its account");
    }
    return 0;
}
