// GameManager: the run's numbers (level, difficulty, enemy gold, flag values, talents) and its
// sight queries.
#include <array>
#include <cmath>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/config/ResourcesManager.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Game {

namespace {

// Turns the run's live state into numbers and enemy lookups. The level comes from the world
// generator, difficulty is worked out from the mode and that level, enemy gold builds on the
// difficulty, and flag values build on the level and the flag levels in the save. When a source
// such as the generator, the app root or a table is absent, a plain fallback is used, so callers
// need no checks of their own. Both sight queries walk the run record's enemies and accept the
// ones that pass IsLive; GetInsightEnemy also keeps its result for the rest of the frame.
constexpr float kSightRangeSqr = GameManager::SightRange * GameManager::SightRange;

// Both tests are needed: an enemy can still be active with its health used up, and a healthy one
// can be switched off. Either way the sight queries pass it over.
bool IsLive(const BaseEnemy& enemy) {
    return enemy.IsActiveAndEnabled() && enemy.CurrentHealth() >= 1;
}

// The value of a flag level's step: levels from 100, 80, 60, 40 and 20 up, then below 20.
float ByFlagLevel(int level, const std::array<float, 6>& steps) {
    // Highest first, because the first threshold reached wins: level 85 misses 100, reaches 80 and
    // takes steps[1]. The steps hold one entry more than the thresholds, and that last one serves
    // levels below 20.
    constexpr std::array<int, 5> kFrom = {100, 80, 60, 40, 20};
    for (std::size_t i = 0; i < kFrom.size(); ++i) {
        if (level >= kFrom[i]) {
            return steps[i];
        }
    }
    return steps.back();
}

}  // namespace

const std::vector<std::shared_ptr<const TalentConfig>>& GameManager::TalentConfigs() {
    // Static, so that the reference returned without the app stays valid after the call.
    static const std::vector<std::shared_ptr<const TalentConfig>> kNone;
    if (!Main::PlayState::IsExist() || !Res::ResourcesManager::IsExist()) {
        return kNone;
    }
    return Res::ResourcesManager::Instance()->TalentConfigs();
}

int GameManager::GetCurrentLevel() const {
    const WorldGenerator* generator = m_WorldGenerator.Get();
    return generator != nullptr ? generator->curLevel : 1;
}

int GameManager::GetStartLevel() const {
    const WorldGenerator* generator = m_WorldGenerator.Get();
    return generator != nullptr ? generator->startLevel : 1;
}

bool GameManager::IsMainChapter(Main::GameMode mode) {
    // Relies on the enum's numeric order: Sub1 to Sub4 and Main must stay together, with no story
    // mode numbered between them.
    const int number = static_cast<int>(mode);
    return number < static_cast<int>(Main::GameMode::Sub1) ||
           number > static_cast<int>(Main::GameMode::Main);
}

float GameManager::GetCurrentDifficulty() const {
    const int level = GetCurrentLevel();
    if (app_ == nullptr) {
        return static_cast<float>(level);
    }
    const int mode = static_cast<int>(_curMode);
    // The daily challenges take their difficulty from the world generator, so they need no entry
    // in the app's difficulty table.
    if (mode >= static_cast<int>(Main::GameMode::Sub1) &&
        mode <= static_cast<int>(Main::GameMode::Sub4)) {
        const WorldGenerator* generator = m_WorldGenerator.Get();
        return generator != nullptr ? generator->GetDailyChallengeDifficulty(_curMode, level)
                                    : static_cast<float>(level);
    }
    const auto& table = app_->AreaDifficulty();
    // A mode without a list and a mode with an empty one are treated alike, which also keeps the
    // list.back() calls below valid.
    const auto found = table.find(_curMode);
    if (found == table.end() || found->second.empty()) {
        Engine::Log::Error("GameManager: no difficulty list of {}; the level counts instead",
                           Main::ToString(_curMode));
        return static_cast<float>(level);
    }
    const std::vector<float>& list = found->second;
    const int count = static_cast<int>(list.size());
    if (level - 1 >= count) {
        if (_curMode == Main::GameMode::Main) {
            return list.back() * std::pow(1.02f, static_cast<float>(level - count - 2));
        }
        // A story level past its list is an authoring mistake: the hardest level stands in.
        Engine::Log::Error("GameManager: level {} is beyond the {} levels of {}'s difficulty",
                           level, count, Main::ToString(_curMode));
        return list.back();
    }
    // The list starts at level 1, so level 3 reads index 2. A level of 0 or less reads the first
    // entry instead of a negative index.
    return list[static_cast<std::size_t>(std::max(level - 1, 0))];
}

