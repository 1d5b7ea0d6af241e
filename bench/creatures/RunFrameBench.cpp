// One run frame as it plays: the hero targeting and shooting a volley every frame, 300 enemies
// across the lane ahead and in range ticking their skills, 500 of the hero's arrows in flight,
// the ones that meet an enemy hitting it and going back to their pool. Each volley tops the air
// up to 500 arrows, so the load holds steady however many the enemies stop. With the headless
// display installed (as a headless game has it: renderer, UI, sprites, undrawn frames), or
// with none (argument 0), which shows what the display's bookkeeping costs. With the run's pools
// (argument pools, as the run scene has them) arrows, hit sparks and the thunder strikes' bolts
// are lent and given back; without them each is made and destroyed, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <glm/geometric.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/DisplayStack.h"
#include "app/GameApp.h"
#include "content/run/HeroContent.h"
#include "content/run/weapons/ThunderEffectContent.h"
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
#include "framework/tables/TableSource.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/buffs/TempBuffManager.h"
#include "run/feedback/FrameManager.h"
#include "run/pools/EffectPoolManager.h"
#include "run/pools/HealthChangeManager.h"
#include "run/pools/HeroCastObjPoolManager.h"
#include "run/stats/DamageStatistic.h"
#include "run/world/WorldGenerator.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"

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

// The scrolls a run with every weapon chain at its last level owns besides the chains.
constexpr const char* kChains[] = {"Weapon_BigArrow",     "Weapon_BigFlySword",
                                   "Weapon_MultiArrow",   "Weapon_MultiSword",
                                   "Weapon_ThunderArrow", "Weapon_ThunderSword"};
constexpr const char* kChainExtras[] = {"BigArrowHeal",           "BigSwordHeal",
                                        "MultiSwordHeal",         "ThunderArrowHeal",
                                        "ThunderSwordHeal",       "MultiArrowHeal",
                                        "BigArrowPenetrate",      "BigArrowSkillBonus",
                                        "BigSwordKillBonus",      "PassiveSkillBonus",
                                        "MultiArrowDoubleAttack", "MultiArrowHitBonus",
                                        "MultiSwordHitBonus",     "ThunderArrowDecreaseDef",
                                        "ThunderArrowRedThunder", "ThunderSwordHitBonus",
                                        "ThunderSwordSkillBonus", "WeaponGeneralBonus"};

class RunFrame {
public:
    RunFrame(bool display, bool chains, bool pools) : display_(HeadlessDisplay(world_, display)) {
        Quarn::Framework::SingletonWorld::Set(&world_);
        Quarn::Game::RunRandom::Seed(20260102u);
        run_ = &world_.CreateObject("GameManager").AddComponent<Quarn::Game::GameManager>();
        run_->m_CastObjNode = &world_.CreateObject("CastObjNode");
        if (pools) {
            Engine::SceneObject& holder = world_.CreateObject("Pools");
            holder.AddComponent<Quarn::Game::HeroCastObjPoolManager>();
            holder.AddComponent<Quarn::Game::HealthChangeManager>();
            holder.AddComponent<Quarn::Effect::EffectPoolManager>(nullptr);
        }
        // Every hit reports to the damage totals; a run scene always has them (without them
        // each hit would search the scene for them).
        world_.CreateObject("DamageStatistic")
            .AddComponent<Quarn::Utility::DamageStatistic>()
            .gameManager = run_;
        world_.CreateObject("FrameManager").AddComponent<Quarn::Game::FrameManager>();
        // The run's start-up stops without a world generator (an empty one builds no world).
        run_->m_WorldGenerator =
            &world_.CreateObject("WorldGenerator").AddComponent<Quarn::Game::WorldGenerator>();
        run_->m_WorldGenerator->gameManager = run_;
        if (chains) {
            MakeScrollManager();
        }
        // The run's start-up makes a new record and sheet; the scenario is built on those.
        driver_.RunFrames(1);
        MakeHero(chains);
        MakeEnemies();
        if (chains) {
            GrantChains();
        }
        for (int i = 0; i < kSettleFrames; ++i) {
            Frame();  // targeting has begun and the stream of arrows has settled
        }
    }
    ~RunFrame() {
        // The catalogue's assets let go of the hero before the world goes.
        if (scrolls_ != nullptr) {
            scrolls_->ResetScroll();
        }
        Quarn::Framework::SingletonWorld::Set(nullptr);
    }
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

