// FileSavedData: the in-run record of an unfinished run, carried inside the player's save.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/save/InRunRecords.h"
#include "framework/save/RecordValues.h"
#include "framework/values/FieldTable.h"
#include "framework/vocab/GameMode.h"

namespace Quarn::Save {

using AreaNodeLayers = std::vector<std::vector<AreaNodeSavedData>>;

#define QUARN_FILE_SAVED_DATA_FIELDS(X)                                    \
    X(::Quarn::Main::GameMode, Mode, ::Quarn::Main::GameMode{})            \
    X(std::vector<std::string>, PassedAreaRecord, )                        \
    X(::Quarn::Framework::NullableText, AreaID, )                          \
    X(float, Exp, 0.0f)                                                    \
    X(std::optional<AreaNodeLayers>, Map, )                                \
    X(std::optional<FlagCounts>, FlagData, )                               \
    X(std::optional<std::vector<ScrollSavedData>>, ScrollData, )           \
    X(std::optional<std::vector<PlayerDataSavedData>>, PlayerData, )       \
    X(std::optional<std::vector<ActiveSkillSavedData>>, ActiveSkillData, ) \
    X(std::optional<std::vector<TempBuffSavedData>>, TempBuffData, )       \
    X(std::optional<PlayerWeaponSavedData>, WeaponData, )

/// The snapshot of an unfinished run from which it can be resumed: written into the save text
/// as an object of its members in declaration order (the save field `IngameRecord`), or null
/// when there is no unfinished run. The run's record keeper fills and applies it; the save
/// record, its keeper and the app root only carry it.
///
/// The record travels in backups and device transfers, so it is read as outside input: counts
/// and list lengths are held to `InRunRecordLimits`, hero attributes under keys the record does
/// not carry are dropped, each with a console error; a value of the wrong kind fails the save's
/// reading, so that the keeper's repair drops the record and keeps the rest of the save.
class FileSavedData {
public:
    QUARN_FILE_SAVED_DATA_FIELDS(QUARN_FIELD_MEMBER)

    /// The field table (names, JSON form).
    static const Framework::FieldTable<FileSavedData>& Fields();
};

/// The bounds a record read from text is held to: far above what any run reaches, low enough
/// that the loops that replay a record (one buff per count, one scroll grant per stack) stay
/// short.
struct InRunRecordLimits {
    /// Elements of any one list, layers of the tree and nodes of one layer, buff count keys.
    static constexpr std::size_t kMaxListLength = 512;
    /// A buff's count and a scroll's stack count.
    static constexpr std::int32_t kMaxCount = 999;
};

/// The ability keys of the hero attributes a record carries, in their stored order.
const std::vector<std::string>& InRunRecordAttributeKeys();

/// Holds a record to `InRunRecordLimits` and drops hero attributes under other keys, with a
/// console error for each change. False when the record cannot be used at all (an unknown
/// mode).
bool BoundInRunRecord(FileSavedData& record);

/// Writes the record, or null when there is none.
void WriteJsonValue(Framework::JsonTextWriter& writer,
                    const std::shared_ptr<FileSavedData>& record);
/// Reads the record: null, or an empty string (what a repaired save holds), gives none. The
/// record read is held to its bounds (`BoundInRunRecord`).
bool ReadJsonValue(Framework::JsonTextReader& reader, std::shared_ptr<FileSavedData>& record);

}  // namespace Quarn::Save
