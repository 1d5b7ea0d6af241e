// Engine::detail::TweensLeavingRunners: the count a tween runner's sweep is skipped by.
#pragma once

#include <cstdint>

namespace Engine::detail {

/// How many tweens of this thread have been killed or put into a sequence so far (either
/// takes a tween off its runner's list at the runner's next sweep). While it stays where it was
/// at a runner's last sweep, that runner has nothing to drop.
std::uint64_t& TweensLeavingRunners() noexcept;

}  // namespace Engine::detail
