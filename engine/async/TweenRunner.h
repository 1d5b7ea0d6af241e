// Engine::TweenRunner: steps the tweens of one World at the frame loop's tween step.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/TweenCore.h"

namespace Engine {

/// Holds the running top-level tweens of a World and steps them once per frame, each on its
/// clock. Tweens made during the step start at the next one. Killed tweens are dropped after
/// the step. Main thread only.
class TweenRunner {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;
    ~TweenRunner();

    /// Starts stepping a tween.
    void Add(std::shared_ptr<detail::TweenCore> tween);
    /// Steps every tween by the scaled or unscaled delta.
    void Update(float scaledDelta, float unscaledDelta);
    /// Kills every tween bound to the target (an object pointer); returns how many.
    int KillTarget(const void* target, bool complete = false);
    /// Kills every tween; returns how many.
    int KillAll(bool complete = false);
    /// How many tweens are alive.
    size_t ActiveCount() const;

private:
    int KillWhere(bool complete, const std::function<bool(const detail::TweenCore&)>& pick);
    void Sweep();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    int walking_ = 0;  // steps and kills under way; the list is swept only outside them
};

}  // namespace Engine
