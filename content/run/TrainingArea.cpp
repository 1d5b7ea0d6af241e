/*
 * Fills the run scene with red target dummies and keeps replacing the ones that die.
 * BuildTrainingArea creates the spawner and hands it the run; OnStart fills in the shared
 * configuration and then places the first row. SpawnDummy registers each dummy with the run and
 * listens for its death, and the death handler schedules the next SpawnDummy, which closes the
 * loop.
 */
#include "content/run/TrainingArea.h"

#include "content/run/HeroContent.h"
#include "content/run_ui/RunPanelTemplates.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "run/GameManager.h"
#include "run/feedback/FeedbackManager.h"
#include "run/feedback/FrameManager.h"

namespace Quarn::Content {

namespace {

constexpr float kDummySpacing = 4.0f;
constexpr float kFirstDummyZ = 8.0f;

}  // namespace

void TrainingDummySpawner::OnStart() {
    // Filled in before the loop, since SpawnDummy passes this one configuration to every dummy's
    // Init.
    config_->ID = "TrainingDummy";
    config_->MaxHealth = 120;
    config_->Attack = 5;
    for (int i = 0; i < dummyCount; ++i) {
        // The remainder cycles the dummies through three columns: with five of them, x runs -1.2,
        // 0, 1.2, -1.2, 0 while z runs 8, 12, 16, 20, 24.
        SpawnDummy(static_cast<float>((i % 3) - 1) * 1.2f, kFirstDummyZ + kDummySpacing * i);
    }
}

Game::BaseEnemy* TrainingDummySpawner::SpawnDummy(float x, float z) {
    // Without a run there is nothing to register a dummy with, so none is created and the caller
    // gets null.
    Game::GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return nullptr;
    }
    Engine::SceneObject& object = GetScene().CreateObject("TrainingDummy");
    object.GetTransform().SetPosition(glm::vec3(x, 0.0f, z));
    object.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.9f, 1.2f, 0.9f));
    auto& shape = object.AddComponent<Engine::ShapeRenderer>();
    shape.shape = Engine::ShapeRenderer::Shape::Sphere;
    shape.size = glm::vec3(0.9f);
    shape.color = Engine::Color{0.9f, 0.15f, 0.15f, 1.0f};
    shape.offset = glm::vec3(0.0f, 0.45f, 0.0f);
    auto& dummy = object.AddComponent<Game::BaseEnemy>();
    dummy.gameManager = run;
    AddEnemyNumbers(object, dummy);
    dummy.Init(config_, 1.0f, 1.0f);
    dummy.InitType(Quarn::Enemy::EnemyType::NormalEnemy);
    // Announced as the spawner announces its enemies, so that the kill drops its coins and orbs.
    run->OnGenerateNewEnemy(&dummy);
    dummy.OnEnemyDeath.Add(this, &TrainingDummySpawner::OnDummyDeath);
    run->GameData().AddEnemy(&dummy);
    ++spawned_;
    return &dummy;
}

void TrainingDummySpawner::OnDummyDeath(Game::BaseEnemy* dummy) {
    // Back ahead of the hero, wherever it has run to.
    const float x = dummy->GetTransform().Position().x;
    Game::GameManager* run = gameManager.Get();
    Game::BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    const float heroZ = hero != nullptr ? hero->GetTransform().Position().z : 0.0f;
    // The spawn count picks one of the row's depths. After the first five spawns, 5 % 5 is 0, so a
    // dummy killed while the hero stands at z 20 returns at 28.
    const float z =
        heroZ + kFirstDummyZ + kDummySpacing * static_cast<float>(spawned_ % dummyCount);
    // The place is fixed at the moment of death, but the spawner may be gone when the delay ends,
    // so the callback holds a Ref and checks it first.
    const Engine::Ref<TrainingDummySpawner> self(this);
    Engine::Tweens::DelayedCall(respawnDelay, [self, x, z] {
        if (TrainingDummySpawner* spawner = self.Get()) {
            spawner->SpawnDummy(x, z);
        }
    }).SetTarget(&GetSceneObject());
}

void BuildTrainingArea(Engine::Scene& scene, Game::GameManager* run) {
    if (run == nullptr) {
        Engine::Log::Error("The training area needs the run manager in its scene; none is there");
        return;
    }
    // The run manager spawns the hero at its start-up; the dummies find it through the run's
    // play record when they place themselves.
    scene.CreateObject("TrainingDummies").AddComponent<TrainingDummySpawner>().gameManager = run;
}

}  // namespace Quarn::Content
