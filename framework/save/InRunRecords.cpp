// InRunRecords: the field tables of the in-run record's small records.
#include "framework/save/InRunRecords.h"

namespace Quarn::Save {

// Defines the static Fields() table of each record class from the same X-macro list that declares
// its members in the header, so an entry added, renamed or moved there changes the members and
// their table together, with nothing to edit here.
QUARN_FIELD_TABLE(ScrollSavedData, std::monostate, QUARN_SCROLL_SAVED_DATA_FIELDS)
QUARN_FIELD_TABLE(PlayerDataSavedData, std::monostate, QUARN_PLAYER_DATA_SAVED_DATA_FIELDS)
QUARN_FIELD_TABLE(ActiveSkillSavedData, std::monostate, QUARN_ACTIVE_SKILL_SAVED_DATA_FIELDS)
QUARN_FIELD_TABLE(TempBuffSavedData, std::monostate, QUARN_TEMP_BUFF_SAVED_DATA_FIELDS)
QUARN_FIELD_TABLE(PlayerWeaponSavedData, std::monostate, QUARN_PLAYER_WEAPON_SAVED_DATA_FIELDS)
QUARN_FIELD_TABLE(AreaNodeSavedData, std::monostate, QUARN_AREA_NODE_SAVED_DATA_FIELDS)
QUARN_FIELD_TABLE(ExpSavedData, std::monostate, QUARN_EXP_SAVED_DATA_FIELDS)
QUARN_FIELD_TABLE(IngameBeginBuffSavedData, std::monostate,
                  QUARN_INGAME_BEGIN_BUFF_SAVED_DATA_FIELDS)

}  // namespace Quarn::Save