float GameManager::GetMonsterGold(Quarn::Enemy::EnemyType type) const {
    using Quarn::Enemy::EnemyType;
    // The range for enemy types that have no case of their own below.
    int from = 5;
    int to = 15;
    switch (type) {
        case EnemyType::NormalBoss:
            from = 40, to = 60;
            break;
        case EnemyType::EliteBoss:
            from = 70, to = 90;
            break;
        case EnemyType::AncientBoss:
        case EnemyType::Chest:
            from = 50, to = 70;
            break;
        case EnemyType::LevelBoss:
            from = 90, to = 110;
            break;
        default:
            break;
    }
    // A fresh draw on each call, so two calls for one enemy give different sums; ask once and
    // share out the result. A draw of 10 at difficulty 4 gives 10 * 3 * 2 = 60 before the sheet's
    // multiplier.
    const int r = RunRandom::Source().Range(from, to);
    return static_cast<float>(r) * 3.0f * std::sqrt(GetCurrentDifficulty()) *
           playerData_->ExtraGoldMulti;
}

float GameManager::GetFlagMulti(const std::string& abilityName, float flagBase) const {
    const EnhanceFlagConfig* table = Res::ResourcesManager::IsExist()
                                         ? Res::ResourcesManager::Instance()->EnhanceFlagConfig()
                                         : nullptr;
    const EnhanceFlagConfig::FlagData* row = nullptr;
    if (table != nullptr) {
        for (const auto& candidate : table->flagDatas) {
            if (candidate.abilityName == abilityName) {
                row = &candidate;
                break;
            }
        }
    }
    if (row == nullptr) {
        // An ability without a row in the table keeps its base value, with no scaling by flag
        // level or by level.
        return flagBase;
    }
    const int n = m_saveData != nullptr ? m_saveData->Flags.GetValueOrDefault(abilityName, 0) : 0;
    const int level = GetCurrentLevel();
    float c = 1.0f;
    if (abilityName == "NormalAtk_ExtraDmg" || abilityName == "Skill_ExtraDmg") {
        const float d = ByFlagLevel(n, {1.5f, 1.0f, 0.75f, 0.5f, 0.25f, 1.0f});
        // The integer division makes this rise in steps of ten levels: with flag level 45 (d =
        // 0.5), level 25 gives 0.5 * 2 + 1 = 2, and levels 1 to 9 give 1.
        c = d * static_cast<float>(level / 10) + 1.0f;
    } else if (abilityName == "Health") {
        const float b = ByFlagLevel(n, {1.26f, 1.25f, 1.23f, 1.22f, 1.21f, 1.20f});
        // Health compounds with each level instead: flag level 0 at level 2 gives 1.2 * 1.2 =
        // 1.44.
        c = std::pow(b, static_cast<float>(level));
    }
    return (row->abilityValueBase + row->abilityValueGrow * static_cast<float>(n)) * flagBase * c;
}

const std::vector<BaseEnemy*>& GameManager::GetInsightEnemy(float /*dist*/) {
    const auto frame = static_cast<int>(GetWorld().GetTime().frameCount);
    if (frame == _lastSightFrame) {
        return _cache;
    }
    // Marked before the hero is looked up, so an empty result is also kept for the whole frame. An
    // enemy that dies later in the frame stays listed until the next one.
    _lastSightFrame = frame;
    _cache.clear();
    const BaseHero* hero = m_gameData->Hero();
    if (hero == nullptr) {
        return _cache;
    }
    const glm::vec3 from = hero->GetTransform().Position();
    for (const auto& handle : m_gameData->Enemy()) {
        BaseEnemy* enemy = handle.Get();
        if (enemy == nullptr || !IsLive(*enemy)) {
            continue;
        }
        const glm::vec3 d = enemy->GetTransform().Position() - from;
        // Squared distances are compared, which spares a square root per enemy; an enemy exactly
        // at the range is out.
        if (d.x * d.x + d.y * d.y + d.z * d.z < kSightRangeSqr) {
            _cache.push_back(enemy);
        }
    }
    return _cache;
}

BaseEnemy* GameManager::GetClosestEnemy() const {
    const BaseHero* hero = m_gameData->Hero();
    if (hero == nullptr) {
        return nullptr;
    }
    const float heroZ = hero->GetTransform().Position().z;
    BaseEnemy* closest = nullptr;
    float closestZ = 0.0f;
    for (const auto& handle : m_gameData->Enemy()) {
        BaseEnemy* enemy = handle.Get();
        if (enemy == nullptr || !IsLive(*enemy)) {
            continue;
        }
        const float z = enemy->GetTransform().Position().z;
        // Only z counts, with no limit on distance and no regard to x. On equal z the enemy found
        // first is kept.
        if (z > heroZ && (closest == nullptr || z < closestZ)) {
            closest = enemy;
            closestZ = z;
        }
    }
    return closest;
}

}  // namespace Quarn::Game
