/*
 * Builds the run's lane node by node along +z. Generate takes a stored tree or the generator's,
 * lets the selectors fill its nodes and builds the starting node; the portal and challenge events
 * later lead through CreateAreaItem to the next one. The area builders place their content from
 * currentMapLength and then advance it, so their order decides where things stand. curAreaNode and
 * the nodes handed to the portals point into areaTree, so replacing the tree invalidates them.
 * Enemies spawn in detached coroutines that run on after the builder has returned.
 */
#include "run/world/WorldGenerator.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/npc/NPCSpawnManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/flags/FlagGroupCreator.h"
#include "run/world/AreaEvents.h"
#include "run/world/AreaPortal.h"
#include "run/world/AreaTreeGenerator.h"
#include "run/world/BaseAreaConfigSelector.h"
#include "run/world/BaseAreaTypeSelector.h"
#include "run/world/BossStageZone.h"
#include "run/world/EventConfigSelector.h"
#include "run/world/EventTypeSelector.h"

namespace Quarn::Game {

namespace {

constexpr float kZoneHeight = 0.3f;
constexpr float kBranchGap = 2.0f;
// Distance of the boss wall in front of the boss: a boss at z 6 of its area has its wall at 3.75.
constexpr float kWallBeforeBoss = 2.25f;
constexpr float kChallengeAdvanceDelay = 0.5f;
constexpr float kDebugJumpGap = 3.0f;
// Each flag shows two distinct bonus indices below five.
constexpr std::int32_t kFlagMessageIndices = 5;
constexpr std::int32_t kFlagMessagesPerFlag = 2;

// Compares numbers, so it relies on Sub1 to Sub4 having consecutive values with no other mode
// between them.
bool IsDailyChallenge(Main::GameMode mode) {
    const auto value = static_cast<std::int32_t>(mode);
    return value >= static_cast<std::int32_t>(Main::GameMode::Sub1) &&
           value <= static_cast<std::int32_t>(Main::GameMode::Sub4);
}

// Succeeds only when the whole text is one number in range: "12" gives 12, while "12x", "+12" and
// an empty text fail. A minus sign is accepted, so callers must check for negative values.
bool ParseInt(std::string_view text, std::int32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && !text.empty();
}

/// "{a}_{b}" as two integers.
bool SplitNodeID(const std::string& id, std::int32_t& first, std::int32_t& second) {
    // Splits at the first underscore: "3_1" gives 3 and 1, while "3_1_2" fails because "1_2" is no
    // number.
    const auto separator = id.find('_');
    if (separator == std::string::npos) {
        return false;
    }
    return ParseInt(std::string_view(id).substr(0, separator), first) &&
           ParseInt(std::string_view(id).substr(separator + 1), second);
}

}  // namespace

WorldGenerator::WorldGenerator() = default;
WorldGenerator::~WorldGenerator() = default;

void WorldGenerator::UseRandom(Engine::Random& random) {
    // Keeps the address, not a copy, so the source must outlive its use here and its draws advance
    // the caller's sequence.
    random_ = &random;
}

void WorldGenerator::OnStart() {
    subscriptions_.Add(
        Bus::Subscribe<Bus::TriggerNextArea>(this, &WorldGenerator::OnTriggerNextArea));
    subscriptions_.Add(
        Bus::Subscribe<Bus::TriggerNextChallenge>(this, &WorldGenerator::OnTriggerNextChallenge));
#ifndef NDEBUG
    subscriptions_.Add(Bus::Subscribe<Bus::DebugJumpArea>(this, &WorldGenerator::OnDebugJumpArea));
#endif
}

void WorldGenerator::OnDestroy() {
    subscriptions_.Clear();
}

// --- starting the world ------------------------------------------------------------------

bool WorldGenerator::IsStoredTreeSound(const AreaTree& tree) const {
    // Checks the shape of a stored tree before Generate copies it: bounded layers, no empty layer,
    // bounded link lists, and links that lead to a node of the following layer. An empty tree
    // passes here; Generate reports it later as having no first node.
    if (tree.size() > kMaxStoredLayers) {
        Engine::Log::Error("stored area tree refused: {} layers, at most {}", tree.size(),
                           kMaxStoredLayers);
        return false;
    }
    for (std::size_t layer = 0; layer < tree.size(); ++layer) {
        if (tree[layer].empty() || tree[layer].size() > kMaxStoredLayerWidth) {
            Engine::Log::Error("stored area tree refused: layer {} has {} nodes", layer + 1,
                               tree[layer].size());
            return false;
        }
        for (const AreaNode& node : tree[layer]) {
            if (node.NextNodeIDList.size() > kMaxStoredLayerWidth) {
                Engine::Log::Error("stored area tree refused: node {} has {} links", node.ID,
                                   node.NextNodeIDList.size());
                return false;
            }
            for (const std::string& next : node.NextNodeIDList) {
                bool found = false;
                // The last layer has no successor, so any link from it is refused. This keeps an
                // empty link list as the mark of a final node.
                if (layer + 1 < tree.size()) {
                    for (const AreaNode& candidate : tree[layer + 1]) {
                        found = found || candidate.ID == next;
                    }
                }
                if (!found) {
                    Engine::Log::Error(
                        "stored area tree refused: node {} links to '{}', which is "
                        "not in its next layer",
                        node.ID, next);
                    return false;
                }
            }
        }
    }
    return true;
}

void WorldGenerator::Generate(const AreaTree* mapTree, const std::string& lastAreaID,
                              Main::GameMode mode) {
    curMode = mode;
    // Cleared before areaTree is replaced, because it points to a node of the old tree.
    curAreaNode = nullptr;
    const bool stored = mapTree != nullptr && IsStoredTreeSound(*mapTree);
    if (stored) {
        areaTree = *mapTree;
    } else if (AreaTreeGenerator* generator = mapGenerator.Get()) {
        areaTree = generator->GetMapTree(mode);
    } else {
        Engine::Log::Error("the world generator has no area tree generator; the world is empty");
        areaTree.clear();
    }
    // The event assets are drawn from the rows of a node's event type, so the types must be set
    // before EventConfigSelector runs. A selector that is not set is skipped, and its part of the
    // nodes stays as the tree brought it.
    if (EventTypeSelector* selector = eventTypeSelector.Get()) {
        selector->Generate(areaTree, mode);
    }
    if (EventConfigSelector* selector = eventConfigSelector.Get()) {
        selector->Generate(areaTree, mode);
    }
    if (BaseAreaTypeSelector* selector = baseAreaTypeSelector.Get()) {
        selector->Generate(areaTree, mode);
    }
    if (BaseAreaConfigSelector* selector = baseAreaConfigSelector.Get()) {
        selector->Generate(areaTree, mode);
    }
    // The chapter keeps its selection: a restart in place starts from the cached tree with the
    // types and assets drawn for it, and the selectors only fill what is still open.
    if (!stored) {
        // GetMapTree gives the generator's cached tree itself, so the assignment changes the
        // cache. A stored tree is not written back.
        if (AreaTreeGenerator* generator = mapGenerator.Get()) {
            generator->GetMapTree(mode) = areaTree;
        }
    }
    // CreateAreaItem subtracts this from a node's level to find its layer, as a tree need not
    // start at level 1.
    if (!areaTree.empty() && !areaTree.front().empty()) {
        startLevel = areaTree.front().front().Level;
    }
    if (!lastAreaID.empty()) {
        std::int32_t layerNumber = 0;
        std::int32_t index = 0;
        const bool parsed = SplitNodeID(lastAreaID, layerNumber, index);
        // The saved layer number counts from 1 and the index from 0: "3_1" resumes at layer 2,
        // index 1 of areaTree. An id that does not fit is logged, and the run starts at the first
        // node instead.
        const std::int32_t layer = layerNumber - 1;
        // An id of a refused stored tree names a node of some other tree.
        const bool sameTree = mapTree == nullptr || stored;
        if (sameTree && parsed && layer >= 0 && index >= 0 &&
            static_cast<std::size_t>(layer) < areaTree.size() &&
            static_cast<std::size_t>(index) < areaTree[static_cast<std::size_t>(layer)].size()) {
            CreateAreaNode(layer, index, true);
            return;
        }
        Engine::Log::Error("error saved info layer {}(1-base), order {}", layerNumber, index);
    }
    if (areaTree.empty() || areaTree.front().empty()) {
        Engine::Log::Error("the area tree has no first node; nothing is built");
        return;
    }
    CreateAreaNode(0, 0, true);
}

// Returns the lane to length 0 and destroys what PlaceZoneObject and CreateBranchArea have put on
// the stack. Entries whose object is already gone are passed over.
void WorldGenerator::OnInit() {
    currentMapLength = 0.0f;
    for (const auto& entry : areaZoneObjStack) {
        if (Engine::SceneObject* object = entry.Get()) {
            object->Destroy();
        }
    }
    areaZoneObjStack.clear();
}

void WorldGenerator::CreateAreaNode(std::int32_t layer, std::int32_t index, bool isFirstCreate) {
    // The order of the tests matters: the index is compared with the layer's size only once the
    // layer is known to exist.
    if (layer < 0 || index < 0 || static_cast<std::size_t>(layer) >= areaTree.size() ||
        static_cast<std::size_t>(index) >= areaTree[static_cast<std::size_t>(layer)].size()) {
        Engine::Log::Error("no area node at layer {} index {}", layer, index);
        return;
    }
    CreateAreaItem(areaTree[static_cast<std::size_t>(layer)][static_cast<std::size_t>(index)],
                   isFirstCreate);
}

// --- building a node ---------------------------------------------------------------------

void WorldGenerator::CreateAreaItem(AreaNode& node, bool isFirstCreate) {
    // Set before anything is built, because IsFinalNode, the leave events and AdvanceChallenge
    // read the current node from here.
    curAreaNode = &node;
    curLevel = node.Level;
    // Raised before the node is built; TerrainManager listens to it to choose the scenery.
    OnStartCreateAreaNode.Invoke(node.ID, node.Level);
    // A node reached from its predecessor already has its path, laid by the last step of that
    // node's call. Only a start, a resume or a debug jump has to lay it here.
    if (isFirstCreate) {
        CreateBaseArea(node, currentMapLength);
    }
    CreateEventArea(node, currentMapLength);
    // GameMode::Main gets neither portals nor an end object; AdvanceChallenge leads on to the next
    // node or ends the run there.
    if (curMode != Main::GameMode::Main) {
        CreateBranchArea(node);
    }
    OnEndCreateAreaNode.Invoke(&node, isFirstCreate);
    // A node's layer is its level minus startLevel, and one more gives the next. With startLevel
    // 1, a node of level 3 is in layer 2 and its successor in layer 3.
    const std::int32_t nextLayer = curLevel - startLevel + 1;
    if (nextLayer >= 0 && static_cast<std::size_t>(nextLayer) < areaTree.size() &&
        !areaTree[static_cast<std::size_t>(nextLayer)].empty()) {
        // Laid before a portal is chosen, so that the lane goes on beyond the portals. It takes
        // the first node of the next layer, whichever node is chosen later.
        CreateBaseArea(areaTree[static_cast<std::size_t>(nextLayer)].front(), currentMapLength);
    }
}

void WorldGenerator::CreateBaseArea(const AreaNode& node, float startZ) {
    const std::shared_ptr<const AreaInteractItem>& asset = node.baseAreaConfig;
    if (asset == nullptr) {
        Engine::Log::Error("area node {} has no base-area asset; its path stays empty", node.ID);
        return;
    }
    // The asset is shared by every node that drew it: the records are drawn into a copy.
    StageEnemyData enemies = asset->enemyList;
    // Fills processedEnemyData, which is then moved into the spawn chain; the copy is not needed
    // after that.
    enemies.CreateBaseEnemyData(Rng());
    StartEnemyChain(std::move(enemies.processedEnemyData), Enemy::EnemyType::NormalEnemy, 1.0f,
                    startZ, node.ID, node.Level);
    if (Flag::FlagGroupCreator* flags = flagGroupCreator.Get()) {
        // Drawn into a copy for the same reason as the enemies.
        StageFlagData flagData = asset->flagList;
        // Draws two different indices from 0 to 4 for flags made at random. Without a flag creator
        // no draw is taken from the random source.
        flagData.CreateRandomFlagData(kFlagMessageIndices, kFlagMessagesPerFlag, Rng());
        for (const FlagData& flag : flagData.processFlagData) {
            flags->CreateFlag(static_cast<std::int32_t>(flag.MsgData.size()),
                              startZ + flag.SpawnPosZ);
        }
    }
    for (const AreaZoneData& zone : asset->areaZoneItems) {
        for (float z : zone.createPosList) {
            PlaceZoneObject(zone.objectTemplate, startZ + z);
        }
    }
    if (ItemManager* items = itemManager.Get()) {
        for (const DropItemData& drop : asset->dropItems) {
            items->CreateItem(drop.itemName, glm::vec3(0.0f, 0.0f, startZ + drop.createPos));
        }
    }
    // Advanced last; the content above is placed from startZ, so its offsets do not depend on
    // this. A node without an asset returns earlier and adds no length.
    currentMapLength += asset->totalLength;
}

void WorldGenerator::CreateEventArea(const AreaNode& node, float startZ) {
    const std::shared_ptr<const EventInteractItem>& asset = node.eventConfig;
    if (asset == nullptr) {
        Engine::Log::Error("area node {} has no event asset; its event area is skipped", node.ID);
        return;
    }
    const GameEventSetting* row = node.EventSettingData();
    if (row == nullptr) {
        // The selection found no row: the area keeps its length, so the lane stays whole.
        Engine::Log::Error("area node {} has no event row; its event area stays empty", node.ID);
        currentMapLength += asset->totalLength;
        return;
    }
    // The last node has no way on, so a character there could only be met after the chapter.
    if (!node.NextNodeIDList.empty() && Creature::NPC::NPCSpawnManager::IsExist()) {
        if (std::optional<NPCData> npc = asset->GetNPC(row->NPCID)) {
            // The character goes with the scene; nothing waits for it.
            Creature::NPC::NPCSpawnManager::Instance()->CreateNPC(
                npc->Config, enemyRoot, glm::vec3(npc->PosX, 0.0f, startZ + npc->PosZ));
        }
    }
    // A multiplier of zero or less counts as 1, so an unset value leaves the strength unchanged. A
    // value of 1.5 makes the event enemies, the boss and the wall 1.5 times as hard as the level
    // alone.
    const float extraCoef = row->HardCoefMulti > 0.0f ? row->HardCoefMulti : 1.0f;
    // The chain's type is NormalEnemy, but CreateEnemies still spawns chest records as chests.
    StartEnemyChain(asset->GetEventEnemyData(row, asset->totalLength, Rng()),
                    Enemy::EnemyType::NormalEnemy, extraCoef, startZ, node.ID, node.Level);
    if (std::optional<EnemyData> boss = asset->GetBoss(row->BossID, node.Level)) {
        const EnemyData bossRecord = *boss;
        // The boss gets a chain of its own, since the type given to a chain decides how its
        // records spawn.
        StartEnemyChain({bossRecord}, bossRecord.enemyType, extraCoef, startZ, node.ID, node.Level);
        if (!asset->bossZone.empty()) {
            // The stop zone stands this far in front of the boss: with startZ 40, a boss at 6 and
            // a distance of 4, it is placed at z 42.
            const float stopDist = bossZoneSetting != nullptr
                                       ? bossZoneSetting->GetStopDist(bossRecord.Config.get())
                                       : BossStageZoneSetting::defaultDist;
            if (Engine::SceneObject* zone =
                    PlaceZoneObject(asset->bossZone, startZ + bossRecord.PosZ - stopDist)) {
                if (auto* stageZone = zone->GetComponent<BossStageZone>()) {
                    stageZone->areaIdx = node.ID;
                }
            }
        }
        if (asset->bossWall != nullptr) {
            EnemyData wall;
            wall.PosX = 0.0f;
            wall.PosZ = bossRecord.PosZ - kWallBeforeBoss;
            wall.Config = asset->bossWall;
            // The record's type and the chain's type differ on purpose of the call below: the wall
            // spawns as Invincible, while the NormalEnemy record lets it take the random health
            // factor.
            wall.enemyType = Enemy::EnemyType::NormalEnemy;
            StartEnemyChain({wall}, Enemy::EnemyType::Invincible, extraCoef, startZ, node.ID,
                            node.Level);
        }
    }
    currentMapLength += asset->totalLength;
}

void WorldGenerator::CreateBranchArea(const AreaNode& node) {
    const float startZ = currentMapLength + kBranchGap;
    Engine::SceneObject* parent = mapRoot.Get();
    if (!node.NextNodeIDList.empty()) {
        Engine::SceneObject* group = portalGroupTemplate.IsValid()
                                         ? portalGroupTemplate.Instantiate(GetWorld(), parent)
                                         : nullptr;
        if (group == nullptr) {
            Engine::Log::Error("the portal group failed to build; node {} has no way on", node.ID);
        } else {
            group->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, startZ));
            if (auto* manager = group->GetComponent<AreaTriggerGroupManager>()) {
                // Hands over pointers into areaTree; the chosen one comes back in TriggerNextArea,
                // where it is found again by its address. Links that resolve to no node give no
                // entry.
                manager->Init(GetNodeListFromID(node.NextNodeIDList));
            }
            areaZoneObjStack.emplace_back(group);
        }
        // Added even when the portal group failed to build, so the next path starts at the same
        // place either way.
        currentMapLength += branchLength;
        return;
    }
    // A finished daily challenge gets no end object; AdvanceChallenge sends its "Victory".
    if (IsDailyChallenge(curMode)) {
        return;
    }
    Engine::Log::Warning("no next node data, create game end object");
    Engine::SceneObject* end =
        gameEndObject.IsValid() ? gameEndObject.Instantiate(GetWorld(), parent) : nullptr;
    if (end == nullptr) {
        Engine::Log::Error("the chapter's end object failed to build");
        return;
    }
    end->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, startZ));
    areaZoneObjStack.emplace_back(end);
}

