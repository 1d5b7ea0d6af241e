// RotateCamera: turns the run's camera into a boss view while a big boss is fought.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/async/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// Moves its object by bossPosOffset and turns it to bossRot when a big boss of an area not
/// yet beaten is met, and moves it back and turns it to its start rotation when that boss
/// dies; both over changeTime. A restart moves and turns it back to the pose recorded at
/// start (its place under its parent, which the follow camera moves). The return is computed from
/// where the object is when the boss dies, so a boss that dies before the boss view is reached
/// leaves the camera short of its old place by what the first move had not yet made.
/// OnStartChangeView and OnEndReturnView tell the follow camera.
class RotateCamera : public Engine::Component {
public:
    /// World position and rotation (Euler degrees, each in [0, 360)) recorded at start.
    glm::vec3 originPos{0.0f};
    glm::vec3 originRot{0.0f};
    /// The run whose boss fights and restarts it follows, handed in by the run scene before
    /// the first frame.
    Engine::Ref<GameManager> gameManager;
    glm::vec3 bossPosOffset{0.0f};
    glm::vec3 bossRot{0.0f};
    /// Seconds of each move and turn.
    float changeTime = 1.0f;
    Engine::Event<> OnStartChangeView;
    Engine::Event<> OnEndReturnView;
    /// Area ids of the bosses that put the camera into boss view (one per meeting).
    std::vector<std::string> rotateAreaList;

    void AddOnStartChangeViewListener(std::function<void()> action);
    void AddOnEndReturnViewListener(std::function<void()> action);

    void ChangeToBossView(BaseEnemy* enemy);
    void ChangeToNormalView(BaseEnemy* enemy);
    void OnGameRestart();
    /// Subscribes the three handlers to the run manager's events.
    void Init();
    /// Unsubscribes them.
    void GameOver();

    void OnStart() override;

private:
    void TweenTo(const glm::vec3& localPosition, const glm::vec3& eulerDegrees);

    /// The local position at start: the restart target. The camera sits under a rig that the
    /// follow camera moves, so its start pose is kept relative to that rig.
    glm::vec3 originLocalPos_{0.0f};
    // A new view change replaces a running one, so two moves never fight over the camera.
    Engine::Tween moveTween_;
    Engine::Tween turnTween_;
};

}  // namespace Quarn::Game
