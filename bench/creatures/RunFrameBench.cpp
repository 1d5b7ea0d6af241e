// One run frame as it plays, without drawing: the hero targeting and shooting a volley every
// frame, 300 enemies across the lane ahead ticking their skills, about 500 of the hero's arrows
// in flight, the ones that meet an enemy hitting it and going back to their pool.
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
// Range for 50 frames of flight at the capped arrow speed.
constexpr float kAttackRange = 42.0f;

class RunFrame {
public:
    explicit RunFrame(int arrowsPerVolley) {
        Quarn::Framework::SingletonWorld::Set(&world_);
        run_ = &world_.CreateObject("GameManager").AddComponent<Quarn::Game::GameManager>();
        world_.CreateObject("FrameManager").AddComponent<Quarn::Game::FrameManager>();
        Quarn::Game::PlayerData& sheet = run_->m_PlayerData();
        sheet.NormalAtk_UnitCount.SetValue(arrowsPerVolley);
        MakeHero();
        MakeEnemies();
        driver_.RunSeconds(2.0);  // targeting has begun and the air is full
    }
    ~RunFrame() { Quarn::Framework::SingletonWorld::Set(nullptr); }
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;

    void Frame() { driver_.RunFrames(1); }
    std::size_t ArrowsInFlight() const { return hero_->CastObjectsOut(); }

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
        hero_ = hero;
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
            // Most stand beside the arrows' path; a few block it at the far end of the flight.
            const bool blocking = i % 15 == 0;
            const float side = (i % 2 == 0 ? 1.0f : -1.0f) * random.Range(0.9f, 4.0f);
            object.GetTransform().SetPosition(
                glm::vec3(blocking ? random.Range(-0.3f, 0.3f) : side, 0.0f,
                          blocking ? random.Range(18.0f, 24.0f) : random.Range(4.0f, 24.0f)));
            object.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.8f));
            auto& enemy = object.AddComponent<Quarn::Game::BaseEnemy>();
            enemy.Init(config, 1.0f, 1.0f);
            run_->GameData().AddEnemy(&enemy);
        }
    }

    Engine::World world_;
    Engine::HeadlessDriver driver_{world_};
    Quarn::Game::GameManager* run_ = nullptr;
    Quarn::Game::BaseHero* hero_ = nullptr;
};

void BM_RunFrameHeroEnemiesArrows(benchmark::State& state) {
    RunFrame frame(static_cast<int>(state.range(0)));
    double inFlight = 0.0;
    for (auto _ : state) {
        frame.Frame();
        inFlight += static_cast<double>(frame.ArrowsInFlight());
    }
    state.counters["arrows_in_flight"] = inFlight / static_cast<double>(state.iterations());
}
// The argument is the arrows of one volley (one volley a frame).
BENCHMARK(BM_RunFrameHeroEnemiesArrows)->Arg(16)->Arg(18)->Unit(benchmark::kMicrosecond);

}  // namespace
