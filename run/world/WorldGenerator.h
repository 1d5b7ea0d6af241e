// WorldGenerator: lays the area tree out along the lane, area by area ahead of the hero.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "creatures/enemy/EnemyType.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/InSceneSingleton.h"
#include "framework/vocab/GameMode.h"
#include "run/RunForward.h"
#include "run/world/AreaNode.h"
#include "run/world/AreaPlacementData.h"
#include "run/world/AreaStrength.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Flag {
class FlagGroupCreator;
}  // namespace Quarn::Flag

namespace Quarn::Game {

class AreaTreeGenerator;
class EventTypeSelector;
class BaseAreaTypeSelector;
class EventConfigSelector;
class BaseAreaConfigSelector;
class ItemManager;
struct BossStageZoneSetting;
struct AreaPortalSelector;

/// The run lies along +z from 0. Playing a node means its base area (the path), its event area
/// (event enemies, the boss with its stop zone and wall) and its branch area (a portal per
/// linked node, or the chapter's end object); while the hero is in one node, the base area of
/// the next layer is already laid out behind the portals. Every enemy it places gets the
/// strength of its level in the mode.
///
/// A stored tree is outside input (it comes from the in-run record of a save): a tree with more
/// layers or wider layers than any mode makes, or whose links name nodes that are not in the
/// next layer, is refused with a console error and the run starts from a new tree.
class WorldGenerator : public Framework::InSceneSingleton<WorldGenerator> {
public:
    static constexpr float branchLength = 5.0f;
    /// Bounds of a stored tree: the tower's 200 levels, and wider than any story layer.
    static constexpr std::size_t kMaxStoredLayers = 256;
    static constexpr std::size_t kMaxStoredLayerWidth = 8;

    WorldGenerator();
    ~WorldGenerator() override;

    /// Starts the world from the tree (the cached one of the mode when null) and builds the
    /// node of lastAreaID ("{layer}_{index}"), or the first node when it is empty or names none.
    void Generate(const AreaTree* mapTree, const std::string& lastAreaID, Main::GameMode mode);
    /// A restart: the length back to 0 and every object the generator placed destroyed.
    void OnInit();
    /// Builds the node at that layer index and index.
    void CreateAreaNode(std::int32_t layer, std::int32_t index, bool isFirstCreate);

    AreaNode* GetNodeFromID(const std::string& id);
    std::vector<const AreaNode*> GetNodeListFromID(const std::vector<std::string>& ids);
    /// Whether the node being played has no next node.
    bool IsFinalNode() const;

    float ComputeHardCoefByLevel(std::int32_t level) const;
    float GetDailyChallengeDifficulty(Main::GameMode mode, std::int32_t level) const;
    static float GetAttackCoef(std::int32_t level, float hardCoef);

    AreaTree& Map() { return areaTree; }
    std::int32_t CurrentLevel() const { return curLevel; }
    std::int32_t StartLevel() const { return startLevel; }

    /// Draws from random from now on (it must outlive the generator).
    void UseRandom(Engine::Random& random);
    /// Reads strength from these tables (the app root's, handed in by the run scene's builder;
    /// without any every level falls back to FallbackHardCoef).
    void UseStrengthTables(const AreaStrengthTables& tables) { strengthTables_ = tables; }

    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerNextArea(Event::EventArgs& args);
    void OnTriggerNextChallenge(Event::EventArgs& args);
#ifndef NDEBUG
    /// A developer's jump: [layer number from 1, index].
    void OnDebugJumpArea(Event::EventArgs& args);
#endif

    std::int32_t curLevel = 0;
    std::int32_t startLevel = 0;
    AreaNode* curAreaNode = nullptr;
    Main::GameMode curMode = Main::GameMode::Normal;
    float currentMapLength = 0.0f;

    /// The portal group template (its root carries an AreaTriggerGroupManager).
    Engine::ObjectTemplate portalGroupTemplate;
    /// The chapter's end object template.
    Engine::ObjectTemplate gameEndObject;
    /// Zone objects and boss stop zones by their key: these first, then the registry.
    std::map<std::string, Engine::ObjectTemplate, std::less<>> zoneTemplates;
    Engine::TemplateRegistry* templates = nullptr;
    std::shared_ptr<const BossStageZoneSetting> bossZoneSetting;

    Engine::Ref<AreaTreeGenerator> mapGenerator;
    Engine::Ref<EventTypeSelector> eventTypeSelector;
    Engine::Ref<BaseAreaTypeSelector> baseAreaTypeSelector;
    Engine::Ref<EventConfigSelector> eventConfigSelector;
    Engine::Ref<BaseAreaConfigSelector> baseAreaConfigSelector;
    Engine::Ref<ItemManager> itemManager;
    /// Places the base areas' flag gates; without it a path has none.
    Engine::Ref<Flag::FlagGroupCreator> flagGroupCreator;
    /// Parent of every object the generator places; the scene root level when unset.
    Engine::Ref<Engine::SceneObject> mapRoot;
    /// Parent of the enemies; mapRoot when unset.
    Engine::Ref<Engine::SceneObject> enemyRoot;
    /// The hero's node, moved by the developer's jump.
    Engine::Ref<Engine::SceneObject> heroNode;
    /// The run whose areas it builds and whose area changes it announces, handed in by the
    /// run scene.
    Engine::Ref<GameManager> gameManager;

    /// Raised before a node's areas are built (node id, level).
    Engine::Event<const std::string&, std::int32_t> OnStartCreateAreaNode;
    /// Raised after a node's event and branch areas are built.
    Engine::Event<AreaNode*, bool> OnEndCreateAreaNode;

    std::vector<Engine::Ref<Engine::SceneObject>> areaZoneObjStack;

private:
    GameManager* Run() const {
        return gameManager.Get();
    }
    void CreateAreaItem(AreaNode& node, bool isFirstCreate);
    void CreateBaseArea(const AreaNode& node, float startZ);
    void CreateEventArea(const AreaNode& node, float startZ);
    void CreateBranchArea(const AreaNode& node);
    Engine::SceneObject* PlaceZoneObject(const std::string& key, float z);
    void StartEnemyChain(std::vector<EnemyData> records, Enemy::EnemyType type, float extraCoef,
                         float startZ, const std::string& areaID, std::int32_t level);
    Engine::Task<void> CreateEnemies(std::vector<EnemyData> records, Enemy::EnemyType type,
                                     float extraCoef, float startZ, std::string areaID,
                                     std::int32_t level);
    Engine::Task<void> AdvanceChallenge();
    bool IsStoredTreeSound(const AreaTree& tree) const;
    Engine::Random& Rng() {
        return random_ != nullptr ? *random_ : ownRandom_;
    }

    AreaTree areaTree;
    AreaStrengthTables strengthTables_;
    Engine::Random* random_ = nullptr;
    Engine::Random ownRandom_{0x3A17'0C3Du};

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Game
