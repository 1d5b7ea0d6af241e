// One run frame as it plays: the hero targeting and shooting a volley every frame, 300 enemies
// across the lane ahead and in range ticking their skills, 500 of the hero's arrows in flight,
// the ones that meet an enemy hitting it and going back to their pool. Each volley tops the air
// up to 500 arrows, so the load holds steady however many the enemies stop. With the headless
// display installed (as a headless game has it: renderer, UI, sprites, undrawn frames), or
// with none (argument 0), which shows what the display's bookkeeping costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <memory>

#include "app/DisplayStack.h"
#include "app/GameApp.h"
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
#include "engine/physics/PhysicsWorld.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/feedback/FrameManager.h"

namespace {

constexpr int kEnemies = 300;
constexpr int kArrowsInFlight = 500;
constexpr int kLargestVolley = 64;
constexpr int kSettleFrames = 600;
// Range for 50 frames of flight at the capped arrow speed.
constexpr float kAttackRange = 42.0f;

// The display must exist before anything registers with it, and the world before the display.
std::unique_ptr<Quarn::Main::DisplayStack> HeadlessDisplay(Engine::World& world, bool wanted) {
    if (!wanted) {
        return nullptr;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return std::make_unique<Quarn::Main::DisplayStack>(
        world, true, Quarn::GameAppOptions::FromEnvironment().dataFolder);
}

class RunFrame {
public:
    explicit RunFrame(bool display) : display_(HeadlessDisplay(world_, display)) {
        Quarn::Framework::SingletonWorld::Set(&world_);
        run_ = &world_.CreateObject("GameManager").AddComponent<Quarn::Game::GameManager>();
        world_.CreateObject("FrameManager").AddComponent<Quarn::Game::FrameManager>();
        // The run's start-up makes a new record and sheet; the scenario is built on those.
        driver_.RunFrames(1);
        MakeHero();
        MakeEnemies();
        for (int i = 0; i < kSettleFrames; ++i) {
            Frame();  // targeting has begun and the stream of arrows has settled
        }
    }
    ~RunFrame() { Quarn::Framework::SingletonWorld::Set(nullptr); }
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;

    void Frame() {
        // The volley replaces what the last frame took down and closes an eighth of the gap
        // to 500, so the stream stays even instead of arriving and expiring in waves.
        const int out = static_cast<int>(ArrowsInFlight());
        const int lost = std::max(outBefore_ + shot_ - out, 0);
        volley_ = std::clamp(lost + (kArrowsInFlight - out) / 8, 0, kLargestVolley);
        outBefore_ = out;
        shot_ = 0;
        run_->m_PlayerData().NormalAtk_UnitCount.SetValue(volley_);
        driver_.RunFrames(1);
    }
    std::size_t ArrowsInFlight() const { return hero_->CastObjectsOut(); }
    std::size_t Contacts() { return Engine::PhysicsWorld::Of(world_).ContactCount(); }
    // Live enemies of the run within the hero's attack range.
    std::size_t EnemiesInRange() const {
        const glm::vec3 hero = hero_->GetTransform().Position();
        std::size_t count = 0;
        for (const auto& entry : run_->GameData().Enemy()) {
            const Quarn::Game::BaseEnemy* enemy = entry.Get();
            if (enemy != nullptr && enemy->CurrentHealth() > 0 &&
                glm::distance(enemy->GetTransform().Position(), hero) <= kAttackRange) {
                ++count;
            }
        }
        return count;
    }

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
        hero->OnArrowShoot.Add(this, &RunFrame::OnShoot);
    }

    void OnShoot() { shot_ = volley_; }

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
    std::unique_ptr<Quarn::Main::DisplayStack> display_;
    Engine::HeadlessDriver driver_{world_};
    Quarn::Game::GameManager* run_ = nullptr;
    Quarn::Game::BaseHero* hero_ = nullptr;
    int outBefore_ = 0;
    int volley_ = 0;
    int shot_ = 0;  // arrows of the volley the last frame shot
};

void BM_RunFrameHeroEnemiesArrows(benchmark::State& state) {
    RunFrame frame(state.range(0) != 0);
    double inFlight = 0.0, inRange = 0.0;
    for (auto _ : state) {
        frame.Frame();
        state.PauseTiming();
        inFlight += static_cast<double>(frame.ArrowsInFlight());
        inRange += static_cast<double>(frame.EnemiesInRange());
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["arrows_in_flight"] = inFlight / frames;
    state.counters["enemies_in_range"] = inRange / frames;
    state.counters["trigger_contacts"] = static_cast<double>(frame.Contacts());
}
BENCHMARK(BM_RunFrameHeroEnemiesArrows)
    ->ArgName("display")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
