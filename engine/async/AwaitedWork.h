// Engine::AwaitedWork: results that worker threads owe the frame loop, for a headless game to wait
// for.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace Engine {

/// Work handed to a worker thread whose result the frame loop will receive through the
/// main-thread queue (a network reply, a file load) takes a Ticket before it is handed over and
/// settles it once its result is queued. A driver without a wall clock (the headless game) can
/// then wait for the results under way before each frame instead of stepping frames while they
/// travel: each result lands on the frame after the one that asked for it, however long it
/// took, so a run plays the same frames on any machine.
///
/// Process-wide; the counts and the wait are thread-safe. Waiting blocks on a condition variable
/// (no spinning), and for each result at most the patience: work that hangs holds the waiter
/// once, not on every frame.
class AwaitedWork {
public:
    using Clock = std::chrono::steady_clock;

    /// One result under way; Settle (or destruction: the work was dropped) ends it. Movable.
    class Ticket {
    public:
        Ticket();
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        ~Ticket();

        /// The result is queued (or will never come); idempotent.
        void Settle();

    private:
        std::uint64_t id_ = 0;
    };

    /// How many results are under way.
    static std::size_t Outstanding();
    /// Blocks until no result younger than patience is under way; true when none is at all.
    static bool WaitForAll(Clock::duration patience);

    /// Whether the headless drivers of this process wait for the results before each frame, and
    /// with what patience (none: they do not wait). The headless game turns it on.
    static void SetHeadlessPatience(std::optional<Clock::duration> patience);
    static std::optional<Clock::duration> HeadlessPatience();

    /// The headless game's patience: far beyond a local server's answer, well within the
    /// network's own time-outs.
    static constexpr std::chrono::milliseconds kGamePatience{10000};
};

}  // namespace Engine
