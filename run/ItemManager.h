// ItemManager: the run's maker of named items, of gold and experience drops, and of its
// random-buff tables.
#pragma once

#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/enemy/EnemyType.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "framework/config/DropItemConfig.h"
#include "run/RunForward.h"
#include "run/buffs/BuffConfig.h"
#include "run/buffs/BuffConfigData.h"

namespace Engine {
class ObjectPoolRegistry;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Common {
class GameSave;
}  // namespace Quarn::Common

namespace Quarn::Game {

class EnhanceFlagConfig;

/// Puts the run's things on the ground: named items (enemy drops such as buff chests, area
/// drops, the run's start chest) made from the templates of its drop configuration, and the
/// gold coins and experience orbs of killed enemies, taken from the pool "ItemPool" and flown
/// to the hero. Every item and drop is placed under m_ItemRoot. It also holds the run's two
/// random-buff tables: the flag gates draw from the flag-buff table, every buff chest from
/// the enemy-buff table.
///
/// Named items are fresh instances and are remembered in createdItems; coins and orbs are
/// pooled because a run makes thousands of them. A template key the registry does not know is
/// an authoring mistake: it costs that drop, with a console error, never the run.
class ItemManager : public Engine::Component {
public:
    /// The flight of one drop: three points from where it starts.
    using GetPath = std::function<std::array<glm::vec3, 3>(const glm::vec3&, Enemy::EnemyType)>;

    static constexpr float kFlightTime = 0.66f;
    static constexpr float kRestTime = 0.5f;
    static constexpr float kHomingTime = 1.0f;
    static constexpr float kHomingSpeed = 10.0f;

    // --- authored by the run scene --------------------------------------------------------
    /// The drop configuration asset (none: nothing can be dropped).
    std::shared_ptr<const Item::DropItemConfig> m_itemSetting;
    /// Where the drop templates are registered.
    Engine::TemplateRegistry* templates = nullptr;
    /// The pools the coins and orbs come from.
    Engine::ObjectPoolRegistry* pools = nullptr;
    /// The parent of every item and drop (the scene's root level when none); it stays at the
    /// world's origin, so the flights' points are the same in its space and the world's.
    Engine::Ref<Engine::SceneObject> m_ItemRoot;
    /// The run's seeded source of scatter, turns and buff draws (a fixed-seed one of its own
    /// when none is given, so a run still repeats).
    Engine::Random* random = nullptr;
    /// The run whose sheet weighs the drops and the buffs, and whose restart recycles them;
    /// handed in by the run scene, and by the manager to every drop and chest it places.
    Engine::Ref<GameManager> gameManager;
    /// The flag table and the save whose flag levels reweight the buff tables (the loaded
    /// configuration and the record of the run's app root when not given).
    const EnhanceFlagConfig* flagConfig = nullptr;
    const Common::GameSave* saveData = nullptr;

    /// Builds both buff tables from the run's weapon families and reweights them by the
    /// player's flag levels; once per run scene.
    void Setup(const std::vector<BuffConfig>& flagBuffs, const std::vector<BuffConfig>& enemyBuffs);
    void Setup(const std::vector<const BuffConfig*>& flagBuffs,
               const std::vector<const BuffConfig*>& enemyBuffs);

    BuffConfigData& FlagBuffConfigData() { return m_flagBuffConfigData; }
    BuffConfigData& EnemyBuffConfigData() { return m_enemyBuffConfigData; }

    /// Named items made by CreateItem since the last restart, in order (destroyed ones read
    /// as null).
    const std::vector<Engine::Ref<Engine::SceneObject>>& CreatedItems() const {
        return createdItems;
    }

