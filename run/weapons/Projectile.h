// Projectile: the base of the hero's flying weapons.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Component.h"

namespace Quarn::Game {

// First version: only what the cast-object pools call so far.
class Projectile : public Engine::Component {
public:
    /// Replaces the action that ends the projectile (a pool's give-back).
    void SetDestroyAction(std::function<void()> action) { destroyAction_ = std::move(action); }

protected:
    std::function<void()> destroyAction_;
};

}  // namespace Quarn::Game
