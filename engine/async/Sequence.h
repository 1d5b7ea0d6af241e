// Engine::Sequence: tweens, intervals and callbacks placed on one timeline.
#pragma once

#include <functional>
#include <memory>

#include "engine/async/Tween.h"

namespace Engine {

/// A timeline that plays other tweens (appended one after another, joined to run together,
/// or inserted at a time) plus intervals and callbacks. A tween put into a sequence stops
/// being stepped by itself: the sequence drives it, so its own time mode is ignored and its
/// loops must be finite. The sequence is itself a Tween (loops, pause, kill, callbacks) and
/// is made with Tweens::NewSequence(). Build it right after creating it.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    /// Adds the tween after everything so far.
    Sequence& Append(const Tween& tween);
    /// Adds the tween to start with the last appended (or joined) one.
    Sequence& Join(const Tween& tween);
    /// Adds the tween at seconds into the sequence.
    Sequence& Insert(float seconds, const Tween& tween);
    /// Adds a gap of seconds at the end.
    Sequence& AppendInterval(float seconds);
    /// Shifts everything by seconds.
    Sequence& PrependInterval(float seconds);
    /// Adds a callback at the end of what is there so far.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Adds a callback at seconds into the sequence.
    Sequence& InsertCallback(float seconds, std::function<void()> callback);
};

}  // namespace Engine