    /// Makes a new instance of the first template of the configuration's items whose name is
    /// itemName (exact), at position with no rotation, and remembers it; null when none is.
    /// A "RandomBuffChest" gets one converted buff of the enemy-buff table.
    Engine::SceneObject* CreateItem(const std::string& itemName, const glm::vec3& position);
    /// Spawns amount pooled instances of the template under templateKey at position; the
    /// ones made, fewer when the template cannot be built.
    std::vector<Engine::SceneObject*> CreateDropItem(const std::string& templateKey, int amount,
                                                     const glm::vec3& position);
    /// Spawns amount pooled drops worth value each, turned by a random whole angle, and flies
    /// each along its path, then to the hero, collecting it 2.16 s after the drop at the
    /// latest (game time: a paused game holds them in the air).
    std::vector<Engine::SceneObject*> CreateDropItem(const std::string& templateKey, int amount,
                                                     float value, const glm::vec3& position,
                                                     Enemy::EnemyType enemyType,
                                                     const GetPath& path);
    /// The coins of one killed enemy of that type: GetGoldAmount coins sharing the run
    /// manager's gold value of the type.
    std::vector<Engine::SceneObject*> CreateGold(const glm::vec3& position,
                                                 Enemy::EnemyType enemyType);
    /// The orbs of one killed enemy: its experience with the hero's multipliers.
    std::vector<Engine::SceneObject*> CreateExp(const glm::vec3& position, const BaseEnemy& enemy);
    /// The orbs of totalExp experience (GetExpStoneCount of it, rounded half to even), each
    /// worth an equal unrounded share, scattered as the type's drops.
    std::vector<Engine::SceneObject*> CreateExp(
        const glm::vec3& position, float totalExp,
        Enemy::EnemyType enemyType = Enemy::EnemyType::NormalEnemy);
    /// What a killed enemy leaves: its named drop (doubled on a lucky draw; a scroll pick-up
    /// armed with the kind's chances at the current level), then its coins, then its orbs, at
    /// its position. The run manager calls it for every death that drops.
    void DropKillItems(const BaseEnemy& enemy);

    /// At most count converted buffs with distinct keys from the flag-buff table.
    std::vector<BuffData> GetRandomFlagBuff(int count);
    /// One converted buff of the table; nothing when none can be drawn.
    std::optional<BuffData> GetRandomBuff(BuffConfigData& table);
    std::vector<BuffData> GetRandomBuff(BuffConfigData& table, int count);
    /// The buff's value after the player's flag level (the run manager's GetFlagMulti);
    /// "Health" becomes a whole number, half to even.
    BuffData& BuffConvert(BuffData& buff);
    std::vector<BuffData>& BuffConvert(std::vector<BuffData>& buffs);

    /// The three points of a drop's flight: the start, the top of an arc, and a random point
    /// of the type's scatter disc.
    std::array<glm::vec3, 3> GetGoldPath(const glm::vec3& startPosition,
                                         Enemy::EnemyType enemyType);
    static int GetGoldAmount(Enemy::EnemyType enemyType);
    static float GetScatterRadius(Enemy::EnemyType enemyType);
    static float GetHighestPoint(Enemy::EnemyType enemyType);
    /// The number of orbs of an experience amount: the smallest n of at least 1 with
    /// n (n + 1) / 2 >= exp.
    static int GetExpStoneCount(int exp);

    /// Copies every row of every configuration into a new table (the first one's refresh
    /// cost); an empty list gives an empty table.
    BuffConfigData CombineBuffConfig(const std::vector<const BuffConfig*>& configs);
    /// Reweights the table's rows in place by the player's flag levels.
    void overrideConfig(BuffConfigData& table);

    /// Destroys the named items of the attempt being restarted; drops in flight fly on.
    void RecycleAllDropItem();

    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Random& Source();
    void StartFlight(Engine::SceneObject& drop, const std::array<glm::vec3, 3>& points);
    void ArmItem(Engine::SceneObject& item, const std::string& itemName);
    // A scroll pick-up among the drops takes the chances of the killer's kind at the level
    // being played.
    void ArmScrollOffer(Engine::SceneObject* item, Enemy::EnemyType type);
    const EnhanceFlagConfig* FlagTable() const;
    const Common::GameSave* Save() const;

    std::vector<Engine::Ref<Engine::SceneObject>> createdItems;
    BuffConfigData m_flagBuffConfigData;
    BuffConfigData m_enemyBuffConfigData;
    Engine::Random fallback_{0x17e4};
    bool subscribedRestart_ = false;
};

}  // namespace Quarn::Game
