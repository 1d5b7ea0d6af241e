/*
 * Calls hooks by index and erases entries only while walking_ is 0, so a hook may add, remove or
 * re-enter Run without shifting the indices a walk relies on.
 */
#include "engine/core/StepHookList.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace Engine {

// The id must not be 0, since Run skips such an entry and DropRemoved erases it.
void StepHookList::Add(StepHookId id, std::function<void(float)> step) {
    hooks_.push_back(std::make_unique<Hook>(Hook{id, std::move(step)}));
}

bool StepHookList::Remove(StepHookId id) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(),
                           [id](const std::unique_ptr<Hook>& hook) { return hook->id == id; });
    if (it == hooks_.end()) {
        return false;
    }
    if (walking_ > 0) {
        // The hook may be the one running: it stays alive until the walk is over.
        (*it)->id = 0;
        ++removed_;
    } else {
        hooks_.erase(it);
    }
    return true;
}

void StepHookList::Run(float delta) {
    if (hooks_.empty()) {
        return;
    }
    ++walking_;
    // Fixed up front: if the first of 3 hooks adds a fourth, this walk still ends after 3.
    const std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Hook& hook = *hooks_[i];
        if (hook.id == 0) {
            continue;
        }
        try {
            hook.step(delta);
        } catch (const std::exception& e) {
            Log::Error("Frame step hook threw: {}", e.what());
        }
    }
    // A nested Run brings the depth from 2 to 1 and leaves the sweep to the outermost walk.
    if (--walking_ == 0 && removed_ > 0) {
        DropRemoved();
    }
}

void StepHookList::DropRemoved() {
    std::erase_if(hooks_, [](const std::unique_ptr<Hook>& hook) { return hook->id == 0; });
    removed_ = 0;
}

}  // namespace Engine
