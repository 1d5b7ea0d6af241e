// GameSave: the one persistent record of the player, and its exact save text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/attributes/PlayerAttribute.h"
#include "framework/attributes/PlayerAttributeDict.h"
#include "framework/attributes/PlayerAttributeWithLog.h"
#include "framework/save/FileSavedData.h"
#include "framework/save/LobbyBeginBuffSavedData.h"
#include "framework/save/QuarnItem.h"
#include "framework/values/FieldTable.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::Common {

using TextAttribute = Framework::PlayerAttribute<Framework::NullableText>;
using BoolAttribute = Framework::PlayerAttribute<bool>;
using IntAttribute = Framework::PlayerAttribute<std::int32_t>;
using LongAttribute = Framework::PlayerAttribute<std::int64_t>;
using DecimalAttribute = Framework::PlayerAttribute<Framework::Decimal>;
using DateTimeAttribute = Framework::PlayerAttribute<Framework::DateTime>;
using LoggedLong = Framework::PlayerAttributeWithLog<std::int64_t>;
using LoggedInt = Framework::PlayerAttributeWithLog<std::int32_t>;
using LoggedDecimal = Framework::PlayerAttributeWithLog<Framework::Decimal>;
using TextIntMap = Framework::PlayerAttributeDict<std::string, std::int32_t>;
using TextBoolMap = Framework::PlayerAttributeDict<std::string, bool>;
using TextFloatMap = Framework::PlayerAttributeDict<std::string, float>;
using TextTextMap = Framework::PlayerAttributeDict<std::string, Framework::NullableText>;
using IntTextMap = Framework::PlayerAttributeDict<std::int32_t, Framework::NullableText>;
using TextList = std::vector<std::string>;
using PresetList = std::vector<std::unique_ptr<IntTextMap>>;
using InRunRecord = std::shared_ptr<Save::FileSavedData>;
using LobbyBuffList = std::optional<std::vector<Save::LobbyBeginBuffSavedData>>;

