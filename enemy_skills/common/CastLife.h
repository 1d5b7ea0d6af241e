// CastLife: the life of the creature a cast began in, and waits that end with it.
#pragma once

#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

namespace Quarn::Creature {
class Creature;
}  // namespace Quarn::Creature

namespace Quarn::Game::EnemySteps {

/// A dead enemy goes back to its pool deactivated and may be taken out again for a new life
/// while a long cast of its old life still waits. A cast holds its creature through this, so
/// that it never acts on a later life: it holds while the creature exists, is active and
/// enabled, has not died, and is still in the life the cast began in.
class CastLife {
public:
    CastLife() = default;
    explicit CastLife(Creature::Creature& creature);

    /// Whether the cast's life is still going.
    bool Holds() const;
    /// The creature while the life holds, else null.
    Creature::Creature* Get() const;
    /// The creature as long as it exists, whatever life it is in.
    Creature::Creature* Object() const { return creature_.Get(); }

private:
    Engine::Ref<Creature::Creature> creature_;
    std::uint64_t life_ = 0;
    // Whether the creature is an enemy, asked once: waits test the life every frame, and a
    // creature keeps its kind for as long as the handle reaches it.
    bool enemy_ = false;
};

/// Waits seconds of scaled game time, at least until the next frame update, and ends early
/// when the life ends. True when the time ran out with the life still going. Cancelled (the
/// cast's owner stopped) it gives false without an exception and sets *cancelled, for a cast
/// that does something when the life ends but nothing when it is stopped.
Engine::Task<bool> WaitInLife(CastLife life, float seconds, bool* cancelled = nullptr);

}  // namespace Quarn::Game::EnemySteps
