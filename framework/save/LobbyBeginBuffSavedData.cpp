// LobbyBeginBuffSavedData: a timed lobby buff as the save's ADBuffDatas list stores it.
#include "framework/save/LobbyBeginBuffSavedData.h"

namespace Quarn::Save {

QUARN_FIELD_TABLE(LobbyBeginBuffSavedData, std::monostate, QUARN_LOBBY_BEGIN_BUFF_FIELDS)

}  // namespace Quarn::Save
