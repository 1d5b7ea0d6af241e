/*
 * Turns run events into camera shakes and a temporary drop of the game's time scale. Init has to
 * come first: it connects the handlers and stores the local position at which each shake ends. The
 * handlers start coroutines and detach them, so the effects play on over later frames while the
 * event returns at once. Slow motion ends in a recovery tween held in curTween, which is what a
 * pause stops.
 */
#include "run/feedback/FeedbackManager.h"

#include <glm/geometric.hpp>

#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "run/GameManager.h"
#include "run/speed/SpeedUpBtnController.h"

namespace Quarn::Game {

namespace {

// Spherical interpolation of two positions (as vectors from the origin).
glm::vec3 Slerp(const glm::vec3& from, const glm::vec3& to, float t) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    // A vector of almost no length has no direction to normalise, so positions at or near the
    // origin are blended in a straight line.
    if (fromLength < 1e-6f || toLength < 1e-6f) {
        return from + (to - from) * t;
    }
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    // Rounding can push the dot product of two unit vectors slightly past 1, for which acos would
    // return NaN.
    const float cosine = glm::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float length = fromLength + (toLength - fromLength) * t;
    // For nearly equal directions sin(angle) is close to zero and the division below would blow
    // up; a normalised straight blend is as good at such angles.
    if (angle < 1e-5f) {
        return glm::normalize(a + (b - a) * t) * length;
    }
    const float s = std::sin(angle);
    const glm::vec3 dir = (std::sin((1.0f - t) * angle) / s) * a + (std::sin(t * angle) / s) * b;
    return dir * length;
}

}  // namespace

void FeedbackManager::Init(GameManager& run) {
    if (Engine::SceneObject* camera = cameraRoot.Get()) {
        originPos_ = camera->GetTransform().LocalPosition();
    }
    run.OnPlayerGetHurt.Add(this, &FeedbackManager::OnHeroGetHurt);
    run.OnBigBossDeath.Add(this, &FeedbackManager::OnBossDeath);
    run.OnPauseGame.Add(this, &FeedbackManager::KillSlowMotion);
}

void FeedbackManager::OnHeroGetHurt(DamageOrigin reason, float, bool, bool) {
    // Hurts of this origin cause no shake.
    if (reason == DamageOrigin::Scroll_Hurt) {
        return;
    }
    Shake(singleVibraTime, vibraCount, shakeMagnitude).Detach();
}

void FeedbackManager::OnBossDeath(BaseEnemy*) {
    SlowMotion(slowMotionDuration, slowMotionRecoverTime).Detach();
}

void FeedbackManager::OnEnemyDeath(BaseEnemy*) {
    Shake(singleVibraTime, vibraCount, shakeMagnitude).Detach();
}

Engine::Task<void> FeedbackManager::Shake(float singleVibrateTime, int totalVibraCnt,
                                          float magnitude) {
    for (int step = 0; step < totalVibraCnt; ++step) {
        // Each step picks a new point in the local xy plane; a magnitude of 0.1 keeps x and y
        // within 0.1 of zero.
        const glm::vec3 target(random.Range(-1.0f, 1.0f) * magnitude,
                               random.Range(-1.0f, 1.0f) * magnitude, 0.0f);
        float elapsed = 0.0f;
        while (elapsed < singleVibrateTime) {
            // The reference is looked up again every frame, since the camera may be destroyed
            // while the coroutine is suspended.
            if (Engine::SceneObject* camera = cameraRoot.Get()) {
                Engine::Transform& t = camera->GetTransform();
                // The blend starts from the current position, not the step's first one, so
                // progress compounds: at 0.05 s of a 0.2 s step it covers a quarter of the
                // distance still left.
                t.SetLocalPosition(Slerp(t.LocalPosition(), target, elapsed / singleVibrateTime));
            }
            elapsed += GetWorld().GetTime().deltaTime;
            co_await Engine::EndOfFrame();
        }
    }
    // The last step ends near a random point, so the stored position is restored explicitly.
    if (Engine::SceneObject* camera = cameraRoot.Get()) {
        camera->GetTransform().SetLocalPosition(originPos_);
    }
}

Engine::Task<void> FeedbackManager::SlowMotion(float duration, float recoverTime) {
    Engine::Time& time = GetWorld().GetTime();
    time.timeScale = slowMotionStartValue;
    co_await Engine::Delay(slowMotionStartValue / duration);
    Engine::World* world = &GetWorld();
    // A slow motion ends at the speed the player chose, not at 1.
    const SpeedUpBtnController* speed = SpeedUpBtnController::Instance();
    const float back = speed != nullptr ? speed->CurSpeedMulti() : recoverSpeed;
    // The tween runs on unscaled time; otherwise the slowed clock it is raising would stretch the
    // recovery beyond recoverTime.
    curTween =
        Engine::Tweens::To([world] { return world->GetTime().timeScale; },
                           [world](float v) { world->GetTime().timeScale = v; }, back, recoverTime)
            .SetUnscaled(true)
            .SetTarget(&GetSceneObject());
    // Dropping the finished tween leaves curTween empty, so a later pause finds nothing to kill.
    curTween.OnComplete([this] { curTween = Engine::Tween(); });
}

void FeedbackManager::KillSlowMotion() {
    if (curTween) {
        // Stops the recovery from writing timeScale any further once the run is paused.
        curTween.Kill(false);
    }
}

}  // namespace Quarn::Game
