// InRunRecords: the small records inside the in-run record (scrolls, hero attributes, skill
// and weapon cooldowns, timed buffs, area nodes) and three records of the save format that no
// run fills.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/save/RecordValues.h"
#include "framework/values/FieldTable.h"

namespace Quarn::Save {

#define QUARN_SCROLL_SAVED_DATA_FIELDS(X) \
    X(std::string, name, )                \
    X(std::int32_t, activeTimes, 0)       \
    X(std::vector<ExtraValue>, extraData, )

/// One owned scroll: its catalogue name, how often it was received and its own resume state.
class ScrollSavedData {
public:
    QUARN_SCROLL_SAVED_DATA_FIELDS(QUARN_FIELD_MEMBER)
    static const Framework::FieldTable<ScrollSavedData>& Fields();
};

#define QUARN_PLAYER_DATA_SAVED_DATA_FIELDS(X) \
    X(std::string, type, )                     \
    X(std::string, key, )                      \
    X(SavedNumber, value, )

/// One attribute of the hero sheet: its kind ("int", "float" or "long"), its ability key and
/// its value. Integer kinds keep their value whole (see `SavedNumber`).
class PlayerDataSavedData {
public:
    QUARN_PLAYER_DATA_SAVED_DATA_FIELDS(QUARN_FIELD_MEMBER)
    static const Framework::FieldTable<PlayerDataSavedData>& Fields();
};

#define QUARN_ACTIVE_SKILL_SAVED_DATA_FIELDS(X) \
    X(std::string, Name, )                      \
    X(float, curCD, 0.0f)                       \
    X(float, fullCD, 0.0f)                      \
    X(float, curKill, 0.0f)                     \
    X(float, fullKill, 0.0f)

/// The cooldown of one active skill: seconds left of the full time, and kill progress.
class ActiveSkillSavedData {
public:
    ActiveSkillSavedData() = default;
    explicit ActiveSkillSavedData(std::string skillName) : Name(std::move(skillName)) {}

    QUARN_ACTIVE_SKILL_SAVED_DATA_FIELDS(QUARN_FIELD_MEMBER)
    static const Framework::FieldTable<ActiveSkillSavedData>& Fields();

    void AddTimeCD(float cur, float full) {
        curCD = cur;
        fullCD = full;
    }
    void AddKill(float cur, float full) {
        curKill = cur;
        fullKill = full;
    }
};

#define QUARN_TEMP_BUFF_SAVED_DATA_FIELDS(X) \
    X(std::string, SourceName, )             \
    X(std::string, Key, )                    \
    X(float, Value, 0.0f)                    \
    X(float, RemainTime, 0.0f)

/// One timed buff on the hero: its source, ability key, value and seconds left.
class TempBuffSavedData {
public:
    QUARN_TEMP_BUFF_SAVED_DATA_FIELDS(QUARN_FIELD_MEMBER)
    static const Framework::FieldTable<TempBuffSavedData>& Fields();
};

#define QUARN_PLAYER_WEAPON_SAVED_DATA_FIELDS(X) X(std::vector<float>, SwordCDList, )

/// The current cooldown of each flying sword, in the order of the hero's summons.
class PlayerWeaponSavedData {
public:
    QUARN_PLAYER_WEAPON_SAVED_DATA_FIELDS(QUARN_FIELD_MEMBER)
    static const Framework::FieldTable<PlayerWeaponSavedData>& Fields();
};

#define QUARN_AREA_NODE_SAVED_DATA_FIELDS(X)                     \
    X(std::int32_t, EventType, 0)                                \
    X(std::int32_t, BaseAreaType, 0)                             \
    X(std::int32_t, Level, 0)                                    \
    X(Framework::NullableText, ID, )                             \
    X(Framework::RawJson, baseAreaConfig, )                      \
    X(Framework::RawJson, eventConfig, )                         \
    X(std::optional<std::vector<std::string>>, NextNodeIDList, ) \
    X(Framework::RawJson, EventSettingData, )

/// One area node as the record stores the run's tree. Only the event kind, level, id and links
/// carry over on resume; the configuration members and the event row are kept as the run wrote
/// them (the selectors choose the assets anew), so the record reads back unchanged.
class AreaNodeSavedData {
public:
    QUARN_AREA_NODE_SAVED_DATA_FIELDS(QUARN_FIELD_MEMBER)
    static const Framework::FieldTable<AreaNodeSavedData>& Fields();
};

#define QUARN_EXP_SAVED_DATA_FIELDS(X) \
    X(std::int32_t, CurLevel, 0)       \
    X(float, CurExp, 0.0f)             \
    X(float, CurLevelExpLimit, 0.0f)

/// A level and its experience, as the save format defines it; nothing creates or reads it.
class ExpSavedData {
public:
    ExpSavedData() = default;
    /// Copies a level's state (the run's experience record has these three members).
    template <class Exp>
    requires requires(const Exp& exp) {
        exp.CurLevel;
        exp.CurExp;
        exp.CurLevelExpLimit;
    }
    explicit ExpSavedData(const Exp& exp)
        : CurLevel(static_cast<std::int32_t>(exp.CurLevel)),
          CurExp(static_cast<float>(exp.CurExp)),
          CurLevelExpLimit(static_cast<float>(exp.CurLevelExpLimit)) {}

    QUARN_EXP_SAVED_DATA_FIELDS(QUARN_FIELD_MEMBER)
    static const Framework::FieldTable<ExpSavedData>& Fields();
};

#define QUARN_INGAME_BEGIN_BUFF_SAVED_DATA_FIELDS(X) \
    X(std::string, key, )                            \
    X(float, value, 0.0f)

/// An ability key and value, as the save format defines it; nothing creates or reads it.
class IngameBeginBuffSavedData {
public:
    IngameBeginBuffSavedData() = default;
    IngameBeginBuffSavedData(std::string buffKey, float buffValue)
        : key(std::move(buffKey)), value(buffValue) {}

    QUARN_INGAME_BEGIN_BUFF_SAVED_DATA_FIELDS(QUARN_FIELD_MEMBER)
    static const Framework::FieldTable<IngameBeginBuffSavedData>& Fields();
};

}  // namespace Quarn::Save
