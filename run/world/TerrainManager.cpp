/*
 * Keeps a finite chain of scenery pieces under a hero who runs along +z. CheckNextCreateConfig
 * puts the chosen scenery into curTerrainConfig, CreateWorldMapAsync loads its pieces one by one
 * from currentCreatedPos on, and OnUpdate moves passed pieces to the front or starts a chain of a
 * newly chosen scenery. Loads suspend across frames, so a reset raises chainGeneration_ and a
 * resumed chain compares it before keeping its piece. loadedHandles holds what is released when
 * the run is left, createdTerrains what a restart destroys.
 */
#include "run/world/TerrainManager.h"

#include <algorithm>
#include <utility>

#include "creatures/hero/BaseHero.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/events/BusEvents.h"
#include "framework/playstate/GameModeHelper.h"
#include "run/GameManager.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Map {

void TerrainManager::OnStart() {
    if (Game::GameManager* manager = gameManager.Get()) {
        manager->OnGameRestart.Add(this, &TerrainManager::OnRestart);
    }
    // Must come before BuildOrigin: it sets currentCreatedPos to the authored terrainCreateOrigin,
    // where the first piece goes.
    OnReset();
    BuildOrigin();
    subscriptions_.Add(Bus::Subscribe<Bus::OnLeaveInGame>(this, &TerrainManager::ReleaseAllRes));
}

void TerrainManager::OnDestroy() {
    subscriptions_.Clear();
}

void TerrainManager::Init(Game::WorldGenerator* generator) {
    handler = generator;
    if (handler != nullptr) {
        handler->OnStartCreateAreaNode.Add(this, &TerrainManager::CheckNextCreateConfig);
    }
}

Main::GameMode TerrainManager::RunMode() const {
    const Game::GameManager* manager = gameManager.Get();
    const Main::GameMode mode = manager != nullptr ? manager->CurMode() : Main::GameMode::Normal;
    return Main::GameModeHelper::GetStoryModeLoopMode(mode);
}

void TerrainManager::CheckNextCreateConfig(const std::string& /*nodeID*/, int /*curLevel*/) {
    const Main::GameMode mode = RunMode();
    // The first entry for the mode wins. An entry without a config counts as no entry, and if
    // defaultTerrain is unset too, curTerrainConfig becomes null and nothing is laid or moved.
    auto entry = std::find_if(modeTerrains.begin(), modeTerrains.end(),
                              [mode](const TerrainModeData& data) { return data.mode == mode; });
    curTerrainConfig =
        entry != modeTerrains.end() && entry->config ? entry->config : defaultTerrain;
}

void TerrainManager::BuildOrigin() {
    CheckNextCreateConfig({}, 0);
    CreateWorldMapAsync(curTerrainConfig);
    CreateSkyDomeAndLightAsync(curTerrainConfig);
}

