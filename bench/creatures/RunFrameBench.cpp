// One run frame as it plays, without drawing: the hero targeting and shooting a volley every
// frame, 300 enemies in range ticking their skills, 500 of the hero's arrows in flight through
// them, hits included.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/run/HeroContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/feedback/FrameManager.h"

namespace {

constexpr int kEnemies = 300;
constexpr int kArrowsPerVolley = 10;
// Range for 50 frames of flight at the capped arrow speed: 10 a frame keep 500 in the air.
constexpr float kAttackRange = 42.0f;

class RunFrame {
public:
    RunFrame() {
        Quarn::Framework::SingletonWorld::Set(&world_);
        run_ = &world_.CreateObject("GameManager").AddComponent<Quarn::Game::GameManager>();
        world_.CreateObject("FrameManager").AddComponent<Quarn::Game::FrameManager>();
        Quarn::Game::PlayerData& sheet = run_->m_PlayerData();
        sheet.NormalAtk_UnitCount.SetValue(kArrowsPerVolley);
        sheet.NormalAtk_PierceRate.SetValue(2.0f);
        sheet.NormalAtk_PierceCount.SetValue(1000000);
        MakeHero();
        MakeEnemies();
        driver_.RunSeconds(2.0);  // targeting has begun and the air is full
    }
    ~RunFrame() { Quarn::Framework::SingletonWorld::Set(nullptr); }
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;

    void Frame() { driver_.RunFrames(1); }

private:
    void MakeHero() {
        auto attack = std::make_shared<Quarn::Skill::SkillConfig>();
        attack->skillName = "NormalAttack";
        attack->castObj = Quarn::Content::ArrowTemplate();
        attack->flySpeed = 100.0f;
        attack->atkRange = kAttackRange;
        auto config = std::make_shared<Quarn::Game::HeroConfig>();
        config->Skills = {attack};
        Quarn::Game::BaseHero* hero = Quarn::Content::HeroTemplate()
                                          .Instantiate(world_, nullptr)
                                          ->GetComponent<Quarn::Game::BaseHero>();
        run_->GameData().SetHero(hero);
        hero->Init(config, 1.0f, 1.0f);
    }

    void MakeEnemies() {
        auto bite = std::make_shared<Quarn::Skill::SkillConfig>();
        bite->skillName = "Bite";
        bite->CoolDownList = {{Quarn::Skill::SkillCDType::Time, 2.0f}};
        auto config = std::make_shared<Quarn::Creature::CreatureConfig>();
        config->MaxHealth = 1000000000;
        config->Skills = {bite};
        Engine::Random random(20260102u);
        for (int i = 0; i < kEnemies; ++i) {
            Engine::SceneObject& object = world_.CreateObject("Enemy");
            object.GetTransform().SetPosition(
                glm::vec3(random.Range(-3.0f, 3.0f), 0.0f, random.Range(3.0f, 20.0f)));
            object.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.8f));
            auto& enemy = object.AddComponent<Quarn::Game::BaseEnemy>();
            enemy.Init(config, 1.0f, 1.0f);
            run_->GameData().AddEnemy(&enemy);
        }
    }

    Engine::World world_;
    Engine::HeadlessDriver driver_{world_};
    Quarn::Game::GameManager* run_ = nullptr;
};

void BM_RunFrameHeroEnemiesArrows(benchmark::State& state) {
    RunFrame frame;
    for (auto _ : state) {
        frame.Frame();
    }
}
BENCHMARK(BM_RunFrameHeroEnemiesArrows)->Unit(benchmark::kMicrosecond);

}  // namespace
