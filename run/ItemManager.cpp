// ItemManager: the run's maker of named items, of gold and experience drops, and of its
// random-buff tables.
#include "run/ItemManager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/assets/NamedObjectPool.h"
#include "engine/assets/ObjectPoolRegistry.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/async/Sequence.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/config/ResourcesManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "run/GameManager.h"
#include "run/items/BaseDropItem.h"
#include "run/items/BuffItem.h"
#include "run/items/FlagBuffWeights.h"
#include "scrolls/core/GameEventTrigger.h"

namespace Quarn::Game {

namespace {

// Makes what a run drops and draws the buffs it offers. Setup builds this run's own buff tables
// and reweights them by flag level, and each buff drawn from them is then scaled through the run
// manager. A kill goes through DropKillItems, which may create a named item and then scatters gold
// and experience. Named items are instantiated and listed so that a restart can destroy them,
// while gold and experience come from a shared pool and fly to the hero before they despawn. Setup
// has to run before buffs are drawn, since the tables are filled there.
constexpr const char* kDropPool = "ItemPool";
// The one item name with rules of its own: ArmItem puts a buff in it, and DropKillItems may double
// it.
constexpr const char* kBuffChest = "RandomBuffChest";
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// How one enemy type scatters its drops: the number of coins, how far from the enemy they land,
// and the upper limit of their arc's peak.
struct TypeDrops {
    int coins;
    float radius;
    float height;
};

// By the numeric enemy type; any other type takes the last row.
constexpr TypeDrops kTypeDrops[] = {
    {5, 0.75f, 0.75f}, {7, 0.95f, 0.95f}, {9, 1.15f, 1.15f}, {10, 1.3f, 1.3f},
    {16, 1.5f, 1.5f},  {10, 1.3f, 1.3f},  {0, 0.75f, 1.0f},
};

// Types 0 to 5 have their own rows. Any other number, negative ones included, takes the last row,
// whose 0 coins mean no gold.
const TypeDrops& DropsOf(Enemy::EnemyType type) {
    const int index = static_cast<int>(type);
    constexpr int last = static_cast<int>(std::size(kTypeDrops)) - 1;
    return kTypeDrops[index >= 0 && index < last ? index : last];
}

int HalfToEvenInt(float value) {
    // Rounding comes first: 2.5 becomes 2 and 3.5 becomes 4 in the default rounding mode. The
    // limit is the largest float below 2^31, because converting a float outside int's range is
    // undefined. The clamp doesn't stop NaN, so callers must rule that out.
    const float rounded = std::clamp(std::nearbyint(value), -2147483520.0f, 2147483520.0f);
    return static_cast<int>(rounded);
}

}  // namespace

void ItemManager::OnStart() {
    // The flag keeps a second call from subscribing twice, and tells OnDestroy whether there is a
    // handler to remove.
    if (GameManager* run = gameManager.Get(); run != nullptr && !subscribedRestart_) {
        run->OnGameRestart.Add(this, &ItemManager::RecycleAllDropItem);
        subscribedRestart_ = true;
    }
}

void ItemManager::OnDestroy() {
    if (GameManager* run = gameManager.Get(); subscribedRestart_ && run != nullptr) {
        run->OnGameRestart.Remove(this, &ItemManager::RecycleAllDropItem);
    }
    subscribedRestart_ = false;
    // Flights hold no handle on this manager; the pool's own objects take their tweens with
    // them when the scene goes.
}

Engine::Random& ItemManager::Source() {
    // A generator handed in takes precedence, which lets the caller control the draws; otherwise
    // the manager uses its own.
    return random != nullptr ? *random : fallback_;
}

const EnhanceFlagConfig* ItemManager::FlagTable() const {
    if (flagConfig != nullptr) {
        return flagConfig;
    }
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->EnhanceFlagConfig()
                                            : nullptr;
}

const Common::GameSave* ItemManager::Save() const {
    if (saveData != nullptr) {
        return saveData;
    }
    const GameManager* run = gameManager.Get();
    return run != nullptr ? run->AppSave() : nullptr;
}

// --- buff tables ------------------------------------------------------------------------------

void ItemManager::Setup(const std::vector<BuffConfig>& flagBuffs,
                        const std::vector<BuffConfig>& enemyBuffs) {
    std::vector<const BuffConfig*> flags;
    std::vector<const BuffConfig*> enemies;
    for (const BuffConfig& config : flagBuffs) {
        // These pointers refer to the caller's elements and are needed only during this call,
        // because the tables copy the rows.
        flags.push_back(&config);
    }
    for (const BuffConfig& config : enemyBuffs) {
        enemies.push_back(&config);
    }
    Setup(flags, enemies);
}

void ItemManager::Setup(const std::vector<const BuffConfig*>& flagBuffs,
                        const std::vector<const BuffConfig*>& enemyBuffs) {
    m_flagBuffConfigData = CombineBuffConfig(flagBuffs);
    m_enemyBuffConfigData = CombineBuffConfig(enemyBuffs);
    // Reweighting works on the finished tables, so it must follow both combines. A repeated Setup
    // starts again from the configured weights and doesn't stack the changes.
    overrideConfig(m_flagBuffConfigData);
    overrideConfig(m_enemyBuffConfigData);
}

BuffConfigData ItemManager::CombineBuffConfig(const std::vector<const BuffConfig*>& configs) {
    BuffConfigData table;
    // The table keeps the generator chosen at this moment; a generator handed in later has no
    // effect on it until the next Setup.
    table.random = &Source();
    table.gameManager = gameManager;
    bool first = true;
    for (const BuffConfig* config : configs) {
        if (config == nullptr) {
            continue;
        }
        if (first) {
            // The refresh cost is taken from the first configuration that isn't null, and those of
            // later ones are ignored, so the order of the list matters.
            table.RefreshCost = config->RefreshCost;
            first = false;
        }
        for (const BuffKeyData& row : config->buffList) {
            // Rows are copied so that overrideConfig can change this table's weights while the
            // configurations stay as they were.
            table.buffList.push_back(row.Clone());
        }
    }
    if (first) {
        Engine::Log::Error("ItemManager: a buff table was built from no configuration");
    }
    return table;
}

void ItemManager::overrideConfig(BuffConfigData& table) {
    const EnhanceFlagConfig* flags = FlagTable();
    if (flags == nullptr) {
        return;
    }
    const Common::GameSave* save = Save();
    for (BuffKeyData& row : table.buffList) {
        const auto found =
            std::find_if(flags->flagDatas.begin(), flags->flagDatas.end(),
                         [&row](const auto& flag) { return flag.abilityName == row.buffKey; });
        if (found == flags->flagDatas.end()) {
            // A buff without a row in the flag table keeps its configured weight.
            continue;
        }
        // Without a save, or without an entry in it, the flag counts as level 0, and the row is
        // still reweighted for that level.
        const int level =
            save != nullptr ? save->Flags.GetValueOrDefault(found->abilityName, 0) : 0;
        ReweightByFlagLevel(row, level);
    }
}

BuffData& ItemManager::BuffConvert(BuffData& buff) {
    if (GameManager* run = gameManager.Get()) {
        // The value is scaled in place, so each drawn buff must be converted exactly once; a
        // second pass would scale the scaled value again.
        buff.buffValue = run->GetFlagMulti(buff.buffKey, buff.buffValue);
    }
    if (buff.buffKey == "Health") {
        // Rounded after scaling, so that health is offered in whole points.
        buff.buffValue = std::nearbyint(buff.buffValue);
    }
    return buff;
}

std::vector<BuffData>& ItemManager::BuffConvert(std::vector<BuffData>& buffs) {
    for (BuffData& buff : buffs) {
        BuffConvert(buff);
    }
    return buffs;
}

std::optional<BuffData> ItemManager::GetRandomBuff(BuffConfigData& table) {
    std::optional<BuffData> buff = table.GetRandomBuff();
    if (buff) {
        // Only the drawn buff is converted. The table keeps its base values, so a later draw
        // scales with the level reached by then.
        BuffConvert(*buff);
    }
    return buff;
}

std::vector<BuffData> ItemManager::GetRandomBuff(BuffConfigData& table, int count) {
    std::vector<BuffData> buffs = table.GetRandomBuff(count);
    return BuffConvert(buffs);
}

std::vector<BuffData> ItemManager::GetRandomFlagBuff(int count) {
    return GetRandomBuff(m_flagBuffConfigData, count);
}

// --- named items ------------------------------------------------------------------------------

Engine::SceneObject* ItemManager::CreateItem(const std::string& itemName,
                                             const glm::vec3& position) {
    if (!m_itemSetting) {
        return nullptr;
    }
    for (const std::string& key : m_itemSetting->items) {
        // Only names listed in the item settings can be created; any other name gives null without
        // a log entry.
        if (key != itemName) {
            continue;
        }
        std::optional<Engine::ObjectTemplate> found;
        if (templates != nullptr) {
            found = templates->Find(key);
        }
        if (!found) {
            Engine::Log::Error("ItemManager: drop template '{}' is not registered", key);
            return nullptr;
        }
        std::string error;
        Engine::SceneObject* item = found->Instantiate(GetWorld(), m_ItemRoot.Get(), &error);
        if (item == nullptr) {
            Engine::Log::Error("ItemManager: creating '{}' failed: {}", key, error);
            return nullptr;
        }
        item->GetTransform().SetPositionAndRotation(position, kNoRotation);
        ArmItem(*item, itemName);
        // Listed as a handle, so an item that has been destroyed in the meantime is simply skipped
        // at the restart.
        createdItems.emplace_back(item);
        return item;
    }
    return nullptr;
}

void ItemManager::ArmItem(Engine::SceneObject& item, const std::string& itemName) {
    if (itemName != kBuffChest) {
        return;
    }
    BuffItem* chest = item.GetComponent<BuffItem>();
    if (chest == nullptr) {
        Engine::Log::Error("ItemManager: '{}' carries no buff pickup", itemName);
        return;
    }
    // The run is handed over before Setup, so that the chest already knows it when it receives its
    // buff.
    chest->gameManager = gameManager;
    // Chests draw from the enemy table, not the flag table. If the draw gives nothing, the chest
    // is created without being set up.
    if (std::optional<BuffData> buff = GetRandomBuff(m_enemyBuffConfigData)) {
        chest->Setup(*buff);
    }
}

void ItemManager::RecycleAllDropItem() {
    // Holds only what CreateItem made; pooled gold and experience aren't in this list.
    for (const Engine::Ref<Engine::SceneObject>& item : createdItems) {
        if (Engine::SceneObject* alive = item.Get()) {
            alive->Destroy();
        }
    }
    createdItems.clear();
}

// --- drops ------------------------------------------------------------------------------------

std::vector<Engine::SceneObject*> ItemManager::CreateDropItem(const std::string& templateKey,
                                                              int amount,
                                                              const glm::vec3& position) {
    std::vector<Engine::SceneObject*> made;
    if (amount <= 0) {
        return made;
    }
    std::optional<Engine::ObjectTemplate> found;
    if (templates != nullptr && !templateKey.empty()) {
        found = templates->Find(templateKey);
    }
    if (!found) {
        Engine::Log::Error("ItemManager: drop template '{}' is not registered", templateKey);
        return made;
    }
    if (pools == nullptr) {
        Engine::Log::Error("ItemManager: no object pools to take '{}' drops from", templateKey);
        return made;
    }
    Engine::NamedObjectPool& pool = pools->Pool(kDropPool);
    made.reserve(static_cast<std::size_t>(amount));
    for (int i = 0; i < amount; ++i) {
        Engine::SceneObject* drop = pool.Spawn(*found, position, kNoRotation, m_ItemRoot.Get());
        if (drop == nullptr) {
            // The drops made so far are still returned, so the result can be shorter than the
            // amount asked for.
            break;  // the pool logged why the template failed; the next one would fail alike
        }
        made.push_back(drop);
    }
    return made;
}

std::vector<Engine::SceneObject*> ItemManager::CreateDropItem(const std::string& templateKey,
                                                              int amount, float value,
                                                              const glm::vec3& position,
                                                              Enemy::EnemyType enemyType,
                                                              const GetPath& path) {
    std::vector<Engine::SceneObject*> made = CreateDropItem(templateKey, amount, position);
    // A drop in the list proves that pools isn't null. The name must match the one the drops were
    // spawned from, because each drop is given this pool in Setup.
    Engine::NamedObjectPool* pool = made.empty() ? nullptr : &pools->Pool(kDropPool);
    for (Engine::SceneObject* drop : made) {
        // A random turn about the vertical axis, in whole degrees, so that the drops of one kill
        // don't all face the same way.
        const float turn = static_cast<float>(Source().Range(0, 360));
        drop->GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)));
        if (BaseDropItem* item = drop->GetComponent<BaseDropItem>()) {
            item->gameManager = gameManager;
            // The value is what this single drop is worth, not the total of the kill.
            item->Setup(pool, value);
        } else {
            Engine::Log::Error("ItemManager: drop '{}' carries no drop component", templateKey);
        }
        // Worked out for each drop separately, so the drops of one kill spread out instead of
        // following one arc.
        StartFlight(*drop, path ? path(position, enemyType) : GetGoldPath(position, enemyType));
    }
    return made;
}