// The config is taken by value because the coroutine outlives the call; its own reference keeps
// the piece list alive while a load is suspended.
Engine::Task<void> TerrainManager::CreateWorldMapAsync(
    std::shared_ptr<const EnvironmentConfig> config) {
    if (!config) {
        co_return;
    }
    if (templates == nullptr) {
        Engine::Log::Error("TerrainManager: no templates to lay the terrain from");
        co_return;
    }
    // Remembered before the first suspension, so that a reset during a load shows as a difference
    // afterwards.
    const int generation = chainGeneration_;
    loadingTerrainConfig_ = config;
    // Pieces of the previous chain leave the walk of OnUpdate here but stay in createdTerrains, so
    // the next reset still destroys them.
    curActiveTerrains.clear();
    for (const std::string& key : config->pieces) {
        // With an origin of -5 and a Length of 20, three pieces land at -5, 15 and 35, and
        // currentCreatedPos ends at 55. A piece that fails to load does not advance it.
        const float z = currentCreatedPos;
        Engine::InstanceHandle handle = templates->InstantiateAsync(key, mapRoot.Get());
        auto made = handle.Completion();
        auto madeQuietly = made.Quietly();
        if (!co_await madeQuietly) {
            handle.Release();  // the run is being left: the piece is not kept
            co_return;
        }
        Engine::SceneObject* piece = handle.Get();
        if (piece == nullptr) {
            Engine::Log::Error("TerrainManager: terrain piece '{}' could not be made: {}", key,
                               handle.Error());
            continue;
        }
        if (generation != chainGeneration_) {
            // The run restarted or was left meanwhile; a new chain lays its own pieces.
            handle.Release();
            co_return;
        }
        RegisterHandle(piece, handle);
        piece->GetTransform().SetPositionAndRotation(glm::vec3(0.0f, 0.0f, z),
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        curActiveTerrains.emplace_back(piece);
        createdTerrains.emplace_back(piece);
        terrainConfigDict[piece] = config;
        currentCreatedPos += config->Length;
    }
    // A chain overtaken by a reset must not touch these fields, since they may already describe
    // its successor. Once set, createdTerrainConfig stops OnUpdate from asking for this scenery
    // again.
    if (generation == chainGeneration_) {
        createdTerrainConfig = config;
        loadingTerrainConfig_.reset();
    }
}

Engine::Task<void> TerrainManager::CreateSkyDomeAndLightAsync(
    std::shared_ptr<const EnvironmentConfig> config) {
    if (!config) {
        co_return;
    }
    if (!config->skyDome.empty() && !hasCreateSkydome && templates != nullptr) {
        // Set before the load is awaited, so a restart during the load does not ask for a second
        // dome. ReleaseAllRes clears it; OnReset does not, because the dome outlives a restart.
        hasCreateSkydome = true;
        Engine::InstanceHandle handle =
            templates->InstantiateAsync(config->skyDome, heroRoot.Get());
        auto made = handle.Completion();
        auto madeQuietly = made.Quietly();
        if (!co_await madeQuietly) {
            handle.Release();
            co_return;
        }
        if (Engine::SceneObject* dome = handle.Get()) {
            dome->GetTransform().SetLocalPosition(glm::vec3(0.0f));
            dome->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            RegisterHandle(dome, handle);
        } else {
            Engine::Log::Error("TerrainManager: sky dome '{}' could not be made: {}",
                               config->skyDome, handle.Error());
        }
    }
    if (mainLight) {
        mainLight(config->mainLightColor);
    }
}

void TerrainManager::OnUpdate() {
    const std::shared_ptr<const EnvironmentConfig> current = curTerrainConfig;
    if (!current) {
        return;
    }
    const Engine::SceneObject* hero = heroRoot.Get();
    if (hero == nullptr) {
        Game::GameManager* manager = gameManager.Get();
        const Game::BaseHero* runHero = manager != nullptr ? manager->GameData().Hero() : nullptr;
        hero = runHero != nullptr ? &runHero->GetSceneObject() : nullptr;
    }
    if (hero == nullptr) {
        return;
    }
    const float length = current->Length;
    // With the hero at z 100, a Length of 20 and an offset of 2.5, the limit is 77.5: a piece at
    // 75 is moved, one at exactly 77.5 stays.
    const float behind = hero->GetTransform().Position().z - length - cameraViewOffset;
    // Moves a piece left behind to the front of its chain; true when it asked for a new chain.
    auto step = [&](const Engine::Ref<Engine::SceneObject>& piece) {
        if (!piece) {
            return false;
        }
        Engine::Transform& transform = piece->GetTransform();
        glm::vec3 position = transform.Position();
        if (position.z >= behind) {
            return false;
        }
        // Sceneries are compared by pointer. A piece of the current one jumps the whole chain, for
        // example by 60 for three pieces of 20, and currentCreatedPos follows by one piece so that
        // it stays the chain's front end. A piece of another scenery is left where it is and asks
        // for a new chain, unless that chain is already laid or loading.
        auto owner = terrainConfigDict.find(piece.Get());
        if (owner != terrainConfigDict.end() && owner->second == current) {
            position.z += length * static_cast<float>(current->pieces.size());
            transform.SetPosition(position);
            currentCreatedPos += length;
            return false;
        }
        return current != createdTerrainConfig && current != loadingTerrainConfig_;
    };
    // Only starting a new chain changes the list: until then the walk reads it in place, and
    // from then on the rest of it as it was (a copy into last frame's storage).
    const size_t count = curActiveTerrains.size();
    for (size_t i = 0; i < count; ++i) {
        if (!step(curActiveTerrains[i])) {
            continue;
        }
        // Copied before the call, because CreateWorldMapAsync clears curActiveTerrains.
        walkedTerrains_.assign(curActiveTerrains.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                               curActiveTerrains.end());
        CreateWorldMapAsync(current);
        for (const Engine::Ref<Engine::SceneObject>& piece : walkedTerrains_) {
            if (step(piece)) {
                CreateWorldMapAsync(current);
            }
        }
        walkedTerrains_.clear();
        return;
    }
}

void TerrainManager::RegisterHandle(Engine::SceneObject* object, Engine::InstanceHandle handle) {
    if (object == nullptr) {
        return;
    }
    for (const auto& [registered, kept] : loadedHandles) {
        if (registered.Get() == object) {
            return;
        }
    }
    loadedHandles.emplace_back(Engine::Ref<Engine::SceneObject>(object), std::move(handle));
}

void TerrainManager::ReleaseAllRes(Event::EventArgs& /*args*/) {
    // Raised first, so a chain still waiting for a piece releases it on resuming instead of adding
    // it to the emptied lists.
    ++chainGeneration_;
    loadingTerrainConfig_.reset();
    // Covers the sky dome as well as the pieces. Pieces destroyed by an earlier restart still have
    // their entry here: there is no object left to destroy, but the handle is released.
    for (auto& [object, handle] : loadedHandles) {
        if (object) {
            object->Destroy();
        }
        handle.Release();
    }
    loadedHandles.clear();
    createdTerrains.clear();
    curActiveTerrains.clear();
    terrainConfigDict.clear();
    hasCreateSkydome = false;
}

// Destroys the pieces but leaves their handles in loadedHandles until ReleaseAllRes. The sky dome
// is not in createdTerrains and so survives.
void TerrainManager::OnReset() {
    ++chainGeneration_;
    loadingTerrainConfig_.reset();
    for (const Engine::Ref<Engine::SceneObject>& piece : createdTerrains) {
        if (piece) {
            piece->Destroy();
        }
    }
    createdTerrains.clear();
    curActiveTerrains.clear();
    terrainConfigDict.clear();
    currentCreatedPos = terrainCreateOrigin;
}

void TerrainManager::OnRestart() {
    OnReset();
    BuildOrigin();
}

}  // namespace Quarn::Map