Engine::SceneObject* WorldGenerator::PlaceZoneObject(const std::string& key, float z) {
    const Engine::ObjectTemplate* found = nullptr;
    // Declared outside the branches because found points into it until the object is made.
    std::optional<Engine::ObjectTemplate> registered;
    // The generator's own templates come first, so an entry here replaces a registered template of
    // the same key.
    if (auto own = zoneTemplates.find(key); own != zoneTemplates.end()) {
        found = &own->second;
    } else if (templates != nullptr && (registered = templates->Find(key))) {
        found = &*registered;
    }
    if (found == nullptr) {
        Engine::Log::Error("no zone template '{}'; nothing is placed", key);
        return nullptr;
    }
    Engine::SceneObject* object = found->Instantiate(GetWorld(), mapRoot.Get());
    if (object == nullptr) {
        return nullptr;
    }
    object->GetTransform().SetPosition(glm::vec3(0.0f, kZoneHeight, z));
    // Kept so that OnInit can destroy the object when the lane is cleared.
    areaZoneObjStack.emplace_back(object);
    return object;
}

// --- enemies -----------------------------------------------------------------------------

void WorldGenerator::StartEnemyChain(std::vector<EnemyData> records, Enemy::EnemyType type,
                                     float extraCoef, float startZ, const std::string& areaID,
                                     std::int32_t level) {
    // Detached, so the area is finished in this call while its enemies appear one after another.
    // The callers do not learn when the last one has spawned.
    CreateEnemies(std::move(records), type, extraCoef, startZ, areaID, level).Detach();
}