    /// Damage changes thunder strikes made in the last frame.
    std::size_t thunderHits = 0;

private:
    void MakeScrollManager() {
        std::ifstream in(Quarn::GameAppOptions::FromEnvironment().dataFolder /
                         "config/scroll_container.json");
        Quarn::Game::TableSource source{"scroll_container.json"};
        catalogue_ = Quarn::Game::ScrollContainer::Load(nlohmann::ordered_json::parse(in), source);
        catalogue_.InitDict();
        Quarn::Content::AuthorThunderEffects(&catalogue_);
        world_.CreateObject("TempBuffManager")
            .AddComponent<Quarn::Game::TempBuffManager>()
            .gameManager = run_;
        scrolls_ = &world_.CreateObject("ScrollManager").AddComponent<Quarn::Game::ScrollManager>();
        scrolls_->SetCatalogue(&catalogue_);
        scrolls_->gameManager = run_;
        run_->m_ScrollManager = scrolls_;
    }

    void GrantChains() {
        for (const char* name : kChains) {
            for (int level = 0; level < 7; ++level) {
                scrolls_->TriggerScroll(catalogue_.GetByName(name)->Config.get());
            }
        }
        for (const char* name : kChainExtras) {
            scrolls_->TriggerScroll(catalogue_.GetByName(name)->Config.get());
        }
    }

    void MakeHero(bool swords) {
        auto attack = std::make_shared<Quarn::Skill::SkillConfig>();
        attack->skillName = "NormalAttack";
        attack->castObj = Quarn::Content::ArrowTemplate();
        attack->flySpeed = 100.0f;
        attack->atkRange = kAttackRange;
        auto config = std::make_shared<Quarn::Game::HeroConfig>();
        config->Skills = {attack};
        if (swords) {
            // The game's flying and big swords, which the sword chains change.
            const auto game = Quarn::Content::HeroConfigAsset();
            config->Skills.push_back(game->Skills[1]);
            config->Skills.push_back(game->Skills[2]);
        }
        Quarn::Game::BaseHero* hero = Quarn::Content::HeroTemplate()
                                          .Instantiate(world_, nullptr)
                                          ->GetComponent<Quarn::Game::BaseHero>();
        // A hero shoots only in the run it is handed.
        hero->gameManager = run_;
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
            enemy.gameManager = run_;
            enemy.Init(config, 1.0f, 1.0f);
            enemy.OnHealthValueChange.Add([this](Quarn::Game::IWeapon*,
                                                 Quarn::Game::DamageOrigin origin, std::int64_t,
                                                 bool, bool) {
                thunderHits += origin == Quarn::Game::DamageOrigin::ThunderArrow ||
                                       origin == Quarn::Game::DamageOrigin::ThunderSword
                                   ? 1
                                   : 0;
            });
            run_->GameData().AddEnemy(&enemy);
        }
    }

    Engine::World world_;
    std::unique_ptr<Quarn::Main::DisplayStack> display_;
    Engine::HeadlessDriver driver_{world_};
    Quarn::Game::ScrollContainer catalogue_;
    Quarn::Game::GameManager* run_ = nullptr;
    Quarn::Game::ScrollManager* scrolls_ = nullptr;
    Quarn::Game::BaseHero* hero_ = nullptr;
    int outBefore_ = 0;
    int volley_ = 0;
    int shot_ = 0;  // arrows of the volley the last frame shot
};

void BM_RunFrameHeroEnemiesArrows(benchmark::State& state) {
    RunFrame frame(state.range(0) != 0, state.range(1) != 0, state.range(2) != 0);
    double inFlight = 0.0, inRange = 0.0, thunder = 0.0;
    frame.thunderHits = 0;
    for (auto _ : state) {
        frame.Frame();
        state.PauseTiming();
        inFlight += static_cast<double>(frame.ArrowsInFlight());
        inRange += static_cast<double>(frame.EnemiesInRange());
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    thunder = static_cast<double>(frame.thunderHits);
    state.counters["arrows_in_flight"] = inFlight / frames;
    state.counters["enemies_in_range"] = inRange / frames;
    state.counters["thunder_hits_per_frame"] = thunder / frames;
    state.counters["trigger_contacts"] = static_cast<double>(frame.Contacts());
}
BENCHMARK(BM_RunFrameHeroEnemiesArrows)
    ->ArgNames({"display", "chains", "pools"})
    ->Args({1, 0, 1})
    ->Args({0, 0, 1})
    ->Args({1, 1, 1})
    ->Args({0, 1, 1})
    ->Args({0, 1, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
