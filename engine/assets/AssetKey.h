// AssetKey: the one check that an asset key names a file inside its data folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

/// Asset keys are relative paths without extension ("tables/area_table"), resolved under one
/// root folder. Keys come from authored data and downloaded catalogs, so every system that
/// opens a file by key (tables, catalogs, sprites, sounds, state machines) asks this one
/// check first, and a key that could leave the root or mean different files on different
/// systems is refused rather than opened:
///  - empty, longer than kMaxLength, or starting or ending with '/';
///  - an empty, "." or ".." part ("a//b", "./a", "a/../b");
///  - any character but ASCII letters, digits, '_', '-', '.' and ' ' (so no backslash, no
///    NUL or other control character, no ':' of a drive letter or stream name).
class AssetKey {
public:
    /// The longest key accepted; real keys are far shorter.
    static constexpr std::size_t kMaxLength = 200;

    /// Whether key is a well-formed relative asset key.
    static bool IsValid(std::string_view key);
    /// root/key + extension, or nothing when the key is not valid.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                        std::string_view key,
                                                        std::string_view extension = ".json");
};

}  // namespace Engine
