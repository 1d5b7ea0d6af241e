// FileSavedData: the in-run record of an unfinished run, carried inside the player's save.
#include "framework/save/FileSavedData.h"

namespace Quarn::Save {

QUARN_FIELD_TABLE(FileSavedData, std::monostate, QUARN_FILE_SAVED_DATA_FIELDS)

void WriteJsonValue(Framework::JsonTextWriter& writer,
                    const std::shared_ptr<FileSavedData>& record) {
    if (!record) {
        writer.Null();
        return;
    }
    writer.BeginObject();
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
            if (!reader.ReadString().empty()) {
                reader.ReportError("An in-run record given as text was dropped");
            }
            record.reset();
            return true;
        case Framework::JsonKind::Object: {
            auto fresh = std::make_shared<FileSavedData>();
            FileSavedData::Fields().ReadObject(*fresh, reader);
            record = std::move(fresh);
            return true;
        }
        default:
            break;
    }
    reader.ReportError("Expected the in-run record object or null");
    reader.Skip();
    return false;
}

}  // namespace Quarn::Save
