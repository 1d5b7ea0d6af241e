// GameEndObject: the object after the chapter's last area that ends the chapter.
#pragma once

#include "engine/core/Component.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Game {

/// The hero's first touch sends "Victory"; later touches (the hero standing in it across physics
/// steps, or walking back through it) send nothing, and neither does a touch after the run has
/// already ended (the last boss's death ends it first), so the chapter ends once.
class GameEndObject : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    /// Whether it has ended the chapter.
    bool HasEnded() const { return ended_; }

private:
    bool ended_ = false;
};

}  // namespace Quarn::Game