void ItemManager::StartFlight(Engine::SceneObject& drop, const std::array<glm::vec3, 3>& points) {
    BaseDropItem* item = drop.GetComponent<BaseDropItem>();
    // Shared by the timeline's callback and its update step, so that the change made in one is
    // seen by the other.
    auto homing = std::make_shared<bool>(false);
    Engine::Transform& transform = drop.GetTransform();
    // The path tween starts from where the drop is: the first point is the start itself.
    Engine::Tween arc = Engine::Tweens::Path(transform, {points[1], points[2]}, kFlightTime,
                                             Engine::PathMode::CatmullRom);
    arc.SetEase(Engine::Ease::InOutQuad);
    // The arc plays beside the timeline, not in it: a sequence renders its finished children
    // again on every update, which would pull the homing drop back to the arc's end.
    Engine::Sequence flight = Engine::Tweens::NewSequence(&drop);
    // The timeline in order: the arc, a short rest on the ground, homing for kHomingTime, then the
    // despawn. The wait covers the whole arc, so arc and homing never steer the drop at the same
    // time.
    flight.AppendInterval(kFlightTime + kRestTime);
    flight.AppendCallback([item, homing] {
        *homing = true;
        if (item != nullptr) {
            item->ActiveTrigger();
        }
    });
    flight.AppendInterval(kHomingTime);
    flight.AppendCallback([item] {
        if (item != nullptr) {
            item->Despawn();
        }
    });
    Engine::Ref<Engine::SceneObject> self(&drop);
    // The drop and the run are held as handles and looked up at each step, since either may be
    // gone while the flight is still playing.
    flight.OnUpdate([self, homing, runRef = gameManager] {
        if (!*homing) {
            return;  // the arc still carries it: most of the flight's steps
        }
        Engine::SceneObject* moving = self.Get();
        GameManager* run = runRef.Get();
        if (moving == nullptr || run == nullptr) {
            return;
        }
        const BaseHero* hero = run->GameData().Hero();
        if (hero == nullptr) {
            return;
        }
        Engine::Transform& at = moving->GetTransform();
        // Read once: nothing between the two uses moves the drop.
        const glm::vec3 from = at.Position();
        const glm::vec3 toHero = hero->GetSceneObject().GetTransform().Position() - from;
        const float distance = glm::length(toHero);
        // At almost no distance the direction becomes zero, which avoids dividing by zero once the
        // drop has reached the hero.
        const glm::vec3 d = distance > 1e-5f ? toHero / distance : glm::vec3(0.0f);
        const float speedForward = run->m_PlayerData().SpeedForward;
        const float dt = moving->GetWorld().GetTime().deltaTime;
        // The hero's forward speed is added along z, so that the drop keeps pace with a running
        // hero and kHomingSpeed is what closes the gap.
        at.SetPosition(from + (d * kHomingSpeed + glm::vec3(0.0f, 0.0f, 1.0f) * speedForward) * dt);
    });
    if (item != nullptr) {
        // Both tweens are killed, because they play independently and a pooled drop can be used
        // again: a leftover one would go on moving it in its next use.
        item->OnDespawnAction = [flight, arc]() mutable {
            arc.Kill();
            flight.Kill();
        };
    }
}

