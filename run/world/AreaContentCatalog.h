// AreaContentCatalog: the authored base-area and event-area assets, by name.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"
#include "run/world/AreaInteractItem.h"
#include "run/world/EventInteractItem.h"

namespace Quarn::Game {

/// The content assets the two config selectors choose among ("world/areas.json" under the data
/// folder): every base-area and event-area asset and the fallback of each kind. Rows of the
/// tables name these assets through AreaConfigName.
struct AreaContentCatalog {
    /// The file under the data folder.
    static constexpr const char* kFile = "world/areas.json";

    std::vector<std::shared_ptr<const AreaInteractItem>> baseAreas;
    std::vector<std::shared_ptr<const EventInteractItem>> eventAreas;
    std::shared_ptr<const AreaInteractItem> baseFallback;
    std::shared_ptr<const EventInteractItem> eventFallback;

    /// Reads the catalogue from its document, noting what it skips; a fallback name that names
    /// no asset of its list is noted and leaves that fallback empty.
    static AreaContentCatalog Load(const nlohmann::ordered_json& document, TableSource& source);
    /// Reads dataFolder/world/areas.json; an empty catalogue, with a console error, when the
    /// file is missing or no JSON object.
    static AreaContentCatalog LoadFolder(const std::filesystem::path& dataFolder);

    /// The base-area asset of a name, or none.
    std::shared_ptr<const AreaInteractItem> FindBaseArea(const std::string& name) const;
    /// The event-area asset of a name, or none.
    std::shared_ptr<const EventInteractItem> FindEventArea(const std::string& name) const;
};

}  // namespace Quarn::Game
