// FileSavedData: the in-run record of an unfinished run, carried inside the player's save.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/vocab/GameMode.h"
#include "framework/values/FieldTable.h"

namespace Quarn::Save {

#define QUARN_FILE_SAVED_DATA_FIELDS(X)                         \
    X(::Quarn::Main::GameMode, Mode, ::Quarn::Main::GameMode{}) \
    X(std::vector<std::string>, PassedAreaRecord, )             \
    X(::Quarn::Framework::NullableText, AreaID, )               \
    X(float, Exp, 0.0f)                                         \
    X(::Quarn::Framework::RawJson, Map, )                       \
    X(::Quarn::Framework::RawJson, FlagData, )                  \
    X(::Quarn::Framework::RawJson, ScrollData, )                \
    X(::Quarn::Framework::RawJson, PlayerData, )                \
    X(::Quarn::Framework::RawJson, ActiveSkillData, )           \
    X(::Quarn::Framework::RawJson, TempBuffData, )              \
    X(::Quarn::Framework::RawJson, WeaponData, )

/// The snapshot of an unfinished run from which it can be resumed: written into the save text
/// as an object of its members in declaration order (the save field `IngameRecord`), or null
/// when there is no unfinished run. The save record, its keeper and the app root only carry it.
///
/// The mode, the passed areas, the area being played and the experience are typed here; the
/// area tree, buff counts, scrolls, hero attributes, skill cooldowns, timed buffs and weapon
/// cooldowns are kept as the exact JSON the run wrote, so a record always survives a save and
/// load unchanged, until the run's own record types take their place.
class FileSavedData {
public:
    QUARN_FILE_SAVED_DATA_FIELDS(QUARN_FIELD_MEMBER)

    /// The field table (names, JSON form).
    static const Framework::FieldTable<FileSavedData>& Fields();
};

/// Writes the record, or null when there is none.
void WriteJsonValue(Framework::JsonTextWriter& writer,
                    const std::shared_ptr<FileSavedData>& record);
/// Reads the record: null, or an empty string (what a repaired save holds), gives none.
bool ReadJsonValue(Framework::JsonTextReader& reader, std::shared_ptr<FileSavedData>& record);

}  // namespace Quarn::Save