// The records and the area id are taken by value: the coroutine runs on after the caller's locals
// are gone, and a reference would dangle at the first suspension.
Engine::Task<void> WorldGenerator::CreateEnemies(std::vector<EnemyData> records,
                                                 Enemy::EnemyType type, float extraCoef,
                                                 float startZ, std::string areaID,
                                                 std::int32_t level) {
    if (!MonsterSpawnManager::IsExist()) {
        Engine::Log::Error("no enemy spawner in the run; area {} gets no enemies", areaID);
        co_return;
    }
    const float hard = ComputeHardCoefByLevel(level) * extraCoef;
    for (const EnemyData& record : records) {
        if (record.Config == nullptr) {
            Engine::Log::Error("an enemy record of area {} has no configuration; skipped", areaID);
            continue;
        }
        // Normal enemies and chests vary in health between 0.8 and 1.0 of the computed value;
        // bosses keep the full value. It looks at the record's type, not the chain's.
        const bool drawn = record.enemyType == Enemy::EnemyType::NormalEnemy ||
                           record.enemyType == Enemy::EnemyType::Chest;
        const float hpDraw = drawn ? Rng().Range(0.8f, 1.0f) : 1.0f;
        float atkCoef = 0.0f;
        float hpCoef = 0.0f;
        if (IsDailyChallenge(curMode)) {
            // Daily challenges raise attack by level alone: level 1 gives 2.1 and level 10 gives
            // 3.0. Health takes the full difficulty here, without the random factor.
            atkCoef = static_cast<float>(level + 20) * 0.1f;
            hpCoef = hard;
        } else {
            atkCoef = GetAttackCoef(level, hard);
            // With a difficulty of 2 and a draw of 0.9, the health factor is 1.8. Attack is
            // computed from the undrawn difficulty.
            hpCoef = hpDraw * hard;
        }
        // A chest stays a chest in any chain; other records take the chain's type, which is how
        // the boss wall becomes Invincible.
        const Enemy::EnemyType spawnType =
            record.enemyType == Enemy::EnemyType::Chest ? Enemy::EnemyType::Chest : type;
        // Fetched anew for each record, because the spawner may have gone while the previous spawn
        // was awaited.
        MonsterSpawnManager* spawner = MonsterSpawnManager::Instance();
        if (spawner == nullptr) {
            co_return;
        }
        Engine::SceneObject* root = enemyRoot.Get() != nullptr ? enemyRoot.Get() : mapRoot.Get();
        try {
            co_await spawner->CreateMonster(record.Config, root,
                                            glm::vec3(record.PosX, 0.0f, startZ + record.PosZ),
                                            areaID, spawnType, hpCoef, atkCoef);
        } catch (const Engine::OperationCancelled&) {
            // Cancellation must end the chain, so it is passed on. Any other standard exception
            // costs just this enemy, and the loop goes on with the next.
            throw;
        } catch (const std::exception& error) {
            Engine::Log::Error("an enemy of area {} was not spawned: {}", areaID, error.what());
        }
    }
}

