// RockTrap: a stage zone that, when the hero enters it, sends a rolling rock down the lane at
// the hero, with an arrow hint on the ground.
#pragma once

#include "enemy_skills/traps/RockController.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/RunForward.h"

namespace Engine {
class Collider;
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// The trigger placed on the stage: every entry of the hero raises the run's OnEnterRockTrap
/// with the hero's x and z; other contacts are ignored.
class SummonRockZone : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// Makes the rock and then its hint for every trap entry of its run's hero.
class RockManager : public Framework::InSceneSingleton<RockManager> {
public:
    void OnStart() override;
    void OnDestroy() override;

    /// The rock, createOffset ahead of the hero in its lane, resting on the ground.
    void CreateRock(float heroPosX, float heroPosZ);
    /// The hint, hintOffset ahead of the hero, just above the ground.
    void CreateHint(float heroPosX, float heroPosZ);

    /// The run whose trap entries it answers, handed in by the run scene before the first frame.
    Engine::Ref<GameManager> gameManager;
    float createOffset = 12.0f;
    Engine::ObjectTemplate rockTemplate;
    /// Parent of rocks and hints; the run's cast-object node when unset.
    Engine::Ref<Engine::SceneObject> rockRoot;
    float ToPlayerPercentDmg = 0.5f;
    float ToEnemyPercentDmg = 0.5f;
    float moveSpeed = -4.0f;
    Engine::ObjectTemplate rockHintTemplate;
    float hintOffset = 1.5f;

private:
    Engine::SceneObject* Root() const;
    bool listening_ = false;
};

}  // namespace Quarn::Game
