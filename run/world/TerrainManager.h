// TerrainManager: lays the ground scenery under the lane and keeps it under the running hero.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateHandles.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/vocab/GameMode.h"
#include "run/RunForward.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Game {
class WorldGenerator;
}

namespace Quarn::Map {

/// One scenery: the pieces laid end to end (template keys, in laying order), the z length of
/// each piece, the sky dome (a template key; empty for none) and the main light's colour.
struct EnvironmentConfig {
    float Length = 20.0f;
    std::string skyDome;
    Engine::Color mainLightColor;
    std::vector<std::string> pieces;
};

/// The scenery of one mode.
struct TerrainModeData {
    Main::GameMode mode = Main::GameMode::Normal;
    std::shared_ptr<const EnvironmentConfig> config;
};

/// Lays the scenery of the run's mode as a chain of pieces from terrainCreateOrigin along +z,
/// and moves a piece that has fallen more than its length plus cameraViewOffset behind the hero
/// to the front of the chain, so a fixed set of pieces covers a run of any length. Places the
/// sky dome under the hero's node and tints the main light. The pieces load asynchronously
/// one after another, so during the first frames the chain grows piece by piece.
///
/// Every loaded object is released when the run is left ("OnLeaveInGame"); a restart lays a new
/// chain and keeps the sky dome. The scenery has no effect on play.
class TerrainManager : public Engine::Component {
public:
    // --- authored by the run scene --------------------------------------------------------
    /// Where the piece and sky-dome templates are registered (none: nothing is laid).
    Engine::TemplateRegistry* templates = nullptr;
    std::vector<TerrainModeData> modeTerrains;
    std::shared_ptr<const EnvironmentConfig> defaultTerrain;
    Engine::Ref<Engine::SceneObject> mapRoot;
    Engine::Ref<Engine::SceneObject> heroRoot;
    /// The run whose mode picks the terrain and whose restart lays it again, handed in by the
    /// run scene.
    Engine::Ref<Game::GameManager> gameManager;
    /// Tints the main light (unset: there is no light to tint).
    std::function<void(const Engine::Color&)> mainLight;
    float terrainCreateOrigin = -5.0f;
    float cameraViewOffset = 2.5f;

    // --- run state ------------------------------------------------------------------------
    Game::WorldGenerator* handler = nullptr;
    std::vector<Engine::Ref<Engine::SceneObject>> curActiveTerrains;
    // OnUpdate's copy of the chain it walks, kept for its storage.
    std::vector<Engine::Ref<Engine::SceneObject>> walkedTerrains_;
    std::vector<Engine::Ref<Engine::SceneObject>> createdTerrains;
    std::map<const Engine::SceneObject*, std::shared_ptr<const EnvironmentConfig>>
        terrainConfigDict;
    bool hasCreateSkydome = false;
    std::shared_ptr<const EnvironmentConfig> curTerrainConfig;
    std::shared_ptr<const EnvironmentConfig> createdTerrainConfig;
    float currentCreatedPos = -5.0f;

    /// Keeps the world generator and chooses the scenery again before each node it builds.
    void Init(Game::WorldGenerator* generator);
    /// Chooses the scenery of the run's mode (the arguments are not used).
    void CheckNextCreateConfig(const std::string& nodeID, int curLevel);
    /// Lays a chain of the config's pieces from currentCreatedPos (not awaited by callers).
    Engine::Task<void> CreateWorldMapAsync(std::shared_ptr<const EnvironmentConfig> config);
    /// Places the sky dome once and tints the main light (not awaited by callers).
    Engine::Task<void> CreateSkyDomeAndLightAsync(std::shared_ptr<const EnvironmentConfig> config);
    /// Remembers a loaded object for release; an object already registered is kept as it was.
    void RegisterHandle(Engine::SceneObject* object, Engine::InstanceHandle handle);
    /// Handler of "OnLeaveInGame": releases every loaded object.
    void ReleaseAllRes(Event::EventArgs& args);
    /// Destroys the chain and starts it again from terrainCreateOrigin.
    void OnReset();
    void OnRestart();
    void BuildOrigin();
    /// Objects registered for release.
    size_t LoadedHandleCount() const { return loadedHandles.size(); }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Main::GameMode RunMode() const;

    // One entry per load, in load order: an address can come back for a later object once its
    // first one is gone, and each load is released on its own.
    std::vector<std::pair<Engine::Ref<Engine::SceneObject>, Engine::InstanceHandle>> loadedHandles;
    /// Counts resets, so a chain still loading when the run restarts stops adding pieces.
    int chainGeneration_ = 0;
    /// The scenery of the chain being loaded, so a frame starts no second chain of it.
    std::shared_ptr<const EnvironmentConfig> loadingTerrainConfig_;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Map
