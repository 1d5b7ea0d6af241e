// FileSavedData: the in-run record of an unfinished run, carried inside the player's save.
#include "framework/save/FileSavedData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Quarn::Save {

// Reads, writes and bounds the snapshot of an unfinished run that travels inside the save text.
// ReadJsonValue fills a fresh record through the field table, passes it to BoundInRunRecord, and
// only then hands it to the caller; WriteJsonValue mirrors it without any bounding. The Bound
// helpers correct a record in place and log each change, so an odd count or an overlong list costs
// some data but not the record. An unknown mode has no usable substitute and rejects the whole
// record.
QUARN_FIELD_TABLE(FileSavedData, std::monostate, QUARN_FILE_SAVED_DATA_FIELDS)

namespace {

using Limits = InRunRecordLimits;

template <class T>
void BoundList(std::vector<T>& list, const char* what) {
    if (list.size() > Limits::kMaxListLength) {
        Engine::Log::Error("In-run record: {} holds {} entries; only the first {} are kept", what,
                           list.size(), Limits::kMaxListLength);
        list.resize(Limits::kMaxListLength);
    }
}

// An absent list stays absent rather than becoming an empty one, so null in the save text remains
// distinct from an empty list.
template <class T>
void BoundList(std::optional<std::vector<T>>& list, const char* what) {
    if (list) {
        BoundList(*list, what);
    }
}

std::int32_t BoundCount(std::int32_t count, const std::string& owner, const char* what) {
    // Both ends are inclusive: 5000 becomes 999, -3 becomes 0, and 999 passes without a log entry.
    // An entry whose count becomes 0 stays in its list.
    const std::int32_t bounded = std::clamp(count, 0, Limits::kMaxCount);
    if (bounded != count) {
        Engine::Log::Error("In-run record: {} {} of \"{}\" is out of range; {} is used", what,
                           count, owner, bounded);
    }
    return bounded;
}

void BoundFlagCounts(FlagCounts& flags) {
    if (flags.entries.size() > Limits::kMaxListLength) {
        Engine::Log::Error("In-run record: {} buff counts; only the first {} are kept",
                           flags.entries.size(), Limits::kMaxListLength);
        flags.entries.resize(Limits::kMaxListLength);
    }
    // The binding is by reference, so the bounded count is written back into the record. The list
    // is cut first, which limits this loop to 512 entries.
    for (auto& [key, count] : flags.entries) {
        count = BoundCount(count, key, "buff count");
    }
}

void BoundAttributes(std::vector<PlayerDataSavedData>& attributes) {
    const auto& known = InRunRecordAttributeKeys();
    std::erase_if(attributes, [&known](const PlayerDataSavedData& attribute) {
        if (std::find(known.begin(), known.end(), attribute.key) != known.end()) {
            return false;
        }
        Engine::Log::Error(
            "In-run record: the hero attribute \"{}\" is not one it carries; "
            "it is dropped",
            attribute.key);
        return true;
    });
}

}  // namespace

// Built once at the first call and shared by reference afterwards. BoundAttributes compares keys
// by exact text, so changing a spelling here would drop the attributes that existing saves hold
// under the old one.
const std::vector<std::string>& InRunRecordAttributeKeys() {
    static const std::vector<std::string> keys{"Health",
                                               "SpeedForward",
                                               "InGameGold",
                                               "Ad_ReviveTimes",
                                               "Ad_AngelPanelAddtionalRollTimesPerMeet",
                                               "Ad_DevilPanelRefreshLimitPerMeet",
                                               "Ad_ScrollAllSelectTimes",
                                               "Ad_WeaponRefreshLimitPerGame",
                                               "ReviveTimes",
                                               "Gem_ReviveTimes"};
    return keys;
}

bool BoundInRunRecord(FileSavedData& record) {
    // Checked before any correction. On false the rest of the record is still unbounded, so the
    // caller must discard it.
    if (!Main::IsDefined(record.Mode)) {
        Engine::Log::Error("In-run record: the mode {} is not one the game has",
                           static_cast<std::int32_t>(record.Mode));
        return false;
    }
    BoundList(record.PassedAreaRecord, "PassedAreaRecord");
    if (record.Map) {
        // Bounding goes from the outside in: layers are cut before they are walked, and each layer
        // before its nodes are. At most 512 * 512 = 262144 node lists are visited, however large
        // the text was.
        BoundList(*record.Map, "Map");
        for (auto& layer : *record.Map) {
            BoundList(layer, "a layer of Map");
            for (auto& node : layer) {
                BoundList(node.NextNodeIDList, "NextNodeIDList");
            }
        }
    }
    if (record.FlagData) {
        BoundFlagCounts(*record.FlagData);
    }
    BoundList(record.ScrollData, "ScrollData");
    if (record.ScrollData) {
        for (auto& scroll : *record.ScrollData) {
            scroll.activeTimes = BoundCount(scroll.activeTimes, scroll.name, "stack count");
            BoundList(scroll.extraData, "extraData");
        }
    }
    if (record.PlayerData) {
        // Unknown keys go first so that they take no places under the length cap: with 600 entries
        // of which 100 are unknown, the 500 known ones all survive.
        BoundAttributes(*record.PlayerData);
        BoundList(record.PlayerData, "PlayerData");
    }
    BoundList(record.ActiveSkillData, "ActiveSkillData");
    BoundList(record.TempBuffData, "TempBuffData");
    if (record.WeaponData) {
        BoundList(record.WeaponData->SwordCDList, "SwordCDList");
    }
    return true;
}

void WriteJsonValue(Framework::JsonTextWriter& writer,
                    const std::shared_ptr<FileSavedData>& record) {
    if (!record) {
        writer.Null();
        return;
    }
    writer.BeginObject();
    // WriteMembers emits only the members, so the braces around them have to come from here.
    FileSavedData::Fields().WriteMembers(*record, writer);
    writer.EndObject();
}

bool ReadJsonValue(Framework::JsonTextReader& reader, std::shared_ptr<FileSavedData>& record) {
    switch (reader.Peek()) {
        case Framework::JsonKind::Null:
            reader.ReadNull();
            record.reset();
            return true;
        case Framework::JsonKind::String:
            // ReadString has to run even for text that is thrown away, because it moves the reader
            // past the value. Text that is not empty leaves an error on the reader, which makes
            // GameSave::FromSaveText fail although this call returns true.
            if (!reader.ReadString().empty()) {
                reader.ReportError("An in-run record given as text was dropped");
            }
            record.reset();
            return true;
        case Framework::JsonKind::Object: {
            // A value of the wrong kind inside is reported on the save's reader, which fails
            // the read: the keeper then drops the record and keeps the rest of the save.
            auto fresh = std::make_shared<FileSavedData>();
            FileSavedData::Fields().ReadObject(*fresh, reader);
            if (!BoundInRunRecord(*fresh)) {
                reader.ReportError("The in-run record names a mode the game does not have");
                record.reset();
                return false;
            }
            // The caller's pointer is replaced only once the record is complete and bounded, so an
            // exception during reading leaves it as it was.
            record = std::move(fresh);
            return true;
        }
        default:
            break;
    }
    reader.ReportError("Expected the in-run record object or null");
    // The value is consumed even though it is refused, so the reader can go on with the next
    // member and collect further errors.
    reader.Skip();
    return false;
}

}  // namespace Quarn::Save
