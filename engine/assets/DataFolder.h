// DataFolder: where the authored data of this run lives.
#pragma once

#include <filesystem>
#include <string_view>

namespace Engine {

/// The root of the authored data (tables, sprites, sounds, state machines, localization).
/// The app decides it once at start-up, from $QUARN_DATA_DIR or else a fallback of its own,
/// and hands it to every system that loads files, so no system looks at the environment or
/// guesses the folder by itself. Systems a World makes on first use (sound, state machines)
/// find it in the World's systems, where the app installs it.
class DataFolder {
public:
    /// A data folder at root.
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    /// $QUARN_DATA_DIR when it is set and not empty, else fallback. The only place the
    /// engine reads that variable.
    static DataFolder FromEnvironment(std::filesystem::path fallback);

    /// The folder itself.
    const std::filesystem::path& Root() const { return root_; }
    /// A folder inside it ("audio", "anim", "sprites").
    std::filesystem::path Sub(std::string_view name) const { return root_ / name; }

private:
    std::filesystem::path root_;
};

}  // namespace Engine
