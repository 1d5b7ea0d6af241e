// PlayerDataFolder: where the player's own files live (preferences, analytics logs, caches).
#pragma once

#include <filesystem>
#include <string>

namespace Engine {

/// The per-user folder that holds everything written for the player: prefs.db, the analytics
/// logs, downloaded content and screenshots. It is $QUARN_HOME when that is set and not empty,
/// else ~/.local/share/quarn. Tests point $QUARN_HOME at a fresh temp folder each, so nothing a
/// test writes touches a real player's data. Pass the folder to the services that write there
/// instead of letting each of them read the environment.
class PlayerDataFolder {
public:
    /// A folder at an explicit path (not created yet).
    explicit PlayerDataFolder(std::filesystem::path path);

    /// The folder named by the environment: $QUARN_HOME, else $HOME/.local/share/quarn, else a
    /// "quarn" folder under the working directory when no home is known.
    static PlayerDataFolder FromEnvironment();

    /// The folder's path (absolute when it came from the environment).
    const std::filesystem::path& Path() const { return path_; }
    /// A file or subfolder inside the folder.
    std::filesystem::path File(const std::string& name) const { return path_ / name; }
    /// Creates the folder and its parents when missing; false with error filled when that fails.
    bool Ensure(std::string* error = nullptr) const;

private:
    std::filesystem::path path_;
};

}  // namespace Engine
