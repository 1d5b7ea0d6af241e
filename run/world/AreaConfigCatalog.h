// AreaConfigCatalog: the content assets one config selector chooses among, by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "run/world/AreaSelectorBase.h"

namespace Quarn::Game {

/// The fields both config selectors have: the fallback asset every node gets before its own is
/// looked up, the authored list of assets, and the name map built from that list on first use
/// and kept for the run. Names are expected to be unique; a repeated name keeps its first asset
/// and is reported once, when the map is built.
template <class Asset>
class AreaConfigCatalog : public AreaSelectorBase {
public:
    using AssetPtr = std::shared_ptr<const Asset>;

    AssetPtr tempConfig;
    std::vector<AssetPtr> areas;

    /// The assets by name (built from areas at the first read).
    const std::map<std::string, AssetPtr, std::less<>>& AreaDict() {
        if (!m_areaDict) {
            m_areaDict.emplace();
            for (const AssetPtr& asset : areas) {
                if (asset == nullptr) {
                    continue;
                }
                if (!m_areaDict->emplace(asset->name, asset).second) {
                    Engine::Log::Error("area config listed twice, name:{}", asset->name);
                }
            }
        }
        return *m_areaDict;
    }

protected:
    /// The asset of the name, or none after "cannot find area config, name:{name}".
    AssetPtr FindConfig(const std::string& name) {
        const auto& dict = AreaDict();
        if (auto found = dict.find(name); found != dict.end()) {
            return found->second;
        }
        Engine::Log::Error("cannot find area config, name:{}", name);
        return nullptr;
    }

private:
    std::optional<std::map<std::string, AssetPtr, std::less<>>> m_areaDict;
};

}  // namespace Quarn::Game
