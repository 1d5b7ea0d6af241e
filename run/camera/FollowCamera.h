// FollowCamera: keeps the run's camera level with the hero and at a distance along the lane.
#pragma once

#include <glm/vec3.hpp>

#include "engine/async/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Quarn::Game {

class RotateCamera;

/// After each frame's updates, puts its object at the followed node's x and at distance.z from
/// its z (keeping its own height). When the boss view begins the z distance eases to stopZDist
/// over a second, and back to normalZDist when the boss view returns.
class FollowCamera : public Engine::Component {
public:
    Engine::Ref<RotateCamera> rotateCamera;
    Engine::Ref<Engine::SceneObject> m_followTarget;
    /// Offset to the target; only its z is used for following.
    glm::vec3 distance{0.0f, 0.0f, -1.8f};
    float normalZDist = -1.8f;
    float stopZDist = -2.8f;
    bool IsZPosFollow = true;

    void ChangeToBossDist();
    void ChangeToNormalDist();

    void OnStart() override;
    void OnLateUpdate() override;

private:
    void TweenDistanceZ(float z);

    Engine::Tween distanceTween_;
};

}  // namespace Quarn::Game