// --- strength ----------------------------------------------------------------------------

float WorldGenerator::ComputeHardCoefByLevel(std::int32_t level) const {
    return Game::ComputeHardCoefByLevel(strengthTables_, curMode, level);
}

float WorldGenerator::GetDailyChallengeDifficulty(Main::GameMode mode, std::int32_t level) const {
    return Game::GetDailyChallengeDifficulty(strengthTables_, mode, level);
}

float WorldGenerator::GetAttackCoef(std::int32_t level, float hardCoef) {
    // The qualification is needed: without Game:: the name would find this member, which takes the
    // same arguments, and the call would recurse without end.
    return Game::GetAttackCoef(level, hardCoef);
}

// --- look-ups ----------------------------------------------------------------------------

AreaNode* WorldGenerator::GetNodeFromID(const std::string& id) {
    std::int32_t first = 0;
    std::int32_t second = 0;
    if (!SplitNodeID(id, first, second) || areaTree.empty() || areaTree.front().empty()) {
        return nullptr;
    }
    // The first number of an id is a level here, not a position. In a tree that starts at level
    // 21, "23_1" is layer 2, index 1. The 64-bit subtraction cannot overflow even for extreme ids.
    const std::int64_t layer = static_cast<std::int64_t>(first) -
                               static_cast<std::int64_t>(areaTree.front().front().Level);
    if (layer < 0 || second < 0 || static_cast<std::size_t>(layer) >= areaTree.size() ||
        static_cast<std::size_t>(second) >= areaTree[static_cast<std::size_t>(layer)].size()) {
        return nullptr;
    }
    return &areaTree[static_cast<std::size_t>(layer)][static_cast<std::size_t>(second)];
}

