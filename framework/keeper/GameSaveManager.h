// GameSaveManager: keeps the player's one save record and its encrypted copy in the preferences.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "framework/keeper/SaveKeeperServices.h"
#include "framework/save/GameSave.h"

namespace Quarn::Common {

/// What a call of SaveGame did.
enum class SaveResult {
    Saved,    ///< the three preference keys went to the store's writer together, for one commit
    Refused,  ///< no record, the scene "Login" or "Init", or no valid clock: nothing written
    Failed,   ///< the write could not be made or handed over (logged); nothing changed on disk
};

/// The keeper of the player's save record (`GameSave`). At login it reads the record from the
/// preferences store (decrypting it with the user id and write time stored beside it) or
/// creates one for a new player; it writes the record back, encrypted, when the app leaves the
/// foreground, every 21 ticks of the game clock's loop and when a subsystem asks; it hands out
/// the plain text for the server backup and replaces the record with a transferred one.
///
/// The three keys of a save ("SaveData", "SimpleInfo", "UserID") are always written together in
/// one transaction: a save can be read back only with the user id and time of its own write, so
/// a half-written set would lose the player's data. A write hands the keys to the store's writer
/// thread and returns; the quit, `ClearData` and a restart after a transfer wait for the disk
/// (`WaitForSave`). A commit that fails later is reported on the main thread (the keeper delivers
/// the store's results every frame): it is logged and the next auto-save tick writes again. A text
/// that cannot be read is repaired once by dropping its in-run record (both attempts are reported
/// to the operators); a transferred text that still cannot be read leaves the current record as it
/// was.
///
/// Records that are replaced stay alive (other subsystems may still hold their attributes) but
/// are no longer written. A component on the app root's object; main thread only.
///
/// Its preferences store, cipher, clock and account come with it when it is made (the start
/// scene gives it the app's), so that it never looks for them in process-wide state.
class GameSaveManager : public Engine::Component {
public:
    explicit GameSaveManager(SaveKeeperServices services);

    static constexpr std::string_view SaveKey = "SaveData";
    static constexpr std::string_view MagicOperationKey = "SimpleInfo";
    static constexpr std::string_view UID_KEY = "UserID";
    /// Ticks of the clock loop between two auto-saves.
    static constexpr int kAutoSaveTicks = 21;

    /// The keeper of the running app (the app root's), or null when there is none.
    static GameSaveManager* Current();
    /// The current record of the running app's keeper, or null.
    static GameSave* CurrentSave();

    /// Registers this keeper as the app's.
    void OnCreate() override;
    void OnDestroy() override;

    /// Reads the stored record or creates a new one, then binds and migrates it. Throws when the
    /// stored save cannot be decrypted or is no JSON object (the login step reports it); after
    /// two failed readings the current record stays what it was.
    void InitSave();
    /// Adopts the network user id into a new record, or drops a record of another account.
    void SetUserID(const std::string& userID);
    /// Replaces the record with a transferred plain save text, keeping this device's code, and
    /// stores it under the transferred account's id together with its user id. The text is read
    /// as strictly as a stored one and must keep the value rules (`SaveValueCheck`, a user id
    /// included). False, with a console error and the reason in `refusal`, when it cannot be
    /// read, breaks a rule or cannot be stored and read back; then the record, the account's id
    /// and the stored save are what they were.
    bool LoadGameFromServer(std::string_view text, std::string* refusal = nullptr);
    /// Writes the record, unless there is none, the scene is "Login" or "Init", or the game
    /// clock is not valid. Never waits for the disk; a failure to hand it over is logged and
    /// returned, a failed commit is reported later on the main thread.
    SaveResult SaveGame();
    /// Waits until every save handed to the store is on disk, for the moments that must not
    /// lose one (the quit, a restart into the login); false, with a console error, when some of
    /// it could not be written (it stays pending for the next save).
    bool WaitForSave();
    /// One tick of the auto-save: writes on the 21st tick since the last write.
    void CheckSaveGame();
    /// The plain save text of the record ("null" when there is none).
    std::string GetSaveString() const;
    /// Drops the record and deletes every preference key (of every subsystem), waiting until
    /// the deletion is on disk.
    void ClearData();
    /// The current record, or null.
    GameSave* SaveData() const { return savedData.get(); }
    /// Changes each time the current record is replaced or dropped, so that caches of values
    /// read from a record know when to read again.
    std::uint64_t SaveGeneration() const { return m_generation; }
    /// Ticks of the clock loop since the last write.
    int CheckSaveTimes() const { return checkSaveTimes; }

    /// Delivers the store's write results (failures reach the main thread here).
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    Engine::Preferences& Preferences() const;
    const SaveCipher& Cipher() const;
    bool ReadSaveText(std::string_view text, bool repairAllowed);
    void Replace(std::shared_ptr<GameSave> record);
    void RestoreRecord(const std::shared_ptr<GameSave>& former);
    bool StoredSaveReadsBack(const std::string& userID) const;
    void BindTicketHandlers(GameSave& record);
    bool WriteRecord(const GameSave& record, const std::string& userID);
    bool IsWriteAllowed() const;
    void OnStoreWriteFailed(const std::string& reason);

    SaveKeeperServices m_services;
    std::shared_ptr<GameSave> savedData;
    std::vector<std::shared_ptr<GameSave>> m_retired;
    std::string m_readError;
    int checkSaveTimes = 0;
    std::uint64_t m_generation = 0;
};

}  // namespace Quarn::Common
