// GameModeSetting: the authored list of modes the lobby offers, with their pictures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/vocab/GameMode.h"

namespace Quarn::Main {

/// One authored mode entry: its pictures (sprite keys) and its number of levels.
struct GameModeData {
    GameMode gameMode = GameMode::Normal;
    std::string largeIcon;
    std::string bg;
    int modeLength = 0;
};

/// The data asset of the modes, in the order the lobby offers them, with the picture shown for
/// a mode that has no entry. Loaded once at login by the configuration assets.
class GameModeSetting {
public:
    std::vector<GameModeData> modeDataList;
    std::string unknownModeSprite;

    /// The first entry of the mode, or none.
    const GameModeData* GetModeData(GameMode mode) const;
    /// The entry's large icon, or the unknown-mode picture when the mode has no entry.
    const std::string& GetModeLargeIcon(GameMode mode) const;
    /// The mode of every entry, in list order.
    std::vector<GameMode> GetAllGameMode() const;
};

}  // namespace Quarn::Main
