// NewMonsterAnimController: turns a controller's state changes into animation cross-fades.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
}  // namespace Engine

namespace Quarn::Creature::Enemy {

class SimpleMonsterController;

/// Listens to its controller's OnChangeState from Init until it is destroyed. Each change sets
/// the animator's play speed and cross-fades to the state named like the cast skill.
class NewMonsterAnimController : public Engine::Component {
public:
    /// Normalized length of every cross-fade: a fifth of the current state.
    static constexpr float kCrossFade = 0.2f;

    void Init(SimpleMonsterController& controller);
    void ChangeAnimState(const std::string& stateName, float playSpeed);
    /// Puts the play speed back to 1 for a new life (no cross-fade) and the animator into
    /// `idleState` when one is named, so that no pose of the last life plays on in the next.
    void ResetSpeed();
    void OnDestroy() override;

    /// The enemy's animator (set in the template), or null.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<SimpleMonsterController> handler;
    /// The state a new life starts in; empty leaves the animator where it is.
    std::string idleState;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::NewMonsterAnimController;
}  // namespace Quarn::Game
