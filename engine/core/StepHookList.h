// Engine::StepHookList: the frame loop's step hooks of one kind (input, physics or render).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

/// Identifies a step hook added to a World, for removing it.
using StepHookId = uint64_t;

/// The hooks of one step, in the order they were added. A walk calls them in place, with no copy
/// of the list or of its functions: each hook lives in its own allocation, so one added during a
/// walk (which may grow the list) never moves the hook being called, and one removed during a
/// walk is only emptied, skipped by the rest of it and dropped once no walk is under way. A hook
/// added during a walk is first called by the next one.
class StepHookList {
public:
    void Add(StepHookId id, std::function<void(float)> step);
    /// Removes the hook; false when it is not in this list.
    bool Remove(StepHookId id);
    /// Calls each hook present when the walk began with delta; a hook that throws is logged and
    /// the walk goes on.
    void Run(float delta);

private:
    struct Hook {
        StepHookId id = 0;  // 0 once removed
        std::function<void(float)> step;
    };
    void DropRemoved();

    std::vector<std::unique_ptr<Hook>> hooks_;
    std::size_t removed_ = 0;
    int walking_ = 0;
};

}  // namespace Engine
