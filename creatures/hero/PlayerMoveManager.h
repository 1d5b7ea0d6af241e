// PlayerMoveManager: runs the hero node forward along the lane and steers it by drag.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "run/RunForward.h"

namespace Engine {
class Animator;
}

namespace Quarn::Creature::Enemy {

/// Moves the node that carries the hero's body: each frame it runs forward along +z at the
/// hero's forward speed and steers sideways by the player's horizontal drag (or, in a window,
/// the arrow keys and A/D), inside [leftLimit, rightLimit] and never into an obstacle. It stops
/// running forward while a big boss stands in the way (steering still works), gains 0.01 of
/// forward speed at each new area, and reports each frame's movement through onMove so that
/// the hero's summons follow.
///
/// A drag across the whole screen width moves the node by twice the lane width; the first
/// frame of a press only anchors the drag. A frame with the time scale at 0 steers nothing and
/// forgets the anchor, so a drag resumes cleanly after a pause. The challenge modes (Sub1 to
/// Main) do not steer, and the tower (Main) does not run forward either. Nothing moves in a
/// frame in which no animator is found among the node's children.
class PlayerMoveManager : public Engine::Component {
public:
    /// Forward-speed gain per new area.
    static constexpr float nextAreaSpeedUp = 0.01f;
    /// Lane widths per second that a held steering key moves the node.
    static constexpr float keySteerSpeed = 1.5f;

    /// What blocks sideways steering (the layer "Obstacle", read at start).
    uint32_t obstacleLayer = 0;
    /// The run whose boss fights and restarts it follows, handed in by the run scene before
    /// the first frame.
    Engine::Ref<Game::GameManager> gameManager;
    float leftLimit = -0.5f;
    float rightLimit = 0.5f;
    bool isPause = false;
    bool isBoss = false;
    glm::vec3 initPosition{0.0f, -0.7f, 2.0f};
    glm::vec3 lastPos{0.0f};
    /// Movement of the node in the last frame.
    Engine::Event<glm::vec3> onMove;
    float speedHorizontal = 1.0f;
    /// Screen x of the pointer at the previous steering step; none while nothing is pressed.
    std::optional<float> lastTouchPosX;

    static constexpr float originSpeedHorizontal = 1.0f;
    /// The hero's forward speed: the sheet's SpeedForward times SpeedForwardMulti (0 without a
    /// run).
    float speedForward() const;
    /// The hero's animator, looked up among the node's children until one is found.
    Engine::Animator* HeroAnimator();
    /// Whether forward running is stopped (paused or at a big boss).
    bool IsPlayerStop() const { return isPause || isBoss; }

    /// Handler of "TriggerNextArea": the sheet's SpeedForward grows by nextAreaSpeedUp.
    void PlayerSpeedUp(Event::EventArgs& args);
    /// One steering step with the pointer's screen position, or none when nothing is pressed.
    void MoveObject(std::optional<glm::vec3> input);
    /// One forward step (none in the tower).
    void MoveForward();
    /// One step back along z.
    void MoveBackward();
    void ResetToInitPosition();
    void OnBossMeet(Game::BaseEnemy* enemy);
    void OnBossDeath(Game::BaseEnemy* enemy);
    void OnGameRestart();
    void SetPause(bool pause) { isPause = pause; }
    void SetHorizontalSpeedCoef(float coef) { speedHorizontal = coef; }
    void ResetSpeedCoef() { speedHorizontal = originSpeedHorizontal; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// Moves the node sideways by delta, stopping 0.1 short of an obstacle, within the lane.
    void SteerBy(float delta);
    /// Steering by the arrow keys and A/D while no pointer is pressed.
    void SteerByKeys();
    bool CanSteer() const;
    void SetWalking(bool left, bool right);
    // The deployed pets walk while the hero steers and stand when the player lets go.
    void SetPetsWalking(bool walking);

    Engine::Ref<Engine::Animator> m_HeroAnimator;
    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Creature::Enemy
