#include "engine/async/SequenceCore.h"

#include <algorithm>
#include <limits>

#include "engine/async/TweenLeaving.h"

namespace Engine::detail {
namespace {

// A negative total falls back to a single pass: delay 1 and duration 2 give 3.
float Span(const TweenCore& tween) {
    const float total = tween.TotalDuration();
    return tween.delay + (total < 0.0f ? tween.duration : total);
}

}  // namespace

void SequenceCore::AddTween(float start, const std::shared_ptr<TweenCore>& tween) {
    if (!tween) {
        return;
    }
    tween->nested = true;
    ++TweensLeavingRunners();
    if (tween->loops < 0) {
        tween->loops = 1;  // an endless child would never let the sequence end
    }
    items.push_back(Item{start, tween, nullptr});
    onlyCallbacks_ = false;
    duration = std::max(duration, start + Span(*tween));
}

void SequenceCore::AddCallback(float start, std::function<void()> callback) {
    items.push_back(Item{start, nullptr, std::move(callback)});
    onlyCallbacks_ = false;
    duration = std::max(duration, start);
}

void SequenceCore::Shift(float seconds) {
    for (Item& item : items) {
        item.start += seconds;
    }
    lastStart += seconds;
    duration += seconds;
    onlyCallbacks_ = false;
}

void SequenceCore::NoteNextCallback() {
    float next = std::numeric_limits<float>::infinity();
    for (const Item& item : items) {
        if (item.tween) {
            onlyCallbacks_ = false;
            return;
        }
        if (item.start > lastTime_ && item.start < next) {
            next = item.start;
        }
    }
    nextCallback_ = next;
    onlyCallbacks_ = true;
}

void SequenceCore::Rewind() {
    lastTime_ = -1.0f;
    onlyCallbacks_ = false;
    for (Item& item : items) {
        if (item.tween) {
            item.tween->complete = false;
            item.tween->completedLoops = 0;
            if (item.tween->begun) {
                item.tween->Render(0.0f);
                item.tween->complete = false;
                item.tween->completedLoops = 0;
            }
        }
    }
}

void SequenceCore::Apply(float easedProgress, int loopIndex) {
    if (loopIndex != lastLoop_) {
        lastLoop_ = loopIndex;
        if (loopType != LoopType::Yoyo) {
            Rewind();
        }
    }
    const float time = easedProgress * duration;
    const bool forward = time >= lastTime_;
    // The walk below would call nothing: no callback starts in (lastTime_, time], and the one
    // that calls items starting at zero on the first step needs lastTime_ below zero.
    if (onlyCallbacks_ && forward && lastTime_ >= 0.0f && time < nextCallback_) {
        lastTime_ = time;
        return;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (item.tween) {
            TweenCore& child = *item.tween;
            if (child.killed) {
                continue;
            }
            const float local = time - item.start - child.delay;
            if (local >= 0.0f || (child.begun && !forward)) {
                child.EnsureBegun();
                child.Render(std::max(0.0f, local));
            }
        } else if (item.callback && forward) {
            const bool reached = item.start <= time;
            const bool before = item.start > lastTime_ || (lastTime_ < 0.0f && item.start <= 0.0f);
            if (reached && before) {
                // A callback may place more on this sequence, which can move the items, itself
                // among them, while it runs: it runs from here and goes back afterwards.
                std::function<void()> callback = std::move(item.callback);
                callback();
                items[i].callback = std::move(callback);
            }
        }
    }
    lastTime_ = time;
    NoteNextCallback();
}

}  // namespace Engine::detail
