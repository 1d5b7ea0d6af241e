// ContentCatalog: one catalog of downloadable content: bundles, their files, sizes and keys.
#include "engine/assets/ContentCatalog.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetKey.h"
#include "engine/services/Json.h"

namespace Engine {

namespace {

// Turns catalog JSON into a checked list of bundles and finds which bundle provides a key. Parse
// goes from the document to the id to the bundles and stops at the first thing wrong, so a caller
// gets a whole catalog or nothing plus a message. Ids and bundle names become file names in the
// cache, hence the ban on slashes, while a bundle's file may lie in subfolders. BundleOf then
// searches what Parse filled in.
bool IsSha256Hex(const std::string& text) {
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

}  // namespace

std::optional<ContentCatalog> ContentCatalog::Parse(std::string_view text, std::string_view source,
                                                    std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ContentCatalog> {
        if (error != nullptr) {
            *error = "catalog " + std::string(source) + ": " + why;
        }
        return std::nullopt;
    };
    std::string parseError;
    const auto document = Json::ParseObject(text, &parseError);
    if (!document) {
        return fail(parseError);
    }
    ContentCatalog catalog;
    catalog.id = Json::String(*document, "id");
    catalog.version = Json::String(*document, "version");
    if (catalog.id.empty() || !AssetKey::IsValid(catalog.id) ||
        catalog.id.find('/') != std::string::npos) {
        return fail("missing or invalid \"id\"");
    }
    const auto* bundles = Json::Find(*document, "bundles");
    if (bundles == nullptr || !bundles->is_array()) {
        return fail("\"bundles\" must be an array");
    }
    for (const auto& entry : *bundles) {
        ContentBundle bundle;
        bundle.name = Json::String(entry, "name");
        bundle.file = Json::String(entry, "file");
        // A missing size reads as -1 and is refused below, while an explicit 0 passes as an empty
        // bundle.
        bundle.size = Json::Int64(entry, "size", -1);
        bundle.sha256 = Json::String(entry, "sha256");
        bundle.keys = Json::StringList(entry, "keys");
        if (bundle.name.empty() || bundle.name.find('/') != std::string::npos ||
            !AssetKey::IsValid(bundle.name)) {
            return fail("a bundle has a missing or invalid \"name\"");
        }
        if (!AssetKey::IsValid(bundle.file)) {
            return fail("bundle \"" + bundle.name + "\" has an unsafe or missing \"file\"");
        }
        if (bundle.size < 0 || !IsSha256Hex(bundle.sha256)) {
            return fail("bundle \"" + bundle.name + "\" needs a size and a SHA-256");
        }
        catalog.bundles.push_back(std::move(bundle));
    }
    return catalog;
}

// Scans bundles in catalog order, so the first one listing a key wins when two do. The pointer
// goes into bundles and dangles once that vector changes or the catalog is destroyed.
const ContentBundle* ContentCatalog::BundleOf(std::string_view key) const {
    for (const auto& bundle : bundles) {
        for (const auto& provided : bundle.keys) {
            if (provided == key) {
                return &bundle;
            }
        }
    }
    return nullptr;
}

}  // namespace Engine