std::array<glm::vec3, 3> ItemManager::GetGoldPath(const glm::vec3& startPosition,
                                                  Enemy::EnemyType enemyType) {
    const TypeDrops& drops = DropsOf(enemyType);
    // The offset lies within the unit circle and is scaled by the type's radius. The circle is
    // drawn before the height; swapping the two would change the paths a seeded generator gives.
    const glm::vec2 c = Source().InsideUnitCircle();
    // The lower limit of 0.5 is below each height in the table, so the range is never reversed.
    const float h = Source().Range(0.5f, drops.height);
    const glm::vec3 end = startPosition + glm::vec3(drops.radius * c.x, 0.0f, drops.radius * c.y);
    // Start, peak and landing point. With radius 1.5, c = (0.6, 0) and h = 1, a start at the
    // origin lands at (0.9, 0, 0) and peaks above the middle, at (0.45, 1, 0).
    return {startPosition, (startPosition + end) * 0.5f + glm::vec3(0.0f, h, 0.0f), end};
}

int ItemManager::GetGoldAmount(Enemy::EnemyType enemyType) {
    return DropsOf(enemyType).coins;
}

float ItemManager::GetScatterRadius(Enemy::EnemyType enemyType) {
    return DropsOf(enemyType).radius;
}

float ItemManager::GetHighestPoint(Enemy::EnemyType enemyType) {
    return DropsOf(enemyType).height;
}

