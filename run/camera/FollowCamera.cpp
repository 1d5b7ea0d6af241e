/*
 * Places the camera object from the target's position late in the frame, with distance.z as the
 * shared state between following and zooming. View changes never move the object themselves: the
 * listeners registered at start ease distance.z, and the next late update picks up the new value.
 */
#include "run/camera/FollowCamera.h"

#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "run/camera/RotateCamera.h"

namespace Quarn::Game {

namespace {
constexpr float kDistanceChangeSeconds = 1.0f;
}  // namespace

void FollowCamera::OnStart() {
    IsZPosFollow = true;
    if (RotateCamera* rotate = rotateCamera.Get()) {
        // The listeners test a Ref instead of using a bare this, so a view change announced after
        // this component is gone does nothing.
        Engine::Ref<FollowCamera> self = this;
        rotate->AddOnStartChangeViewListener([self]() {
            if (self) {
                self->IsZPosFollow = true;
                self->ChangeToBossDist();
            }
        });
        rotate->AddOnEndReturnViewListener([self]() {
            if (self) {
                self->IsZPosFollow = true;
                self->ChangeToNormalDist();
            }
        });
    }
}

void FollowCamera::OnLateUpdate() {
    const Engine::SceneObject* target = m_followTarget.Get();
    if (target == nullptr) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    const glm::vec3 at = target->GetTransform().Position();
    const glm::vec3 local = transform.LocalPosition();
    // With the target at z 10 and distance.z at -1.8 the object is put at z 8.2; with IsZPosFollow
    // off it keeps its own z.
    transform.SetLocalPosition(
        glm::vec3(at.x, local.y, IsZPosFollow ? at.z + distance.z : local.z));
}

void FollowCamera::ChangeToBossDist() {
    TweenDistanceZ(stopZDist);
}

void FollowCamera::ChangeToNormalDist() {
    TweenDistanceZ(normalZDist);
}

void FollowCamera::TweenDistanceZ(float z) {
    Engine::Ref<FollowCamera> self = this;
    // The old tween must stop first, or two would write distance at once. The new one starts from
    // the value reached so far: a return begun at -2.3 eases from there to -1.8, without a jump.
    distanceTween_.Kill();
    distanceTween_ = Engine::Tweens::To(
        [self]() { return self ? self->distance : glm::vec3(0.0f); },
        [self](glm::vec3 value) {
            if (self) {
                self->distance = value;
            }
        },
        glm::vec3(distance.x, distance.y, z), kDistanceChangeSeconds, &GetSceneObject());
}

}  // namespace Quarn::Game
