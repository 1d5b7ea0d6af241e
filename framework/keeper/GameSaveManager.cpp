// GameSaveManager: keeps the player's one save record and its encrypted copy in the preferences.
#include "framework/keeper/GameSaveManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Crypto.h"
#include "engine/services/Preferences.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/playstate/PlayState.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/text/JSON.h"

namespace Quarn::Common {

namespace {

Engine::Ref<GameSaveManager>& Registered() {
    static Engine::Ref<GameSaveManager> keeper;
    return keeper;
}

// Newly created players are told apart by a seven-digit number; nothing depends on it being
// unpredictable, but a seed of the secure source keeps two devices from sharing a sequence.
std::int32_t DrawPlayerNumber() {
    const Engine::Crypto::Bytes seed = Engine::Crypto::RandomBytes(8);
    std::uint64_t value = 0;
    for (const std::uint8_t byte : seed) {
        value = (value << 8) | byte;
    }
    Engine::Random random(value);
    return random.Range(1000000, 10000000);
}

// The member as the document model prints it (an attribute's indented object), or nothing.
std::string MemberText(const Framework::JSON& object, const char* key) {
    const Framework::JSON::Node* member = object.Get(key);
    return member == nullptr ? std::string() : member->dump(2);
}

void SendOperatorError(const std::string& message) {
    Bus::Send<Bus::NotifyDiscord_Error>(message);
}

}  // namespace

GameSaveManager* GameSaveManager::Current() {
    if (GameSaveManager* keeper = Registered().Get()) {
        return keeper;
    }
    Engine::World* world = Framework::SingletonWorld::Get();
    GameSaveManager* found = world != nullptr ? world->FindFirstActive<GameSaveManager>() : nullptr;
    Registered() = found;
    return found;
}

GameSave* GameSaveManager::CurrentSave() {
    GameSaveManager* keeper = Current();
    return keeper != nullptr ? keeper->SaveData() : nullptr;
}

void GameSaveManager::OnCreate() {
    if (Registered().Get() == nullptr) {
        Registered() = this;
    }
    // Held weakly by the store's event: a keeper that goes is skipped, whichever dies first.
    if (m_services.preferences != nullptr) {
        m_services.preferences->OnWriteFailed.Add(this, &GameSaveManager::OnStoreWriteFailed);
    }
}

void GameSaveManager::OnUpdate() {
    // A keeper on its way out may outlive its store by the rest of the frame.
    if (m_services.preferences != nullptr && !IsDestroyed()) {
        m_services.preferences->DeliverWriteResults();
    }
}

void GameSaveManager::OnStoreWriteFailed(const std::string& reason) {
    Engine::Log::Error("The save could not be written to the preferences store: {}", reason);
    // As when the write failed at once: the next tick of the auto-save tries again.
    checkSaveTimes = std::max(checkSaveTimes, kAutoSaveTicks - 1);
}

void GameSaveManager::OnDestroy() {
    if (Registered().Get() == this) {
        Registered() = nullptr;
    }
}

GameSaveManager::GameSaveManager(SaveKeeperServices services) : m_services(std::move(services)) {}

Engine::Preferences& GameSaveManager::Preferences() const {
    if (m_services.preferences == nullptr) {
        throw std::runtime_error("the save keeper has no preferences store");
    }
    return *m_services.preferences;
}

const SaveCipher& GameSaveManager::Cipher() const {
    if (m_services.cipher == nullptr) {
        throw std::runtime_error("the save keeper has no save cipher");
    }
    return *m_services.cipher;
}

void GameSaveManager::Replace(std::shared_ptr<GameSave> record) {
    if (savedData) {
        m_retired.push_back(std::move(savedData));
    }
    savedData = std::move(record);
    ++m_generation;
}

bool GameSaveManager::ReadSaveText(std::string_view text, bool repairAllowed) {
    std::string error;
    std::unique_ptr<GameSave> record;
    try {
        record = GameSave::FromSaveText(text, &error);
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    if (record) {
        Replace(std::shared_ptr<GameSave>(std::move(record)));
        return true;
    }
    Engine::Log::Error("The save text cannot be read: {}", error);
    // Not a JSON object at all: the wrapper's parse error ends the operation.
    Framework::JSON json(text);
    json.Set("IngameRecord", "");
    const std::string userID = MemberText(json, "UserID");
    const std::string name = MemberText(json, "PlayerName");
    if (repairAllowed) {
        SendOperatorError(fmt::format(
            "SavedData Error, Delete InGameRecord. Info: UserID: {}, Name: {}", userID, name));
        return ReadSaveText(json.Serialized(), false);
    }
    SendOperatorError(
        fmt::format("SavedData Error, Already Delete InGameRecord... Info: UserID: {}, Name: {}",
                    userID, name));
    return false;
}

void GameSaveManager::BindTicketHandlers(GameSave& record) {
    auto refresh = [](std::int64_t) { Bus::Send<Bus::UpdateCurrencyButtonText>(); };
    record.Currency_ScrollTicket_Normal.OnValueUpdated.Add(refresh);
    record.Currency_ScrollTicket_Epic.OnValueUpdated.Add(refresh);
}

void GameSaveManager::InitSave() {
    Engine::Preferences& preferences = Preferences();
    if (preferences.HasKey(SaveKey) && preferences.HasKey(MagicOperationKey)) {
        const std::string plain =
            Cipher().Decrypt(preferences.GetString(SaveKey), preferences.GetString(UID_KEY),
                             preferences.GetString(MagicOperationKey));
        ReadSaveText(plain, true);
    } else {
        auto record = std::make_shared<GameSave>();
        record->PlayerName.SetValue(fmt::format("Tessarine{}", DrawPlayerNumber()));
        Replace(std::move(record));
    }
    if (!savedData) {
        return;
    }
    const Framework::NullableText device = savedData->DeviceRandomID.Value();
    if (!device || device->empty()) {
        savedData->DeviceRandomID.SetValue(Engine::Guid::NewGuid().ToHex());
    }
    savedData->InitPlayerAttributes();
    savedData->UpdateSaveVersion();
    if (Main::PlayState::IsExist()) {
        Main::PlayState::Instance()->CurMode =
            static_cast<Main::GameMode>(savedData->LastChooseDifficulty.Value());
    }
    BindTicketHandlers(*savedData);
}

void GameSaveManager::SetUserID(const std::string& userID) {
    if (!savedData) {
        return;
    }
    const Framework::NullableText own = savedData->UserID.Value();
    if (!own || own->empty()) {
        savedData->UserID.SetValue(userID);
    } else if (*own != userID) {
        Engine::Log::Warning("The stored save belongs to another account; it is not used");
        Replace(nullptr);
    }
}

bool GameSaveManager::LoadGameFromServer(std::string_view text) {
    if (!savedData) {
        Engine::Log::Error("A transferred save arrived while no save is loaded; it is ignored");
        return false;
    }
    const std::shared_ptr<GameSave> former = savedData;
    const Framework::NullableText device = former->DeviceRandomID.Value();
    bool read = false;
    try {
        read = ReadSaveText(text, true);
    } catch (const std::exception& failure) {
        Engine::Log::Error("The transferred save is no save text: {}", failure.what());
    }
    if (!read || savedData == former) {
        Engine::Log::Error("The transferred save cannot be read; the current save is kept");
        return false;
    }
    savedData->DeviceRandomID.SetValue(device);
    savedData->InitPlayerAttributes();
    savedData->UpdateSaveVersion();
    const std::string userID = savedData->UserID.Value().value_or("");
    if (m_services.account) {
        m_services.account->SetNewID(userID);
    } else {
        Engine::Log::Error("The save keeper has no account to take the transferred user id");
    }
    // The new user id is stored together with the save it keys: a "UserID" that reached the
    // disk without its save would make the stored save unreadable.
    if (!WriteRecord(*savedData, userID)) {
        Engine::Log::Error("The transferred save could not be stored yet; the next save writes it");
    }
    return true;
}

bool GameSaveManager::IsWriteAllowed() const {
    if (!savedData) {
        return false;
    }
    if (Engine::World* world = Framework::SingletonWorld::Get()) {
        const std::string& scene = world->GetSceneManager().ActiveSceneName();
        if (scene == "Login" || scene == "Init") {
            return false;
        }
    }
    return m_services.clock != nullptr && m_services.clock->IsTimeValid();
}

bool GameSaveManager::WriteRecord(const GameSave& record, const std::string& userID) {
    try {
        const std::string text = record.ToSaveText();
        if (m_services.clock == nullptr) {
            throw std::runtime_error("the save keeper has no clock");
        }
        const std::string timestamp = std::to_string(m_services.clock->GetCurrentTimestamp());
        const std::string cipher = Cipher().Encrypt(text, userID, timestamp);
        Engine::Preferences& preferences = Preferences();
        preferences.SetString(SaveKey, cipher);
        preferences.SetString(MagicOperationKey, timestamp);
        preferences.SetString(UID_KEY, userID);
        if (!preferences.Save()) {
            Engine::Log::Error("The save could not be written to the preferences store");
            return false;
        }
        return true;
    } catch (const std::exception& failure) {
        Engine::Log::Error("The save could not be written: {}", failure.what());
        return false;
    }
}

SaveResult GameSaveManager::SaveGame() {
    if (!IsWriteAllowed()) {
        return SaveResult::Refused;
    }
    if (m_services.account == nullptr) {
        Engine::Log::Error("The save could not be written: the save keeper has no account");
        return SaveResult::Failed;
    }
    if (!WriteRecord(*savedData, m_services.account->UserID())) {
        return SaveResult::Failed;
    }
    checkSaveTimes = 0;
    return SaveResult::Saved;
}

void GameSaveManager::CheckSaveGame() {
    ++checkSaveTimes;
    if (checkSaveTimes >= kAutoSaveTicks) {
        SaveGame();
    }
}

std::string GameSaveManager::GetSaveString() const {
    return savedData ? savedData->ToSaveText() : std::string("null");
}

bool GameSaveManager::WaitForSave() {
    if (m_services.preferences == nullptr) {
        return false;
    }
    const bool written = m_services.preferences->Flush();
    m_services.preferences->DeliverWriteResults();
    if (!written) {
        Engine::Log::Error("The save is not on disk yet: the preferences store could not write it");
    }
    return written;
}

void GameSaveManager::ClearData() {
    Replace(nullptr);
    Engine::Preferences& preferences = Preferences();
    preferences.DeleteAll();
    if (!WaitForSave()) {
        Engine::Log::Error("The deleted data could not be removed from the preferences store");
    }
}

void GameSaveManager::OnApplicationPause(bool paused) {
    if (paused) {
        SaveGame();
    }
}

void GameSaveManager::OnApplicationFocus(bool focused) {
    if (!focused) {
        SaveGame();
    }
}

void GameSaveManager::OnApplicationQuit() {
    SaveGame();
    WaitForSave();
}

}  // namespace Quarn::Common
