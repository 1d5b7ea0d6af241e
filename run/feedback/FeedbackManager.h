// FeedbackManager: the camera shake of a hurt hero and the slow motion of a big boss's death.
#pragma once

#include <glm/vec3.hpp>

#include "creatures/DamageOrigin.h"
#include "engine/async/Task.h"
#include "engine/async/Tween.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// Physical feedback of the run. Idle until Init, then it hears the hero's hurts, the big
/// bosses' deaths and the pauses of the run.
///
/// The shake moves cameraRoot in its parent's space, so a root under a rig that follows the hero
/// shakes about the followed place and ends where Init found it.
class FeedbackManager : public Framework::InSceneSingleton<FeedbackManager> {
public:
    Engine::Ref<Engine::SceneObject> cameraRoot;
    float slowMotionDuration = 1.0f;
    float slowMotionRecoverTime = 0.5f;
    float slowMotionStartValue = 0.2f;
    float shakeMagnitude = 0.1f;
    int vibraCount = 10;
    float singleVibraTime = 0.2f;

    /// Follows run's hurts, big-boss deaths and pauses; called by that run's start-up.
    void Init(GameManager& run);
    void OnHeroGetHurt(DamageOrigin reason, float change, bool isCrit, bool isHyperCrit);
    void OnBossDeath(BaseEnemy* boss);
    void OnEnemyDeath(BaseEnemy* enemy);
    Engine::Task<void> Shake(float singleVibrateTime, int totalVibraCnt, float magnitude);
    Engine::Task<void> SlowMotion(float duration, float recoverTime);
    void KillSlowMotion();

    /// The game speed the slow motion returns to when the run has no speed-up button; with
    /// one it returns to the speed the player chose there.
    float recoverSpeed = 1.0f;
    const glm::vec3& originPos() const { return originPos_; }
    /// The draws of the shake targets; seeded so that a run can be repeated.
    Engine::Random random{0x5ea4u};

private:
    Engine::Tween curTween;
    glm::vec3 originPos_{0.0f};
};

}  // namespace Quarn::Game