// The record's fields in declaration order, which is also the member order of the save text:
// X(type, name, default). Every other list of fields (members, by-name lookup, text form,
// binding of the logged fields) is generated from this one.
#define QUARN_GAME_SAVE_FIELDS(X)                                  \
    X(TextAttribute, UserID, Framework::NullableText(""))          \
    X(TextAttribute, DeviceRandomID, Framework::NullableText(""))  \
    X(DateTimeAttribute, SaveTime, GameSave::Now())                \
    X(LoggedLong, Currency_Gold, 1000)                             \
    X(LoggedLong, Currency_Gem, 0)                                 \
    X(LoggedLong, Currency_FlagStone, 0)                           \
    X(LoggedLong, Currency_FlagLeaf, 0)                            \
    X(LoggedLong, Currency_ScrollStone, 0)                         \
    X(LoggedLong, Currency_ScrollDust, 0)                          \
    X(LoggedLong, Currency_PetGachaCoin, 0)                        \
    X(LoggedLong, Currency_PetFood, 0)                             \
    X(LoggedLong, Currency_PetTrainStone, 0)                       \
    X(LoggedLong, Currency_ScrollTicket_Normal, 0)                 \
    X(LoggedLong, Currency_ScrollTicket_Epic, 0)                   \
    X(LoggedLong, Currency_ChallengeTicket_Sub1, 0)                \
    X(LoggedLong, Currency_ChallengeTicket_Sub2, 0)                \
    X(LoggedLong, Currency_ChallengeTicket_Sub3, 0)                \
    X(LoggedLong, Currency_ChallengeTicket_Sub4, 0)                \
    X(LoggedLong, Card_NoAD, 0)                                    \
    X(LoggedLong, Card_Month, 0)                                   \
    X(LongAttribute, Card_Month_Timestamp, 0)                      \
    X(LoggedLong, Card_Lifetime, 0)                                \
    X(LoggedLong, CurrentStamina, 20)                              \
    X(LongAttribute, PermanentMaxStamina, 30)                      \
    X(IntAttribute, StaminaRecoveryRate, 1200)                     \
    X(LongAttribute, LastStaminaUpdate, 0)                         \
    X(LongAttribute, LastIdleIncome, 0)                            \
    X(IntAttribute, MaxIdleSeconds, 28800)                         \
    X(DecimalAttribute, IdleGoldRate, Framework::Decimal(10))      \
    X(DecimalAttribute, IdleGoldBonusPerc, Framework::Decimal(0))  \
    X(LongAttribute, LastCheckServerTime, 0)                       \
    X(LongAttribute, LastPlayDate, 0)                              \
    X(LongAttribute, LastPlayWeek, 0)                              \
    X(LongAttribute, LastPlayMonth, 0)                             \
    X(TextAttribute, PlayerName, Framework::NullableText("Ferno")) \
    X(IntAttribute, TalentPoint, 0)                                \
    X(TextIntMap, EnhanceGold, )                                   \
    X(TextIntMap, ProductPurchaseTimes, )                          \
    X(TextIntMap, DailyLimitPurchaseTimes, )                       \
    X(TextIntMap, WeeklyLimitPurchaseTimes, )                      \
    X(TextIntMap, MonthlyLimitPurchaseTimes, )                     \
    X(TextIntMap, GuaranteedRewardCounts, )                        \
    X(TextIntMap, DailyGiftTakeTimes, )                            \
    X(TextIntMap, Talents, )                                       \
    X(TextIntMap, Flags, )                                         \
    X(TextIntMap, SystemLock, )                                    \
    X(TextList, LifetimeLog, )                                     \
    X(TextList, TutorialRecord, )                                  \
    X(TextIntMap, StageBestScore, )                                \
    X(TextBoolMap, StageRewardClaimed, )                           \
    X(TextBoolMap, StageSkillUnlocked, )                           \
    X(IntAttribute, ScrollBook_UnlockingIdx, -1)                   \
    X(IntAttribute, ScrollBook_UnlockingTimestamp, 0)              \
    X(IntAttribute, ScrollBook_UnlockingSpeedUpTimes, 0)           \
    X(IntTextMap, ScrollBook_SlotEquipKey, )                       \
    X(TextIntMap, ScrollBook_ScrollLevel, )                        \
    X(TextIntMap, ScrollBook_ScrollExp, )                          \
    X(BoolAttribute, ScrollBook_Preset_FirstTimeInit, false)       \
    X(IntAttribute, ScrollBook_Preset_CurrentIdx, 0)               \
    X(PresetList, ScrollBook_Preset, )                             \
    X(IntAttribute, PassedMode, 0)                                 \
    X(IntAttribute, LastChooseDifficulty, 0)                       \
    X(InRunRecord, IngameRecord, )                                 \
    X(LobbyBuffList, ADBuffDatas, )                                \
    X(TextIntMap, Challenge_AdRemainTimes, )                       \
    X(TextIntMap, Challenge_RefillAdTimes, )                       \
    X(TextIntMap, Challenge_RefillTicket, )                        \
    X(TextFloatMap, Store_TodayDiscount, )                         \
    X(TextTextMap, Store_TodayRandomProduct, )                     \
    X(TextIntMap, Quest_Goal, )                                    \
    X(TextBoolMap, QuestReward_Daily_Received, )                   \
    X(TextBoolMap, QuestReward_Weekly_Received, )                  \
    X(IntAttribute, QuestPoint_Daily, 0)                           \
    X(IntAttribute, QuestPoint_Weekly, 0)                          \
    X(TextIntMap, ChapterQuest_State, )                            \
    X(IntAttribute, Pet_GachaLevel, 1)                             \
    X(IntAttribute, Pet_GachaExp, 0)                               \
    X(IntTextMap, Pet_Slot, )                                      \
    X(TextIntMap, Pet_Level, )                                     \
    X(TextIntMap, Pet_Exp, )                                       \
    X(LongAttribute, LastBackUpTime, 0)                            \
    X(TextAttribute, Mastery_ActivateWeapon, std::nullopt)         \
    X(TextAttribute, Mastery_UpgradingID, std::nullopt)            \
    X(IntAttribute, Mastery_UpgradeTimestamp, -1)                  \
    X(IntAttribute, Mastery_UnlockingSpeedUpTimes, 4)              \
    X(TextIntMap, Mastery_Level, )

/// The one persistent record of the player: every currency, card, counter, level, flag, stamp
/// and map that outlives a run, plus the in-run record of an unfinished run. Subsystems read
/// and change the fields directly; a field's name is also the item name under which its
/// resource travels in rewards and prices (`GetItems`, `GetValue`, `SetValue`).
///
/// The save text is the server backup's and the device transfer's payload, so its form is
/// fixed: one compact object with the fields in declaration order, every attribute as
/// {"Value": v}, maps as their parallel lists, then "CurrentMaxStamina". Reading fills a fresh
/// record: members match exactly or else ignoring case, unknown members are skipped, missing
/// ones keep their defaults. A value of the wrong kind (a text where a number belongs, an
/// integer out of its field's range, a map or attribute that is no object) fails the reading
/// like broken syntax, so that a record missing part of the player's data is never made.
///
/// The record has reference identity (subscribers hold on to its attributes), so it is neither
/// copied nor moved; the keeper owns it through a pointer. Main thread only.
class GameSave {
public:
    /// A pointer to a field, by the kinds that callers reaching fields by name handle;
    /// `OtherField` for every other field, std::monostate for a name that is no field.
    struct OtherField {
        template <class T>
        OtherField(T* /*field*/) {}
    };
    using FieldRef = std::variant<std::monostate, LoggedLong*, LoggedInt*, LoggedDecimal*,
                                  TextIntMap*, OtherField>;
    using Table = Framework::FieldTable<GameSave, FieldRef>;

