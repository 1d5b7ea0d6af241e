// ChapterDistance: the best distance of a chapter that the start-up steps can ask for.
#include "lobby/startup/ChapterDistance.h"

#include <algorithm>
#include <optional>

#include "framework/config/ResourcesManager.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/vocab/GameMode.h"

namespace Quarn::Lobby {

// Maps a chapter number to its mode's name and caps a wanted distance at that mode's length, so
// that a chapter shorter than the distance can still satisfy the check.
std::string ChapterModeName(int chapter) {
    switch (chapter) {
        case 1:
            return "Normal";
        case 2:
            return "Hard";
        case 3:
            return "Hell";
        default:
            return "C" + std::to_string(chapter);
    }
}

int ReachableDistance(int chapter, int distance) {
    const Main::GameModeSetting* modes = Res::ResourcesManager::IsExist()
                                             ? Res::ResourcesManager::Instance()->GameModeSetting()
                                             : nullptr;
    const std::optional<Main::GameMode> mode = Main::ParseGameMode(ChapterModeName(chapter));
    const Main::GameModeData* data = modes != nullptr && mode ? modes->GetModeData(*mode) : nullptr;
    // Without settings, a known mode or a positive length there is nothing to cap by. A length of
    // 0 would otherwise turn the goal into 0.
    if (data == nullptr || data->modeLength <= 0) {
        return distance;
    }
    // With a length of 50, a distance of 80 becomes 50 and a distance of 30 stays 30.
    return std::min(distance, data->modeLength);
}

}  // namespace Quarn::Lobby