std::vector<Engine::SceneObject*> ItemManager::CreateGold(const glm::vec3& position,
                                                          Enemy::EnemyType enemyType) {
    const int coins = GetGoldAmount(enemyType);
    // The check for 0 coins also guards the division below.
    if (!m_itemSetting || coins <= 0) {
        return {};
    }
    // Drawn once and split evenly, so the number of coins is for show and doesn't change the sum:
    // a total of 48 over 16 coins is 3 each. Without a run the coins still appear but are worth 0.
    const float total = gameManager ? gameManager->GetMonsterGold(enemyType) : 0.0f;
    return CreateDropItem(m_itemSetting->gold, coins, total / static_cast<float>(coins), position,
                          enemyType, nullptr);
}

std::vector<Engine::SceneObject*> ItemManager::CreateExp(const glm::vec3& position,
                                                         const BaseEnemy& enemy) {
    float total = static_cast<float>(enemy.Exp);
    if (GameManager* run = gameManager.Get()) {
        PlayerData& sheet = run->m_PlayerData();
        // The boss multiplier comes on top of the general one: 20 experience with 1.5 and 2 gives
        // 60 from a boss and 30 from any other enemy.
        total *= sheet.ExtraExpMulti;
        if (enemy.IsBoss()) {
            total *= sheet.ExtraBossExpMulti;
        }
    }
    return CreateExp(position, total, enemy.EnemyType());
}

