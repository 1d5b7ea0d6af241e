#include "engine/async/TweenRunner.h"

#include <algorithm>

namespace Engine {

TweenRunner::~TweenRunner() = default;

void TweenRunner::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) {
        tweens_.push_back(std::move(tween));
    }
}

void TweenRunner::Update(float scaledDelta, float unscaledDelta) {
    stepping_ = true;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy: callbacks may add tweens and move the vector.
        std::shared_ptr<detail::TweenCore> tween = tweens_[i];
        if (tween->killed || tween->nested) {
            continue;
        }
        tween->Advance(tween->timeMode == TimeMode::Scaled ? scaledDelta : unscaledDelta);
    }
    stepping_ = false;
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) {
        return t->killed || t->nested;
    });
}

int TweenRunner::KillTarget(const void* target, bool complete) {
    int killed = 0;
    const auto snapshot = tweens_;
    for (const auto& tween : snapshot) {
        if (!tween->killed && tween->targetKey == target && target != nullptr) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int TweenRunner::KillAll(bool complete) {
    int killed = 0;
    const auto snapshot = tweens_;
    for (const auto& tween : snapshot) {
        if (!tween->killed && !tween->nested) {
            tween->Kill(complete);
            ++killed;
        }
    }
    tweens_.clear();
    return killed;
}

size_t TweenRunner::ActiveCount() const {
    return static_cast<size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed && !t->nested; }));
}

}  // namespace Engine
