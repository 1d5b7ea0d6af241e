// ResourcesManager: the configuration assets, loaded once at login and kept for the app's life.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/config/ScrollSlotsConfig.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/singletons/GlobalSingleton.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "framework/tables/TalentConfig.h"

namespace Engine {
class DataAssetStore;
}

namespace Quarn::Game {
class PetConfig;
class ScrollContainer;
}  // namespace Quarn::Game

namespace Quarn::Res {

/// Holds the configuration assets the whole game reads: the item display and frame tables, the
/// gold and flag enhancement tables, the scroll catalogue, the scroll-book slots, the mode list,
/// the pets and the talents. The login's resource step awaits LoadAllAsync; afterwards every
/// subsystem reads them here. A global manager whose references (asset keys under the data folder,
/// and the store that loads them) are authored, so the instance used is the start scene's.
///
/// LoadAllAsync loads strictly one asset after the other in a fixed order, and only what it
/// does not hold yet, so a rerun of the login loads what failed before and nothing else. A
/// load that fails leaves its property none with the console error "Failed to load asset of
/// type {0} from {1}"; a table whose content is partly malformed still loads (with notes).
/// The scroll catalogue and the pets are the run's types: the run loads and links them
/// (RunConfigAssets), and without a run linked in they fail to load like a missing file.
class ResourcesManager : public Framework::GlobalSingleton<ResourcesManager> {
public:
    // --- authored references --------------------------------------------------------------
    /// The store the assets are loaded through (the app's); none: every load fails.
    Engine::DataAssetStore* assetStore = nullptr;
    std::string m_Ref_ItemConfig;
    std::string m_Ref_ItemFrameConfig;
    std::string m_Ref_EnhanceGoldConfig;
    std::string m_Ref_EnhanceFlagConfig;
    std::string m_Ref_ScrollContainer;
    std::string m_Ref_ScrollSlotSettings;
    std::string m_Ref_GameModeSetting;
    std::string m_Ref_PetConfigList;
    std::vector<std::string> m_TalentConfigList;

    /// Sets the references to the authored assets under data/config (what the start scene
    /// places): every key above and the talents' list.
    void UseDefaultReferences();

    // --- the loaded assets (none until loaded) --------------------------------------------
    const Item::ItemSpriteConfig* ItemConfig() const { return itemConfig_.get(); }
    const Item::ItemSpriteConfig* ItemFrameConfig() const { return itemFrameConfig_.get(); }
    const Game::EnhanceGoldConfig* EnhanceGoldConfig() const { return enhanceGoldConfig_.get(); }
    const Game::EnhanceFlagConfig* EnhanceFlagConfig() const { return enhanceFlagConfig_.get(); }
    const Game::ScrollContainer* ScrollContainer() const { return scrollContainer_.get(); }
    const Game::ScrollSlotsConfig* ScrollSlotsConfig() const { return scrollSlotsConfig_.get(); }
    const Main::GameModeSetting* GameModeSetting() const { return gameModeSetting_.get(); }
    const Game::PetConfig* PetConfig() const { return petConfig_.get(); }
    /// The talents in the order of m_TalentConfigList; an entry whose load failed is null.
    const std::vector<std::shared_ptr<const Game::TalentConfig>>& TalentConfigs() const {
        return talentConfigs_;
    }

    /// Loads, in order, every asset not held yet (the talents only while their list is empty),
    /// then has the run rebuild the scroll catalogue's indexes, point the pets' battle effects
    /// at its scrolls and hand the catalogue to the save record.
    Engine::Task<void> LoadAllAsync();

    /// Drops the instance's slot when it is destroyed, so the save record forgets the catalogue.
    void OnDestroy() override;

private:
    template <class T>
    using Reader = T (*)(const nlohmann::ordered_json&, Game::TableSource&);
    template <class T>
    using Loader =
        std::function<Engine::Task<std::shared_ptr<T>>(Engine::DataAssetStore&, std::string)>;

    template <class T>
    Engine::Task<std::shared_ptr<T>> LoadAsset(std::string reference, const char* typeName,
                                               Reader<T> read);
    template <class T>
    Engine::Task<std::shared_ptr<T>> LoadAsset(std::string reference, const char* typeName,
                                               Loader<T> load);

    std::shared_ptr<const Item::ItemSpriteConfig> itemConfig_;
    std::shared_ptr<const Item::ItemSpriteConfig> itemFrameConfig_;
    std::shared_ptr<const Game::EnhanceGoldConfig> enhanceGoldConfig_;
    std::shared_ptr<const Game::EnhanceFlagConfig> enhanceFlagConfig_;
    std::shared_ptr<Game::ScrollContainer> scrollContainer_;
    std::shared_ptr<const Game::ScrollSlotsConfig> scrollSlotsConfig_;
    std::shared_ptr<const Main::GameModeSetting> gameModeSetting_;
    std::shared_ptr<Game::PetConfig> petConfig_;
    std::vector<std::shared_ptr<const Game::TalentConfig>> talentConfigs_;
};

}  // namespace Quarn::Res