std::vector<Engine::SceneObject*> ItemManager::CreateExp(const glm::vec3& position, float totalExp,
                                                         Enemy::EnemyType enemyType) {
    // Infinity and NaN are turned away here, before the rounding to an orb count.
    if (!m_itemSetting || !std::isfinite(totalExp)) {
        return {};
    }
    // Half to even, as the orb count has always been computed.
    const int orbs = GetExpStoneCount(HalfToEvenInt(totalExp));
    // The count is at least 1, so the division is defined. The exact total is shared out, not the
    // rounded one: 10 experience makes 4 orbs of 2.5.
    return CreateDropItem(m_itemSetting->exp, orbs, totalExp / static_cast<float>(orbs), position,
                          enemyType, nullptr);
}

int ItemManager::GetExpStoneCount(int exp) {
    int count = 1;
    // Finds the smallest count whose sum 1 + 2 + ... + count reaches exp, so orbs grow much more
    // slowly than experience: 10 gives 4, 11 gives 5, and 0 or less gives 1. The product is taken
    // in long long because it would overflow int for very large totals.
    while (static_cast<long long>(count) * (count + 1) / 2 < exp) {
        ++count;
    }
    return count;
}

void ItemManager::ArmScrollOffer(Engine::SceneObject* item, Enemy::EnemyType type) {
    if (item == nullptr) {
        return;
    }
    if (GameEventTrigger* offer = item->GetComponent<GameEventTrigger>()) {
        // Set before SetupCondition, so that the offer knows its run when its condition is chosen.
        // Items without this component pass through unchanged.
        offer->gameManager = gameManager;
        GameManager* run = gameManager.Get();
        offer->SetupCondition(type, run != nullptr ? run->GetCurrentLevel() : 1);
    }
}

