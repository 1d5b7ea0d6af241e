// GameSaveManager: keeps the player's one save record and its encrypted copy in the preferences.
#include "framework/keeper/GameSaveManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Crypto.h"
#include "engine/services/Json.h"
#include "engine/services/Preferences.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/save/SaveValueCheck.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/text/JsonRawMembers.h"
#include "framework/text/JsonTextReader.h"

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

// The member as the document model prints it (an attribute's indented object), or nothing; cut
// to an operator message's length, since the text that failed may hold anything. A value the
// bounded parse refuses is quoted as it was written.
std::string MemberText(const std::vector<Framework::JsonRawMembers::Member>& members,
                       std::string_view key) {
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->name == key) {
            const auto value = Engine::Json::Parse(it->value);
            return Engine::Json::Excerpt(value ? value->dump(2) : std::string(it->value));
        }
    }
    return {};
}

// The first top-level member name that the text gives twice (names compared as the save reader
// matches them, ignoring case), or nothing.
std::optional<std::string> MemberGivenTwice(std::string_view text) {
    const auto members = Framework::JsonRawMembers::Split(text);
    if (!members) {
        return std::nullopt;  // the reader says what is wrong with it
    }
    std::set<std::string> seen;
    for (const auto& member : *members) {
        std::string folded(member.name);
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!seen.insert(std::move(folded)).second) {
            return Engine::Json::Excerpt(member.name, 64);
        }
    }
    return std::nullopt;
}

// The three keys of one write, as the store holds them (absent keys as nothing).
struct StoredKeys {
    std::optional<std::string> save;
    std::optional<std::string> time;
    std::optional<std::string> user;
};

std::optional<std::string> Stored(const Engine::Preferences& preferences, std::string_view key) {
    return preferences.HasKey(key) ? std::optional(preferences.GetString(key)) : std::nullopt;
}

void Restore(Engine::Preferences& preferences, std::string_view key,
             const std::optional<std::string>& value) {
    if (value) {
        preferences.SetString(key, *value);
    } else {
        preferences.DeleteKey(key);
    }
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
    m_readError = error;
    Engine::Log::Error("The save text cannot be read: {}", error);
    // The repair drops the in-run record by its span in the text, without building a document
    // of what was refused: however deep or large that record is, it costs one pass. Not a JSON
    // object at all: the error ends the operation.
    std::string splitError;
    std::optional<std::vector<Framework::JsonRawMembers::Member>> members =
        Framework::JsonRawMembers::Split(text, &splitError);
    if (!members) {
        throw Framework::JsonReadError("The save text is no JSON object: " + splitError);
    }
    const std::string userID = MemberText(*members, "UserID");
    const std::string name = MemberText(*members, "PlayerName");
    if (repairAllowed) {
        SendOperatorError(fmt::format(
            "SavedData Error, Delete InGameRecord. Info: UserID: {}, Name: {}", userID, name));
        bool replaced = false;
        for (auto& member : *members) {
            if (member.name == "IngameRecord") {
                member.value = "\"\"";
                replaced = true;
            }
        }
        if (!replaced) {
            members->push_back({"IngameRecord", "\"\""});
        }
        return ReadSaveText(Framework::JsonRawMembers::Join(*members), false);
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
    // A value damaged on disk is brought back into range rather than costing the whole record.
    for (const std::string& repair : SaveValueCheck::Repair(*savedData)) {
        Engine::Log::Error("The stored save held a value out of range: {}", repair);
        SendOperatorError(fmt::format("SavedData Error, {}. UserID: {}, Name: {}", repair,
                                      savedData->UserID.Value().value_or(""),
                                      savedData->PlayerName.Value().value_or("")));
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

bool GameSaveManager::LoadGameFromServer(std::string_view text, std::string* refusal) {
    auto refuse = [refusal](std::string why) {
        Engine::Log::Error("The transferred save is refused, this device's save is kept: {}", why);
        if (refusal != nullptr) {
            *refusal = std::move(why);
        }
        return false;
    };
    if (!savedData) {
        return refuse("no save is loaded on this device");
    }
    if (auto twice = MemberGivenTwice(text)) {
        // A stored save reads a repeated member as its last; a text from another device that
        // says two things of one field is refused rather than read either way.
        return refuse("the member '" + *twice + "' appears more than once");
    }
    const std::shared_ptr<GameSave> former = savedData;
    const Framework::NullableText device = former->DeviceRandomID.Value();
    m_readError.clear();
    bool read = false;
    try {
        read = ReadSaveText(text, true);
    } catch (const std::exception& failure) {
        m_readError = failure.what();
    }
    if (!read || savedData == former) {
        return refuse(m_readError.empty() ? "the text is no save" : m_readError);
    }
    // The same value rules as a stored save, but a transfer that breaks one is refused whole:
    // there is a save on this device to keep, and the other account's is still on the server.
    const std::vector<std::string> problems = SaveValueCheck::Problems(*savedData, true);
    if (!problems.empty()) {
        RestoreRecord(former);
        return refuse(problems.size() == 1
                          ? problems.front()
                          : fmt::format("{} (and {} more)", problems.front(), problems.size() - 1));
    }
    savedData->DeviceRandomID.SetValue(device);
    savedData->InitPlayerAttributes();
    savedData->UpdateSaveVersion();
    if (!m_services.account || m_services.preferences == nullptr) {
        RestoreRecord(former);
        return refuse("the save keeper has no account or store to take the transferred save");
    }
    const std::string userID = savedData->UserID.Value().value_or("");
    const std::string formerID = m_services.account->UserID();
    Engine::Preferences& preferences = *m_services.preferences;
    const StoredKeys kept{Stored(preferences, SaveKey), Stored(preferences, MagicOperationKey),
                          Stored(preferences, UID_KEY)};
    m_services.account->SetNewID(userID);
    // The former save stays on disk until the new one is there and reads back: a transfer that
    // cannot be stored must not leave this device with neither.
    if (!WriteRecord(*savedData, userID) || !WaitForSave() || !StoredSaveReadsBack(userID)) {
        Restore(preferences, SaveKey, kept.save);
        Restore(preferences, MagicOperationKey, kept.time);
        Restore(preferences, UID_KEY, kept.user);
        WaitForSave();
        m_services.account->SetNewID(formerID);
        RestoreRecord(former);
        return refuse("the received save could not be stored on this device");
    }
    return true;
}

void GameSaveManager::RestoreRecord(const std::shared_ptr<GameSave>& former) {
    savedData = former;
    ++m_generation;
}

bool GameSaveManager::StoredSaveReadsBack(const std::string& userID) const {
    try {
        const Engine::Preferences& preferences = *m_services.preferences;
        const std::string plain =
            Cipher().Decrypt(preferences.GetString(SaveKey), preferences.GetString(UID_KEY),
                             preferences.GetString(MagicOperationKey));
        const std::unique_ptr<GameSave> back = GameSave::FromSaveText(plain);
        return back != nullptr && back->UserID.Value().value_or("") == userID;
    } catch (const std::exception& failure) {
        Engine::Log::Error("The stored save does not read back: {}", failure.what());
        return false;
    }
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
