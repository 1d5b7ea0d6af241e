#include "run/feedback/FrameManager.h"

#include "creatures/skills/SkillCounters.h"
#include "engine/core/World.h"

namespace Quarn::Game {

namespace {

// Holds the slots still while a tick walks them, even when a counter's listener throws.
struct TickScope {
    explicit TickScope(int& depth) : depth_(depth) { ++depth_; }
    ~TickScope() { --depth_; }
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;
    int& depth_;
};

}  // namespace

void FrameManager::AddCounter(Skill::SkillTimeCounter& counter) {
    if (counter.tickSlot_ != Skill::SkillTimeCounter::kNoSlot) {
        return;
    }
    if (ticking_ == 0 && counters_.size() == counters_.capacity() && removed_ > 0) {
        Compact();  // reclaim removed slots before paying for a bigger list
    }
    counter.tickSlot_ = counters_.size();
    counters_.push_back(&counter);
}

void FrameManager::RemoveCounter(Skill::SkillTimeCounter& counter) {
    const size_t slot = counter.tickSlot_;
    if (slot >= counters_.size() || counters_[slot] != &counter) {
        return;
    }
    counters_[slot] = nullptr;
    counter.tickSlot_ = Skill::SkillTimeCounter::kNoSlot;
    if (++removed_ * 2 > counters_.size() && ticking_ == 0) {
        Compact();
    }
}

void FrameManager::Compact() {
    size_t kept = 0;
    for (Skill::SkillTimeCounter* counter : counters_) {
        if (counter != nullptr) {
            counter->tickSlot_ = kept;
            counters_[kept++] = counter;
        }
    }
    counters_.resize(kept);
    removed_ = 0;
}

void FrameManager::OnUpdate() {
    if (counters_.empty()) {
        return;
    }
    Skill::SkillTimeCounter::FrameTick tick{GetWorld().GetTime()};
    {
        const TickScope scope(ticking_);
        // Counters added from here on start at the next frame; the list may grow meanwhile, so
        // each slot is read afresh.
        Skill::SkillTimeCounter::TickEach(counters_, counters_.size(), tick);
    }
    if (ticking_ == 0 && removed_ > 0) {
        Compact();
    }
}

}  // namespace Quarn::Game
