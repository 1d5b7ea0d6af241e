// ConfigAssetReaders: the Load entries of configuration assets whose types live elsewhere.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "framework/config/ScrollSlotsConfig.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/tables/TableSource.h"
#include "framework/vocab/ScrollType.h"

namespace Quarn::Res {

/// Reads the authored files of the configuration assets whose record types belong to other
/// subsystems (the book slots, the mode list), with the same rules as every table: known
/// members are read, the rest noted with the file name, nothing fails.
class ConfigAssetReaders {
public:
    /// The scroll-book slots: "m_slotSettings", each "slotType" and "unlockSeconds".
    static Game::ScrollSlotsConfig ReadScrollSlots(const nlohmann::ordered_json& document,
                                                   Game::TableSource& source);
    /// The mode list: "modeDataList" (each "gameMode", "largeIcon", "bg", "modeLength") and
    /// "unknownModeSprite".
    static Main::GameModeSetting ReadGameModeSetting(const nlohmann::ordered_json& document,
                                                     Game::TableSource& source);
    /// A scroll kind by exact name or decimal number of a named kind.
    static std::optional<Game::ScrollType> ParseScrollType(std::string_view text);
};

}  // namespace Quarn::Res
