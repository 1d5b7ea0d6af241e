// AreaContentCatalog: reading the area assets and finding them by name.
#include "run/world/AreaContentCatalog.h"

#include <nlohmann/json.hpp>

#include "framework/tables/RowReader.h"
#include "framework/tables/TableLoader.h"

namespace Quarn::Game {

namespace {

template <class Asset>
std::shared_ptr<const Asset> FindByName(const std::vector<std::shared_ptr<const Asset>>& assets,
                                        const std::string& name) {
    for (const auto& asset : assets) {
        if (asset->name == name) {
            return asset;
        }
    }
    return nullptr;
}

// Appends to out and leaves entries already there in place. The asset type is deduced from the
// list, so the same code serves base and event areas, and both rows read only a name and a
// totalLength here.
template <class Asset>
void ReadAssets(RowReader& root, std::string_view key,
                std::vector<std::shared_ptr<const Asset>>& out) {
    root.ReadRows(key, [&out](RowReader& row) {
        Asset asset;
        row.Read("name", asset.name).Read("totalLength", asset.totalLength);
        // Lookups go by name alone, so an asset without one could not be chosen. The return leaves
        // just the lambda: this row is dropped with a warning.
        if (asset.name.empty()) {
            row.Source().Warn(row.Path(), "an area asset needs a name; skipped");
            return;
        }
        // Once stored, the asset is const and shared. The list, the fallback pointer and callers
        // of the Find methods hold the same object, not copies.
        out.push_back(std::make_shared<const Asset>(std::move(asset)));
    });
}

template <class Asset>
std::shared_ptr<const Asset> Fallback(const std::vector<std::shared_ptr<const Asset>>& assets,
                                      const std::string& name, std::string_view key,
                                      TableSource& source) {
    auto found = FindByName(assets, name);
    // An empty name ends here too, since ReadAssets stores no unnamed asset. The error does not
    // stop the load; the caller gets a null pointer.
    if (found == nullptr) {
        source.Error(key, "names no asset of its list: '" + name + "'");
    }
    return found;
}

}  // namespace

AreaContentCatalog AreaContentCatalog::Load(const nlohmann::ordered_json& document,
                                            TableSource& source) {
    AreaContentCatalog catalog;
    std::string baseFallback;
    std::string eventFallback;
    {
        RowReader root(document, "", source);
        ReadAssets(root, "baseAreas", catalog.baseAreas);
        ReadAssets(root, "eventAreas", catalog.eventAreas);
        root.Read("baseFallback", baseFallback).Read("eventFallback", eventFallback);
    }
    // Fallbacks are searched for in the lists just filled, so this has to follow both ReadAssets
    // calls.
    catalog.baseFallback = Fallback(catalog.baseAreas, baseFallback, "baseFallback", source);
    catalog.eventFallback = Fallback(catalog.eventAreas, eventFallback, "eventFallback", source);
    return catalog;
}

AreaContentCatalog AreaContentCatalog::LoadFolder(const std::filesystem::path& dataFolder) {
    auto catalog = TableLoader::LoadFile<AreaContentCatalog>(dataFolder / kFile);
    // The empty catalogue has null fallbacks and finds no name, so callers must be ready for null
    // from either.
    return catalog ? std::move(*catalog) : AreaContentCatalog{};
}

std::shared_ptr<const AreaInteractItem> AreaContentCatalog::FindBaseArea(
    const std::string& name) const {
    return FindByName(baseAreas, name);
}

std::shared_ptr<const EventInteractItem> AreaContentCatalog::FindEventArea(
    const std::string& name) const {
    return FindByName(eventAreas, name);
}

}  // namespace Quarn::Game
