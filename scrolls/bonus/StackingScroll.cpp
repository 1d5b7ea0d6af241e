// StackingScroll: the base of the scrolls whose effect builds up from the run's events.
#include "scrolls/bonus/StackingScroll.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "scrolls/core/ScrollSaveValue.h"

namespace Quarn::Game {

void StackingScroll::OnTrigger() {
    if (GameManager* run = gameManager.Get()) {
        Listen(*run);
    }
}

void StackingScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void StackingScroll::ResetValue() {
    hooks_.Clear();
    for (const Tracked& stack : stacks_) {
        *stack.value = stack.start;
    }
}

ScrollExtraData StackingScroll::GetSaveData() {
    ScrollExtraData data;
    for (const Tracked& stack : stacks_) {
        if (stack.saved) {
            data.emplace_back(*stack.value);
        }
    }
    return data;
}

void StackingScroll::LoadRecover(int activeTimes, const ScrollExtraData& args) {
    const bool keepsStacks = std::any_of(stacks_.begin(), stacks_.end(),
                                         [](const Tracked& stack) { return stack.saved; });
    if (!keepsStacks) {
        BaseGameScroll::LoadRecover(activeTimes, args);
        return;
    }
    UpdateCurrentValue();
    OnTrigger();
    // A whole value comes back from the record as an int and any number may come back as its
    // text: each is read by its value, and all of them or none are taken.
    std::vector<float> saved;
    for (const Tracked& stack : stacks_) {
        if (!stack.saved) {
            continue;
        }
        const std::optional<float> value = ScrollSaveValue::FloatAt(args, saved.size());
        if (!value) {
            Engine::Log::Error("argument error when recover scroll");
            return;
        }
        saved.push_back(*value);
    }
    // A record cannot lift a stack past what the scroll can reach, nor below where it starts.
    std::size_t next = 0;
    for (const Tracked& stack : stacks_) {
        if (!stack.saved) {
            continue;
        }
        const float cap = stack.cap ? stack.cap() : std::numeric_limits<float>::infinity();
        *stack.value = std::clamp(saved[next++], stack.start, std::max(cap, stack.start));
    }
    Restored();
}

void StackingScroll::Stack(float& value, float start) {
    stacks_.push_back({&value, start, false, {}});
}

void StackingScroll::SavedStack(float& value, float start, std::function<float()> cap) {
    stacks_.push_back({&value, start, true, std::move(cap)});
}

}  // namespace Quarn::Game
