// ContentCatalog: one catalog of downloadable content: bundles, their files, sizes and keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// One downloadable bundle of a catalog: its name, its file relative to the content folder, its
/// size and SHA-256 (checked after every download), and the asset keys it provides.
struct ContentBundle {
    std::string name;
    std::string file;
    std::int64_t size = 0;
    std::string sha256;
    std::vector<std::string> keys;
};

/// A content catalog as stored in `<content>/catalogs/<id>.json`:
/// `{"id": "main", "version": "3", "bundles": [{"name": "...", "file": "bundles/x.bin",
/// "size": 123, "sha256": "<64 hex digits>", "keys": ["Panel_Store"]}]}`.
/// Parsing refuses a catalog whose shape is wrong or whose bundle files could leave the content
/// folder, with an error naming the catalog, instead of installing half of it.
struct ContentCatalog {
    std::string id;
    std::string version;
    std::vector<ContentBundle> bundles;

    /// Parses a catalog text; nothing and error filled when it is malformed.
    static std::optional<ContentCatalog> Parse(std::string_view text, std::string_view source,
                                               std::string* error);
    /// The bundle that provides key, or null.
    const ContentBundle* BundleOf(std::string_view key) const;
};

/// What a catalog update installed: the catalog and the keys it lists, for the caller to size
/// and download.
struct ContentLocator {
    std::string catalogId;
    std::vector<std::string> keys;
};

}  // namespace Engine
