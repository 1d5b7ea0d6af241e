// PlayerDataFolder: where the player's own files live (preferences, analytics logs, caches).
#include "engine/services/PlayerDataFolder.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace Engine {

// Picks the player's data folder from the environment and creates it only when Ensure is called,
// so a caller has to run Ensure before writing below the path.
PlayerDataFolder::PlayerDataFolder(std::filesystem::path path) : path_(std::move(path)) {}

PlayerDataFolder PlayerDataFolder::FromEnvironment() {
    std::error_code ignored;
    // An empty variable counts as unset. A relative value is made absolute here, so a later change
    // of working directory does not move the folder.
    if (const char* home = std::getenv("QUARN_HOME"); home != nullptr && *home != '\0') {
        return PlayerDataFolder(std::filesystem::absolute(home, ignored));
    }
    if (const char* userHome = std::getenv("HOME"); userHome != nullptr && *userHome != '\0') {
        return PlayerDataFolder(std::filesystem::path(userHome) / ".local" / "share" / "quarn");
    }
    return PlayerDataFolder(std::filesystem::absolute("quarn", ignored));
}

bool PlayerDataFolder::Ensure(std::string* error) const {
    std::error_code code;
    std::filesystem::create_directories(path_, code);
    // This also covers a path taken by something other than a directory.
    if (code || !std::filesystem::is_directory(path_, code)) {
        if (error != nullptr) {
            *error = "cannot create the player data folder " + path_.string() + ": " +
                     (code ? code.message() : std::string("not a folder"));
        }
        return false;
    }
    return true;
}

}  // namespace Engine
