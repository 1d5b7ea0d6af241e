// Engine::ParentingRevision: a count of parent changes anywhere.
#pragma once

#include <atomic>
#include <cstdint>

namespace Engine {

/// Changes whenever any object moves to another parent, so that an answer drawn from an
/// object's ancestors (is there a canvas above it?) can be kept until the chain may have
/// changed. Worlds on other threads (tests) share it, hence atomic; relaxed is enough for a
/// counter each thread only compares with its own earlier reads.
class ParentingRevision {
public:
    static uint64_t Current() { return value_.load(std::memory_order_relaxed); }
    static void Bump() { value_.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> value_{1};
};

}  // namespace Engine
