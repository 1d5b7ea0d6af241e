// One run frame of the heaviest enemy fight: the hero held at a boss stop while five of every
// authored hazard enemy (zones, beams, black holes, rising and exploding rocks, cracks, homing
// orbs, fire rain, volleys, aimed shots) and five lane lancers cast at it, their zones piling
// up on the ground and their barrages filling the lanes. Headless, without a display; the
// crowded frame of the creatures bench is the figure to hold it against.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/run/HeroContent.h"
#include "content/run/enemy_hazards/HazardEnemyContent.h"
#include "content/run/enemy_shots/EnemyShotContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/feedback/FrameManager.h"

namespace {

constexpr int kEachKind = 5;
constexpr int kSettleFrames = 600;

class HazardFight {
public:
    HazardFight() {
        Quarn::Framework::SingletonWorld::Set(&world_);
        Quarn::Game::RunRandom::Seed(7);
        run_ = &world_.CreateObject("GameManager").AddComponent<Quarn::Game::GameManager>();
        world_.CreateObject("FrameManager").AddComponent<Quarn::Game::FrameManager>();
        driver_.RunFrames(1);
        MakeHero();
        MakeEnemies();
        for (int i = 0; i < kSettleFrames; ++i) {
            Frame();  // every kind has cast at least once and its hazards lie about
        }
    }
    ~HazardFight() { Quarn::Framework::SingletonWorld::Set(nullptr); }
    HazardFight(const HazardFight&) = delete;
    HazardFight& operator=(const HazardFight&) = delete;

    void Frame() {
        // A hero that never falls: the fight goes on at full strength.
        run_->m_PlayerData().Health.SetValue(1000000000);
        driver_.RunFrames(1);
    }
    std::size_t CastObjects() const {
        std::size_t count = 0;
        for (const auto& entry : run_->GameData().Enemy()) {
            if (const Quarn::Game::BaseEnemy* enemy = entry.Get()) {
                count += enemy->castObjList().size();
            }
        }
        return count;
    }
    std::size_t Contacts() { return Engine::PhysicsWorld::Of(world_).ContactCount(); }

private:
    void MakeHero() {
        Engine::SceneObject& node = world_.CreateObject("HeroNode");
        node.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
        run_->m_HeroNode = &node;
        auto config = std::make_shared<Quarn::Game::HeroConfig>();
        Engine::SceneObject* made = Quarn::Content::HeroTemplate().Instantiate(world_, &node);
        auto* hero = made->GetComponent<Quarn::Game::BaseHero>();
        run_->GameData().SetHero(hero);
        hero->Init(config, 1.0f, 1.0f);
    }

    void MakeEnemies() {
        const auto& h = Quarn::Content::HazardEnemyAssets();
        const std::vector<std::shared_ptr<Quarn::Creature::Enemy::EnemyConfig>> kinds = {
            h.knight,     h.slasher,  h.bladeMage, h.watcher,
            h.pyromancer, h.twinshot, h.trident,   h.worm,
            h.firecaller, h.volleyer, h.rowArcher, h.drake,
            h.sporeling,  h.hexer,    h.beamer,    h.voidcaller,
            h.digger,     h.quaker,   h.orbShaman, Quarn::Content::EnemyShotAssets().lancer};
        int placed = 0;
        for (const auto& config : kinds) {
            for (int i = 0; i < kEachKind; ++i, ++placed) {
                Engine::SceneObject* body = config->AssetRefPrefab3D.Instantiate(world_, nullptr);
                auto* enemy = body->GetComponent<Quarn::Game::BaseEnemy>();
                const float x = -0.9f + 1.8f * static_cast<float>(placed % 10) / 9.0f;
                body->GetTransform().SetPosition(
                    glm::vec3(x, 0.0f, 3.0f + 0.4f * static_cast<float>(placed / 10)));
                enemy->gameManager = run_;
                enemy->Init(config, 1.0f, 1.0f);
                run_->GameData().AddEnemy(enemy);
            }
        }
    }

    Engine::World world_;
    Engine::HeadlessDriver driver_{world_};
    Quarn::Game::GameManager* run_ = nullptr;
};

void BM_RunFrameHazardFight(benchmark::State& state) {
    HazardFight fight;
    double castObjects = 0.0;
    for (auto _ : state) {
        fight.Frame();
        state.PauseTiming();
        castObjects += static_cast<double>(fight.CastObjects());
        state.ResumeTiming();
    }
    state.counters["enemy_cast_objects"] = castObjects / static_cast<double>(state.iterations());
    state.counters["trigger_contacts"] = static_cast<double>(fight.Contacts());
}
BENCHMARK(BM_RunFrameHazardFight)->Unit(benchmark::kMicrosecond);

}  // namespace
