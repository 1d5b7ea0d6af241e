// DelayAccelerationSkillProcess: the lane barrage, shots that wait in their lanes and rush.
#include "enemy_skills/processes/DelayAccelerationSkillProcess.h"

#include <algorithm>

#include "creatures/Creature.h"
#include "creatures/skills/DangerHint.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/projectiles/DelayAccelerationProjectile.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/RunRandom.h"

namespace Quarn::Game {

namespace {

constexpr float kCastFxHeight = 1.0f;

}  // namespace

// The two side ranges overlap between -0.2 and 0.2, so the middle of the lane can be hit by either
// side's barrage.
std::pair<float, float> DelayAccelerationSkillProcess::GetAttackRange() const {
    switch (castType) {
        case MapPos::LeftSide:
            return {-1.0f, 0.2f};
        case MapPos::RightSide:
            return {-0.2f, 1.0f};
        default:
            return {-1.0f, 1.0f};
    }
}

std::vector<float> DelayAccelerationSkillProcess::GetRandomCastOrigin() const {
    std::vector<float> result;
    const auto [low, high] = GetAttackRange();
    // A lane width of zero or less would make lanes without end; such an asset covers nothing.
    if (gridWidth <= 0.0f || castAmount <= 0) {
        return result;
    }
    // Truncation keeps whole lanes only. Over -1 to 1, a width of 0.5 gives 4 lanes, while 0.75
    // gives 2 and leaves the strip from 0.5 to 1 uncovered. A width larger than the range gives no
    // lanes and so no launches.
    const int n = static_cast<int>((high - low) / gridWidth);
    std::vector<float> lanes;
    lanes.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int k = 0; k < n; ++k) {
        // Lanes are stored by their centres: for a width of 0.5 from -1 these are -0.75, -0.25,
        // 0.25 and 0.75.
        lanes.push_back(low + gridWidth * 0.5f + gridWidth * static_cast<float>(k));
    }
    Engine::Random& random = RunRandom::Source();
    for (int c = 0; c < cycle; ++c) {
        for (int index = 0; index < n; ++index) {
            // Drawing from index upward and swapping the pick down to index keeps a lane from
            // coming twice within one cycle. The next cycle draws from all lanes again, so repeats
            // between cycles are possible. With 4 lanes, castAmount 2 and 3 cycles the result has
            // 6 entries.
            const int j = random.Range(index, n);
            result.push_back(lanes[static_cast<std::size_t>(j)]);
            std::swap(lanes[static_cast<std::size_t>(index)], lanes[static_cast<std::size_t>(j)]);
            if (index + 1 >= castAmount) {
                break;
            }
        }
    }
    return result;
}

// SkillStart passes orders from 1 to total, so the first wait is already below the maximum. For 4
// launches between 0.4 and 0.1 the waits are 0.325, 0.25, 0.175 and 0.1. A total of zero gives the
// minimum.
float DelayAccelerationSkillProcess::GetEachCastDelaySpawnTime(int order, int total) const {
    const float share =
        total != 0 ? std::clamp(static_cast<float>(order) / static_cast<float>(total), 0.0f, 1.0f)
                   : 1.0f;
    return eachCastDelayMax + share * (eachCastDelayMin - eachCastDelayMax);
}

void DelayAccelerationSkillProcess::Launch(Creature::Creature& creature, float x) {
    // Read at each launch, so later shots aim at where the hero has got to, but a shot's end point
    // stays fixed once it is launched.
    const float hz = EnemySteps::HeroCreaturePosition(creature).z;
    const float cz = creature.GetTransform().Position().z;
    const glm::vec3 start(x, 0.0f, cz);
    const glm::vec3 end(x, 0.0f, hz + heroZOffset);
    if (config != nullptr) {
        if (Engine::SceneObject* shot =
                EnemySteps::CreateProjectileObject(config->castObj, creature, start)) {
            if (auto* rush = shot->GetComponent<DelayAccelerationProjectile>()) {
                rush->Setup(creature.Attack() * config->atkMultiplier, delayTime, flyTime, end);
            }
            creature.RecordCastObj(shot);
        }
    }
    // The hint does not depend on the shot: without a template the lane simply gets no telegraph.
    if (!hintTemplate.IsValid()) {
        return;
    }
    Engine::SceneObject* hint =
        hintTemplate.Instantiate(creature.GetWorld(), EnemySteps::CastParent(creature));
    if (hint == nullptr) {
        return;
    }
    if (auto* strip = hint->GetComponent<Skill::SimpleDangerHint>()) {
        strip->SetWidth(gridWidth);
    }
    if (auto* danger = hint->GetComponent<Skill::DangerHintBase>()) {
        // Shown for the wait plus the rush, so the hint's time matches the shot's whole course.
        danger->StartShow(start, end, delayTime + flyTime);
    }
    creature.RecordCastObj(hint);
}

Engine::Task<void> DelayAccelerationSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    co_await Engine::Delay(animDelayStart);
    // audioDelay belongs to the sound: with an empty key the barrage starts that much earlier.
    if (!shootSFX.empty()) {
        EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
        co_await Engine::Delay(audioDelay);
    }
    const std::vector<float> lanes = GetRandomCastOrigin();
    // Asks only that the caster object still exists; whether it is alive is tested before each
    // launch below.
    if (castFX.IsValid() && caster.Get() != nullptr) {
        Creature::Creature& self = *caster.Get();
        if (Engine::SceneObject* fx = castFX.Instantiate(self.GetWorld(), &self.GetSceneObject())) {
            const glm::vec3 at = self.GetTransform().Position();
            fx->GetTransform().SetPosition(glm::vec3(at.x, kCastFxHeight, at.z));
        }
    }
    const int count = static_cast<int>(lanes.size());
    for (int i = 0; i < count; ++i) {
        // Tested on every pass because each launch is followed by a wait; a death in between
        // cancels the remaining lanes.
        if (!EnemySteps::IsAlive(caster)) {
            co_return;
        }
        Launch(*caster.Get(), lanes[static_cast<std::size_t>(i)]);
        // The last launch is followed by a wait too, so the task ends eachCastDelayMin after it.
        co_await Engine::Delay(GetEachCastDelaySpawnTime(i + 1, count));
    }
}

}  // namespace Quarn::Game