// Keeps the order of the ids and leaves out those that resolve to no node, so the result can be
// shorter than the input. The pointers hold until areaTree is replaced.
std::vector<const AreaNode*> WorldGenerator::GetNodeListFromID(
    const std::vector<std::string>& ids) {
    std::vector<const AreaNode*> nodes;
    for (const std::string& id : ids) {
        if (const AreaNode* node = GetNodeFromID(id)) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

bool WorldGenerator::IsFinalNode() const {
    // Having no current node counts as final, so callers get true before the first node is built.
    return curAreaNode == nullptr || curAreaNode->NextNodeIDList.empty();
}

// --- advancing ---------------------------------------------------------------------------

void WorldGenerator::OnTriggerNextArea(Event::EventArgs& args) {
    // Sent before the payload is read and before CreateAreaItem changes curAreaNode, so listeners
    // get the id of the area being left. It goes out even when the event carries no node.
    if (GameManager* run = Run()) {
        run->OnLeaveCurrentArea.Invoke(curAreaNode != nullptr ? curAreaNode->ID : std::string());
    }
    const AreaNode* const* chosen = Bus::Payload<Bus::TriggerNextArea, 0>(args);
    if (chosen == nullptr || *chosen == nullptr) {
        return;
    }
    // The portal's node is one of this tree's; found again by identity to build it.
    for (auto& layer : areaTree) {
        for (AreaNode& node : layer) {
            if (&node == *chosen) {
                // False, because the path in front of the event area was laid together with the
                // previous node.
                CreateAreaItem(node, false);
                return;
            }
        }
    }
    // A node that is not one of this tree's own objects can still be matched by its id, which
    // gives this tree's node at that level and index.
    if (AreaNode* byID = GetNodeFromID((*chosen)->ID)) {
        CreateAreaItem(*byID, false);
        return;
    }
    Engine::Log::Error("the portal's node {} is not in the run's tree", (*chosen)->ID);
}

void WorldGenerator::OnTriggerNextChallenge(Event::EventArgs&) {
    AdvanceChallenge().Detach();
}

Engine::Task<void> WorldGenerator::AdvanceChallenge() {
    co_await Engine::Delay(kChallengeAdvanceDelay);
    // Looked up after the delay, not before, since the run may have ended during the wait; the
    // current node is read late for the same reason.
    GameManager* run = Run();
    if (run == nullptr) {
        co_return;
    }
    run->OnLeaveCurrentArea.Invoke(curAreaNode != nullptr ? curAreaNode->ID : std::string());
    // Challenges have no portals to choose from, so the first link is followed.
    if (curAreaNode != nullptr && !curAreaNode->NextNodeIDList.empty()) {
        if (AreaNode* next = GetNodeFromID(curAreaNode->NextNodeIDList.front())) {
            CreateAreaItem(*next, false);
            co_return;
        }
    }
    // Reached when the node has no link or its link resolves to no node. The listeners hear that
    // the challenge is passed before "Victory" goes out.
    run->OnChallengeTowerFullyPass.Invoke();
    Bus::Send<Bus::Victory>(true);
}

#ifndef NDEBUG
void WorldGenerator::OnDebugJumpArea(Event::EventArgs& args) {
    const int* layerNumber = Bus::Payload<Bus::DebugJumpArea, 0>(args);
    const int* index = Bus::Payload<Bus::DebugJumpArea, 1>(args);
    if (layerNumber == nullptr || index == nullptr) {
        Engine::Log::Error("parameter too less");
        return;
    }
    // The event counts layers from 1, so layer 1 is the first entry of areaTree; the index counts
    // from 0.
    const std::int32_t layer = *layerNumber - 1;
    if (layer < 0 || *index < 0 || static_cast<std::size_t>(layer) >= areaTree.size() ||
        static_cast<std::size_t>(*index) >= areaTree[static_cast<std::size_t>(layer)].size()) {
        Engine::Log::Error("Jump to unknown area. Layer:{} , Index:{}", *layerNumber, *index);
        return;
    }
    // The target is built beyond what already stands. With a lane length of 50 it starts at 53,
    // and the hero is put at 52, one unit before it.
    currentMapLength += kDebugJumpGap;
    if (Engine::SceneObject* hero = heroNode.Get()) {
        hero->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, currentMapLength - 1.0f));
    }
    // Passes true because the target's own path has not been laid at this place.
    CreateAreaNode(layer, *index, true);
}
#endif

}  // namespace Quarn::Game
