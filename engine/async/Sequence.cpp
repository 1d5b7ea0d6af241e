/*
 * Turns each builder call into a start time on the timeline held by SequenceCore. Two values there
 * steer placement: duration, the current end, and lastStart, where the last appended tween began,
 * so call order matters. Without a core the calls change nothing but still return the sequence for
 * chaining.
 */
#include "engine/async/Sequence.h"

#include "engine/async/SequenceCore.h"

namespace Engine {
namespace {

detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
    // The cast is unchecked: core_ must hold a SequenceCore or null.
    return static_cast<detail::SequenceCore*>(core.get());
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* sequence = AsSequence(core_); sequence != nullptr && tween.Core()) {
        // Read before AddTween moves the end: after appending undelayed 2 s and 3 s tweens,
        // lastStart is 2 and duration 5, so a Join starts at 2.
        const float start = sequence->duration;
        sequence->lastStart = start;
        sequence->AddTween(start, tween.Core());
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* sequence = AsSequence(core_); sequence != nullptr && tween.Core()) {
        sequence->AddTween(sequence->lastStart, tween.Core());
    }
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    if (auto* sequence = AsSequence(core_); sequence != nullptr && tween.Core()) {
        // lastStart stays as it was, so a later Join ignores this tween.
        sequence->AddTween(seconds, tween.Core());
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* sequence = AsSequence(core_)) {
        sequence->duration += seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* sequence = AsSequence(core_); sequence != nullptr && seconds > 0.0f) {
        sequence->Shift(seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* sequence = AsSequence(core_)) {
        sequence->AddCallback(sequence->duration, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (auto* sequence = AsSequence(core_)) {
        sequence->AddCallback(seconds, std::move(callback));
    }
    return *this;
}

}  // namespace Engine
