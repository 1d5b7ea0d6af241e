// FrameManager: the run's one per-frame tick for the skill cooldowns.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/singletons/InSceneSingleton.h"

namespace Quarn::Skill {
class SkillTimeCounter;
}  // namespace Quarn::Skill

namespace Quarn::Game {

/// Ticks the run's time cooldown counters once per frame, paused or not, so that a few hundred
/// of them cost one frame hook and one walk over a plain list instead of a hook or a handler
/// each.
///
/// The counters tick in the order they were added. A counter added during a tick waits for the
/// next frame; one removed during a tick before its turn does not tick in it. Main thread only.
class FrameManager : public Framework::InSceneSingleton<FrameManager> {
public:
    /// Ticks the counter every frame from the next tick on, after those added before it.
    void AddCounter(Skill::SkillTimeCounter& counter);
    /// Stops ticking the counter; nothing when it is not ticked here.
    void RemoveCounter(Skill::SkillTimeCounter& counter);
    /// How many counters are ticked.
    size_t CounterCount() const { return counters_.size() - removed_; }

    void OnUpdate() override;

private:
    void Compact();

    // In the order added; a removed counter leaves a null slot until the next compaction.
    std::vector<Skill::SkillTimeCounter*> counters_;
    size_t removed_ = 0;
    int ticking_ = 0;  // ticks under way: the slots must not move
};

}  // namespace Quarn::Game
