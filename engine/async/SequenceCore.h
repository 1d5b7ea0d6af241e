// Engine::detail::SequenceCore: the timeline state behind a Sequence.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/async/TweenCore.h"
#include "engine/core/BlockPool.h"

namespace Engine::detail {

/// Plays child tweens and callbacks at their places on one timeline. Children are stepped
/// only through it (they are marked nested, so the runner leaves them alone).
class SequenceCore : public TweenCore {
public:
    struct Item {
        float start = 0.0f;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };

    SequenceCore() { ease = Ease::Linear; }

    /// Places a tween at start seconds; grows the sequence to cover it.
    void AddTween(float start, const std::shared_ptr<TweenCore>& tween);
    /// Places a callback at start seconds.
    void AddCallback(float start, std::function<void()> callback);
    /// Shifts every item by seconds.
    void Shift(float seconds);

    /// What is placed, in the order placed; changed only through AddTween, AddCallback, Shift.
    std::vector<Item, BlockAllocator<Item>> items;
    float lastStart = 0.0f;

protected:
    void Apply(float easedProgress, int loopIndex) override;
    void Rewind() override;

private:
    /// Notes, after a walk of the items, whether they are all callbacks and the earliest start
    /// after lastTime_ among them.
    void NoteNextCallback();

    float lastTime_ = -1.0f;
    int lastLoop_ = 0;
    // A sequence of intervals and callbacks (an item's flight, a toast) is stepped every frame
    // but calls something only a few times: while onlyCallbacks_ holds, no item starts after
    // lastTime_ and before nextCallback_, so a step forward short of it has nothing to do.
    bool onlyCallbacks_ = false;
    float nextCallback_ = 0.0f;
};

}  // namespace Engine::detail
