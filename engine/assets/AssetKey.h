// AssetKey: checks that an asset key names a file inside the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

/// Asset keys are relative paths without extension ("tables/area_table"), resolved under one
/// root folder. Keys come from authored data and downloaded catalogs, so a key that could leave
/// the root (absolute, "..", a backslash, an empty part, odd characters) is refused rather than
/// opened.
class AssetKey {
public:
    /// Whether key is a well-formed relative asset key.
    static bool IsValid(std::string_view key);
    /// root/key + extension, or nothing when the key is not valid.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                        std::string_view key,
                                                        std::string_view extension = ".json");
};

}  // namespace Engine
