// Engine::AwaitedWork: results that worker threads owe the frame loop, for a headless game to wait
// for.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace Engine {

class MainThreadQueue;

/// Work handed to a worker thread whose result the frame loop will receive through the
/// main-thread queue (a network reply, a file load) takes a Ticket before it is handed over and
/// hands its result over through it. A driver without a wall clock (the headless game) can then
/// wait for the results under way before each frame instead of stepping frames while they
/// travel. In the headless game a result is also held back until the driver takes the results
/// in, before the next frame, in the order the work was asked for: a result never reaches the
/// frame it was asked in because the worker happened to be quick, so each lands on the frame
/// after the one that asked for it and a run plays the same frames on any machine.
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

        /// Hands the result to the queue (held back in the headless game, see above); only the
        /// first result or Settle counts.
        void Post(MainThreadQueue& queue, std::function<void()> callback);
        /// No result will come; idempotent.
        void Settle();

    private:
        std::uint64_t id_ = 0;
    };

    /// How many results are under way.
    static std::size_t Outstanding();
    /// Blocks until no result younger than patience is under way; true when none is at all.
    static bool WaitForAll(Clock::duration patience);
    /// How long the waits above have blocked, in all, since the process started: a headless
    /// game's measure of its frames' own work leaves out the time its peers took to answer.
    static Clock::duration TimeWaited();
    /// Hands the results held back to their queues, in the order the work was asked for; main
    /// thread, between frames.
    static void ReleaseHeld();
    /// Only those bound for one queue (its world is going away and drains it a last time).
    static void ReleaseHeld(MainThreadQueue& queue);

    /// Whether the headless drivers of this process wait for the results before each frame, and
    /// with what patience (none: they do not wait and results are not held back; turning it off
    /// releases those held). The headless game turns it on.
    static void SetHeadlessPatience(std::optional<Clock::duration> patience);
    static std::optional<Clock::duration> HeadlessPatience();

    /// The headless game's patience: far beyond a local server's answer, well within the
    /// network's own time-outs.
    static constexpr std::chrono::milliseconds kGamePatience{10000};
};

}  // namespace Engine
