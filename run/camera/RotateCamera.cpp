/*
 * Switches the camera between its start pose and a boss view in answer to the run's events. Init
 * connects the handlers, and OnStart records the pose that later returns aim for. Meeting a boss
 * stores its area in rotateAreaList, and a boss's death turns the camera back only if its area is
 * in that list. Both directions and the restart go through TweenTo, which replaces whatever
 * movement is still running.
 */
#include "run/camera/RotateCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "run/GameManager.h"

namespace Quarn::Game {

namespace {

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so negative angles need one more turn: -30 stays -30 and
    // becomes 330, while 725 gives 5.
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

}  // namespace

void RotateCamera::AddOnStartChangeViewListener(std::function<void()> action) {
    OnStartChangeView.Add(std::move(action));
}

void RotateCamera::AddOnEndReturnViewListener(std::function<void()> action) {
    OnEndReturnView.Add(std::move(action));
}

void RotateCamera::OnStart() {
    Init();
    originPos = GetTransform().Position();
    // Kept beside the world position because TweenTo moves in local space; a world position would
    // be off as soon as the parent has moved.
    originLocalPos_ = GetTransform().LocalPosition();
    const glm::vec3 euler = GetTransform().EulerAngles();
    originRot = glm::vec3(Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z));
}

void RotateCamera::Init() {
    if (GameManager* manager = gameManager.Get()) {
        manager->OnBigBossMeet.Add(this, &RotateCamera::ChangeToBossView);
        manager->OnBigBossDeath.Add(this, &RotateCamera::ChangeToNormalView);
        manager->OnGameRestart.Add(this, &RotateCamera::OnGameRestart);
    }
}

void RotateCamera::GameOver() {
    // Each Remove mirrors an Add in Init, so a handler added there needs its counterpart here.
    if (GameManager* manager = gameManager.Get()) {
        manager->OnBigBossMeet.Remove(this, &RotateCamera::ChangeToBossView);
        manager->OnBigBossDeath.Remove(this, &RotateCamera::ChangeToNormalView);
        manager->OnGameRestart.Remove(this, &RotateCamera::OnGameRestart);
    }
}

void RotateCamera::ChangeToBossView(BaseEnemy* enemy) {
    if (enemy == nullptr) {
        return;  // the zone's boss is already dead: no fight to look at
    }
    if (GameManager* manager = gameManager.Get()) {
        const std::vector<std::string>& beaten = *manager->GameData().BeatBossRecord();
        // A boss whose area is already in the beaten record gets no view change. Returning before
        // the area is stored also means its death will not trigger a return. Without a run manager
        // this check is skipped.
        if (std::find(beaten.begin(), beaten.end(), enemy->AreaID) != beaten.end()) {
            return;
        }
    }
    rotateAreaList.push_back(enemy->AreaID);
    OnStartChangeView.Invoke();
    TweenTo(GetTransform().LocalPosition() + bossPosOffset, bossRot);
}

void RotateCamera::ChangeToNormalView(BaseEnemy* enemy) {
    if (enemy == nullptr || std::find(rotateAreaList.begin(), rotateAreaList.end(),
                                      enemy->AreaID) == rotateAreaList.end()) {
        return;
    }
    // Undoes the offset relative to the current place, whereas the rotation goes to the recorded
    // absolute value.
    TweenTo(GetTransform().LocalPosition() - bossPosOffset, originRot);
    OnEndReturnView.Invoke();
}

void RotateCamera::OnGameRestart() {
    // Uses the recorded position, not an offset, so a restart in the middle of a move still ends
    // at the start pose.
    TweenTo(originLocalPos_, originRot);
}

void RotateCamera::TweenTo(const glm::vec3& localPosition, const glm::vec3& eulerDegrees) {
    Engine::Transform& transform = GetTransform();
    moveTween_.Kill();
    turnTween_.Kill();
    moveTween_ = Engine::Tweens::MoveLocal(transform, localPosition, changeTime);
    // The angles are stored in degrees, but glm builds a quaternion from Euler angles in radians.
    turnTween_ =
        Engine::Tweens::Rotate(transform, glm::quat(glm::radians(eulerDegrees)), changeTime);
}

}  // namespace Quarn::Game