    /// A new player's record: every field at its default, no in-run record.
    GameSave();
    GameSave(const GameSave&) = delete;
    GameSave& operator=(const GameSave&) = delete;

    QUARN_GAME_SAVE_FIELDS(QUARN_FIELD_MEMBER)

    /// The field table (names in declaration order, lookup, text form).
    static const Table& Fields();

    /// The save text of the record.
    std::string ToSaveText() const;
    /// Reads a save text into a new record, with logged attributes open to assignment while
    /// it reads. Null and `error` filled when the text is no JSON object or any value has the
    /// wrong kind (each such value is also named on the console).
    static std::unique_ptr<GameSave> FromSaveText(std::string_view text,
                                                  std::string* error = nullptr);

    /// Grants the items in list order (see the implementation notes); an amount too large for
    /// its field's integer type raises DecimalOverflow before any item is granted.
    void GetItems(const std::vector<std::shared_ptr<QuarnItem>>& items, std::string_view reason);
    /// The same with the reason's name.
    void GetItems(const std::vector<std::shared_ptr<QuarnItem>>& items, Log::ResourceReason reason);
    /// The value of the logged 64-bit field of that name; 0 when there is no such field;
    /// std::bad_cast for a field of another kind.
    std::int64_t GetValue(std::string_view fieldName);
    /// `Set(value, reason)` on the logged 64-bit field of that name; nothing when there is no
    /// such field; std::bad_cast for a field of another kind.
    void SetValue(std::string_view fieldName, std::int64_t value, std::string_view reason);
    /// The same with the reason's name.
    void SetValue(std::string_view fieldName, std::int64_t value, Log::ResourceReason reason);
    /// The ticket field of "Sub1" to "Sub4"; null for any other key.
    LoggedLong* Challenge_Ticket(std::string_view key);
    /// Marks a quest reward taken (weekly map when the id contains "Weekly"), once.
    void SetQuestRewardReceived(std::string_view questId, std::int32_t goal);
    /// Whether the quest reward was taken.
    bool CheckQuestReward(std::string_view questId, std::int32_t goal);

    /// Store a date-time's packed form into the long field (a plain set: its events fire).
    void SetLastPlayDate(const Framework::DateTime& time);
    void SetLastPlayWeek(const Framework::DateTime& time);
    void SetLastPlayMonth(const Framework::DateTime& time);
    void SetLastIdleIncome(const Framework::DateTime& time);
    void SetLastStaminaUpdate(const Framework::DateTime& time);
    /// The date-time read back from the packed form (0 gives 0001-01-01, unspecified kind).
    Framework::DateTime GetLastPlayDate() const;
    Framework::DateTime GetLastPlayWeek() const;
    Framework::DateTime GetLastPlayMonth() const;
    Framework::DateTime GetLastIdleIncome() const;
    Framework::DateTime GetLastStaminaUpdate() const;

    /// Binds every logged field: its bind name becomes the field name and its changes stamp
    /// `SaveTime`. The keeper calls it once after creating or reading a record.
    void InitPlayerAttributes();
    /// Migrates an older record: drops "Talent_Total" from `Talents` without an event, and sets
    /// up the scroll book's presets when they never were.
    void UpdateSaveVersion();
    /// The scroll book's equip presets (one per tab of the book).
    static constexpr int kScrollBookPresetCount = 3;
    /// Sets up the presets once per record: preset 0 takes over the single equip map of older
    /// records, the others open the same slots empty. Nothing once it was done. Runs at every
    /// read or creation of a record, so a run never starts before the presets exist.
    void SetupScrollBookPresets(int presetCount);
    /// `PermanentMaxStamina` + 20 while the month card runs (clock below
    /// `Card_Month_Timestamp`), else `PermanentMaxStamina`.
    std::int64_t CurrentMaxStamina() const;

    /// The game clock the record stamps and compares with (UTC). The game clock installs
    /// itself; until then the device's UTC time is used.
    static void SetClock(std::function<Framework::DateTime()> now);
    /// The clock's current time.
    static Framework::DateTime Now();
    /// Tells `GetItems` which names are scrolls of the catalogue (set by the configuration asset
    /// loader; none until then, so no name counts as a scroll).
    using ScrollLookup = std::function<bool(std::string_view name)>;
    static void SetScrollCatalogue(ScrollLookup isScroll);

private:
    void UpdateSaveTime(std::int64_t newValue);
    static std::string QuestRewardId(std::string_view questId, std::int32_t goal);
};

}  // namespace Quarn::Common
