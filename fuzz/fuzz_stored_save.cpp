// The stored save as the keeper reads it at login: the hexadecimal cipher text under the user
// id and write time stored beside it, decrypted and read (and repaired once when its in-run
// record is damaged). The first byte picks what the input is: odd, the stored cipher text
// itself; even, a plain save text that is first encrypted as a write would, so that the fuzzer
// reaches the reader through a valid cipher text too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "framework/attributes/GameSaveDeserializationContext.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/online/NetworkCryptography.h"
#include "framework/online/OnlineSettings.h"
#include "framework/singletons/SingletonWorld.h"
#include "fuzz/FuzzInput.h"

namespace {

namespace fs = std::filesystem;
using namespace Quarn;

constexpr const char* kUserID = "user-1";
constexpr const char* kTime = "1714555800";

// One world and one store for the whole run, in a temp folder removed at exit; each input only
// changes the store's pending values, which the keeper reads without a write to disk.
struct Harness {
    fs::path folder;
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Engine::HeadlessDriver driver{world};
    std::unique_ptr<Engine::Preferences> preferences;
    std::unique_ptr<Network::AppPreferences::Override> override;

    Harness()
        : folder(fs::temp_directory_path() / ("quarn-fuzz-save-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
        preferences = std::make_unique<Engine::Preferences>(folder / "prefs.db");
        override = std::make_unique<Network::AppPreferences::Override>(*preferences);
        Network::OnlineSettings settings = Network::OnlineSettings::Current();
        settings.cipherIv = "abcdefghijklmnop";
        Network::OnlineSettings::Install(settings);
    }
    ~Harness() {
        override.reset();
        preferences.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Harness* harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietConsole();
    static Harness shared;
    harness = &shared;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view body = Fuzz::TextOf(data + 1, size - 1);
    Engine::Preferences& preferences = *harness->preferences;
    if ((data[0] & 1) != 0) {
        preferences.SetString(Common::GameSaveManager::SaveKey, body);
    } else {
        preferences.SetString(Common::GameSaveManager::SaveKey,
                              Network::NetworkCryptography::EncryptAes(body, kUserID, kTime));
    }
    preferences.SetString(Common::GameSaveManager::MagicOperationKey, kTime);
    preferences.SetString(Common::GameSaveManager::UID_KEY, kUserID);

    Engine::SceneObject& object = harness->world.CreateObject("Keeper");
    auto& keeper = object.AddComponent<Common::GameSaveManager>(Common::SaveKeeperServices{
        harness->preferences.get(), Network::SaveTextCipher::FromSettings(), nullptr, nullptr});
    try {
        keeper.InitSave();
    } catch (const std::exception&) {
        // A save that cannot be decrypted or is no JSON object ends the login step; the keeper
        // promises that and nothing more.
    }
    if (Framework::GameSaveDeserializationContext::IsDeserializing) {
        Fuzz::Fail("the keeper left the save reader's assignment window open");
    }
    // The keeper goes at the end of a frame, with the records it read.
    object.Destroy();
    harness->driver.RunFrames(1);
    return 0;
}
