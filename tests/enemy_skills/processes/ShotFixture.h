// A run with a hero that records every hit and casters that cast as the enemy controllers do
// (the process, then the cooldown), for the enemy shot tests.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "tests/creatures/WeaponFixture.h"

namespace Quarn::EnemyShotsTest {

/// A caster with a chosen action speed.
class Caster : public Game::BaseEnemy {
public:
    Engine::Task<void> CastSkill(Skill::BaseSkill* skill) override {
        skill->CastSkill(*this);
        SetSkillCD(skill);
        co_return;
    }
};

struct HeroHit {
    Game::IWeapon* weapon;
    Game::DamageOrigin origin;
    std::int64_t change;
    bool crit;
};

/// Keeps the objects that a template made, so a test can follow them.
template <class Part>
Engine::ObjectTemplate Recording(const char* key, std::vector<Engine::Ref<Part>>* made,
                                 std::function<void(Engine::SceneObject&)> build) {
    return Engine::ObjectTemplate(key, [made, build](Engine::SceneObject& root) {
        build(root);
        if (made != nullptr) {
            made->emplace_back(root.GetComponent<Part>());
        }
    });
}

class ShotFixture : public CreatureTest::WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        Game::PlayerData& sheet = run->m_PlayerData();
        sheet.Health.SetValue(100);
        sheet.Def.SetValue(5.0f);
    }

    /// The hero at a position with a solid box, its hits recorded.
    Game::BaseHero& Hero(const glm::vec3& at) {
        Game::BaseHero& hero = SpawnHero();
        hero.GetTransform().SetPosition(at);
        hero.GetSceneObject().AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.6f));
        hero.OnHealthValueChange.Add(
            [this](Game::IWeapon* w, Game::DamageOrigin o, std::int64_t c, bool crit, bool) {
                hits.push_back({w, o, c, crit});
            });
        return hero;
    }

    /// A caster of that type at a position with the one skill, from the run's spawner: it goes
    /// back to its pool when it dies.
    template <class C = Caster>
    C& Enemy(const glm::vec3& at, std::shared_ptr<Skill::SkillConfig> skill) {
        auto* enemy = dynamic_cast<C*>(
            &SpawnFrom(CreatureTest::MakeEnemyConfig<C>(50, {std::move(skill)}), at));
        if (enemy == nullptr) {
            throw std::runtime_error("the spawned caster is not of the asked class");
        }
        return *enemy;
    }

    /// A skill of that process with attack multiplier 2 and the projectile template.
    static std::shared_ptr<Skill::SkillConfig> Skill(std::shared_ptr<Skill::BaseSkillProcess> p,
                                                     Engine::ObjectTemplate castObj) {
        auto skill = CreatureTest::MakeSkill("shot", {{Skill::SkillCDType::Time, 100.0f}});
        skill->skillProcess = std::move(p);
        skill->atkMultiplier = 2.0f;
        skill->flySpeed = 6.0f;
        skill->atkRange = 10.0f;
        skill->castObj = std::move(castObj);
        return skill;
    }

    static void Kill(Game::BaseEnemy& enemy) {
        enemy.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -enemy.CurrentHealth(),
                                         false, false);
    }

    std::vector<HeroHit> hits;
};

}  // namespace Quarn::EnemyShotsTest
