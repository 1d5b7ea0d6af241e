#include "engine/async/TweenRunner.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/async/TweenLeaving.h"

namespace Engine {
namespace {

// The last sweep of this thread: by which runner, at which count of tweens leaving runners.
// A thread runs one world's frames, so its runner meets itself here frame after frame; a
// runner made where a swept one was starts with tweens that all came (or left) after that.
struct LastSweep {
    const TweenRunner* runner = nullptr;
    std::uint64_t at = 0;
};
constinit thread_local LastSweep lastSweep;

}  // namespace

TweenRunner::~TweenRunner() = default;

void TweenRunner::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) {
        if (tween->killed || tween->nested) {
            ++detail::TweensLeavingRunners();  // the next sweep drops it, as it would any other
        }
        tweens_.push_back(std::move(tween));
    }
}

void TweenRunner::Update(float scaledDelta, float unscaledDelta) {
    ++walking_;
    const size_t count = tweens_.size();
    // Callbacks may add tweens and move the vector, but nothing leaves it while a walk is under
    // way, so the tween itself stays put and alive. The list is read again only after a step
    // ran callbacks: passing over a tween calls nothing.
    const std::shared_ptr<detail::TweenCore>* list = tweens_.data();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore& tween = *list[i];
        // A finished tween kept alive (no auto-kill) or a paused one would return from Advance
        // at once; many such sit in the list for good, so they are passed over here (finished
        // ones first: those are the most).
        if (tween.complete || tween.killed || tween.nested || !tween.playing) {
            continue;
        }
        tween.Advance(tween.timeMode == TimeMode::Scaled ? scaledDelta : unscaledDelta);
        list = tweens_.data();
    }
    --walking_;
    Sweep();
}

void TweenRunner::Sweep() {
    if (walking_ > 0) {
        return;
    }
    const std::uint64_t leaving = detail::TweensLeavingRunners();
    if (lastSweep.runner == this && lastSweep.at == leaving) {
        return;  // no tween was killed or nested since this list was swept
    }
    // Taken before the erase: a dropped tween's captures may kill others as they go.
    lastSweep = LastSweep{this, leaving};
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) {
        return t->killed || t->nested;
    });
}

int TweenRunner::KillTarget(const void* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    return KillWhere(
        complete, [target](const detail::TweenCore& tween) { return tween.targetKey == target; });
}

int TweenRunner::KillAll(bool complete) {
    const int killed =
        KillWhere(complete, [](const detail::TweenCore& tween) { return !tween.nested; });
    Sweep();
    return killed;
}

int TweenRunner::KillWhere(bool complete,
                           const std::function<bool(const detail::TweenCore&)>& pick) {
    // In place, over the tweens running when the call began: kill callbacks may add tweens
    // (they live on) or kill more. The killed are dropped by the next sweep, never while a walk
    // of the list is under way.
    ++walking_;
    int killed = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
        if (tweens_[i]->killed || !pick(*tweens_[i])) {
            continue;
        }
        const std::shared_ptr<detail::TweenCore> tween =
            tweens_[i];  // its callbacks may move the list
        tween->Kill(complete);
        ++killed;
    }
    --walking_;
    return killed;
}

size_t TweenRunner::ActiveCount() const {
    return static_cast<size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed && !t->nested; }));
}

}  // namespace Engine