void ItemManager::DropKillItems(const BaseEnemy& enemy) {
    const glm::vec3 position = enemy.GetSceneObject().GetTransform().Position();
    const Enemy::EnemyType type = enemy.EnemyType();
    std::string dropItem;
    if (enemy.TryGetEnemyDrop(dropItem)) {
        bool doubleDrop = false;
        if (GameManager* run = gameManager.Get()) {
            PlayerData& sheet = run->m_PlayerData();
            const float chestChance = sheet.ExtraDropChestChance;
            // The chance is tested before the draw, so a hero without the bonus uses up no random
            // number.
            if (dropItem == kBuffChest && chestChance > 0.0f && Source().Value() < chestChance) {
                doubleDrop = true;
            }
            const float chestEnemyChance = sheet.ExtraChestMonsterDoubleChance;
            // A second, separate roll, for the enemy's type and not the item's name. Both can
            // succeed for one kill, and the result is still two items, not three.
            if (type == Enemy::EnemyType::Chest && chestEnemyChance > 0.0f &&
                Source().Value() < chestEnemyChance) {
                doubleDrop = true;
            }
        }
        Engine::SceneObject* first = CreateItem(dropItem, position);
        ArmScrollOffer(first, type);
        if (first != nullptr && doubleDrop) {
            // Created through the same path as the first, so a second buff chest draws its own
            // buff. The two are moved apart only once both exist; a lone item stays where the
            // enemy died.
            if (Engine::SceneObject* second = CreateItem(dropItem, position)) {
                ArmScrollOffer(second, type);
                first->GetTransform().SetPosition(position + glm::vec3(-0.2f, 0.0f, 0.2f));
                second->GetTransform().SetPosition(position + glm::vec3(0.2f, 0.0f, 0.0f));
            }
        }
    }
    // Gold and experience don't depend on the named drop and are made for each kill handled here.
    CreateGold(position, type);
    CreateExp(position, enemy);
}

}  // namespace Quarn::Game
