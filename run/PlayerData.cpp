// PlayerData: the sheet's field table.
#include "run/PlayerData.h"

namespace Quarn::Game {

QUARN_FIELD_TABLE(PlayerData, PlayerData::FieldRef, QUARN_PLAYER_DATA_FIELDS)

}  // namespace Quarn::Game
