// GameModeSetting: look-ups over the authored mode list.
#include "framework/playstate/GameModeSetting.h"

namespace Quarn::Main {

// The pointer leads into modeDataList, so adding or removing entries can leave it dangling.
const GameModeData* GameModeSetting::GetModeData(GameMode mode) const {
    for (const auto& data : modeDataList) {
        if (data.gameMode == mode) {
            return &data;
        }
    }
    return nullptr;
}

// The fallback depends on the entry, not its icon: an entry whose largeIcon is empty gives that
// empty key.
const std::string& GameModeSetting::GetModeLargeIcon(GameMode mode) const {
    const GameModeData* data = GetModeData(mode);
    return data != nullptr ? data->largeIcon : unknownModeSprite;
}

// A mode listed twice appears twice here.
std::vector<GameMode> GameModeSetting::GetAllGameMode() const {
    std::vector<GameMode> modes;
    modes.reserve(modeDataList.size());
    for (const auto& data : modeDataList) {
        modes.push_back(data.gameMode);
    }
    return modes;
}

}  // namespace Quarn::Main
