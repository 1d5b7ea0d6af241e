// ResourcesManager: the configuration assets, loaded once at login and kept for the app's life.
#include "framework/config/ResourcesManager.h"

#include "engine/core/Log.h"
#include "framework/config/ConfigAssetReaders.h"
#include "framework/config/RunConfigAssets.h"
#include "framework/save/GameSave.h"
#include "framework/tables/TableLoader.h"

namespace Quarn::Res {

// Loads the configuration assets one after another and keeps them as shared pointers. The
// references set here tell LoadAllAsync what to load; it passes each to LoadAsset with a reader or
// a loader, and a failed load comes back as null after an error is logged. Once the loads are
// through, the run's link function receives the scroll and pet assets, or the save's scroll
// catalogue is cleared when there is no such function. OnDestroy clears that catalogue again.
// References must be set before the load starts, since each is read when its asset's turn comes.
void ResourcesManager::UseDefaultReferences() {
    m_Ref_ItemConfig = "config/item_config";
    m_Ref_ItemFrameConfig = "config/item_frame_config";
    m_Ref_EnhanceGoldConfig = "config/enhance_gold";
    m_Ref_EnhanceFlagConfig = "config/enhance_flag";
    m_Ref_ScrollContainer = "config/scroll_container";
    m_Ref_ScrollSlotSettings = "config/scroll_slots";
    m_Ref_GameModeSetting = "config/game_mode_setting";
    m_Ref_PetConfigList = "config/pet_config";
    m_TalentConfigList = {"config/talents/talent_arrow", "config/talents/talent_sword",
                          "config/talents/talent_health"};
}

template <class T>
Engine::Task<std::shared_ptr<T>> ResourcesManager::LoadAsset(std::string reference,
                                                             const char* typeName, Reader<T> read) {
    // Adapts a plain document reader to the loader form, so both kinds of asset share the overload
    // below with its null checks and error log. The reader is captured by value because the call
    // may outlive this function's parameters.
    return LoadAsset<T>(std::move(reference), typeName,
                        Loader<T>([read](Engine::DataAssetStore& store, std::string key) {
                            return Game::TableLoader::LoadAsyncWith<T>(store, std::move(key), read);
                        }));
}

template <class T>
Engine::Task<std::shared_ptr<T>> ResourcesManager::LoadAsset(std::string reference,
                                                             const char* typeName, Loader<T> load) {
    std::shared_ptr<T> asset;
    // Without a store or a loader nothing is awaited and the asset stays null, which is reported
    // below just like a failed load.
    if (assetStore != nullptr && load) {
        asset = co_await load(*assetStore, reference);
    }
    if (!asset) {
        Engine::Log::Error("Failed to load asset of type {} from {}", typeName, reference);
    }
    co_return asset;
}

Engine::Task<void> ResourcesManager::LoadAllAsync() {
    try {
        // Each asset is loaded only while its pointer is null, so calling this again keeps what is
        // already there and retries those that failed.
        if (!itemConfig_) {
            itemConfig_ = co_await LoadAsset<Item::ItemSpriteConfig>(
                m_Ref_ItemConfig, "ItemSpriteConfig", &Item::ItemSpriteConfig::Load);
        }
        if (!itemFrameConfig_) {
            itemFrameConfig_ = co_await LoadAsset<Item::ItemSpriteConfig>(
                m_Ref_ItemFrameConfig, "ItemSpriteConfig", &Item::ItemSpriteConfig::Load);
        }
        if (!enhanceGoldConfig_) {
            enhanceGoldConfig_ = co_await LoadAsset<Game::EnhanceGoldConfig>(
                m_Ref_EnhanceGoldConfig, "EnhanceGoldConfig", &Game::EnhanceGoldConfig::Load);
        }
        if (!enhanceFlagConfig_) {
            enhanceFlagConfig_ = co_await LoadAsset<Game::EnhanceFlagConfig>(
                m_Ref_EnhanceFlagConfig, "EnhanceFlagConfig", &Game::EnhanceFlagConfig::Load);
        }
        const RunConfigAssets& run = RunConfigAssets::Provided();
        if (!scrollContainer_) {
            // The scroll and pet loaders are supplied by the run through RunConfigAssets; an empty
            // one makes LoadAsset log the error and give null.
            scrollContainer_ = co_await LoadAsset<Game::ScrollContainer>(
                m_Ref_ScrollContainer, "ScrollContainer",
                Loader<Game::ScrollContainer>(run.loadScrolls));
        }
        if (!scrollSlotsConfig_) {
            scrollSlotsConfig_ = co_await LoadAsset<Game::ScrollSlotsConfig>(
                m_Ref_ScrollSlotSettings, "ScrollSlotsConfig",
                &ConfigAssetReaders::ReadScrollSlots);
        }
        if (!gameModeSetting_) {
            gameModeSetting_ = co_await LoadAsset<Main::GameModeSetting>(
                m_Ref_GameModeSetting, "GameModeSetting", &ConfigAssetReaders::ReadGameModeSetting);
        }
        if (!petConfig_) {
            petConfig_ = co_await LoadAsset<Game::PetConfig>(m_Ref_PetConfigList, "PetConfig",
                                                             Loader<Game::PetConfig>(run.loadPets));
        }
        if (talentConfigs_.empty()) {
            // The loop works on a copy because it suspends at each load, and a change to the
            // member list meanwhile would invalidate the iteration.
            std::vector<std::string> references = m_TalentConfigList;
            for (const std::string& reference : references) {
                auto talent = co_await LoadAsset<Game::TalentConfig>(reference, "TalentConfig",
                                                                     &Game::TalentConfig::Load);
                // A talent that failed is stored as null too, so positions match the reference
                // list and users of the list must expect null entries.
                talentConfigs_.push_back(std::move(talent));
            }
        }
        if (run.link != nullptr) {
            // Runs after both loads have finished, and either pointer may be null if its load
            // failed. They are raw pointers: this manager keeps its shared ownership.
            run.link(scrollContainer_.get(), petConfig_.get());
        } else {
            Common::GameSave::SetScrollCatalogue(nullptr);
        }
    } catch (const Engine::OperationCancelled&) {
        // Destroyed meanwhile (the app shutting down): nobody is left to use the load.
    }
}

void ResourcesManager::OnDestroy() {
    // Only the registered instance clears the catalogue, so destroying another object of this type
    // leaves the one in use alone.
    if (m_instance.Get() == this) {
        Common::GameSave::SetScrollCatalogue(nullptr);
    }
}

}  // namespace Quarn::Res
